// The launch: the screen configuration, module start, the start-up steps behind the splash, the
// system event handler, and the game service of this desktop.
#pragma once

#include "app/game_service.h"
#include "app/leaderboards.h"
#include "platform/platform.h"

namespace hb {

class Session;

// The splash screen's objects, on the stage above every scene; null once the main menu has
// removed them.
extern DisplayObject* startupBgImg;
extern DisplayObject* startupBgTitle;
extern DisplayObject* startupTxt;
extern DisplayObject* startupProgressBarBk;
extern DisplayObject* startupProgressBar;
void removeStartupScreen();

// Before the first scene: reads the scale file and fixes the content area for this screen.
void configureScreenAtLaunch(Platform& platform, Session& session);

// Module start (screen awake, orientation, seed, platform, game service), then initStep1 at once;
// the further steps follow on timers and end by entering the main menu.
void startGame(Platform& platform, Session& session);

// The percentage the progress bar shows.
int startupProgress();

// The game service of this desktop and the flows that use it; null before startGame.
LocalGameService* localGameService();
GameServiceLeaderboards* leaderboards();

// Everything startGame set back to its state before launch, for tests that launch repeatedly.
void resetShellState();

}  // namespace hb
