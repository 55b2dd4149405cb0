// The screen scale mode: its file, and the content area and scaling chosen once at launch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace hb {

struct SessionState;

constexpr int scaleModeAuto = 1;
constexpr int scaleModeLetterbox = 2;
constexpr int scaleModeZoomStretch = 3;
constexpr int scaleModeZoomEven = 4;  // never offered; a stored 4 becomes scaleModeAuto
constexpr int scaleModeAdaptive = 5;  // never offered; a stored 5 becomes scaleModeAuto

constexpr std::string_view scaleFileName = "myScaleSettings.json";

enum class ContentScaling : int8_t {
    letterbox,    // uniform, centred, strips outside the content area
    zoomStretch,  // fills the screen, proportions not kept
};

// The screen at launch: its size in pixels, its safe-area insets and how it is held.
struct ScreenInfo {
    int pixelWidth = 640;
    int pixelHeight = 960;
    double topInset = 0, leftInset = 0, bottomInset = 0, rightInset = 0;
    bool portrait = true;  // "portrait" or "portraitUpsideDown"
};

// What the platform is given before the first scene. Width and height are for portrait; in
// landscape the platform swaps them. The content is centred both ways.
struct ContentConfig {
    int width = 640;
    int height = 960;  // 960..1280
    ContentScaling scaling = ContentScaling::zoomStretch;
    double insetAspectRatio = 0;
    int framesPerSecond = 30;
};

// The content configuration for a screen and a mode in force (1..3).
ContentConfig computeContentConfig(const ScreenInfo& screen, int mode);

// The number in the scale file, or nothing when the file is missing or holds no whole number.
std::optional<int> loadScaleData(const std::filesystem::path& folder);
// Writes the mode to the scale file, safely replacing it; false (logged) when it cannot.
bool saveScaleData(int mode, const std::filesystem::path& folder);

// The launch: logs the insets, reads the mode (anything but 1..3 becomes scaleModeAuto and is
// written back at once), computes the configuration and sets the session's mode in force and
// insetAspectRatio.
ContentConfig configureContentAtLaunch(const ScreenInfo& screen,
                                       const std::filesystem::path& folder, SessionState& session);

}  // namespace hb
