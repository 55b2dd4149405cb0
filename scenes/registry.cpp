// The list of scene registrations, filled before main runs.
#include "scenes/registry.h"

namespace hb {

std::vector<SceneRegistration>& sceneRegistrations() {
    static std::vector<SceneRegistration> registrations;
    return registrations;
}

void registerAllScenes(Platform& platform, Session& session) {
    for (SceneRegistration registration : sceneRegistrations()) registration(platform, session);
}

}  // namespace hb
