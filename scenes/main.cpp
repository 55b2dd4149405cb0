// The game's entry: the command line, then the scenes in a window or headless through a script.
#include "platform/launch.h"
#include "scenes/demo/demo_scenes.h"

int main(int argc, char** argv) {
    hb::GameHooks hooks;
    hooks.setup = [](hb::Platform& p) { hb::registerDemoScenes(p); };
    hooks.start = [](hb::Platform& p) { hb::startDemo(p); };
    return hb::launchGame(argc, argv, hooks);
}
