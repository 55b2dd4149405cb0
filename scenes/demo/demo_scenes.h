// A demo of the platform layer, until the game's own scenes exist.
//
// Two scenes and an overlay show pictures, texts in the three languages, buttons, a sprite,
// tweens, timers, transitions, touch, keys and the screen's turning.
#pragma once

#include "platform/platform.h"

namespace hb {

// Scene names of the demo.
inline constexpr const char* kDemoScene = "demo";
inline constexpr const char* kDemoSecondScene = "demoSecond";
inline constexpr const char* kDemoOverlay = "demoOverlay";

void registerDemoScenes(Platform& platform);
// Enters the first demo scene.
void startDemo(Platform& platform);

}  // namespace hb
