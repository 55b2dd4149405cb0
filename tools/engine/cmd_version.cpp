// `halfboard-engine version`: prints the program's version.
#include <iostream>

#include "command.h"
#include "halfboard/version.h"

namespace {
hb::engine::RegisterCommand versionCommand("version", "Print the version", [](CLI::App&) {
    return []() {
        std::cout << "halfboard-engine " HB_VERSION "\n";
        return 0;
    };
});
}  // namespace
