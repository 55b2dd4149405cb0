// The page's test interface, window.halfboard: checks of the running game and the places to
// touch, looked up exactly as the scripts' own commands look them up. It changes nothing.
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <string>

namespace {

std::string& answer() {
    static std::string text;
    return text;
}

// A content point in CSS pixels of the page ("x,y"), or "" when there is none.
const char* cssPoint(hb::Platform& p, const std::optional<hb::Vec2>& at, double pixelRatio) {
    if (!at) return "";
    const hb::ScreenMetrics& m = p.screen();
    const double x = (at->x - m.screenOriginX) * m.scaleX / pixelRatio;
    const double y = (at->y - m.screenOriginY) * m.scaleY / pixelRatio;
    answer() = std::to_string(x) + "," + std::to_string(y);
    return answer().c_str();
}

}  // namespace

extern "C" {

// One line of the scripts' checks (expect, overlay, setting, image) or a `print` (its line goes
// to the page's console): "" when it holds, else why not.
EMSCRIPTEN_KEEPALIVE const char* hb_web_check(const char* line) {
    hb::Platform* p = hb::webPlatform();
    if (p == nullptr) return "the game has not started";
    answer() = hb::runScriptLine(*p, line, {"expect", "overlay", "setting", "image", "print"});
    return answer().c_str();
}

// Where `command` (press, tapobject, tapcell) would touch for the blank-separated `args`.
EMSCRIPTEN_KEEPALIVE const char* hb_web_locate(const char* command, const char* args,
                                               double pixelRatio) {
    hb::Platform* p = hb::webPlatform();
    if (p == nullptr) return "";
    std::vector<std::string> words;
    std::string word;
    for (const char* c = args; *c != '\0'; ++c) {
        if (*c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += *c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return cssPoint(*p, p->scriptCommands().locate(*p, command, words), pixelRatio);
}

}  // extern "C"
