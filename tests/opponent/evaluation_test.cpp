// Tests of the position measures: free areas, protection, mobility and the connection terms.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "opponent/evaluation.h"
#include "rules/board.h"

namespace hb {
namespace {

using test::cell;
using test::position;

TEST(Evaluation, FreeAreaNeedsOneOpen2x2Block) {
    struct Case {
        const char* text;
        const char* cell;
        bool free;
    } cases[] = {
        // A corner has one block only.
        {"K......./......../......../.......k r", "a1", true},
        {"K?P....../......../......../.......k r", "a1", false},
        {"K......./?p......./......../.......k r", "a1", false},
        {"K......./.?p....../......../.......k r", "a1", false},
        // The cell itself is not examined: a covered cell with an open block is free.
        {"K?P....../......../......../.......k r", "b1", true},
        // c2: every block holds a covered cell, until d2 opens the block below and to the right.
        {"..?P...../.?P.?P..../......../.......k r", "c2", false},
        {"..?P...../.?P....../......../.......k r", "c2", true},
        {"......../......../......../......?Pk r", "h4", false},
    };
    for (const Case& c : cases) {
        const BoardTable b = position(c.text);
        const CellPos at = cell(c.cell);
        EXPECT_EQ(isInFreeArea(b, at.row, at.col), c.free) << c.text << " " << c.cell;
    }
}

TEST(Evaluation, ProtectionScores) {
    // The piece examined is always red's, red to act.
    struct Case {
        const char* text;
        const char* cell;
        bool beforeMove;
        int protection;
    } cases[] = {
        // A stronger own neighbour guards with its value when the opposite neighbour is a pawn.
        {"......../.ARp..../......../........ r", "c2", false, 31000},
        // An opposite neighbour worth more than the best guard leaves no neighbour protection.
        {"......../.RRe..../......../........ r", "c2", false, 0},
        // A weaker own neighbour counts nothing; an own pawn counts 1000 for a pawn.
        {"......../.NR...../......../........ r", "c2", false, 0},
        {"......../.PP...../......../........ r", "c2", false, 1000},
        // An own cannon beyond one screen takes back whatever captures.
        {"......../..R.?p.C./......../........ r", "c2", false, fullProtectionScore},
        {"......../..R.?pPC./......../........ r", "c2", false, 0},
        // A line whose neighbour can take the piece is not searched for a cannon.
        {"......../..Rk.C../......../........ r", "c2", false, 0},
        {"......../..Rp.C../......../........ r", "c2", false, fullProtectionScore},
        // A king next to an opposite pawn is never protected.
        {"......../.AKp.C../......../........ r", "c2", false, 0},
        // Before the move, an own pawn beside a piece next to the opposite king guards fully.
        {"......../.PRk..../......../........ r", "c2", true, fullProtectionScore},
        {"......../.PRk..../......../........ r", "c2", false, 0},
    };
    for (const Case& c : cases) {
        const BoardTable b = position(c.text);
        const CellPos at = cell(c.cell);
        EXPECT_EQ(getProtectionScore(b, at.row, at.col, c.beforeMove), c.protection) << c.text;
    }
}

TEST(Evaluation, MobilityCountsEmptyNeighbours) {
    // Nothing face up: no mobility.
    BoardTable start =
        position("?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=2");
    EXPECT_EQ(getAllPiecesMobilityScore(start), 0);
    // Red (the computer): king 1 empty neighbour, pawn 2; the black king 2, its covered
    // neighbour giving nothing.
    const BoardTable b = position("KP....../......../......../.....?Ak. r");
    EXPECT_EQ(b.player2PieceColor, pieceColorRed);
    EXPECT_EQ(getAllPiecesMobilityScore(b), 5 * 3 - 5 * 2);
}

TEST(Evaluation, ConnectionTerms) {
    // Red is the computer. A rook two cells from the player's pawn (index 12) in one area:
    // near 513, shape 1.4, weight 2^18 (2^26 when weak pieces are chased first), over 2049.
    BoardTable b = position("R.p...../......../......../........ r");
    EXPECT_EQ(getAllPiecesConnectionScore(b, 0, 0, true, 0, false, false), 13783);
    EXPECT_EQ(getAllPiecesConnectionScore(b, 0, 0, true, 0, false, true), 3528374);

    // A player piece in another area adds nothing.
    EXPECT_EQ(getAllPiecesConnectionScore(position("R?p.p..../?P......./......../........ r"), 0, 0,
                                          true, 0, false, false),
              0);

    // A player rook that can take the computer's pawn at once costs 2^29 x 1000 / 100.
    EXPECT_EQ(getAllPiecesConnectionScore(position("Pr....../......../......../........ r"), 0, 0,
                                          true, 0, false, false),
              -536870912);

    // A capture landing adds 2^29 x captured / 100 + 1, less the lander's value when dangerous.
    BoardTable lone = position("R......./......../......../........ r");
    EXPECT_EQ(getAllPiecesConnectionScore(lone, 1, 1, false, 7000, false, false), 3758096384);
    EXPECT_EQ(getAllPiecesConnectionScore(lone, 1, 1, false, 7000, true, false), 0);
    // A step never lands a capture.
    EXPECT_EQ(getAllPiecesConnectionScore(lone, 1, 1, true, 7000, false, false), 0);

    // A computer piece whose value the endgame marking took away is left out.
    b.at(1, 1).pieceScore = 0;
    EXPECT_EQ(getAllPiecesConnectionScore(b, 0, 0, true, 0, false, false), 0);
}

TEST(Evaluation, ConnectionPenaltyOnlyWhileTheComputerIsToMoveForItsOwnTargets) {
    // Rook next to the player's rook: each can take the other. With the computer to move the
    // term is the loss of the rook; with the player to move it is the attraction instead.
    BoardTable b = position("Rr....../......../......../........ r");
    EXPECT_EQ(getAllPiecesConnectionScore(b, 0, 0, true, 0, false, false), -3758096384);
    // Near 1025, same rank 1.2, shape 1.55 for a neighbour, weight 2^24 (rook index 6).
    hb::switchTurn(b);
    EXPECT_EQ(getAllPiecesConnectionScore(b, 0, 0, true, 0, false, false), 1561043);
}

}  // namespace
}  // namespace hb
