// Whole matches between two programs through the match object.
#include "opponent/selfplay.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "opponent/computer_side.h"
#include "rules/moves.h"
#include "rules/notation.h"
#include "rules/random.h"

namespace hb {

// Turns two side names into played matches, a line of text for each and a JSON line of totals. A
// match seeds the random generator, seats a ComputerOpponent or a SimpleSide on each side, and
// steps the Match until it is over or one of two limits stops it. A series hands match numbers to
// worker threads, each filling its own result element, and reads the results only once every
// thread has joined. The report therefore runs in match order, whichever match ends first.
bool SelfPlaySide::parse(const std::string& text, SelfPlaySide& choice, std::string& error) {
    if (text == "random") {
        choice = {PlayerKind::random, 0};
        return true;
    }
    if (text == "greedy") {
        choice = {PlayerKind::greedy, 0};
        return true;
    }
    // The size test comes first, so text[3] exists when it is read; "ai:3" gives depth 3, while
    // "ai:5" and "ai:10" fall through to the error.
    if (text.size() == 4 && text.compare(0, 3, "ai:") == 0 && text[3] >= '2' && text[3] <= '4') {
        choice = {PlayerKind::computer, text[3] - '0'};
        return true;
    }
    error = "a side is ai:2, ai:3, ai:4, random or greedy, not \"" + text + "\"";
    return false;
}

// Gives back the spelling parse accepts, so a parsed side prints as it was typed.
std::string SelfPlaySide::name() const {
    switch (kind) {
        case PlayerKind::random:
            return "random";
        case PlayerKind::greedy:
            return "greedy";
        default:
            return "ai:" + std::to_string(depth);
    }
}

// Depends on the seed and index alone, so a match gets the same seed whichever thread plays it.
// Unsigned arithmetic wraps, and each mixing step can be undone, so two indices under one seed
// never share a result. The + 1 keeps seed 0 with index 0 from starting at zero, which the mixing
// would leave at zero.
uint64_t selfPlayMatchSeed(uint64_t seed, int index) {
    uint64_t z = seed * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(index) + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

namespace {

// A side that picks uniformly among the actions a person could take: every uncover, and every
// step and capture the chasing rule lets through. The greedy one first takes the most valuable
// piece it can.
class SimpleSide : public ComputerSide {
  public:
    explicit SimpleSide(bool greedy) : greedy_(greedy) {}

    void thinkStep(Match& match) override {
        const BoardTable& b = match.board();
        PossibleMoveList moves;
        listPossibleMoves(b, moves);
        if (greedy_) {
            // The move list counts from 1, which leaves 0 free to mean no capture found. Starting
            // at -1 lets a capture scoring 0 count, and the strict comparison keeps the earliest
            // of equal victims.
            int best = 0, bestScore = -1;
            for (int k = 1; k <= moves.totalCount; ++k) {
                const PossibleMove& m = moves.at(k);
                const int score = b.at(m.rowAfter, m.colAfter).pieceScore;
                if (!m.isNoProgressMove && score > bestScore) {
                    best = k;
                    bestScore = score;
                }
            }
            if (best != 0) {
                const PossibleMove& m = moves.at(best);
                match.startAction({m.rowBefore, m.colBefore}, {m.rowAfter, m.colAfter});
                return;
            }
        }
        // Room for the longest move list plus an uncover on every cell, so the two fills below
        // need no bounds check.
        CellPos from[maxPossibleMoves + boardCells], to[maxPossibleMoves + boardCells];
        int n = 0;
        for (int k = 1; k <= moves.totalCount; ++k) {
            const PossibleMove& m = moves.at(k);
            const CellPos f{m.rowBefore, m.colBefore}, t{m.rowAfter, m.colAfter};
            // Only steps are held to the chasing limit; captures pass untested. A step whose
            // predicted count would reach the limit is already dropped, not just one that would
            // exceed it.
            if (m.isNoProgressMove &&
                match.predictChasingCount(f, t, false) >= match.forbidChasingSteps()) {
                continue;
            }
            from[n] = f;
            to[n++] = t;
        }
        for (int r = 1; r <= boardRows; ++r) {
            for (int c = 1; c <= boardColumns; ++c) {
                if (!isCoveredColor(b.at(r, c).pieceColor)) continue;
                // An uncover has no origin: the default position stands in from, and to names the
                // cell.
                from[n] = {};
                to[n++] = {r, c};
            }
        }
        // Leaves before the draw below, which needs at least one action to choose from.
        if (n == 0) {
            match.giveUp();
            return;
        }
        // The draw is taken as 1..n and shifted to the arrays' 0..n-1.
        const int pick = random(n) - 1;
        match.startAction(from[pick], to[pick]);
    }

  private:
    bool greedy_;
};

}  // namespace

SelfPlayResult playSelfPlayMatch(const SelfPlaySide& a, const SelfPlaySide& b, uint64_t seed,
                                 int index, bool timeSlices) {
    SelfPlayResult result;
    // A takes side 2 in matches of even index and side 1 in the others, so the two programs swap
    // seats from one match to the next.
    result.aSide = index % 2 == 0 ? 2 : 1;
    // Must come before the match is set up and dealt, so that whatever these draw from the
    // generator follows from the seed and index.
    programRandom().seed(selfPlayMatchSeed(seed, index));

    MatchSettings settings;
    settings.whoFirstSetting = whoFirstCpu;
    Match match(settings);
    match.setAnimated(false);

    // Both arrays are indexed by side number, leaving element 0 empty. sides owns the players;
    // match and computers hold bare pointers to them, so sides has to last through the stepping
    // loop and the tallies after it.
    std::unique_ptr<ComputerSide> sides[3];
    ComputerOpponent* computers[3] = {nullptr, nullptr, nullptr};
    for (int side = 1; side <= 2; ++side) {
        const SelfPlaySide& choice = (side == result.aSide) ? a : b;
        if (choice.kind == PlayerKind::computer) {
            auto cpu = std::make_unique<ComputerOpponent>(side);
            cpu->player().setSearchDepth(choice.depth);
            cpu->player().setDifficultyLevel(choice.difficulty);
            if (timeSlices) cpu->setSliceTimes(&result.sliceTimes);
            computers[side] = cpu.get();
            sides[side] = std::move(cpu);
        } else {
            sides[side] = std::make_unique<SimpleSide>(choice.kind == PlayerKind::greedy);
        }
        match.setComputerSide(side, sides[side].get());
    }

    match.deal();
    match.start();
    int framesThisTurn = 0;
    int lastPlies = 0;
    while (!match.matchOver()) {
        match.step();
        // A completed action restarts the frame count, so the limit applies to one turn and not to
        // the match: the 100001st step in a row without a completed action ends it as stuck.
        if (match.actionsCompleted() != lastPlies) {
            lastPlies = match.actionsCompleted();
            framesThisTurn = 0;
        } else if (++framesThisTurn > 100000) {
            result.stuckTurn = true;
            break;
        }
        // A match may complete exactly maxSelfPlayPlies actions; the next one stops it.
        if (match.actionsCompleted() > maxSelfPlayPlies) {
            result.tooLong = true;
            break;
        }
    }

    result.plies = match.actionsCompleted();
    result.finalPosition = formatPosition(match.board());
    result.whoWins = match.whoWins();
    result.end = match.endReason();
    const int sideWon = result.whoWins == inHuntingModeCheckResultPlayerWin ? 1
                        : result.whoWins == inHuntingModeCheckResultCpuWin  ? 2
                                                                            : 0;
    // Goes from side number to program: at an odd index A has side 1, so a win for side 2 gives 2,
    // meaning B. No win for either side stays 0.
    result.winner = sideWon == 0 ? 0 : (sideWon == result.aSide ? 1 : 2);
    for (ComputerOpponent* cpu : computers) {
        // Skips element 0 and any side played by a SimpleSide, which keeps no counters.
        if (!cpu) continue;
        result.slices += cpu->slices();
        result.nodes += cpu->player().nodes();
        result.maxSliceNodes = std::max(result.maxSliceNodes, cpu->maxSliceNodes());
        result.refusedActions += cpu->refusedActions();
        result.chasingViolations += cpu->chasingViolations();
    }
    return result;
}

namespace {

const char* winnerName(int winner) {
    return winner == 1 ? "A" : winner == 2 ? "B" : "draw";
}

// The longest and the 99th percentile of a list of slice times.
struct Spread {
    double max = 0;
    double p99 = 0;
};
// Takes its list by value because it sorts it. The index multiplies before dividing: 200 times
// give 199 * 99 / 100 = 197, and a single time gives 0. The early return keeps back() off an empty
// list.
Spread spreadOf(std::vector<float> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    return {ms.back(), ms[(ms.size() - 1) * 99 / 100]};
}

// What is wrong with a match, one line a fault; empty for a sound match.
std::string matchFaults(const SelfPlayResult& r, int number) {
    std::string out;
    const std::string match = "match " + std::to_string(number);
    if (r.tooLong) out += match + " ran past " + std::to_string(maxSelfPlayPlies) + " plies\n";
    if (r.stuckTurn) out += match + ": a turn never ended\n";
    if (r.refusedActions > 0) {
        out += match + ": the match refused " + std::to_string(r.refusedActions) +
               " of the computer's actions\n";
    }
    if (r.chasingViolations > 0) {
        out += match + ": " + std::to_string(r.chasingViolations) +
               " computer steps at the chasing limit\n";
    }
    return out;
}

}  // namespace

std::string selfPlayMatchLine(const SelfPlaySide& a, const SelfPlaySide& b, int index,
                              const SelfPlayResult& r) {
    // The index counts from 0 but prints from 1, and 3 - aSide is the other side's number.
    return "match " + std::to_string(index + 1) + ": A (" + a.name() + ") side " +
           std::to_string(r.aSide) + (r.aSide == 2 ? " first" : "") + ", B (" + b.name() +
           ") side " + std::to_string(3 - r.aSide) + ": " + winnerName(r.winner) + " by " +
           matchEndName(r.end) + " after " + std::to_string(r.plies) + " plies";
}

SelfPlaySeries playSelfPlaySeries(const SelfPlaySide& a, const SelfPlaySide& b, int games,
                                  uint64_t seed, int jobs) {
    // Sized before any thread starts and never resized, so workers can write to separate elements
    // without a lock. A negative count is taken as 0, and then no match is played.
    std::vector<SelfPlayResult> results(static_cast<size_t>(std::max(games, 0)));
    std::atomic<int> next{0};
    auto worker = [&]() {
        // The atomic increment hands out each index once; a worker stops at the first one past the
        // end.
        for (int i = next++; i < games; i = next++) {
            results[static_cast<size_t>(i)] = playSelfPlayMatch(a, b, seed, i, true);
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too: 4 jobs for 3 games start 2 threads. With
    // jobs at 1 or below the caller plays everything.
    for (int j = 1; j < std::min(jobs, games); ++j) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();

    SelfPlaySeries series;
    long winsA = 0, winsB = 0, draws = 0, plies = 0, slices = 0, faults = 0;
    unsigned long long nodes = 0, maxSliceNodes = 0;
    SliceTimes times;
    for (int i = 0; i < games; ++i) {
        const SelfPlayResult& r = results[static_cast<size_t>(i)];
        series.text += selfPlayMatchLine(a, b, i, r) + "\n";
        const std::string wrong = matchFaults(r, i + 1);
        if (!wrong.empty()) {
            series.faults += wrong;
            ++faults;
            // A faulty match keeps its text line but adds nothing to the wins, plies, nodes or
            // times. It counts once under errors however many fault lines it has, so 10 games with
            // 1 faulty show wins and draws adding up to 9.
            continue;
        }
        winsA += r.winner == 1;
        winsB += r.winner == 2;
        draws += r.winner == 0;
        plies += r.plies;
        slices += r.slices;
        nodes += r.nodes;
        maxSliceNodes = std::max<unsigned long long>(maxSliceNodes, r.maxSliceNodes);
        times.cpuMs.insert(times.cpuMs.end(), r.sliceTimes.cpuMs.begin(), r.sliceTimes.cpuMs.end());
        times.wallMs.insert(times.wallMs.end(), r.sliceTimes.wallMs.begin(),
                            r.sliceTimes.wallMs.end());
    }
    // The node rate is per second of CPU time summed over all slices, so running more jobs at once
    // does not multiply it. It prints as 0 when no slice was timed, as with two simple sides.
    double cpuSeconds = 0;
    for (float ms : times.cpuMs) cpuSeconds += ms / 1000.0;
    const Spread cpu = spreadOf(times.cpuMs);
    const Spread wall = spreadOf(times.wallMs);
    char json[768];
    std::snprintf(json, sizeof json,
                  "{\"games\": %d, \"wins_a\": %ld, \"wins_b\": %ld, \"draws\": %ld, \"plies\": "
                  "%ld, \"slices\": %ld, \"max_slice_ms\": %.3f, \"p99_slice_ms\": %.3f, "
                  "\"max_slice_wall_ms\": %.3f, \"p99_slice_wall_ms\": %.3f, \"nodes\": %llu, "
                  "\"max_slice_nodes\": %llu, \"nodes_per_second\": %.0f, \"errors\": %ld}\n",
                  games, winsA, winsB, draws, plies, slices, cpu.max, cpu.p99, wall.max, wall.p99,
                  nodes, maxSliceNodes, cpuSeconds > 0 ? nodes / cpuSeconds : 0.0, faults);
    series.text += json;
    return series;
}

}  // namespace hb
