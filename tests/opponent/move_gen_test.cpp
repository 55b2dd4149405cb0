// The search's own move rules must agree with the rules library move for move.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "opponent/move_gen.h"
#include "rules/moves.h"

namespace hb {
namespace {

TEST(SearchMoveRules, AgreeWithTheRulesOnRandomPositions) {
    Random rng(20240611);
    for (int round = 0; round < 1500; ++round) {
        const std::string text = test::randomPositionText(rng, 25, 20 + round % 50);
        const BoardTable b = test::position(text);

        PossibleMoveList expected;
        listPossibleMoves(b, expected);
        fast::MoveList moves;
        fast::listPossibleMoves(b, moves);
        ASSERT_EQ(moves.totalCount, expected.totalCount) << text;
        for (int i = 0; i < moves.totalCount; ++i) {
            const PossibleMove& e = expected.at(i + 1);
            const fast::Move& m = moves.moves[i];
            ASSERT_TRUE(m.rowBefore == e.rowBefore && m.colBefore == e.colBefore &&
                        m.rowAfter == e.rowAfter && m.colAfter == e.colAfter &&
                        m.isNoProgressMove == e.isNoProgressMove)
                << text << " move " << i + 1;
        }

        for (int r = 1; r <= boardRows; ++r) {
            for (int c = 1; c <= boardColumns; ++c) {
                ASSERT_EQ(fast::findThreateningPiece(b, r, c), findThreateningPiece(b, r, c))
                    << text << " " << formatCell(r, c);
                ASSERT_EQ(fast::isNextToOppositeKing(b, r, c), isNextToOppositeKing(b, r, c));
                if (!fast::isFaceUp(b.at(r, c).pieceColor)) continue;
                for (int tr = 1; tr <= boardRows; ++tr) {
                    for (int tc = 1; tc <= boardColumns; ++tc) {
                        for (bool skip : {false, true}) {
                            ASSERT_EQ(fast::canMoveTo(b, r, c, tr, tc, skip),
                                      canMoveTo(b, r, c, tr, tc, skip))
                                << text << " " << formatCell(r, c) << " to " << formatCell(tr, tc);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace hb
