// Where the main menu draws its crowns: one per completed campaign, in centred rows that fade.
#pragma once

#include <vector>

namespace hb {

struct CrownPlace {
    float x = 0, y = 0;
    float alpha = 1;
};

struct CrownRow {
    float scale = 1;  // of the 256 x 168 grid and of the crown picture
    std::vector<CrownPlace> crowns;
};

struct CrownArea {
    float contentWidth = 960, contentHeight = 640;
    float topInset = 0, leftInset = 0, bottomInset = 0, rightInset = 0;  // content units
    bool portrait = false;
};

// The crowns for `count` completed campaigns; those that would fall below the screen are left out.
CrownRow crownRow(int count, const CrownArea& area);

}  // namespace hb
