// Scale file reading and writing and the launch computation of the content area.
#include "app/scale_mode.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/debug_log.h"
#include "app/documents.h"
#include "app/session_state.h"
#include "app/settings_format.h"

namespace hb {

namespace {
// Turns the screen's size, its insets and the stored mode into the content area.
// configureContentAtLaunch reads the scale file, sets aside one it cannot use, replaces a mode
// outside 1..3 and hands the result to computeContentConfig, which only calculates and logs. The
// mode and the inset ratio end up in the session.
constexpr double keepRatioAbove = 2.2;  // aspect ratios beyond this letterbox in Auto
constexpr int baseHeight = 960;
constexpr int maxHeight = 1280;

// std::to_string gives six decimals, so the trailing zeros go first and then a bare point:
// 100.000000 becomes "100." and then "100". The point stops the search, which keeps a whole
// number's own zeros.
std::string number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

ContentConfig computeContentConfig(const ScreenInfo& screen, int mode) {
    ContentConfig config;
    // The floor of 1 keeps the division below defined for a screen that reports no size.
    const double shortSide = std::max(1, std::min(screen.pixelWidth, screen.pixelHeight));
    const double longSide = std::max(1, std::max(screen.pixelWidth, screen.pixelHeight));
    const double aspect = longSide / shortSide;
    const ContentScaling automatic =
        aspect > keepRatioAbove ? ContentScaling::letterbox : ContentScaling::zoomStretch;
    config.scaling = mode == scaleModeLetterbox     ? ContentScaling::letterbox
                     : mode == scaleModeZoomStretch ? ContentScaling::zoomStretch
                                                    : automatic;
    // An unknown mode already has the automatic scaling; renaming it here lets it pass the next
    // test and get room for the insets.
    if (mode != scaleModeAuto && mode != scaleModeLetterbox && mode != scaleModeZoomStretch) {
        mode = scaleModeAuto;
    }
    if (mode != scaleModeAuto || config.scaling != ContentScaling::zoomStretch) return config;

    double s = screen.portrait ? screen.topInset + screen.bottomInset
                               : screen.leftInset + screen.rightInset;
    if (!(s > 0)) return config;
    // The added height takes the same share of the new height as s takes of the long side. With
    // aspect 2 and insets of 79, s is 80, room is 1280 - 80 = 1200, extra is 960 * 80 / 1200 = 64
    // and the height 1024; 64 / 1024 equals 80 / 1280.
    s += 1;
    const double room = config.width * aspect - s;
    // Insets covering the whole long side cannot be made room for; the content then takes its
    // tallest form.
    const double extra =
        room > 0 ? std::ceil(baseHeight * s / room) : static_cast<double>(maxHeight - baseHeight);
    config.insetAspectRatio = extra / s;
    config.height =
        static_cast<int>(std::clamp(baseHeight + extra, double{baseHeight}, double{maxHeight}));
    debugLog("insetAspectRatio:" + number(config.insetAspectRatio));
    return config;
}

namespace {
// The scale file and the mode it holds, when it holds a whole number.
struct ScaleFile {
    // Kept beside the mode so that the launch can tell an absent file from one without a usable
    // number.
    DocumentStatus status = DocumentStatus::absent;
    std::optional<int> mode;
};

ScaleFile readScaleFile(const std::filesystem::path& folder) {
    debugLog("loadScaleData()...");
    ScaleFile f;
    const DocumentRead file = readDocument(folder, scaleFileName);
    f.status = file.status;
    if (file.status != DocumentStatus::read) return f;
    const nlohmann::json value = parseDocumentJson(file.text);
    if (value.is_discarded()) return f;
    const std::optional<int64_t> mode = settingsformat::wholeNumber(value);
    if (mode && *mode >= INT32_MIN && *mode <= INT32_MAX) f.mode = static_cast<int>(*mode);
    return f;
}
}  // namespace

std::optional<int> loadScaleData(const std::filesystem::path& folder) {
    return readScaleFile(folder).mode;
}

bool saveScaleData(int mode, const std::filesystem::path& folder) {
    debugLog("saveScaleData()...,applicationScaleModeSetting:" + std::to_string(mode));
    return writeDocumentFile(folder, scaleFileName, std::to_string(mode));
}

ContentConfig configureContentAtLaunch(const ScreenInfo& screen,
                                       const std::filesystem::path& folder, SessionState& session) {
    debugLog("topInset:" + number(screen.topInset) + ",leftInset:" + number(screen.leftInset) +
             ",bottomInset:" + number(screen.bottomInset) +
             ",rightInset:" + number(screen.rightInset));
    const ScaleFile stored = readScaleFile(folder);
    // A number outside 1..3 is a mode the game no longer offers; anything else is damage.
    if (stored.status == DocumentStatus::tooLarge ||
        (stored.status == DocumentStatus::read && !stored.mode)) {
        // Must come before saveScaleData below, which writes to the same file name.
        keepDamagedDocument(folder, scaleFileName, "damaged");
    }
    // No number counts as 0, so a first launch also falls to auto and writes the file. A stored 4
    // takes the same path, without being kept as damaged.
    int mode = stored.mode.value_or(0);
    if (mode != scaleModeAuto && mode != scaleModeLetterbox && mode != scaleModeZoomStretch) {
        mode = scaleModeAuto;
        saveScaleData(mode, folder);
    }
    session.applicationScaleModeSetting = mode;
    const ContentConfig config = computeContentConfig(screen, mode);
    session.insetAspectRatio = config.insetAspectRatio;
    return config;
}

}  // namespace hb
