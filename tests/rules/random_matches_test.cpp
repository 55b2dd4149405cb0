// Whole matches between two random players through the match object: every match ends by a
// rule, and the board's invariants hold after every action.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "match_test_util.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/random.h"

namespace hb {
namespace {

// Plays uniformly among every acceptable action: uncovers of any face-down piece, steps and
// captures, leaving out steps the chasing rule refuses. Like the computer, it gives up when it
// has no acceptable action or when its endgame verdict is a loss and it picked a plain step;
// as side 1 it sometimes takes the offered draw or surrender.
struct RandomSide : ComputerSide {
    int turn = 0;
    int invalidActions = 0;
    int brokenInvariants = 0;

    void thinkStep(Match& match) override {
        checkInvariants(match);
        if (turn == 1 && match.offerButton() != OfferButton::hidden && random(8) == 1) {
            ASSERT_TRUE(match.pressOfferButton());
            return;
        }
        const BoardTable& board = match.board();
        std::vector<BoardAction> actions;
        for (int r = 1; r <= boardRows; ++r) {
            for (int c = 1; c <= boardColumns; ++c) {
                if (isCoveredColor(board.at(r, c).pieceColor)) actions.push_back({{}, {r, c}});
            }
        }
        PossibleMoveList list;
        listPossibleMoves(board, list);
        for (int k = 1; k <= list.totalCount; ++k) {
            const PossibleMove& m = list.at(k);
            const CellPos from{m.rowBefore, m.colBefore}, to{m.rowAfter, m.colAfter};
            if (m.isNoProgressMove &&
                match.predictChasingCount(from, to, false) >= match.forbidChasingSteps()) {
                continue;
            }
            actions.push_back({from, to, !m.isNoProgressMove});
        }
        if (actions.empty()) {
            match.giveUp();
            return;
        }
        const BoardAction chosen = actions[random(static_cast<int>(actions.size())) - 1];
        if (match.endgameFlags(turn).huntingModeResult == inHuntingModeCheckResultPlayerWin &&
            !chosen.isUncover() && !chosen.isCapture) {
            match.giveUp();
            return;
        }
        if (!match.startAction(chosen)) ++invalidActions;
    }

    void checkInvariants(Match& match) {
        BoardTable& board = match.liveBoard();
        for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
            if (countArmyCells(board, color) + board.deadPiecesCount[color] != piecesPerSide) {
                ++brokenInvariants;
            }
        }
        // Asking for a chasing count leaves the board exactly as it was.
        const BoardTable before = board;
        PossibleMoveList list;
        listPossibleMoves(board, list);
        for (int k = 1; k <= list.totalCount; ++k) {
            const PossibleMove& m = list.at(k);
            match.predictChasingCount({m.rowBefore, m.colBefore}, {m.rowAfter, m.colAfter}, false);
        }
        if (!(board == before)) ++brokenInvariants;
    }
};

TEST(RandomMatches, EveryMatchEndsByARule) {
    constexpr int matches = 2000;
    constexpr int frameCap = 400000;  // far above any match: reaching it is a failure
    std::map<MatchEnd, int> ends;
    std::map<int, int> results;
    int surrenderedOrDrawn = 0;
    for (int n = 0; n < matches; ++n) {
        programRandom().seed(1000 + n);
        MatchSettings settings;
        settings.whoFirstSetting = static_cast<WhoFirst>(random(3));
        settings.noProgressSetting = random(5);
        settings.forbidChasingSteps = 2 + random(5);
        Match match(settings);
        RandomSide side1, side2;
        side1.turn = 1;
        side2.turn = 2;
        match.setComputerSide(1, &side1);
        match.setComputerSide(2, &side2);
        match.deal();
        match.start();
        int frames = 0;
        while (!match.matchOver() && frames < frameCap) {
            match.step();
            ++frames;
        }
        ASSERT_TRUE(match.matchOver())
            << "match " << n << " ran past the frame cap at " << formatPosition(match.board());
        ASSERT_NE(match.endReason(), MatchEnd::none) << "match " << n;
        ASSERT_EQ(side1.invalidActions + side2.invalidActions, 0) << "match " << n;
        ASSERT_EQ(side1.brokenInvariants + side2.brokenInvariants, 0) << "match " << n;
        const HuntingModeResult who = match.whoWins();
        ASSERT_TRUE(who == inHuntingModeCheckResultDraw ||
                    who == inHuntingModeCheckResultPlayerWin ||
                    who == inHuntingModeCheckResultCpuWin)
            << "match " << n;
        // The winner agrees with the rule that ended the match.
        const BoardTable& board = match.board();
        switch (match.endReason()) {
            case MatchEnd::allPiecesCaptured:
                EXPECT_EQ(board.deadPiecesCount[who == inHuntingModeCheckResultCpuWin
                                                    ? board.player1PieceColor
                                                    : board.player2PieceColor],
                          piecesPerSide);
                break;
            case MatchEnd::noLegalMove:
                EXPECT_EQ(board.uncoveredPieceCount, boardCells);
                break;
            case MatchEnd::noProgress:
                EXPECT_EQ(who, inHuntingModeCheckResultDraw);
                EXPECT_EQ(match.noProgressCount(), match.noProgressLimit());
                break;
            case MatchEnd::drawRequested:
            case MatchEnd::surrendered:
                ++surrenderedOrDrawn;
                EXPECT_EQ(who, match.huntingModeResult());
                break;
            default:
                break;
        }
        ++ends[match.endReason()];
        ++results[who];
    }
    for (const auto& [end, count] : ends) {
        std::cout << "  " << matchEndName(end) << ": " << count << "\n";
    }
    // Random play reaches every common end; the rarer ones are covered by fixtures elsewhere.
    EXPECT_GT(ends[MatchEnd::allPiecesCaptured], 0);
    EXPECT_GT(ends[MatchEnd::noProgress], 0);
    EXPECT_GT(ends[MatchEnd::gaveUp], 0);
    EXPECT_GT(surrenderedOrDrawn, 0);
    EXPECT_GT(results[inHuntingModeCheckResultPlayerWin], 0);
    EXPECT_GT(results[inHuntingModeCheckResultCpuWin], 0);
}

}  // namespace
}  // namespace hb
