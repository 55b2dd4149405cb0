// The game's scenes register themselves here, one registration per scene folder.
#pragma once

#include <vector>

namespace hb {

class Platform;

using SceneRegistration = void (*)(Platform& platform);

std::vector<SceneRegistration>& sceneRegistrations();

// At namespace scope in a scene's source:
//   static hb::RegisterScenes registration([](hb::Platform& p) {
//       p.scenes().registerScene<MainMenu>("mainMenu");
//   });
struct RegisterScenes {
    explicit RegisterScenes(SceneRegistration registration) {
        sceneRegistrations().push_back(registration);
    }
};

// Registers every scene of the game with the platform's scene manager.
void registerAllScenes(Platform& platform);

}  // namespace hb
