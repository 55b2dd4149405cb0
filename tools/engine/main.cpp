// Entry of halfboard-engine: parses the command line and runs one registered subcommand.
#include "command.h"

#include <algorithm>
#include <iostream>

#include "halfboard/version.h"

namespace hb::engine {
// Collects the registered subcommands, offers them through one CLI11 parser and runs the chosen
// one. The registry is a function-local static, built on first call, so registrations made during
// static initialization in other source files find it ready.
std::vector<CommandInfo>& commandRegistry() {
    static std::vector<CommandInfo> registry;
    return registry;
}
}  // namespace hb::engine

int main(int argc, char** argv) {
    using namespace hb::engine;
    CLI::App app{"halfboard-engine: rules, computer opponent and settings of Halfboard"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("halfboard-engine ") + HB_VERSION);
    auto& registry = commandRegistry();
    // Static initialization order across source files is unspecified; sorting by name keeps the
    // order in the help text stable.
    std::sort(registry.begin(), registry.end(),
              [](const CommandInfo& a, const CommandInfo& b) { return a.name < b.name; });
    std::vector<std::pair<CLI::App*, std::function<int()>>> runs;
    for (auto& command : registry) {
        CLI::App* sub = app.add_subcommand(command.name, command.description);
        runs.emplace_back(sub, command.setup(*sub));
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Prints the error, but its own exit code is dropped so that bad input gives 2.
        app.exit(e);
        return 2;
    }
    for (auto& [sub, run] : runs) {
        if (sub->parsed()) return run();
    }
    return 2;
}
