// The game's command line and its run, in a window or through a headless script.
#include "platform/launch.h"

#include "halfboard/version.h"
#include "platform/script.h"

#include <CLI/CLI.hpp>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace hb {

namespace {

// Reads a WxH size and returns an error text, or an empty string on success, which is what CLI11
// expects of a validator; the same function can therefore check an argument and later store it. w
// and h are written only after both numbers have passed, so a refused text leaves them as they
// were.
std::string checkScreen(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return "expects WxH, such as 960x640";
    int a = 0, b = 0;
    if (!parseScriptInt(s.substr(0, x), a) || !parseScriptInt(s.substr(x + 1), b)) {
        return "expects WxH, such as 960x640";
    }
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return "width and height must be 64 to 8192";
    w = a;
    h = b;
    return "";
}

std::string checkInsets(const std::string& s, SafeAreaInsets& out) {
    float v[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const auto comma = s.find(',', start);
        // The first three numbers must be followed by a comma and the fourth must not: "1,2,3"
        // fails at i = 2 because no comma is found, and "1,2,3,4,5" fails at i = 3 because one is.
        if ((i < 3) == (comma == std::string::npos)) return "expects four numbers T,L,B,R";
        const std::string part = s.substr(start, i < 3 ? comma - start : std::string::npos);
        if (!parseScriptNumber(part, v[i]) || v[i] < 0 || v[i] > 2000) {
            return "\"" + part + "\" is not an inset (0 to 2000)";
        }
        start = comma + 1;
    }
    out = {v[0], v[1], v[2], v[3]};
    return "";
}

// Plain "landscape" is an alias for LandscapeRight. A flat orientation is refused even when its
// name is known, since it does not say which way the screen is turned.
std::string checkOrientation(const std::string& s, std::optional<DeviceOrientation>& out) {
    if (s == "landscape") {
        out = DeviceOrientation::LandscapeRight;
    } else if (auto o = orientationFromName(s); o && !isFlat(*o)) {
        out = *o;
    } else {
        return "expects portrait, landscape, portraitUpsideDown, landscapeLeft or landscapeRight";
    }
    return "";
}

// Follows the kernel's link to the running program, so the result does not depend on the working
// directory unless the link cannot be read.
std::filesystem::path executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path();
}

// The locale of the environment, as the desktop sets it (LC_ALL, LC_MESSAGES, LANG).
DeviceInfo environmentLocale() {
    DeviceInfo info;
    // The first variable that is set and not empty decides alone. With LC_ALL=C and LANG=zh_CN the
    // loop ends at LC_ALL and the default DeviceInfo is returned; a tag that does not parse ends
    // the search the same way.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v == nullptr || *v == '\0') continue;
        const std::string tag = v;
        if (tag == "C" || tag == "POSIX" || tag.rfind("C.", 0) == 0) break;
        DeviceInfo parsed;
        if (parseLocaleTag(tag, parsed)) return parsed;
        break;
    }
    return info;
}

}  // namespace

std::filesystem::path findAssetRoot(const std::filesystem::path& exe) {
    std::error_code ec;
    if (std::filesystem::is_directory(exe / "pic", ec)) return exe;
    // Normalising works on the text alone: /usr/bin gives /usr/share/halfboard. The error_code
    // overloads make a folder that cannot be examined count as absent instead of throwing.
    const std::filesystem::path installed = (exe / ".." / "share" / "halfboard").lexically_normal();
    if (std::filesystem::is_directory(installed / "pic", ec)) return installed;
    return exe;
}

int parseLaunchOptions(int argc, const char* const* argv, LaunchOptions& out) {
    CLI::App app{"Halfboard: the hidden-piece variant of Chinese chess on half a board"};
    app.set_version_flag("--version", std::string("halfboard ") + HB_VERSION);
    // These four stay text during the parse. Their validators check them against scratch
    // variables, and the values reach out only once the whole command line has been accepted.
    std::string screen, insets, orientation, lang;
    auto* headless = app.add_flag("--headless", out.headless,
                                  "run without a window or audio, on a virtual clock");
    auto* script = app.add_option("--script", out.script, "the script to run (with --headless)")
                       ->check(CLI::ExistingFile);
    // Each option requires the other, so --headless or --script alone is a parse error and gives
    // exit status 2.
    headless->needs(script);
    script->needs(headless);
    app.add_option("--documents", out.documentsDir, "the folder for the game's files")
        ->check(CLI::Validator(
            [](std::string& s) {
                if (s.empty()) return std::string("the folder's name is empty");
                std::error_code ec;
                // A folder that does not exist yet passes; an existing path that is not a folder
                // is refused.
                if (std::filesystem::exists(s, ec) && !std::filesystem::is_directory(s, ec)) {
                    return std::string("is not a folder: ") + s;
                }
                return std::string();
            },
            "DIR"));
    app.add_option("--assets", out.assetRoot, "the folder holding pic/ and sound/")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--log", out.log, "write the platform's notes to stderr");
    app.add_option("--screen", screen, "screen size in pixels, WxH (default 960x640)")
        ->check(CLI::Validator(
            [&](std::string& s) {
                int w, h;
                return checkScreen(s, w, h);
            },
            "WxH"));
    app.add_option("--orientation", orientation,
                   "portrait or landscape (or portraitUpsideDown, landscapeLeft, landscapeRight)")
        ->check(CLI::Validator(
            [](std::string& s) {
                std::optional<DeviceOrientation> o;
                return checkOrientation(s, o);
            },
            "NAME"));
    app.add_option("--insets", insets, "safe-area insets top,left,bottom,right")
        ->check(CLI::Validator(
            [](std::string& s) {
                SafeAreaInsets i;
                return checkInsets(s, i);
            },
            "T,L,B,R"));
    app.add_option("--lang", lang, "locale, e.g. en, zh-Hant, zh-TW, zh_CN")
        ->check(CLI::Validator(
            [](std::string& s) {
                DeviceInfo d;
                return parseLocaleTag(s, d) ? std::string() : "is not a locale: " + s;
            },
            "TAG"));
    // CLI11 reports help and version through exceptions derived from ParseError, so their handlers
    // must come before the general one, or --help would end with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    out.screenGiven = !screen.empty() || !orientation.empty();
    // The results are ignored because the same texts have already passed these checks as
    // validators.
    if (!screen.empty()) checkScreen(screen, out.screenWidth, out.screenHeight);
    if (!insets.empty()) checkInsets(insets, out.insets);
    if (!orientation.empty()) checkOrientation(orientation, out.orientation);
    out.lang = lang;
    if (out.orientation) {
        const bool wide = out.screenWidth > out.screenHeight;
        // Swaps the sides when size and orientation disagree: for the default 960x640 with
        // portrait, wide and isPortrait are both true, which gives 640x960. With landscape
        // isPortrait is false and the size stays.
        if (isPortrait(*out.orientation) == wide) std::swap(out.screenWidth, out.screenHeight);
    }
    return -1;
}

PlatformOptions platformOptionsFor(const LaunchOptions& o) {
    PlatformOptions p;
    p.headless = o.headless;
    p.assetRoot = o.assetRoot.empty() ? findAssetRoot(executableFolder()).string() : o.assetRoot;
    p.screenWidth = o.screenWidth;
    p.screenHeight = o.screenHeight;
    p.orientation = o.orientation;
    p.insets = o.insets;
    p.documentsDir = o.documentsDir;
    p.log = o.log;
    DeviceInfo d;
    // A given tag wins in both modes. Without one only a window asks the environment; a headless
    // run keeps DeviceInfo's defaults, so it does not vary with the machine's locale.
    if (!o.lang.empty()) {
        parseLocaleTag(o.lang, d);
    } else if (!o.headless) {
        d = environmentLocale();
    }
    d.platformName = "Linux";
    d.model = o.headless ? "headless" : "desktop";
    d.isSimulator = false;
    if (o.headless) d.deviceId = kHeadlessDeviceId;
    p.device = d;
    return p;
}

int runGame(const LaunchOptions& options, const GameHooks& hooks) {
    std::string error;
    PlatformOptions po = platformOptionsFor(options);
    // Must precede Platform::create, which copies the device information into the platform.
    if (!options.headless && hooks.deviceId) po.device.deviceId = hooks.deviceId();
    if (!options.headless && !options.screenGiven && hooks.loadWindow) {
        po.window = hooks.loadWindow(options.documentsDir);
        if (po.window) {
            po.screenWidth = po.window->width;
            po.screenHeight = po.window->height;
        }
    }
    auto platform = Platform::create(po, error);
    if (!platform) {
        std::cerr << "halfboard: " << error << '\n';
        return 1;
    }
    if (hooks.setup) hooks.setup(*platform);
    if (options.headless) {
        ScriptProgram program;
        if (int rc =
                parseScriptFile(platform->scriptCommands(), options.script, program, std::cerr);
            rc != 0) {
            // A script that does not parse ends the run before the first scene is entered.
            return rc;
        }
        if (hooks.start) hooks.start(*platform);
        platform->systemEvent(SystemEventType::ApplicationStart);
        const int rc = runScriptProgram(*platform, program, std::cerr);
        // Sent here because the headless path does not call Platform::run, which sends this event
        // for a window.
        platform->systemEvent(SystemEventType::ApplicationExit);
        return rc;
    }
    if (hooks.warmUp) hooks.warmUp();
    if (hooks.start) hooks.start(*platform);
    platform->systemEvent(SystemEventType::ApplicationStart);
    const int rc = platform->run();
    // The placement is read while the platform still owns its back end. If the loop goes on after
    // run returns, the game has not ended and nothing is saved.
    if (!platform->loopsAfterRun() && hooks.saveWindow) {
        if (const auto placement = platform->windowPlacement()) hooks.saveWindow(*placement);
    }
    // In a page the browser's animation frames go on driving the platform after this returns.
    if (platform->loopsAfterRun()) static_cast<void>(platform.release());
    return rc;
}

int launchGame(int argc, const char* const* argv, const GameHooks& hooks) {
    LaunchOptions options;
    if (int rc = parseLaunchOptions(argc, argv, options); rc >= 0) return rc;
    return runGame(options, hooks);
}

}  // namespace hb
