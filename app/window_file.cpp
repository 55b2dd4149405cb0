// Reading and writing the window file through the documents rules.
#include "app/window_file.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/debug_log.h"
#include "app/documents.h"

namespace hb {

namespace {

// Beyond these no desktop has ever been: a file holding them is damaged.
constexpr long maxCoordinate = 1'000'000;
constexpr long maxSide = 65'536;

// Sets out only on success. A number written as 960.0 is parsed as floating point and refused, and
// the range is checked before the value is narrowed to int.
bool wholeNumber(const nlohmann::json& o, const char* key, long lo, long hi, int& out) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return false;
    const long v = it->get<long>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// All or nothing: one missing or out-of-range field, such as an x of 1000001, rejects the whole
// placement.
std::optional<WindowPlacement> parse(const std::string& text) {
    const nlohmann::json o = parseDocumentJson(text);
    if (!o.is_object()) return std::nullopt;
    WindowPlacement p;
    const auto full = o.find("fullscreen");
    // The end test on full comes before the dereference, so a missing "fullscreen" is never read.
    if (!wholeNumber(o, "x", -maxCoordinate, maxCoordinate, p.x) ||
        !wholeNumber(o, "y", -maxCoordinate, maxCoordinate, p.y) ||
        !wholeNumber(o, "width", kMinWindowSide, maxSide, p.width) ||
        !wholeNumber(o, "height", kMinWindowSide, maxSide, p.height) || full == o.end() ||
        !full->is_boolean()) {
        return std::nullopt;
    }
    p.fullscreen = full->get<bool>();
    return p;
}

}  // namespace

std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& folder) {
    debugLog("loadWindowPlacement()...");
    const DocumentRead file = readDocument(folder, windowFileName);
    switch (file.status) {
        // Nothing was read in these two cases, so there is no damaged content to keep aside and
        // the folder is left alone.
        case DocumentStatus::absent:
        case DocumentStatus::unreadable:
            return std::nullopt;
        case DocumentStatus::tooLarge:
            keepDamagedDocument(folder, windowFileName, "too large");
            return std::nullopt;
        case DocumentStatus::read:
            break;
    }
    std::optional<WindowPlacement> p = parse(file.text);
    if (!p) keepDamagedDocument(folder, windowFileName, "damaged");
    return p;
}

bool saveWindowPlacement(const WindowPlacement& p, const std::filesystem::path& folder) {
    // The keys must match those parse looks up; renaming one here would make the next load reject
    // the file.
    const nlohmann::json o = {{"x", p.x},
                              {"y", p.y},
                              {"width", p.width},
                              {"height", p.height},
                              {"fullscreen", p.fullscreen}};
    debugLog("saveWindowPlacement()...");
    return writeDocumentFile(folder, windowFileName, o.dump());
}

}  // namespace hb
