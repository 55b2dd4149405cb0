// The globals that several scenes share, beside the settings record and the text language.
#pragma once

#include <string>

#include "app/leaderboard.h"

namespace hb {

// Name of the scene on screen, or "none" between scenes.
extern std::string currentScene;

// "portrait", "portraitUpsideDown", "landscapeLeft" or "landscapeRight"; never "faceUp" or
// "faceDown".
extern std::string currentSystemOrientation;
bool isPortraitOrientation(const std::string& orientation);

// The identifier of the running device, owner of the settings record.
extern std::string myDeviceID;

extern bool isAndroid;
extern bool isSimulator;

// The game service: may be used, is signed in, and the flags of its flows.
extern bool gameCenterEnabled;
extern bool hasLoginGameCenter;
extern bool needToShowLeaderboard;
extern bool needToSyncGameCenterData;

// Where results are posted; null until start-up has the game service ready (nothing is posted).
extern Leaderboard* gameLeaderboard;

// The title image of the current language, chosen at start-up.
extern std::string titleFileName;

}  // namespace hb
