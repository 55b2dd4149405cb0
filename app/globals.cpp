// The shared globals and their initial values.
#include "app/globals.h"

namespace hb {

// Sets the start values of the globals that scenes share, and answers whether an orientation name
// is portrait: just the two portrait names give true, any other text gives false.
std::string currentScene = "none";
std::string currentSystemOrientation = "landscapeRight";
std::string myDeviceID;
bool isAndroid = false;
bool isSimulator = false;
bool gameCenterEnabled = true;
bool hasLoginGameCenter = false;
bool needToShowLeaderboard = false;
bool needToSyncGameCenterData = true;
Leaderboard* gameLeaderboard = nullptr;
std::string titleFileName;

bool isPortraitOrientation(const std::string& orientation) {
    return orientation == "portrait" || orientation == "portraitUpsideDown";
}

}  // namespace hb
