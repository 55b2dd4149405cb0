// Gathers the drawers of every image family.
#include "tools/art/drawers.h"

namespace hb::art {

Registry allDrawers() {
    Registry r;
    addPieceDrawers(r);
    addBoardDrawers(r);
    addSceneryDrawers(r);
    addPlayDrawers(r);
    addWidgetDrawers(r);
    addMapDrawers(r);
    return r;
}

}  // namespace hb::art
