// The game's entry: the command line, the screen configuration and the scenes, then start-up.
//
// `--demo` (not listed in --help) starts the platform's demo scenes instead of the game.
#include <cstring>
#include <memory>
#include <vector>

#include "app/debug_log.h"
#include "app/device.h"
#include "app/documents.h"
#include "app/more_games.h"
#include "app/platform/script_commands.h"
#include "app/platform/session.h"
#include "app/platform/startup.h"
#include "app/window_file.h"
#include "opponent/bench.h"
#include "platform/launch.h"
#include "platform/log.h"
#include "scenes/demo/demo_scenes.h"
#include "scenes/registry.h"

int main(int argc, char** argv) {
    bool demo = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--demo") == 0) {
            demo = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    // The game's state, for as long as the platform runs (in a page, after main has returned).
    auto session = std::make_unique<hb::Session>();
    hb::GameHooks hooks;
    hooks.deviceId = [] { return hb::readDeviceId(); };
#ifndef __EMSCRIPTEN__
    // A desktop window opens where it was last closed.
    hooks.loadWindow = [](const std::string& documentsDir) {
        if (!documentsDir.empty()) hb::setDocumentsFolder(documentsDir);
        return hb::loadWindowPlacement(hb::documentsFolder());
    };
    hooks.saveWindow = [](const hb::WindowPlacement& w) {
        hb::saveWindowPlacement(w, hb::documentsFolder());
    };
#endif
    hooks.setup = [demo, &session = *session](hb::Platform& p) {
        // One log for the game and its platform, and the documents folder of the command line.
        hb::setDebugLogEnabled(p.options().log);
        hb::setPlatformLogSink([](std::string_view line) { hb::debugLog(line); });
        if (!p.documentsDir().empty()) hb::setDocumentsFolder(p.documentsDir());
        // Where the platform has its own ways (a page: a new tab, the browser's storage).
        hb::setDocumentsChangedHook([&p] { p.device().persistDocuments(); });
#ifdef __EMSCRIPTEN__
        session.storePageOpener = hb::configuredStorePageOpener(
            [&p](const std::string& a) { return p.device().openWebAddress(a); });
#endif
        if (demo) {
            hb::registerDemoScenes(p);
            return;
        }
        hb::configureScreenAtLaunch(p, session);
        hb::registerAllScenes(p, session);
        hb::addGameScriptCommands(p, session);
    };
#ifdef __EMSCRIPTEN__
    // The browser compiles the search's code on first use: one search before the first scene
    // keeps that out of the first match's slices.
    hooks.warmUp = [] {
        hb::BenchResult result;
        std::string error;
        hb::runBench(4, 0, result, error);
    };
#endif
    hooks.start = [demo, &session = *session](hb::Platform& p) {
        if (demo) {
            hb::startDemo(p);
        } else {
            hb::startGame(p, session);
        }
    };
    const int rc = hb::launchGame(static_cast<int>(args.size()), args.data(), hooks);
#ifdef __EMSCRIPTEN__
    // The page's animation frames go on driving the platform, and so the game, after this.
    static_cast<void>(session.release());
#endif
    return rc;
}
