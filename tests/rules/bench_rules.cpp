// Benchmarks of the move rules that the computer's search runs in its inner loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules/moves.h"
#include "rules/notation.h"

namespace {

// Early game, middle game with both colours mixed, a crowded face-up board, an endgame of cannons.
const char* const benchPositions[] = {
    "?P.k?a?a?e?e?r/?p?n?nc?c?p?p./?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?Pp b",
    "?P.k?a.e?e?r/?p?n.c?cP?p?p/K?A.A?E?R?R?N/.C?C?P.p?Pn r",
    "PkaAeErR/pnNcCpPa/KrAnERNe/cCPpPpPp b",
    "C..c..../.?P..k.../..K..?p../c......C r",
};

// Each benchmark run parses the texts again before its timed loop starts. A text that fails to
// parse ends the whole process with status 2, so no figures come from an incomplete set of boards.
std::vector<hb::BoardTable> loadPositions() {
    std::vector<hb::BoardTable> boards;
    for (const char* text : benchPositions) {
        hb::BoardTable board;
        std::string error;
        if (!hb::parsePosition(text, board, error)) {
            fprintf(stderr, "bench position %s: %s\n", text, error.c_str());
            std::exit(2);
        }
        boards.push_back(board);
    }
    return boards;
}

void BM_listPossibleMoves(benchmark::State& state) {
    const std::vector<hb::BoardTable> boards = loadPositions();
    const hb::BoardTable& board = boards.at(static_cast<size_t>(state.range(0)));
    hb::PossibleMoveList list;
    for (auto _ : state) {
        // The list is reused between iterations, so clearing it belongs to the timed work.
        list.clear();
        hb::listPossibleMoves(board, list);
        benchmark::DoNotOptimize(list);
    }
    // Set after the loop, so it costs no measured time; it holds the count left by the last pass,
    // not a sum over iterations.
    state.counters["moves"] = list.totalCount;
}
// Both ends are included, giving indices 0 to 3 for the four positions; a larger index would make
// boards.at() throw.
BENCHMARK(BM_listPossibleMoves)->DenseRange(0, 3);

void BM_hasLegalMoveAllCells(benchmark::State& state) {
    const std::vector<hb::BoardTable> boards = loadPositions();
    const hb::BoardTable& board = boards.at(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        int count = 0;
        for (int r = 1; r <= hb::boardRows; ++r) {
            for (int c = 1; c <= hb::boardColumns; ++c) {
                // Face-down pieces carry separate colour codes, so only face-up pieces of the side
                // to act are queried.
                if (board.at(r, c).pieceColor == board.currentPlayerPieceColor) {
                    count += hb::hasLegalMove(board, r, c);
                }
            }
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_hasLegalMoveAllCells)->DenseRange(0, 3);

}  // namespace
