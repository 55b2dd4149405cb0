// The launch: the screen configuration, module start, the start-up steps behind the splash, the
// system event handler, and the game service of this desktop.
#pragma once

#include "platform/platform.h"

namespace hb {

class Session;

// Removes the splash screen's objects (the main menu does, once it is shown).
void removeStartupScreen(Session& session);

// Before the first scene: reads the scale file and fixes the content area for this screen.
void configureScreenAtLaunch(Platform& platform, Session& session);

// Module start (screen awake, orientation, seed, platform, game service), then initStep1 at once;
// the further steps follow on timers and end by entering the main menu.
void startGame(Platform& platform, Session& session);

}  // namespace hb
