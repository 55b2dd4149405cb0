// The list of the game's scenes.
#include "scenes/registry.h"

namespace hb {

// Runs each registration in the table, in table order, with the same platform and session. A new
// scene has to be added to the table to be registered here.
void registerAllScenes(Platform& platform, Session& session) {
    using SceneRegistration = void (*)(Platform&, Session&);
    static constexpr SceneRegistration registrations[] = {
        registerGameSites,   registerLeaderboards,           registerMainMenu,
        registerMoreGames,   registerOrientationInstruction, registerPlayGame,
        registerRestartGame, registerSettingScaleMode,       registerSettings,
    };
    for (SceneRegistration registration : registrations) registration(platform, session);
}

}  // namespace hb
