// The search's own move rules must agree with the rules library move for move.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "opponent/bitboards.h"
#include "opponent/make_move.h"
#include "opponent/move_gen.h"
#include "rules/moves.h"

namespace hb {
namespace {

// The two move lists are compared entry by entry, so the search must generate moves in the same
// order as the rules library, not just the same set.
TEST(SearchMoveRules, AgreeWithTheRulesOnRandomPositions) {
    Random rng(20240611);
    for (int round = 0; round < 1500; ++round) {
        // The share of empty cells asked for runs from 20 to 69 percent and repeats every 50
        // rounds, so crowded and open boards both come up.
        const std::string text = test::randomPositionText(rng, 25, 20 + round % 50);
        const BoardTable b = test::position(text);

        PossibleMoveList expected;
        listPossibleMoves(b, expected);
        fast::MoveList moves;
        fast::listPossibleMoves(b, moves);
        ASSERT_EQ(moves.totalCount, expected.totalCount) << text;
        for (int i = 0; i < moves.totalCount; ++i) {
            // The rules' list counts from 1 and the search's from 0: entry 0 here pairs with
            // at(1).
            const PossibleMove& e = expected.at(i + 1);
            const fast::Move& m = moves.moves[i];
            ASSERT_TRUE(m.rowBefore == e.rowBefore && m.colBefore == e.colBefore &&
                        m.rowAfter == e.rowAfter && m.colAfter == e.colAfter &&
                        m.isNoProgressMove == e.isNoProgressMove)
                << text << " move " << i + 1;
        }

        // Empty and face-down cells are asked about too, so both versions must also agree on their
        // answer there.
        for (int r = 1; r <= boardRows; ++r) {
            for (int c = 1; c <= boardColumns; ++c) {
                ASSERT_EQ(fast::findThreateningPiece(b, r, c), findThreateningPiece(b, r, c))
                    << text << " " << formatCell(r, c);
            }
        }
    }
}

// Compares bitboards kept up move by move with ones computed afresh from the cells, then the moves
// and threats found through them with the cell-based versions. A failed ASSERT leaves only this
// helper, so callers must test HasFatalFailure() before going on.
void expectSameAsCells(const BoardTable& b, const BoardBits& bits, const std::string& where) {
    BoardBits fresh;
    fresh.compute(b);
    ASSERT_EQ(bits.occupied, fresh.occupied) << where;
    for (int c = 1; c <= 2; ++c) {
        ASSERT_EQ(bits.faceUp[c], fresh.faceUp[c]) << where;
        ASSERT_EQ(bits.cannons[c], fresh.cannons[c]) << where;
    }
    fast::MoveList expected, moves;
    fast::listPossibleMoves(b, expected);
    listPossibleMoves(b, bits, moves);
    ASSERT_EQ(moves.totalCount, expected.totalCount) << where;
    for (int i = 0; i < moves.totalCount; ++i) {
        const fast::Move &m = moves.moves[i], &e = expected.moves[i];
        ASSERT_TRUE(m.rowBefore == e.rowBefore && m.colBefore == e.colBefore &&
                    m.rowAfter == e.rowAfter && m.colAfter == e.colAfter &&
                    m.isNoProgressMove == e.isNoProgressMove)
            << where << " move " << i + 1;
    }
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            ASSERT_EQ(findThreateningPiece(b, bits, cellIndex(r, c)),
                      fast::findThreateningPiece(b, r, c))
                << where << " " << formatCell(r, c);
        }
    }
}

TEST(SearchMoveRules, BitboardsFollowMovesMadeAndTakenBack) {
    Random rng(99);
    for (int round = 0; round < 300; ++round) {
        BoardTable b = test::position(test::randomPositionText(rng, 20, 15 + round % 40));
        const BoardTable start = b;
        BoardBits bits;
        bits.compute(b);
        // A random line of moves of alternating sides, made as the search makes them, then taken
        // back: the cells, the counts and the material as they were, the bitboards in step.
        fast::MoveUndo undo[12];
        // The side to act is saved apart from the undo record and handed back to switchTurn when
        // the move is taken back.
        int turns[12];
        int made = 0;
        for (; made < 12; ++made) {
            const std::string where = formatPosition(b);
            expectSameAsCells(b, bits, where);
            if (HasFatalFailure()) return;
            fast::MoveList moves;
            fast::listPossibleMoves(b, moves);
            if (moves.totalCount == 0) break;
            // random(n) draws from 1 to n, hence the minus one for an index from 0.
            const fast::Move& m = moves.moves[rng.random(moves.totalCount) - 1];
            turns[made] = b.currentPlayTurn;
            undo[made] = fast::makeMove(b, m.rowBefore, m.colBefore, m.rowAfter, m.colAfter,
                                        fast::MoveBookkeeping::capture, &bits);
            fast::switchTurn(b);
        }
        // Undoing runs in strict reverse, last move first and the turn before the cells. If the
        // line stopped after five moves, made is 5 and entries 4 down to 0 are undone.
        while (made > 0) {
            --made;
            fast::switchTurn(b, turns[made]);
            fast::unmakeMove(b, undo[made], &bits);
            expectSameAsCells(b, bits, formatPosition(b));
            if (HasFatalFailure()) return;
        }
        // The helper only checks the bitboards against the current cells, so a piece wrongly
        // restored in both would show up only here.
        ASSERT_TRUE(b == start) << formatPosition(start);
    }
}

}  // namespace
}  // namespace hb
