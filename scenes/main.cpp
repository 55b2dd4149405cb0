// The game's entry: the command line, then the scenes in a window or headless through a script.
#include "app/debug_log.h"
#include "app/documents.h"
#include "platform/launch.h"
#include "platform/log.h"
#include "scenes/demo/demo_scenes.h"

int main(int argc, char** argv) {
    hb::GameHooks hooks;
    hooks.setup = [](hb::Platform& p) {
        // One log for the game and its platform, and the documents folder of the command line.
        hb::setDebugLogEnabled(p.options().log);
        hb::setPlatformLogSink([](std::string_view line) { hb::debugLog(line); });
        if (!p.documentsDir().empty()) hb::setDocumentsFolder(p.documentsDir());
        hb::registerDemoScenes(p);
    };
    hooks.start = [](hb::Platform& p) { hb::startDemo(p); };
    return hb::launchGame(argc, argv, hooks);
}
