// Scene changes with "from", arrival, the bounce through restartGame and orientation changes.
#include "app/platform/scene_change.h"

#include "app/debug_log.h"

namespace hb {

// Moves between scenes while handing on the name of the scene just left, so that the arriving
// scene can remove it. changeScene writes that name over whatever the caller put in "from", and
// arriveFrom reads it back. The orientation helpers share one stored name in the session, against
// which a new event is compared.
bool changeScene(Scene& from, const std::string& to, SceneEffect effect, int timeMs,
                 SceneParams params) {
    params.from = from.name();
    return from.platform().scenes().gotoScene(
        to, SceneOptions{.effect = effect, .time = timeMs, .params = params});
}

void arriveFrom(Scene& scene, const SceneParams& params) {
    if (!params.from) return;
    debugLog(scene.name() + ",params.from:" + *params.from);
    // After a restart a scene can find its own name here, and it must not remove itself.
    if (*params.from != scene.name()) scene.platform().scenes().removeScene(*params.from);
}

void restartScene(Scene& scene, SceneParams params) {
    changeScene(scene, sceneRestartGame, SceneEffect::FromLeft, 20, params);
}

const char* systemOrientationName(DeviceOrientation o) {
    return isFlat(o) ? nullptr : orientationName(o);
}

void readSystemOrientation(SessionState& session, const Device& device) {
    if (const char* name = systemOrientationName(device.orientation())) {
        session.currentSystemOrientation = name;
    }
}

bool takeOrientationChange(SessionState& session, const OrientationEvent& event) {
    const char* name = systemOrientationName(event.type);
    // A repeat of the stored orientation is no change, so a scene is not rebuilt for it.
    if (name == nullptr || session.currentSystemOrientation == name) return false;
    session.currentSystemOrientation = name;
    debugLog(std::string("currentSystemOrientation:") + name);
    return true;
}

void endAppSoon(Platform& platform) {
    platform.device().setIdleTimer(true);
    // The callback runs after this function has returned, so the platform must outlive the timer.
    platform.timers().performWithDelay(100, [&platform](const TimerEvent&) {
        debugLog("requestExit()");
        platform.device().requestExit();
    });
}

}  // namespace hb
