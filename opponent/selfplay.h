// Whole matches between two programs through the match object: the computer at some depth, a
// random mover or a greedy capturer. Used by `halfboard-engine selfplay` and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "opponent/computer_side.h"
#include "rules/match.h"

namespace hb {

enum class PlayerKind : int8_t { computer, random, greedy };

struct SelfPlaySide {
    PlayerKind kind = PlayerKind::computer;
    int depth = 4;  // for the computer
    // difficultyLevelSetting of the computer: its deeper search in small areas goes to this + 4.
    int difficulty = 2;

    // "ai:D" (D 2..4), "random" or "greedy"; false with a message for anything else.
    static bool parse(const std::string& text, SelfPlaySide& choice, std::string& error);
    std::string name() const;
};

// A match longer than this is a fault, not a result.
constexpr int maxSelfPlayPlies = 2000;

struct SelfPlayResult {
    int aSide = 2;   // the side A played; side 2 acts first
    int winner = 0;  // 0 a draw, 1 A, 2 B
    HuntingModeResult whoWins = inHuntingModeCheckResultUnset;  // the match's code
    MatchEnd end = MatchEnd::none;
    int plies = 0;
    long slices = 0;  // calls of cpuThinkStep, both sides
    uint64_t nodes = 0;
    uint64_t maxSliceNodes = 0;
    SliceTimes sliceTimes;      // when timing was asked for
    std::string finalPosition;  // the board when the match ended, in the notation
    // Faults, all expected to stay 0.
    long refusedActions = 0;     // the match refused the computer's action
    long chasingViolations = 0;  // a computer step at or over the chasing limit
    bool tooLong = false;        // more than maxSelfPlayPlies
    bool stuckTurn = false;      // a turn that did not end
};

// Plays match number `index` of a series: A on side 2 (acting first) for even indices, B for odd
// ones; default rules (no-progress option 4, chasing limit 4). Seeds this thread's generator from
// the series seed and the index, so the result does not depend on which thread plays it.
SelfPlayResult playSelfPlayMatch(const SelfPlaySide& a, const SelfPlaySide& b, uint64_t seed,
                                 int index, bool timeSlices);

// The seed of match `index` of a series.
uint64_t selfPlayMatchSeed(uint64_t seed, int index);

// The report's line of match `index` (counted from 0), without its line end.
std::string selfPlayMatchLine(const SelfPlaySide& a, const SelfPlaySide& b, int index,
                              const SelfPlayResult& result);

struct SelfPlaySeries {
    std::string text;    // one line per match, then one JSON line with the totals
    std::string faults;  // one line per faulty match; empty when there was none
};

// Plays matches 0 .. games - 1 of the series `seed` on `jobs` threads (1: this thread only) with
// every slice timed, and reports them in the same words wherever it runs.
SelfPlaySeries playSelfPlaySeries(const SelfPlaySide& a, const SelfPlaySide& b, int games,
                                  uint64_t seed, int jobs);

}  // namespace hb
