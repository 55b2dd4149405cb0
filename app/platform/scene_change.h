// Scene names, the "from" convention, the restart bounce, orientation changes and the back key.
#pragma once

#include <string>

#include "app/session_state.h"
#include "platform/platform.h"

namespace hb {

inline constexpr const char* sceneMainMenu = sceneName(SceneId::mainMenu);
inline constexpr const char* sceneGameSites = sceneName(SceneId::gameSites);
inline constexpr const char* scenePlayGame = sceneName(SceneId::playGame);
inline constexpr const char* sceneSettings = sceneName(SceneId::settings);
inline constexpr const char* sceneSettingScaleMode = sceneName(SceneId::settingScaleMode);
inline constexpr const char* sceneMoreGames = sceneName(SceneId::moreGames);
inline constexpr const char* sceneRestartGame = sceneName(SceneId::restartGame);
inline constexpr const char* sceneOrientationInstruction =
    sceneName(SceneId::orientationInstruction);
inline constexpr const char* sceneLeaderboards = sceneName(SceneId::leaderboards);

// The desktop's Escape stands for the Android back key, so the scenes register their back-key
// handlers as they do on Android.
inline constexpr bool hasBackKey = true;

// Goes from `from` to `to` with the parameters, "from" set to the scene left. False when the
// platform refuses (an unknown scene, or the scene already on screen).
bool changeScene(Scene& from, const std::string& to, SceneEffect effect, int timeMs,
                 SceneParams params = {});

// On arrival: removes the scene named in "from" and logs "<scene>,params.from:<from>".
void arriveFrom(Scene& scene, const SceneParams& params);

// Bounces through restartGame, which builds `scene` anew: "fromLeft" in 20 ms, with "from" set to
// the scene and the extra parameters passed through.
void restartScene(Scene& scene, SceneParams params = {});

// The orientation as currentSystemOrientation names it ("faceUp"/"faceDown" give nothing).
const char* systemOrientationName(DeviceOrientation o);

// Takes the device's orientation into currentSystemOrientation unless it is flat.
void readSystemOrientation(SessionState& session, const Device& device);

// An orientation event that is not flat and differs from currentSystemOrientation: stores it and
// returns true; the scene then rebuilds itself.
bool takeOrientationChange(SessionState& session, const OrientationEvent& event);

// Ends the app 100 ms from now, letting the screen dim again first.
void endAppSoon(Platform& platform);

}  // namespace hb
