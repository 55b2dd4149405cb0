// The search's fingerprint: fixed positions searched from a fresh turn with fixed seeds.
#include "opponent/bench.h"

#include <chrono>

#include "opponent/computer_side.h"
#include "rules/notation.h"
#include "rules/random.h"

namespace hb {

bool runBench(int depth, BenchResult& result, std::string& error) {
    result = BenchResult{};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < benchPositionCount; ++i) {
        BoardTable position;
        if (!parsePosition(benchPositions[i], position, error)) {
            error = std::string(benchPositions[i]) + ": " + error;
            return false;
        }
        programRandom().seed(static_cast<uint64_t>(i) + 1);
        ComputerOpponent cpu(position.currentPlayTurn);
        cpu.player().setSearchDepth(depth);
        FreshPositionView view;
        cpu.beginTurn(position);
        ThinkResult r;
        do {
            const auto t0 = std::chrono::steady_clock::now();
            r = cpu.thinkStep(view);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            if (ms > result.maxSliceMs) result.maxSliceMs = ms;
            ++result.slices;
        } while (r == ThinkResult::thinking);
        result.nodes += cpu.player().nodes();
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return true;
}

}  // namespace hb
