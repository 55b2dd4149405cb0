// `halfboard-engine selfplay`: whole matches between two programs, with the thinking's cost.
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "command.h"
#include "opponent/selfplay.h"

namespace {

// Runs a series of matches between two configured sides and reports on it. The command line fills
// one shared options record; run() turns the two side descriptions into players, gives both the
// same difficulty, plays the series and prints its text. The exit status tells the outcomes apart:
// 0 for a series with no faults, 1 when a match had a fault, 2 when a side's description is not
// understood.
struct Options {
    int games = 10;
    uint64_t seed = 1;
    std::string a = "ai:4";
    std::string b = "random";
    int jobs = 1;
    int difficulty = 2;
};

int run(const Options& o) {
    hb::SelfPlaySide a, b;
    std::string error;
    // Side B is parsed only if A was accepted, so the message concerns the first bad side. No
    // match has been played at this point.
    if (!hb::SelfPlaySide::parse(o.a, a, error) || !hb::SelfPlaySide::parse(o.b, b, error)) {
        std::cerr << "selfplay: " << error << "\n";
        return 2;
    }
    // Set after parsing, since the side text such as "ai:4" carries the depth while the difficulty
    // comes from its own option.
    a.difficulty = b.difficulty = o.difficulty;
    const hb::SelfPlaySeries series = hb::playSelfPlaySeries(a, b, o.games, o.seed, o.jobs);
    // Printed before the faults are looked at, so the results still reach standard output when the
    // status will be 1.
    std::cout << series.text;
    if (series.faults.empty()) return 0;
    // The faults arrive as one text with a line for each; splitting it puts the command's name
    // before every line.
    std::istringstream faults(series.faults);
    for (std::string line; std::getline(faults, line);) std::cerr << "selfplay: " << line << "\n";
    return 1;
}

hb::engine::RegisterCommand selfplayCommand(
    "selfplay", "Play whole matches between two programs", [](CLI::App& sub) {
        // Shared with the returned function, because the parser writes into these fields after
        // setup has ended.
        auto o = std::make_shared<Options>();
        sub.add_option("--games", o->games, "Number of matches")->check(CLI::Range(1, 1000000));
        sub.add_option("--seed", o->seed, "Seed of the series; match k is seeded from it and k");
        // No check is attached here: a wrong side text gets through the parser and is refused by
        // SelfPlaySide::parse in run(), with status 2.
        sub.add_option("--a", o->a,
                       "Side A: ai:D (the computer at depth D, 2 to 4), random "
                       "or greedy");
        sub.add_option("--b", o->b, "Side B, as side A");
        // One value serves both sides, so a series cannot set two difficulties against each other;
        // 0 to 4 means a deeper search to 4 to 8.
        sub.add_option("--difficulty", o->difficulty,
                       "difficultyLevelSetting of the computer sides: their deeper search in "
                       "small areas goes to it + 4 (the game's default is 2)")
            ->check(CLI::Range(0, 4));
        sub.add_option("--jobs", o->jobs, "Matches played at once on threads")
            ->check(CLI::Range(1, 256));
        sub.footer(
            "A acts first in odd-numbered matches, B in even ones (the side acting first is "
            "side 2). Default rules: no-progress option 4, chasing limit 4. Prints one line per "
            "match, then one JSON line with the totals. A slice is one call of cpuThinkStep, the "
            "computer's work in one frame: max_slice_ms and p99_slice_ms are its time on the CPU "
            "(the thread's own, so other programs do not count; wall time where the system has "
            "no such clock), max_slice_wall_ms and p99_slice_wall_ms the wall time, which a "
            "frame's budget is spent in; max_slice_nodes is the largest slice in search nodes, "
            "free of timing noise; nodes_per_second is the nodes over the slices' CPU time. A "
            "match past 2000 plies, or a fault of the computer, is an error (exit status 1) and "
            "left out of the totals.");
        return [o]() { return run(*o); };
    });

}  // namespace
