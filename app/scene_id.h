// The game's scenes by a typed id, and the one table of their names.
#pragma once

#include <cstdint>

namespace hb {

// settingAccount is what the screen scale mode scene holds as the scene on screen while it is
// visible; it names no scene of its own.
enum class SceneId : int8_t {
    none,
    mainMenu,
    gameSites,
    playGame,
    settings,
    settingScaleMode,
    moreGames,
    restartGame,
    orientationInstruction,
    leaderboards,
    settingAccount,
};

// Indexed by SceneId.
inline constexpr const char* sceneNames[] = {
    "none",         "mainMenu",       "gameSites",
    "playGame",     "settings",       "settingScaleMode",
    "moreGames",    "restartGame",    "orientationInstruction",
    "leaderboards", "settingAccount",
};

constexpr const char* sceneName(SceneId id) {
    return sceneNames[static_cast<int>(id)];
}

}  // namespace hb
