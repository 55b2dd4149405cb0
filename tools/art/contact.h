// The contact sheet: every generated image on one page, for reviewing the set together.
#pragma once

#include <string>
#include <vector>

#include "tools/art/canvas.h"

namespace hb::art {

struct ContactItem {
    std::string name;
    int frameWidth = 0;
    int frameCount = 1;
    Canvas image;
};

bool writeContactSheet(const std::vector<ContactItem>& items, const std::string& path);

}  // namespace hb::art
