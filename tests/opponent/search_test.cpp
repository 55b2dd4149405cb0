// Tests of the look-ahead: end values, horizon values, passes, the trimmed search, the threat
// records and the capture play-out, and that a search leaves the board as it found it.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "opponent/evaluation.h"
#include "opponent/move_gen.h"
#include "opponent/search.h"

namespace hb {
namespace {

using test::position;

int64_t searchValue(const char* text, int maxDepth, int depth, bool afterPass = false) {
    BoardTable b = position(text);
    SearchContext ctx(b);
    return fullSearch(ctx, maxDepth, depth, afterPass, 0, 0);
}

TEST(Search, SideWithoutActionsAndNothingCoveredHasLost) {
    // The player's pawn is walled in by rooks it cannot take: a win, sooner is better.
    EXPECT_EQ(searchValue("pR....../R......./......../........ b p=b", 2, 2), 9999999998997);
    EXPECT_EQ(searchValue("pR....../R......./......../........ b p=b", 4, 4), 9999999998995);
    // The computer's pawn walled in the same way at depth 3: a loss.
    EXPECT_EQ(searchValue("Pr....../r......./......../........ r", 4, 3), -9999999998996);
    // With a piece still covered it is not lost: at the horizon it is worth its material less its
    // attacked pawn; one ply deeper it passes and the player takes the pawn.
    EXPECT_EQ(searchValue("Pr....../r......./......../.......?P r", 3, 3), -1000);
    EXPECT_EQ(searchValue("Pr....../r......./......../.......?P r", 4, 3), -1000);
}

TEST(Search, HorizonValuesMaterialAndTheReplyThatCanBeTakenBack) {
    // The black rook (the player's) can step to b2 beside the red rook (7000 back to red) or take
    // the pawn on a1 where the red rook retakes (-1000 + 7000): the player picks 6000.
    EXPECT_EQ(searchValue("PrE...../R......./......../........ b p=b", 2, 2), 6000);
}

TEST(Search, PassAtTheHorizonAfterAPassIsNotCorrected) {
    // The player's pawn cannot move and stands attacked; something is still covered.
    EXPECT_EQ(searchValue("pR?P...../R......./......../........ b p=b", 2, 2, false), 1000);
    EXPECT_EQ(searchValue("pR?P...../R......./......../........ b p=b", 2, 2, true), 0);
}

TEST(Search, ChildConnectionScoreFollowsThePlayersBestReplyAtDepth2) {
    BoardTable b = position("Rr....../......../......../........ b p=b");
    for (bool use : {false, true}) {
        SearchContext ctx(b);
        ctx.useConnectionScore = use;
        ctx.childConnectionScore = 12345;
        fullSearch(ctx, 2, 2, false, 0, 0);
        // Taken with the player to move: the red rook attracted to the black rook (index 6).
        EXPECT_EQ(ctx.childConnectionScore, use ? 1561043 : 12345);
    }
}

TEST(Search, TrimmedSearchSkipsStepsAwayFromTheLastMove) {
    // Red's knight has just landed on g1. Black's rook can step to h2 (taken by the advisor:
    // 7000) or take the knight (retaken: 4000); the far black piece's quiet step is worth 0.
    struct Case {
        const char* text;
        int64_t trimmed;
    } cases[] = {
        // A far pawn step is skipped.
        {"......Nr/......A./......../p....... b p=b", 4000},
        // A step into contact with a red piece is kept (and the red pawn takes it: 1000).
        {"......Nr/P.....A./......../p....... b p=b", 1000},
        // A cannon's step is always kept.
        {"......Nr/......A./......../c....... b p=b", 0},
    };
    for (const Case& c : cases) {
        BoardTable b = position(c.text);
        SearchContext ctx(b);
        EXPECT_EQ(fullSearch(ctx, 2, 2, false, 1, 7), 0) << c.text;
        EXPECT_EQ(trimSearch(ctx, 2, 2, false, 1, 7), c.trimmed) << c.text;
    }
}

TEST(Search, ThreatRecordsAtDepth2And4) {
    // The player's rook on a1 takes the pawn on b1 at once, and the pawn on d1 after two moves.
    for (int maxDepth : {2, 3, 4}) {
        BoardTable b = position("rP.P..../......../......../...?p.... b p=b");
        clearThreatRecords(b);
        SearchContext ctx(b);
        propagateThreats(ctx, maxDepth, 2);
        const Cell& near = b.at(1, 2);
        EXPECT_EQ(near.threatenedRow, 1);
        EXPECT_EQ(near.threatenedCol, 1);
        EXPECT_EQ(near.threatenedDepth, 2);
        EXPECT_EQ(near.threatenedName, PieceKind::rook);
        EXPECT_EQ(near.threatenedPieceIndex, 6);
        EXPECT_EQ(near.threatenedScore, 7000);
        EXPECT_EQ(near.threatenedRank, 4);
        const Cell& far = b.at(1, 4);
        if (maxDepth < 4) {
            EXPECT_EQ(far.threatenedRow, 0) << maxDepth;
            EXPECT_EQ(far.threatenedDepth, noThreatDepth);
            EXPECT_EQ(far.threatenedScore, -1);
        } else {
            EXPECT_EQ(far.threatenedRow, 1);
            EXPECT_EQ(far.threatenedCol, 3);
            EXPECT_EQ(far.threatenedDepth, 4);
        }
        // The pieces are back where they were.
        EXPECT_EQ(b.at(1, 1).pieceColor, pieceColorBlack);
        EXPECT_EQ(b.at(1, 2).pieceColor, pieceColorRed);
    }
}

TEST(Search, AMoreValuableAttackerReplacesAShallowerRecord) {
    // The black pawn on b1 takes the red pawn on b2 at once; the black advisor reaches it after
    // one step and, worth more, takes over the record at depth 3.
    BoardTable b = position(".p....../.P....../......../.a...... b p=b");
    clearThreatRecords(b);
    SearchContext ctx(b);
    propagateThreats(ctx, 3, 2);
    const Cell& target = b.at(2, 2);
    EXPECT_EQ(target.threatenedName, PieceKind::advisor);
    EXPECT_EQ(target.threatenedDepth, 3);
    EXPECT_EQ(target.threatenedRow, 3);
    EXPECT_EQ(target.threatenedCol, 2);
}

TEST(Search, CaptureExchangeOnOneCellIsPlayedOutWithoutTakingBack) {
    // b2xc2, then the advisor c3xc2; the rook on d2 cannot take the advisor, but its capture from
    // the list made at the start still copies it onto c2.
    BoardTable b = position("......../.rRr..../..A...../........ b p=b");
    simulateCapturesOnSquare(b, 2, 3);
    EXPECT_EQ(b.at(2, 3).pieceColor, pieceColorBlack);
    EXPECT_EQ(b.at(2, 3).pieceName, PieceKind::rook);
    EXPECT_EQ(b.at(2, 2).pieceColor, pieceColorNone);
    EXPECT_EQ(b.at(2, 4).pieceColor, pieceColorNone);
    EXPECT_EQ(b.at(3, 3).pieceColor, pieceColorNone);
    EXPECT_EQ(b.currentPlayerPieceColor, pieceColorRed);
}

// Threat records are the one thing propagateThreats may change.
BoardTable withThreatsOf(BoardTable b, const BoardTable& from) {
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            Cell& x = b.at(r, c);
            const Cell& y = from.at(r, c);
            x.threatenedRow = y.threatenedRow;
            x.threatenedCol = y.threatenedCol;
            x.threatenedDepth = y.threatenedDepth;
            x.threatenedName = y.threatenedName;
            x.threatenedPieceIndex = y.threatenedPieceIndex;
            x.threatenedRank = y.threatenedRank;
            x.threatenedScore = y.threatenedScore;
        }
    }
    return b;
}

TEST(Search, EverySearchLeavesTheBoardAsItFoundIt) {
    Random rng(7);
    for (int round = 0; round < 120; ++round) {
        BoardTable b = position(test::randomPositionText(rng, 20 + round % 30, 35));
        // The computer plays a candidate, then the player is to move as in the assessment.
        fast::MoveList moves;
        fast::listPossibleMoves(b, moves);
        if (moves.totalCount > 0) {
            const fast::Move& m = moves.moves[rng.random(moves.totalCount) - 1];
            fast::copyPiece(b.at(m.rowAfter, m.colAfter), b.at(m.rowBefore, m.colBefore));
            b.at(m.rowBefore, m.colBefore).pieceColor = pieceColorNone;
        }
        hb::fast::switchTurn(b);
        const BoardTable before = b;
        SearchContext ctx(b);
        ctx.useConnectionScore = round % 2 == 0;
        const int depth = 2 + round % 3;
        fullSearch(ctx, depth, 2, round % 5 == 0, 1, 1);
        ASSERT_TRUE(b == before) << "fullSearch " << formatPosition(before);
        trimSearch(ctx, depth + 2, 2, false, 1 + round % 4, 1 + round % 8);
        ASSERT_TRUE(b == before) << "trimSearch " << formatPosition(before);
        clearThreatRecords(b);
        propagateThreats(ctx, depth, 2);
        ASSERT_TRUE(withThreatsOf(before, b) == b) << "propagateThreats " << formatPosition(before);
    }
}

}  // namespace
}  // namespace hb
