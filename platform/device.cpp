// Orientation names, locale tags, turning insets and the screen metrics of a content area.
#include "platform/device.h"

#include <array>
#include <cctype>
#include <vector>

namespace hb {

namespace {
// Turns what the device reports into values the game can lay out with: names for how it is held,
// insets moved to the edges they have after a turn, locale fields cut from a tag, and the scale
// and visible area for a screen size. The functions keep no state between calls, and one name
// table serves the lookup in both directions.
constexpr std::array<const char*, 6> kOrientationNames = {
    "portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight", "faceUp", "faceDown"};

// Quarter turns against the clock from portrait to each holding: in landscapeLeft the top of the
// device points left, in landscapeRight it points right.
int quarterTurns(DeviceOrientation o) {
    switch (o) {
        case DeviceOrientation::LandscapeLeft:
            return 1;
        case DeviceOrientation::PortraitUpsideDown:
            return 2;
        case DeviceOrientation::LandscapeRight:
            return 3;
        // Portrait counts as zero turns; turnInsets sorts out the flat readings before it asks.
        default:
            return 0;
    }
}
}  // namespace

// The enum value is the index, so the table must keep the order of DeviceOrientation.
const char* orientationName(DeviceOrientation o) {
    return kOrientationNames[static_cast<std::size_t>(o)];
}

std::optional<DeviceOrientation> orientationFromName(std::string_view name) {
    for (std::size_t i = 0; i < kOrientationNames.size(); ++i) {
        if (name == kOrientationNames[i]) return static_cast<DeviceOrientation>(i);
    }
    return std::nullopt;
}

SafeAreaInsets turnInsets(const SafeAreaInsets& insets, DeviceOrientation from,
                          DeviceOrientation to) {
    if (isFlat(from) || isFlat(to)) return insets;
    // The notch stays where it is on the device, so each quarter turn against the clock moves
    // every inset one edge on: top to left, left to bottom and so on.
    int turns = (quarterTurns(to) - quarterTurns(from) + 4) % 4;
    // With 44 on top, portrait to landscapeLeft is one turn and puts 44 on the left; to
    // landscapeRight is three turns and puts it on the right.
    SafeAreaInsets r = insets;
    for (; turns > 0; --turns) r = {r.right, r.top, r.left, r.bottom};
    return r;
}

// The fields of out are written only after every check has passed, so a rejected tag leaves them
// as they were.
bool parseLocaleTag(std::string_view tag, DeviceInfo& out) {
    // Cuts off an encoding or modifier: "zh_TW.UTF-8" goes on as "zh_TW".
    const auto dot = tag.find_first_of(".@");
    if (dot != std::string_view::npos) tag = tag.substr(0, dot);
    if (tag.empty() || tag.size() > 35) return false;
    std::vector<std::string> parts(1);
    for (char ch : tag) {
        if (ch == '-' || ch == '_') {
            if (parts.back().empty()) return false;
            parts.emplace_back();
        } else if (std::isalnum(static_cast<unsigned char>(ch))) {
            parts.back() += ch;
        } else {
            return false;
        }
    }
    if (parts.back().empty() || parts[0].size() < 2 || parts[0].size() > 8) return false;
    for (char ch : parts[0]) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) return false;
    }
    out.localeLanguage = parts[0];
    out.localeCountry.clear();
    std::string ui = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        // A two-letter part after the language is the country, the last one if there are several.
        // Other parts, such as "Hant", go only into uiLanguage, which keeps the case of the tag.
        if (p.size() == 2 && std::isalpha(static_cast<unsigned char>(p[0])) &&
            std::isalpha(static_cast<unsigned char>(p[1]))) {
            out.localeCountry = {static_cast<char>(std::toupper(static_cast<unsigned char>(p[0]))),
                                 static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])))};
        }
        ui += "-" + p;
    }
    out.uiLanguage = ui;
    return true;
}

ScreenMetrics computeScreenMetrics(const ContentArea& config, int pixelWidth, int pixelHeight) {
    ScreenMetrics m;
    // Sizes below 1 become 1, so that no scale is zero and nothing is divided by zero.
    pixelWidth = std::max(pixelWidth, 1);
    pixelHeight = std::max(pixelHeight, 1);
    m.pixelWidth = pixelWidth;
    m.pixelHeight = pixelHeight;
    m.landscape = pixelWidth > pixelHeight;
    const float shortSide = static_cast<float>(std::max(config.width, 1));
    const float longSide = static_cast<float>(std::max(config.height, 1));
    m.contentWidth = m.landscape ? longSide : shortSide;
    m.contentHeight = m.landscape ? shortSide : longSide;
    m.centerX = m.contentWidth / 2;
    m.centerY = m.contentHeight / 2;
    const float sx = static_cast<float>(pixelWidth) / m.contentWidth;
    const float sy = static_cast<float>(pixelHeight) / m.contentHeight;
    if (config.scaling == ContentFit::Stretch) {
        m.scaleX = sx;
        m.scaleY = sy;
        m.actualContentWidth = m.contentWidth;
        m.actualContentHeight = m.contentHeight;
    } else {
        // The smaller scale lets the whole content fit. For 640 x 960 on 640 x 1136 pixels it is
        // 1, the visible height is 1136 and screenOriginY becomes -88.
        const float s = std::min(sx, sy);
        m.scaleX = m.scaleY = s;
        m.actualContentWidth = static_cast<float>(pixelWidth) / s;
        m.actualContentHeight = static_cast<float>(pixelHeight) / s;
    }
    m.screenOriginX = (m.contentWidth - m.actualContentWidth) / 2;
    m.screenOriginY = (m.contentHeight - m.actualContentHeight) / 2;
    return m;
}

}  // namespace hb
