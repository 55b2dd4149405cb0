// The game's scenes by a typed id, and the one table of their names.
#pragma once

#include <cstdint>
#include <string_view>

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

// The id of a scene name; SceneId::none for a name that is no scene's.
constexpr SceneId sceneIdFromName(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(SceneId::settingAccount); ++i) {
        const auto id = static_cast<SceneId>(i);
        if (name == sceneName(id)) return id;
    }
    return SceneId::none;
}

}  // namespace hb
