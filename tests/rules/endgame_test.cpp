// Tests of the hunting-mode verdict and the marking of the computer's piece values.
#include <gtest/gtest.h>

#include "rules/endgame.h"
#include "test_util.h"

namespace hb {
namespace {

using test::position;

constexpr HuntingModeResult none = inHuntingModeCheckResultNone;
constexpr HuntingModeResult draw = inHuntingModeCheckResultDraw;
constexpr HuntingModeResult playerWin = inHuntingModeCheckResultPlayerWin;
constexpr HuntingModeResult cpuWin = inHuntingModeCheckResultCpuWin;

// Positions use the default player: the side not to act. The computer is black throughout, so
// "r" means the player (red) is to act and "b p=r" the computer.
TEST(HuntingMode, Verdicts) {
    struct Case {
        const char* position;
        HuntingModeResult expected;
        const char* why;
    } cases[] = {
        // One piece each: the parity of the distance decides who captures first.
        {"r.N...../......../......../........ r", cpuWin,
         "a rook and a knight two apart: the rook's side, not to act, wins"},
        {"r.N...../......../......../........ b p=r", draw, "the rook's side to act, even"},
        {"R.n...../......../......../........ b p=r", playerWin, "red rook, black to act, even"},
        {"r..N..../......../......../........ b p=r", cpuWin, "odd distance, rook to act"},
        {"r..N..../......../......../........ r", draw, "odd distance, knight to act"},
        {"c.N...../......../......../........ r", draw, "a cannon never settles it"},
        // The computer with one piece.
        {"k......./......../......../.....K.P r", playerWin, "lone king against king"},
        {"k......./......../......../.....A.E r", draw, "lone king against no king or pawn"},
        {"p......./......../......../.....A.C r", playerWin, "lone pawn against an advisor"},
        {"p......./......../......../.....C.C r", none, "lone pawn against cannons"},
        {"a......./......../......../.....R.C r", none, "stronger, but a cannon remains"},
        {"a......./......../......../.....R.N r", draw, "stronger, no cannon against it"},
        {"r......./......../......../.....A.P r", playerWin, "weaker than the best"},
        // The player with one piece.
        {"K......./......../......../.....r.p r", cpuWin, "lone king against a pawn"},
        {"K......./......../......../.....a.e r", draw, "lone king, no king or pawn"},
        {"P......./......../......../.....c.c r", none, "lone pawn against cannons"},
        {"P......./......../......../.....e.n r", cpuWin, "lone pawn against others"},
        {"A......./......../......../.....r.c r", none, "lone advisor, a cannon remains"},
        {"A......./......../......../.....r.n r", draw, "lone advisor, nothing can take it"},
        {"R......./......../......../.....a.c r", cpuWin, "lone rook against an advisor"},
        // Both with several pieces.
        {"RN....../......../......../....arr. r", cpuWin, "the computer's best beats all"},
        {"rn....../......../......../....ARR. r", playerWin, "the player's best beats all"},
        {"KP....../......../......../....kp.. r", none, "both kings with pawns"},
        {"K......./N......./......../....kpa. r", cpuWin, "both kings, pawns only for cpu"},
        {"AN....../N......./......../....ar.. r", none, "equal best, nothing settled"},
        {"C......./......../......../........ r", playerWin, "no computer piece"},
        {"......../......../......../....kp.. r", cpuWin, "no player piece"},
    };
    for (const Case& c : cases) {
        BoardTable board = position(c.position);
        EXPECT_EQ(checkHuntingMode(board, pieceColorBlack, pieceColorRed, true), c.expected)
            << c.position << ": " << c.why;
    }
}

TEST(HuntingMode, MarkingSteersTheComputersPieces) {
    struct Case {
        const char* position;
        std::vector<std::pair<const char*, int32_t>> scores;  // computer cells after marking
    } cases[] = {
        // Lone player king at even distance from the first pawn: only that pawn's position
        // (2: after the rook) is kept, with kings and pawns.
        {"r.p.K.../......../......../........ r", {{"a1", 0}, {"c1", 1000}}},
        // At odd distance: positions 1..2.
        {"r.p..K../......../......../........ r", {{"a1", 7000}, {"c1", 1000}}},
        // Lone player pawn, the computer with two others or more: positions 2..3, no keeps.
        {"aer..P../......../......../......p. r",
         {{"a1", 0}, {"b1", 15000}, {"c1", 7000}, {"g4", 0}}},
        // Lone player rook: positions 1..3 of king, advisor, knight, knight, cannon, pawn.
        {"acnn.R../......../......../......pk r",
         {{"a1", 31000}, {"b1", 0}, {"c1", 3000}, {"d1", 0}, {"g4", 0}, {"h4", 63000}}},
        // Both sides with several: positions 1 .. j + player's cannons, here 1..2.
        {"RN....../......../......../....arr. r", {{"e4", 31000}, {"f4", 7000}, {"g4", 0}}},
    };
    for (const Case& c : cases) {
        BoardTable board = position(c.position);
        for (auto& row : board.cells) {
            for (Cell& cell : row) cell.pieceScore = 5;
        }
        EXPECT_EQ(checkHuntingMode(board, pieceColorBlack, pieceColorRed, false), cpuWin)
            << c.position;
        for (const auto& [name, score] : c.scores) {
            const CellPos p = test::cell(name);
            EXPECT_EQ(board.at(p.row, p.col).pieceScore, score) << c.position << " " << name;
        }
        // The player's pieces are never marked.
        for (const auto& row : board.cells) {
            for (const Cell& cell : row) {
                if (cell.pieceColor == pieceColorRed) {
                    EXPECT_EQ(cell.pieceScore, 5);
                }
            }
        }
    }
}

TEST(HuntingMode, ChaseWeakPiecesFirstOnlyOutsideLookAhead) {
    // Equal best pieces, two computer pieces with the better second: chase weak pieces first.
    const char* text = "ANN...../......../......../.....ar. r";
    BoardTable board = position(text);
    bool chaseWeak = false;
    EXPECT_EQ(checkHuntingMode(board, pieceColorBlack, pieceColorRed, false, &chaseWeak), none);
    EXPECT_TRUE(chaseWeak);
    chaseWeak = true;
    BoardTable other = position("KP....../......../......../....kp.. r");
    EXPECT_EQ(checkHuntingMode(other, pieceColorBlack, pieceColorRed, false, &chaseWeak), none);
    EXPECT_FALSE(chaseWeak);  // cleared outside a look-ahead
    chaseWeak = true;
    EXPECT_EQ(checkHuntingMode(board, pieceColorBlack, pieceColorRed, true, &chaseWeak), none);
    EXPECT_TRUE(chaseWeak);  // untouched in a look-ahead
}

TEST(MarkPieceScores, RangesAndKeeps) {
    BoardTable board = position("kapc..../......../......../........ r");
    const CellPos cells[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    struct Case {
        int first, last;
        bool keepKings, keepPawns;
        int32_t expected[4];
    } cases[] = {
        {1, 4, false, false, {63000, 31000, 1000, 17000}},
        {2, 2, false, false, {0, 31000, 0, 0}},
        {2, 2, true, false, {63000, 31000, 0, 0}},
        {4, 9, false, true, {0, 0, 1000, 17000}},
        {0, 0, false, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        markPieceScores(board, cells, 4, c.first, c.last, c.keepKings, c.keepPawns);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(board.at(1, k + 1).pieceScore, c.expected[k]) << c.first << ".." << c.last;
        }
    }
}

}  // namespace
}  // namespace hb
