// libFuzzer target of the other readers of the documents folder and of the JSON limits they share:
// the first byte chooses the reader (the limits, the scale, leaderboards and window files), the
// rest is the file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/debug_log.h"
#include "app/documents.h"
#include "app/game_service.h"
#include "app/scale_mode.h"
#include "app/session_state.h"
#include "app/window_file.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

void require(bool ok) {
    if (!ok) std::abort();
}

// A folder of its own for the files, in memory where the system offers it.
const fs::path& folder() {
    static const fs::path path = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        std::string pattern = (base / "hb-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        return fs::path(pattern);
    }();
    return path;
}

void writeFile(std::string_view name, std::string_view text) {
    std::error_code ec;
    fs::remove(folder() / (std::string(name) + ".damaged"), ec);
    std::ofstream(folder() / std::string(name), std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

int depthOf(const json& j) {
    int deepest = 0;
    if (j.is_structured()) {
        for (const json& child : j) deepest = std::max(deepest, depthOf(child));
        ++deepest;
    }
    return deepest;
}

// What the limits let through is exactly what the parser reads within them.
void checkLimits(std::string_view text, size_t size) {
    const json limited = hb::parseDocumentJson(text);
    const json unlimited = json::parse(text, nullptr, false);
    if (unlimited.is_discarded()) {
        require(limited.is_discarded());
    } else {
        require(limited.is_discarded() == (depthOf(unlimited) > hb::maxDocumentJsonDepth));
        require(limited.is_discarded() || limited == unlimited);
    }
    // Now and then the text over and over, past the size limit: refused unread.
    if (size % 61 == 0 && !text.empty()) {
        std::string huge;
        while (huge.size() <= hb::maxDocumentBytes) huge += text;
        require(hb::parseDocumentJson(huge).is_discarded());
    }
}

void checkScaleFile(std::string_view text) {
    writeFile(hb::scaleFileName, text);
    hb::SessionState session;
    const hb::ContentConfig config =
        hb::configureContentAtLaunch(hb::ScreenInfo{}, folder(), session);
    const int mode = session.applicationScaleModeSetting;
    require(mode >= hb::scaleModeAuto && mode <= hb::scaleModeZoomStretch);
    require(config.height >= 960 && config.height <= 1280);
    // A mode the game does not offer, or a damaged file, is written back as the mode in force.
    require(hb::loadScaleData(folder()) == mode);
}

void checkLeaderboards(std::string_view text) {
    writeFile(hb::LocalGameService::fileName, text);
    hb::LocalGameService service(folder(), {"local:fuzz", "Fuzz"},
                                 [](std::function<void()> f) { f(); });
    service.init();
    std::error_code ec;
    const bool damaged =
        fs::exists(folder() / (std::string(hb::LocalGameService::fileName) + ".damaged"), ec);
    require(!ec);
    for (const char* board : {"halfboard.highestScore", "halfboard.highestCrownNo", "a"}) {
        const auto entries = service.board(board);
        require(entries.size() <= hb::LocalGameService::maxEntries);
        require(!damaged || entries.empty());
        for (size_t i = 0; i < entries.size(); ++i) {
            require(entries[i].score >= 0);
            require(i == 0 || entries[i - 1].score >= entries[i].score);
        }
    }
}

void checkWindowFile(std::string_view text) {
    writeFile(hb::windowFileName, text);
    const std::optional<hb::WindowPlacement> p = hb::loadWindowPlacement(folder());
    std::error_code ec;
    const bool damaged = fs::exists(folder() / (std::string(hb::windowFileName) + ".damaged"), ec);
    require(!ec);
    require(p.has_value() != damaged);
    if (!p) return;
    require(p->width >= hb::kMinWindowSide && p->height >= hb::kMinWindowSide);
    // What was taken is written back as it was taken.
    require(hb::saveWindowPlacement(*p, folder()));
    require(hb::loadWindowPlacement(folder()) == p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const hb::DebugLogCapture quiet([](std::string_view) {});
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            checkLimits(text, size);
            break;
        case 1:
            checkScaleFile(text);
            break;
        case 2:
            checkLeaderboards(text);
            break;
        default:
            checkWindowFile(text);
            break;
    }
    return 0;
}
