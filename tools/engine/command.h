// Subcommands of halfboard-engine register themselves here, one source file each.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace hb::engine {

// Adds its options to the subcommand and returns the function that runs it once parsed.
// The run function returns the process exit status: 0 success, 2 bad input.
using CommandSetup = std::function<std::function<int()>(CLI::App& sub)>;

struct CommandInfo {
    std::string name;
    std::string description;
    CommandSetup setup;
};

std::vector<CommandInfo>& commandRegistry();

struct RegisterCommand {
    RegisterCommand(std::string name, std::string description, CommandSetup setup) {
        commandRegistry().push_back({std::move(name), std::move(description), std::move(setup)});
    }
};

}  // namespace hb::engine
