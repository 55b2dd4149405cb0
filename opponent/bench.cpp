// The search's fingerprint: fixed positions searched from a fresh turn with fixed seeds.
#include "opponent/bench.h"

#include <chrono>
#include <vector>

#include "opponent/computer_side.h"
#include "opponent/explain.h"
#include "rules/notation.h"
#include "rules/random.h"

namespace hb {

// Plays one full computer turn on each listed position and sums up nodes, slices and chosen
// actions as a fingerprint. The list is repeated until enough time has passed, and each later pass
// must reproduce the one before exactly. Speed and the longest slices are worked out at the end,
// over all passes.
bool runBench(int depth, double minSeconds, BenchResult& result, std::string& error,
              int difficulty) {
    result = BenchResult{};
    // Everything is parsed before the clock starts, so a bad position fails early and parsing
    // stays out of the speed.
    std::vector<BoardTable> positions(benchPositionCount);
    for (int i = 0; i < benchPositionCount; ++i) {
        if (!parsePosition(benchPositions[i], positions[i], error)) {
            error = std::string(benchPositions[i]) + ": " + error;
            return false;
        }
    }
    SliceTimes sliceTimes;
    uint64_t totalNodes = 0;
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    do {
        uint64_t nodes = 0;
        long slices = 0;
        std::string actions;
        for (int i = 0; i < benchPositionCount; ++i) {
            // Reseeding for each position keeps its result independent of how many random numbers
            // earlier ones drew.
            programRandom().seed(static_cast<uint64_t>(i) + 1);
            ComputerOpponent cpu(positions[i].currentPlayTurn);
            cpu.player().setSearchDepth(depth);
            cpu.player().setDifficultyLevel(difficulty);
            cpu.setSliceTimes(&sliceTimes);
            const FreshPositionView view;
            cpu.beginTurn(positions[i]);
            ThinkResult think;
            // Each call does one slice of the search; the turn is over once the result is no
            // longer "thinking".
            do {
                think = cpu.thinkStep(view);
            } while (think == ThinkResult::thinking);
            Candidate acted;
            if (think == ThinkResult::action) {
                const CpuAction& a = cpu.player().action();
                acted = {a.rowBefore, a.colBefore, a.rowAfter, a.colAfter, a.kind, 0};
            }
            if (!actions.empty()) actions += ' ';
            actions += think == ThinkResult::action ? candidateText(acted) : "resign";
            nodes += cpu.player().nodes();
            slices += cpu.slices();
        }
        // The first pass has nothing to compare with. On a mismatch, result keeps the figures of
        // the last matching pass, and the speed and slice maxima stay 0.
        if (result.passes > 0 &&
            (nodes != result.nodes || slices != result.slices || actions != result.actions)) {
            error = "a pass searched " + std::to_string(nodes) + " nodes, the first " +
                    std::to_string(result.nodes);
            return false;
        }
        result.nodes = nodes;
        result.slices = slices;
        result.actions = actions;
        ++result.passes;
        totalNodes += nodes;
        // Read only after a whole pass, so at least one always runs: with 4-second passes, a
        // minimum of 10 seconds takes three.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (seconds < minSeconds);
    result.nodesPerSecond = seconds > 0 ? totalNodes / seconds : 0;
    for (float ms : sliceTimes.cpuMs) result.maxSliceMs = std::max<double>(result.maxSliceMs, ms);
    for (float ms : sliceTimes.wallMs) {
        result.maxSliceWallMs = std::max<double>(result.maxSliceWallMs, ms);
    }
    return true;
}

}  // namespace hb
