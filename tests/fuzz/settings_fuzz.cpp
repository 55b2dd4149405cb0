// libFuzzer target of the settings loader: arbitrary bytes give either a valid record or defaults,
// and a text too large or too deep is refused.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/documents.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/settings_format.h"
#include "rules/random.h"

namespace {

using hb::GameSettings;
using hb::LoadedSettings;
using nlohmann::json;

constexpr std::string_view device = "fuzz-device";

void require(bool ok) {
    if (!ok) std::abort();
}

bool valid(const GameSettings& s) {
    for (const hb::SettingsField& f : hb::settingsFields) {
        if (f.type != hb::SettingsFieldType::number) continue;
        const int v = s.*f.number;
        if (v < f.minValue || v > f.maxValue) return false;
    }
    return s.currentRound == 1 &&
           s.roundWinner ==
               std::array<hb::Winner, 3>{hb::winnerNone, hb::winnerNone, hb::winnerNone};
}

// Inputs starting with '{' are whole files. Others are an inner record: they are wrapped in a
// well-formed outer record with its checksum put right where it can be, so that the fuzzer
// reaches the restoring of the fields and not only the rejections.
std::string fileText(std::string_view input) {
    if (input.empty() || input[0] == '{') return std::string(input);
    const std::string_view innerText = input.substr(1);
    json inner = json::parse(innerText, nullptr, false);
    std::string innerDump(innerText);
    if (!inner.is_discarded() && inner.is_object()) {
        if (const auto sum = hb::settingsformat::checksum(inner)) inner["a"] = *sum;
        innerDump = inner.dump(-1, ' ', true, json::error_handler_t::replace);
    }
    const int b = static_cast<unsigned char>(input[0]);
    const int key = hb::settingsformat::saveKey(b, 500, '5');
    json outer = {{"a", 100}, {"b", b}, {"c", 500}, {"d", "5,"}, {"f", ""}};
    outer["e"] = hb::settingsformat::lowerBytes(innerDump, key);
    return outer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fileText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::optional<LoadedSettings> loaded = hb::decodeSettingsText(text);
    const GameSettings defaults = hb::setDefaultSettings({}, device);
    // Now and then the text over and over, past the size limit: refused, and never parsed.
    if (size % 61 == 0 && !text.empty()) {
        std::string huge;
        while (huge.size() <= hb::maxDocumentBytes) huge += text;
        require(!hb::decodeSettingsText(huge).has_value());
    }
    if (!loaded) return 0;
    // Nothing deeper than the limit is ever taken in.
    require(hb::jsonDepthWithin(text, hb::maxDocumentJsonDepth));

    // Start-up's take-over of what was read.
    GameSettings s = hb::setDefaultSettings(
        loaded->version == hb::currentSettingVersion ? *loaded : LoadedSettings{}, device);
    if (s.deviceId != device) s = defaults;
    require(valid(s));

    // What was accepted is written and read back unchanged.
    hb::programRandom().seed(size);
    const std::optional<LoadedSettings> again = hb::decodeSettingsText(hb::encodeSettingsText(s));
    require(again.has_value());
    require(hb::setDefaultSettings(*again, "other") == s);
    return 0;
}
