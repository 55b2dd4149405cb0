// The orientation rule of the session's state.
#include "app/session_state.h"

namespace hb {

bool isPortraitOrientation(const std::string& orientation) {
    return orientation == "portrait" || orientation == "portraitUpsideDown";
}

}  // namespace hb
