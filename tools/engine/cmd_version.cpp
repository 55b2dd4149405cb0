// `halfboard-engine version`: prints the program's version.
#include <iostream>

#include "command.h"

namespace {
hb::engine::RegisterCommand versionCommand("version", "Print the version", [](CLI::App&) {
    return []() {
        std::cout << "halfboard-engine 0.1\n";
        return 0;
    };
});
}  // namespace
