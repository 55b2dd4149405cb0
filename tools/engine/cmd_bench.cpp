// `halfboard-engine bench [--depth D]`: the search's fingerprint, a node count over fixed
// positions.
#include <iostream>
#include <memory>

#include "command.h"
#include "opponent/bench.h"

namespace {

// Registers a subcommand through a namespace-scope object, whose constructor receives the name,
// the help text and a setup function. Setup declares the options on the CLI::App and returns a
// second function, which does the work once the command line has been parsed. That function hands
// the parsed values to hb::runBench and prints the result, or prints the reason on standard error
// and returns 2.
hb::engine::RegisterCommand benchCommand(
    "bench", "Search the fixed bench positions and print the node count", [](CLI::App& sub) {
        // CLI11 keeps a reference to the variable and writes to it while parsing, after this setup
        // function has returned, so a plain local would be gone by then.
        auto depth = std::make_shared<int>(4);
        auto seconds = std::make_shared<double>(1.0);
        auto difficulty = std::make_shared<int>(2);
        sub.add_option("--depth", *depth, "Search depth of the computer, 2 to 4")
            ->check(CLI::Range(2, 4));
        // The default 2 lets the deeper search go to 2 + 4 = 6; the accepted range gives 4 to 8.
        sub.add_option("--difficulty", *difficulty,
                       "difficultyLevelSetting: the deeper search in small areas goes to it + 4")
            ->check(CLI::Range(0, 4));
        sub.add_option("--seconds", *seconds,
                       "Repeat the list for at least this long to time it (0: one pass)")
            ->check(CLI::Range(0.0, 600.0));
        sub.footer(
            "Plays one computer turn on each bench position with a fixed seed, and repeats the "
            "list for about a second to time it. The node count changes only when the search's "
            "behaviour does; the actions, one per position, only when the computer's choices do.");
        // The capture copies the pointers, not the numbers, so the values read here are the parsed
        // ones.
        return [depth, seconds, difficulty]() {
            hb::BenchResult result;
            std::string error;
            if (!hb::runBench(*depth, *seconds, result, error, *difficulty)) {
                std::cerr << "bench: " << error << "\n";
                return 2;
            }
            std::cout << "Positions: " << hb::benchPositionCount << "\n";
            std::cout << "Nodes searched: " << result.nodes << "\n";
            std::cout << "Actions: " << result.actions << "\n";
            // The cast drops the fraction and avoids the stream's short form for large doubles:
            // 1234567.8 prints as 1234567, not 1.23457e+06.
            std::cout << "Nodes/second: " << static_cast<long long>(result.nodesPerSecond) << " ("
                      << result.passes << " passes)\n";
            std::cout << "Slices: " << result.slices << ", longest " << result.maxSliceMs
                      << " ms of thread CPU time, " << result.maxSliceWallMs << " ms wall\n";
            return 0;
        };
    });

}  // namespace
