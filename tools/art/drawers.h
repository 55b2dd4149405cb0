// The drawing functions of the art generator, one per generated image, registered by name.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "tools/art/canvas.h"

namespace hb::art {

struct Drawer {
    std::string_view name;
    std::function<Canvas()> draw;
};
using Registry = std::vector<Drawer>;

void addPieceDrawers(Registry& r);
void addBoardDrawers(Registry& r);
void addSceneryDrawers(Registry& r);
void addPlayDrawers(Registry& r);
void addWidgetDrawers(Registry& r);
void addMapDrawers(Registry& r);

// Every drawer of the generator.
Registry allDrawers();

}  // namespace hb::art
