// Google Benchmarks of the computer's search: fullSearch at depths 2 and 4 over the bench
// positions, from the player's reply as when a candidate is valued.
#include <benchmark/benchmark.h>

#include <vector>

#include "opponent/bench.h"
#include "opponent/search.h"
#include "rules/board.h"
#include "rules/notation.h"

namespace {

// Measures search speed on fixed positions and reports nodes per second next to the time. The
// boards are parsed once before the timed loop, leaving out texts that do not parse and positions
// without a colour for player 1, and the turn is switched on each. Both benchmarks then search the
// same board objects in every iteration and add up the nodes of each search.
std::vector<hb::BoardTable> playerToMove() {
    std::vector<hb::BoardTable> boards;
    for (const char* text : hb::benchPositions) {
        hb::BoardTable b;
        std::string error;
        if (!hb::parsePosition(text, b, error)) continue;
        if (b.player1PieceColor == hb::pieceColorUnset) continue;  // nothing to search yet
        hb::switchTurn(b);
        boards.push_back(b);
    }
    return boards;
}

void BM_FullSearch(benchmark::State& state) {
    std::vector<hb::BoardTable> boards = playerToMove();
    const int depth = static_cast<int>(state.range(0));
    uint64_t nodes = 0;
    for (auto _ : state) {
        for (hb::BoardTable& b : boards) {
            // A new context for each search, so its node count can be added to the total without
            // counting earlier searches again.
            hb::SearchContext ctx(b);
            benchmark::DoNotOptimize(hb::fullSearch(ctx, depth, 2, false, 0, 0));
            nodes += ctx.nodes;
        }
    }
    // kIsRate divides the total by the elapsed time.
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullSearch)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_TrimSearchDepth6(benchmark::State& state) {
    std::vector<hb::BoardTable> boards = playerToMove();
    uint64_t nodes = 0;
    for (auto _ : state) {
        for (hb::BoardTable& b : boards) {
            hb::SearchContext ctx(b);
            benchmark::DoNotOptimize(hb::trimSearch(ctx, 6, 2, false, 2, 4));
            nodes += ctx.nodes;
        }
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrimSearchDepth6)->Unit(benchmark::kMillisecond);

}  // namespace
