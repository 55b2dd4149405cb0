// Tests of the recent-position cache: matches, rotations of the order list and how long a record
// survives.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures.h"
#include "opponent/position_cache.h"

namespace hb {
namespace {

using test::position;

std::vector<int> orderOf(const RecentPositionCache& cache) {
    return {cache.order(), cache.order() + RecentPositionCache::slotCount};
}

TEST(PositionCache, RecordLookUpAndRotation) {
    RecentPositionCache cache;
    const BoardTable a = position("K.?P...../......../......../.......k r");
    const BoardTable b = position(".K?P...../......../......../.......k r");
    EXPECT_EQ(orderOf(cache), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // A miss turns the list and the record goes to the slot now in front.
    EXPECT_FALSE(cache.checkRecentPosition(a, false));
    EXPECT_EQ(orderOf(cache), (std::vector<int>{8, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(cache.slot(8).workingPiecesCount, 2);
    EXPECT_EQ(cache.slot(8).piecesInfoCount, 2);

    // A match in front leaves the order alone.
    EXPECT_TRUE(cache.checkRecentPosition(a, true));
    EXPECT_EQ(orderOf(cache), (std::vector<int>{8, 1, 2, 3, 4, 5, 6, 7}));

    // A look-up that misses turns the list too, and records nothing.
    EXPECT_FALSE(cache.checkRecentPosition(b, true));
    EXPECT_EQ(orderOf(cache), (std::vector<int>{7, 8, 1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(cache.checkRecentPosition(b, true));

    // A match behind the front turns the list without moving the matched slot forward.
    EXPECT_TRUE(cache.checkRecentPosition(a, true));
    EXPECT_EQ(orderOf(cache), (std::vector<int>{5, 6, 7, 8, 1, 2, 3, 4}));
}

TEST(PositionCache, SideToMoveAndPiecesMustMatch) {
    RecentPositionCache cache;
    cache.checkRecentPosition(position("K......./......../......../.......k r"), false);
    // The same pieces with the other side to move.
    EXPECT_FALSE(
        cache.checkRecentPosition(position("K......./......../......../.......k b p=b"), true));
    // Another piece of the same kind on the cell (a second pawn numbered differently).
    RecentPositionCache pawns;
    pawns.checkRecentPosition(position("P.P...../......../......../.......k r"), false);
    EXPECT_TRUE(pawns.checkRecentPosition(position("P.P...../......../......../.......k r"), true));
    EXPECT_FALSE(
        pawns.checkRecentPosition(position("P..P..../......../......../.......k r"), true));
    // A face-down piece beside them changes nothing; one more face-up piece does.
    EXPECT_TRUE(
        pawns.checkRecentPosition(position("P.P?P..../......../......../.......k r"), true));
    EXPECT_FALSE(
        pawns.checkRecentPosition(position("P.PP..../......../......../.......k r"), true));
}

TEST(PositionCache, ARecordSurvivesUntilItsSlotComesToTheFrontAgain) {
    RecentPositionCache cache;
    const BoardTable first = position("K......./......../......../.......k r");
    cache.checkRecentPosition(first, false);
    const char* others[] = {
        ".K....../......../......../.......k r", "..K...../......../......../.......k r",
        "...K..../......../......../.......k r", "....K.../......../......../.......k r",
        ".....K../......../......../.......k r", "......K./......../......../.......k r",
        ".......K/......../......../.......k r", "......../K......./......../.......k r",
    };
    for (int i = 0; i < 7; ++i) cache.checkRecentPosition(position(others[i]), false);
    // Seven later records: the first still sits at the back.
    EXPECT_EQ(cache.order()[7], 8);
    EXPECT_EQ(cache.slot(8).piecesInfo[0].col, 1);
    // The eighth overwrites it.
    cache.checkRecentPosition(position(others[7]), false);
    EXPECT_FALSE(cache.checkRecentPosition(first, true));
}

}  // namespace
}  // namespace hb
