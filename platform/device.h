// What the game may know about the device and the screen: orientation, insets, locale, metrics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

// How the device is held. FaceUp and FaceDown are readings of a device lying flat: they arrive
// as orientation events but never turn the screen.
enum class DeviceOrientation : std::uint8_t {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown,
};

// "portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight", "faceUp", "faceDown".
const char* orientationName(DeviceOrientation o);
std::optional<DeviceOrientation> orientationFromName(std::string_view name);
inline bool isPortrait(DeviceOrientation o) {
    return o == DeviceOrientation::Portrait || o == DeviceOrientation::PortraitUpsideDown;
}
inline bool isFlat(DeviceOrientation o) {
    return o == DeviceOrientation::FaceUp || o == DeviceOrientation::FaceDown;
}

// Safe-area insets (notches, rounded corners) of each screen edge, as the device reports them.
struct SafeAreaInsets {
    float top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

// The same physical insets after the device has turned from one holding to another.
SafeAreaInsets turnInsets(const SafeAreaInsets& insets, DeviceOrientation from,
                          DeviceOrientation to);

// Facts about the device that do not change while the app runs.
struct DeviceInfo {
    std::string platformName = "Linux";  // "Android" and "iOS" on phones
    std::string model = "desktop";
    std::string deviceId;               // stable identifier of this device
    std::string localeLanguage = "en";  // e.g. "zh"
    std::string localeCountry;          // e.g. "TW"
    std::string uiLanguage = "en";      // e.g. "zh-Hant-HK"
    bool isSimulator = false;
    int apiLevel = 0;  // Android API level; 0 elsewhere
};

// A locale tag such as "zh-Hant-HK", "zh_TW.UTF-8" or "en" split into the three locale fields of
// DeviceInfo (language, country, interface language). False for a tag that is not one.
bool parseLocaleTag(std::string_view tag, DeviceInfo& out);

enum class ContentFit : std::uint8_t {
    KeepRatio,  // uniform scale until the content fits, centred; the margins are outside the
                // content
    Stretch,    // fills the screen, proportions not kept
};

// The content area chosen at launch, given for portrait (the short side is `width`). In landscape
// the platform uses it the other way round.
struct ContentArea {
    int width = 640;
    int height = 960;
    ContentFit scaling = ContentFit::KeepRatio;
    int fps = 30;
};

// Where the content area lies on the screen for the orientation in force. Everything a scene lays
// out is in content units; `screenOriginX/Y` and `actualContentWidth/Height` describe the whole
// visible screen in those units (with keep-ratio scaling it can be larger than the content area).
struct ScreenMetrics {
    float contentWidth = 640, contentHeight = 960;
    float centerX = 320, centerY = 480;
    float screenOriginX = 0, screenOriginY = 0;
    float actualContentWidth = 640, actualContentHeight = 960;
    int pixelWidth = 640, pixelHeight = 960;
    float scaleX = 1, scaleY = 1;  // pixels per content unit
    bool landscape = false;
};

// The metrics for a screen of the given pixel size: landscape when it is wider than tall.
ScreenMetrics computeScreenMetrics(const ContentArea& config, int pixelWidth, int pixelHeight);

}  // namespace hb
