// What the page's other entry points share with the page's back end.
#pragma once

namespace hb {

class Platform;

// The platform the page's animation frames drive, or nullptr before the loop has started.
Platform* webPlatform();

}  // namespace hb
