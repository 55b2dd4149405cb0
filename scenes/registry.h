// The game's scenes register themselves here, one registration per scene folder.
#pragma once

#include <vector>

namespace hb {

class Platform;
class Session;

using SceneRegistration = void (*)(Platform& platform, Session& session);

std::vector<SceneRegistration>& sceneRegistrations();

// At namespace scope in a scene's source:
//   static hb::RegisterScenes registration([](hb::Platform& p, hb::Session& s) {
//       hb::registerGameScene<MainMenu>(p, s, hb::SceneId::mainMenu);
//   });
struct RegisterScenes {
    explicit RegisterScenes(SceneRegistration registration) {
        sceneRegistrations().push_back(registration);
    }
};

// Registers every scene of the game with the platform's scene manager, built with the session.
void registerAllScenes(Platform& platform, Session& session);

}  // namespace hb
