// What the game knows while it runs, in the part of the shell that needs no platform: the
// settings record, the device facts, the language, the scale mode, the scene on screen and the
// game service's flags.
#pragma once

#include <filesystem>
#include <string>

#include "app/more_games.h"
#include "app/scale_mode.h"
#include "app/scene_id.h"
#include "app/settings.h"
#include "data/language.h"

namespace hb {

class Leaderboard;

struct SessionState {
    // The record of the running game, taken over at start-up; the scenes edit it in place.
    GameSettings myGameSettings;
    // The text language, chosen at start-up (initStep1).
    Language language = Language::en;
    // The screen scale mode in force (1..3) and the content units per unit of safe-area inset,
    // both set at launch.
    int applicationScaleModeSetting = scaleModeAuto;
    double insetAspectRatio = 0;
    // The scene on screen, or none between scenes.
    SceneId currentScene = SceneId::none;
    // "portrait", "portraitUpsideDown", "landscapeLeft" or "landscapeRight"; never "faceUp" or
    // "faceDown".
    std::string currentSystemOrientation = "landscapeRight";
    // The identifier of the running device, owner of the settings record.
    std::string myDeviceID;
    bool isAndroid = false;
    bool isSimulator = false;
    // The game service: may be used, is signed in, and the flags of its flows.
    bool gameCenterEnabled = true;
    bool hasLoginGameCenter = false;
    bool needToShowLeaderboard = false;
    bool needToSyncGameCenterData = true;
    // Where results are posted; null until start-up has the game service ready (nothing is
    // posted).
    Leaderboard* gameLeaderboard = nullptr;
    // The title image of the current language, chosen at start-up.
    std::string titleFileName;
    // The more-games catalogue; empty: data/moreGames.json beside the game's pictures.
    std::filesystem::path moreGamesCatalogueFile;
    // How a store page of the catalogue is opened.
    StorePageOpener storePageOpener = configuredStorePageOpener();
};

bool isPortraitOrientation(const std::string& orientation);

}  // namespace hb
