// `halfboard-engine selfplay`: whole matches between two programs, with the thinking's cost.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "command.h"
#include "opponent/selfplay.h"

namespace {

struct Options {
    int games = 10;
    uint64_t seed = 1;
    std::string a = "ai:4";
    std::string b = "random";
    int jobs = 1;
};

const char* winnerName(int winner) {
    return winner == 1 ? "A" : winner == 2 ? "B" : "draw";
}

// The longest and the 99th percentile of a list of slice times.
struct Spread {
    double max = 0;
    double p99 = 0;
};
Spread spreadOf(std::vector<float> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    return {ms.back(), ms[(ms.size() - 1) * 99 / 100]};
}

int run(const Options& o) {
    hb::SelfPlaySide a, b;
    std::string error;
    if (!hb::SelfPlaySide::parse(o.a, a, error) || !hb::SelfPlaySide::parse(o.b, b, error)) {
        std::cerr << "selfplay: " << error << "\n";
        return 2;
    }

    std::vector<hb::SelfPlayResult> results(static_cast<size_t>(o.games));
    std::atomic<int> next{0};
    auto worker = [&]() {
        for (int i = next++; i < o.games; i = next++) {
            results[static_cast<size_t>(i)] = hb::playSelfPlayMatch(a, b, o.seed, i, true);
        }
    };
    const int jobs = std::max(1, std::min(o.jobs, o.games));
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();

    long winsA = 0, winsB = 0, draws = 0, plies = 0, slices = 0, faults = 0;
    unsigned long long nodes = 0, maxSliceNodes = 0;
    hb::SliceTimes times;
    for (int i = 0; i < o.games; ++i) {
        const hb::SelfPlayResult& r = results[static_cast<size_t>(i)];
        std::cout << "match " << i + 1 << ": A (" << a.name() << ") side " << r.aSide
                  << (r.aSide == 2 ? " first" : "") << ", B (" << b.name() << ") side "
                  << 3 - r.aSide << ": " << winnerName(r.winner) << " by "
                  << hb::matchEndName(r.end) << " after " << r.plies << " plies\n";
        bool fault = false;
        if (r.tooLong) {
            std::cerr << "selfplay: match " << i + 1 << " ran past " << hb::maxSelfPlayPlies
                      << " plies\n";
            fault = true;
        }
        if (r.stuckTurn) {
            std::cerr << "selfplay: match " << i + 1 << ": a turn never ended\n";
            fault = true;
        }
        if (r.refusedActions > 0) {
            std::cerr << "selfplay: match " << i + 1 << ": the match refused " << r.refusedActions
                      << " of the computer's actions\n";
            fault = true;
        }
        if (r.chasingViolations > 0) {
            std::cerr << "selfplay: match " << i + 1 << ": " << r.chasingViolations
                      << " computer steps at the chasing limit\n";
            fault = true;
        }
        if (fault) {
            ++faults;
            continue;
        }
        winsA += r.winner == 1;
        winsB += r.winner == 2;
        draws += r.winner == 0;
        plies += r.plies;
        slices += r.slices;
        nodes += r.nodes;
        maxSliceNodes = std::max<unsigned long long>(maxSliceNodes, r.maxSliceNodes);
        const hb::SliceTimes& t = r.sliceTimes;
        times.cpuMs.insert(times.cpuMs.end(), t.cpuMs.begin(), t.cpuMs.end());
        times.wallMs.insert(times.wallMs.end(), t.wallMs.begin(), t.wallMs.end());
    }
    const Spread cpu = spreadOf(times.cpuMs);
    const Spread wall = spreadOf(times.wallMs);
    char json[768];
    std::snprintf(json, sizeof json,
                  "{\"games\": %d, \"wins_a\": %ld, \"wins_b\": %ld, \"draws\": %ld, \"plies\": "
                  "%ld, \"slices\": %ld, \"max_slice_ms\": %.3f, \"p99_slice_ms\": %.3f, "
                  "\"max_slice_wall_ms\": %.3f, \"p99_slice_wall_ms\": %.3f, \"nodes\": %llu, "
                  "\"max_slice_nodes\": %llu, \"errors\": %ld}",
                  o.games, winsA, winsB, draws, plies, slices, cpu.max, cpu.p99, wall.max, wall.p99,
                  nodes, maxSliceNodes, faults);
    std::cout << json << "\n";
    return faults > 0 ? 1 : 0;
}

hb::engine::RegisterCommand selfplayCommand(
    "selfplay", "Play whole matches between two programs", [](CLI::App& sub) {
        auto o = std::make_shared<Options>();
        sub.add_option("--games", o->games, "Number of matches")->check(CLI::Range(1, 1000000));
        sub.add_option("--seed", o->seed, "Seed of the series; match k is seeded from it and k");
        sub.add_option("--a", o->a,
                       "Side A: ai:D (the computer at depth D, 2 to 4), random "
                       "or greedy");
        sub.add_option("--b", o->b, "Side B, as side A");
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
            "free of timing noise. A match past 2000 plies, or a fault of the computer, is an "
            "error "
            "(exit status 1) and left out of the totals.");
        return [o]() { return run(*o); };
    });

}  // namespace
