// Helpers of the opponent tests: positions from text, random positions, and a scripted match view.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "opponent/cpu_player.h"
#include "rules/notation.h"
#include "rules/random.h"
#include "tests/rules/test_util.h"

namespace hb::test {

// A random position with pieces of both colours face up, some face down and some cells empty;
// either colour to act. Drawn from `rng`, which is not the program's generator.
inline std::string randomPositionText(Random& rng, int coveredPercent = 30, int emptyPercent = 30) {
    static const char kinds[] = "KAAEERRNNCCPPPPP";
    std::string pool[2];
    for (int side = 0; side < 2; ++side) {
        for (const char* k = kinds; *k; ++k) {
            pool[side] += side == 0 ? *k : static_cast<char>(*k - 'A' + 'a');
        }
    }
    bool faceUp[2] = {false, false};
    std::string rows[boardRows];
    for (;;) {
        std::string p[2] = {pool[0], pool[1]};
        faceUp[0] = faceUp[1] = false;
        for (auto& row : rows) {
            row.clear();
            for (int c = 0; c < boardColumns; ++c) {
                const int side = rng.random(2) - 1;
                if (rng.random(100) <= emptyPercent || p[side].empty()) {
                    row += '.';
                    continue;
                }
                const int pick = rng.random(static_cast<int>(p[side].size())) - 1;
                const char letter = p[side][pick];
                p[side].erase(pick, 1);
                if (rng.random(100) <= coveredPercent) {
                    row += '?';
                } else {
                    faceUp[side] = true;
                }
                row += letter;
            }
        }
        if (faceUp[0] && faceUp[1]) break;
    }
    std::string text = rows[0] + "/" + rows[1] + "/" + rows[2] + "/" + rows[3];
    text += rng.random(2) == 1 ? " r" : " b";
    return text;
}

// The match as the computer sees it, with every input settable.
class ScriptedView : public MatchView {
  public:
    HuntingModeResult hunting = inHuntingModeCheckResultNone;
    bool connection = false;
    bool chaseWeak = false;
    int noProgress = 0;
    int forbid = 4;
    int lastRow = 0, lastCol = 0;
    HuntingModeResult huntingVerdict = inHuntingModeCheckResultNone;
    // Chasing counts by move (fr, fc, tr, tc); otherChasing for every other move.
    std::map<std::tuple<int, int, int, int>, int> chasing;
    int otherChasing = 0;

    HuntingModeResult huntingModeResult() const override { return hunting; }
    bool useConnectionScore() const override { return connection; }
    bool chaseOppositeWeakPiecesFirst() const override { return chaseWeak; }
    int noProgressCount() const override { return noProgress; }
    int forbidChasingSteps() const override { return forbid; }
    int predictChasingCount(BoardTable&, int fr, int fc, int tr, int tc) const override {
        auto it = chasing.find({fr, fc, tr, tc});
        return it == chasing.end() ? otherChasing : it->second;
    }
    bool playerLastMoveCell(int& row, int& col) const override {
        row = lastRow;
        col = lastCol;
        return lastRow != 0;
    }
    HuntingModeResult checkHuntingMode(BoardTable&, PieceColor, PieceColor) const override {
        return huntingVerdict;
    }
};

// Runs a fresh turn of the computer on the board to its end; returns the number of slices.
inline int runTurn(CpuPlayer& cpu, const MatchView& view, ThinkResult& result) {
    cpu.beginTurn();
    int slices = 0;
    do {
        result = cpu.cpuThinkStep(view);
        ++slices;
    } while (result == ThinkResult::thinking && slices < 1000);
    return slices;
}

inline std::string actionText(const CpuAction& a) {
    BoardAction action;
    if (a.rowBefore != 0) action.from = {a.rowBefore, a.colBefore};
    action.to = {a.rowAfter, a.colAfter};
    action.isCapture = a.kind == MoveKind::capture;
    return formatAction(action);
}

}  // namespace hb::test
