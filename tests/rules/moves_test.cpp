// Tests of the move rules: steps and captures, the possible-move list and the threat tests.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "rules/board.h"
#include "rules/moves.h"
#include "rules/random.h"
#include "test_util.h"

namespace hb {
namespace {

using test::cell;
using test::position;

// Runs the generator and flattens its list into one string, so a test can check content and order
// in a single comparison. Entries are numbered from 1 to totalCount. A plain step prints as
// "a2-a1" and a capture as "a2xe2", because the capture flag is the inverse of isNoProgressMove.
// With no moves the result is an empty string.
std::string listedMoves(const BoardTable& board) {
    PossibleMoveList list;
    listPossibleMoves(board, list);
    std::string text;
    for (int k = 1; k <= list.totalCount; ++k) {
        const PossibleMove& m = list.at(k);
        if (!text.empty()) text += ' ';
        text += formatAction(
            {{m.rowBefore, m.colBefore}, {m.rowAfter, m.colAfter}, !m.isNoProgressMove});
    }
    // Filling the list must leave its cursor on the first entry. This has to be an EXPECT: gtest's
    // ASSERT macros return without a value, so they do not compile in a function that returns a
    // string.
    EXPECT_EQ(list.index, 1);
    return text;
}

// Each case asks about one from/to pair on a small position. Capitals are red, small letters
// black, and "?" marks the next piece as face down without taking a cell of its own, so
// "C?Pp....." still fills eight columns.
TEST(CanMoveTo, StepsAndCaptures) {
    struct Case {
        const char* position;
        const char* from;
        const char* to;
        // Decides whether a face-down target is refused. It concerns the target only: a face-down
        // piece still serves as a cannon's screen when this is true, as in "C?Pp", where a1
        // captures c1 over b1.
        bool skipCovered;
        bool expected;
        const char* why;
    } cases[] = {
        {"Cp....../......../......../........ r", "a1", "b1", true, false,
         "a cannon never captures a neighbour"},
        {"C?Pp...../......../......../........ r", "a1", "c1", true, true,
         "a cannon captures over one face-down screen"},
        {"C?P?Pp..../......../......../........ r", "a1", "d1", true, false, "two pieces between"},
        {"C.P.?p.../......../......../........ r", "a1", "e1", true, false,
         "a face-down target is skipped"},
        {"C.P.?p.../......../......../........ r", "a1", "e1", false, true,
         "unless asked: a cannon's line is judged by geometry"},
        {"C......./......../p......./........ r", "a1", "a3", true, false,
         "no screen on the column"},
        {"C......./P......./p......./........ r", "a1", "a3", true, true,
         "an own piece as screen on the column"},
        {"C......./......../......../........ r", "a1", "a3", true, false,
         "no piece slides, not even the cannon"},
        {"Kp....../......../......../........ r", "a1", "b1", true, false,
         "a king cannot capture a pawn"},
        {"Kp....../......../......../........ b", "b1", "a1", true, true,
         "the pawn captures the king"},
        {"Rr....../......../......../........ r", "a1", "b1", true, true, "rook takes rook"},
        {"Pp....../......../......../........ r", "a1", "b1", true, true, "pawn takes pawn"},
        {"Kk....../......../......../........ r", "a1", "b1", true, true, "king takes king"},
        {"Pc....../......../......../........ r", "a1", "b1", true, false,
         "a pawn cannot capture a cannon"},
        {"Rn....../......../......../........ b", "b1", "a1", true, false,
         "weaker cannot capture stronger"},
        {"R.n...../......../......../........ r", "a1", "c1", true, false, "not adjacent"},
        {"R......./.n....../......../........ r", "a1", "b2", true, false, "diagonal"},
        {"R......./......../......../........ r", "a1", "a1", true, false, "onto itself"},
        {"RA....../......../......../........ r", "a1", "b1", true, false, "own piece"},
        {"R?P....../......../......../........ r", "a1", "b1", false, true,
         "a face-down piece of the same army has another colour code"},
        {"R......./......../......../........ r", "a1", "a2", true, true, "a step"},
    };
    // The reason text goes into the failure message, since several cases share a position and
    // differ only in the flag or the squares.
    for (const Case& c : cases) {
        const BoardTable board = position(c.position);
        const CellPos from = cell(c.from), to = cell(c.to);
        EXPECT_EQ(canMoveTo(board, from.row, from.col, to.row, to.col, c.skipCovered), c.expected)
            << c.position << " " << c.from << "->" << c.to << ": " << c.why;
    }
    // Every piece except the pawn and the cannon captures an adjacent opposite cannon.
    for (const char* letters : {"Kc", "Ac", "Ec", "Rc", "Nc"}) {
        const BoardTable board =
            position(std::string(letters) + "....../......../......../........ r");
        EXPECT_TRUE(canMoveTo(board, 1, 1, 1, 2, true)) << letters;
    }
}

// A cell's colour, not its name, tells whether a piece stands there. Code that trusted pieceName
// alone would let a vanished rook go on moving and capturing.
TEST(CanMoveTo, EmptyOrFaceDownCellNeverMoves) {
    // A rook stepped away: the old cell keeps its stale name but is empty.
    BoardTable board = position("R..n..../......../......../........ r");
    // Only the colour is cleared, which leaves the rook's name behind. Both following calls aim at
    // empty neighbours, b1 and a2, where a real rook could step.
    board.at(1, 1).pieceColor = pieceColorNone;
    EXPECT_EQ(board.at(1, 1).pieceName, PieceKind::rook);
    EXPECT_FALSE(canMoveTo(board, 1, 1, 1, 2, true));
    EXPECT_FALSE(canMoveTo(board, 1, 1, 2, 1, false));
    const BoardTable covered = position("?C.p...../......../......../........ r");
    // Passing false lifts the refusal of face-down targets, but it must not let a face-down piece
    // move.
    EXPECT_FALSE(canMoveTo(covered, 1, 1, 1, 2, false));
}

// Checks the ranking alone, on loose cells without a board. Lower rank numbers are stronger, with
// two exceptions at the ends: the king cannot take the pawn, and the pawn takes the king.
TEST(CanCaptureByRank, TheCaptureTable) {
    // Rows: capturing kind king..pawn (no cannon); columns: captured kind king..pawn.
    const char* table[] = {
        "111111 0",  // king
        "011111 1",  // advisor
        "001111 1",  // elephant
        "000111 1",  // rook
        "000011 1",  // knight
        "100000 1",  // pawn
    };
    // The order must match the table's rows, because m indexes both.
    const PieceKind movers[] = {PieceKind::king, PieceKind::advisor, PieceKind::elephant,
                                PieceKind::rook, PieceKind::knight,  PieceKind::pawn};
    // The kind's number doubles as its rank here, so every cell gets a name and a rank that agree.
    for (int m = 0; m < 6; ++m) {
        for (int t = 1; t <= pieceKindCount; ++t) {
            Cell mover, target;
            mover.pieceName = movers[m];
            mover.pieceRank = static_cast<int8_t>(movers[m]);
            target.pieceName = static_cast<PieceKind>(t);
            target.pieceRank = static_cast<int8_t>(t);
            // The space in each row sits at index 6, so kinds 1 to 6 read index t - 1 and the
            // pawn, kind 7, reads index 7. For the king's row, t = 6 gives '1' (cannon) and t = 7
            // gives '0' (pawn).
            const char expected = table[m][t <= 6 ? t - 1 : 7];
            EXPECT_EQ(canCaptureByRank(mover, target), expected == '1')
                << pieceKindName(movers[m]) << " x " << pieceKindName(target.pieceName);
        }
        Cell cannon, target;
        cannon.pieceName = PieceKind::cannon;
        cannon.pieceRank = 6;
        target.pieceName = movers[m];
        target.pieceRank = static_cast<int8_t>(movers[m]);
        // Rank 6 would beat a pawn's 7 by plain comparison, yet the answer must be false for every
        // target: a cannon captures over a screen, never by rank.
        EXPECT_FALSE(canCaptureByRank(cannon, target));
    }
}

// Fixes the listing order: cells row by row from the top, and for each cell up, down, left, right.
// Here b2 cannot step down because its own rook is on b3, and that rook as a screen gives no
// capture, since b4 beyond it is empty.
TEST(PossibleMoves, OrderOfCellsAndDirections) {
    // Red cannon b2, red rook b3, black pawn d2 (the cannon's screen) and knight f2.
    const BoardTable board = position("......../.C.p.n../.R....../......k. r");
    EXPECT_EQ(listedMoves(board), "b2-b1 b2-a2 b2-c2 b2xf2 b3-b4 b3-a3 b3-c3");
    // A cannon's step and capture share a direction: step first.
    const BoardTable cannon = position("......../C.?P.p.../......../........ r");
    // To the right, the cannon steps to b2, then jumps the face-down pawn on c2 and captures on
    // e2.
    EXPECT_EQ(listedMoves(cannon), "a2-a1 a2-a3 a2-b2 a2xe2");
}

// The list covers the whole side while hasLegalMove asks about one cell. In the last case the
// cannon on a1 is stuck, but the rooks on d1 and a4 still fill the list.
TEST(PossibleMoves, EnclosedPiecesHaveNoMoves) {
    struct Case {
        const char* position;
        const char* cell;
        const char* moves;
    } cases[] = {
        // A rook between a face-down piece and a stronger opposite advisor.
        {"R?P....../a......./......../........ r", "a1", ""},
        // A cannon whose lines end beyond their screens on an own piece and a face-down piece.
        {"C?P.?R..../?P......./......../?R....... r", "a1", ""},
        {"C?P.R..../?P......./......../R....... r", "a1", "d1-d2 d1-c1 d1-e1 a4-a3 a4-b4"},
    };
    for (const Case& c : cases) {
        const BoardTable board = position(c.position);
        EXPECT_EQ(listedMoves(board), c.moves) << c.position;
        const CellPos p = cell(c.cell);
        EXPECT_FALSE(hasLegalMove(board, p.row, p.col)) << c.position;
    }
    // Before the first uncover nobody has a piece to move.
    programRandom().seed(3);
    BoardTable dealt;
    dealPieces(dealt, whoFirstPlayer);
    EXPECT_EQ(listedMoves(dealt), "");
}

TEST(PossibleMoves, AgreeWithCanMoveToOnRandomBoards) {
    // The generator's walk and the rule's own test are written apart: they must agree on every
    // from/to pair, and hasLegalMove with them.
    programRandom().seed(5);
    for (int round = 0; round < 2000; ++round) {
        BoardTable board;
        dealPieces(board, whoFirstPlayer);
        // The colours are set by hand because a fresh deal has none until the first uncover. They
        // come before switchTurn so that the side to act has a colour to go with its turn.
        board.player1PieceColor = pieceColorRed;
        board.player2PieceColor = pieceColorBlack;
        switchTurn(board, random(2));
        for (auto& row : board.cells) {
            for (Cell& c : row) {
                // A roll up to 2 empties the cell, 3 turns its piece face up, and any other roll
                // leaves it face down. Emptied cells keep their old names, so stale names are
                // covered as well.
                const int roll = random(4);
                if (roll <= 2) c.pieceColor = pieceColorNone;
                if (roll == 3) c.pieceColor = uncoveredColorOf(c.pieceColor);
            }
        }
        PossibleMoveList list;
        listPossibleMoves(board, list);
        // Sets drop the order, which the pairwise search below does not reproduce.
        std::set<std::tuple<int, int, int, int, bool>> listed;
        for (int k = 1; k <= list.totalCount; ++k) {
            const PossibleMove& m = list.at(k);
            listed.insert({m.rowBefore, m.colBefore, m.rowAfter, m.colAfter, m.isNoProgressMove});
        }
        // A set swallows repeats, so a size below totalCount means that a move was listed twice.
        ASSERT_EQ(listed.size(), static_cast<size_t>(list.totalCount)) << "duplicate entries";
        std::set<std::tuple<int, int, int, int, bool>> expected;
        for (int fr = 1; fr <= boardRows; ++fr) {
            for (int fc = 1; fc <= boardColumns; ++fc) {
                // Face-down pieces carry separate colour codes, so this also passes over the
                // side's own covered pieces.
                if (board.at(fr, fc).pieceColor != board.currentPlayerPieceColor) continue;
                bool any = false;
                for (int tr = 1; tr <= boardRows; ++tr) {
                    for (int tc = 1; tc <= boardColumns; ++tc) {
                        if (!canMoveTo(board, fr, fc, tr, tc, true)) continue;
                        any = true;
                        // The last element is true for an empty target, matching isNoProgressMove.
                        // A capture wrongly marked as a plain step therefore fails the comparison
                        // too.
                        expected.insert(
                            {fr, fc, tr, tc, board.at(tr, tc).pieceColor == pieceColorNone});
                    }
                }
                // Checked for each face-up piece of the side to act, including enclosed ones,
                // where both answers must be false.
                ASSERT_EQ(hasLegalMove(board, fr, fc), any) << formatPosition(board);
            }
        }
        ASSERT_EQ(listed, expected) << formatPosition(board);
    }
}

// The function names one threatening kind, or none. In "Rac" both the advisor on b1 and the cannon
// on c1, firing over it, could take the rook, and the cannon is reported. A weaker neighbour such
// as the knight in "Rn" is no threat.
TEST(Threats, FindThreateningPiece) {
    struct Case {
        const char* position;
        const char* cell;
        PieceKind expected;
    } cases[] = {
        {"R?Pc...../......../......../........ r", "a1", PieceKind::cannon},
        {"Ra....../......../......../........ r", "a1", PieceKind::advisor},
        {"Rac...../......../......../........ r", "a1", PieceKind::cannon},  // lines first
        {"Rn....../......../......../........ r", "a1", PieceKind::none},
        {"R?P?Pc..../......../......../........ r", "a1", PieceKind::none},
        {"R......./?P......./c......./........ r", "a1", PieceKind::cannon},
        {"R......./a......./......../........ r", "a1", PieceKind::advisor},
        {"K......./p......./......../........ r", "a1", PieceKind::pawn},
        {"?Ra....../......../......../........ r", "a1", PieceKind::none},  // never face down
        {"Ar....../......../......../........ r", "a1", PieceKind::none},
    };
    for (const Case& c : cases) {
        const BoardTable board = position(c.position);
        const CellPos p = cell(c.cell);
        EXPECT_EQ(findThreateningPiece(board, p.row, p.col), c.expected) << c.position;
    }
}

// The piece asked about is always on a1. Only a face-up opposite king directly beside or below it
// counts here; one that is face down, diagonal or two cells away does not.
TEST(Threats, NextToOppositeKing) {
    struct Case {
        const char* position;
        bool expected;
    } cases[] = {
        {"Rk....../......../......../........ r", true},
        {"R......./k......./......../........ r", true},
        {"R?k....../......../......../........ r", false},
        {"R.k...../......../......../........ r", false},
        {"R......./.k....../......../........ r", false},
        {"RK....../......../......../........ r", false},  // own king
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNextToOppositeKing(position(c.position), 1, 1), c.expected) << c.position;
    }
}

}  // namespace
}  // namespace hb
