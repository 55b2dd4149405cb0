// Tests of the search depth chosen from the campaign standing.
#include <gtest/gtest.h>

#include "opponent/difficulty.h"
#include "rules/random.h"

namespace hb {
namespace {

TEST(Difficulty, DepthFromCampaignStanding) {
    struct Case {
        int crowns, city, losses, depth;
    } cases[] = {
        // First campaign: no city yet, one, two, and the ninth.
        {0, 0, 0, 2},
        {0, 1, 0, 3},
        {0, 2, 0, 4},
        {0, 9, 0, 4},
        // A losing streak of three or four rounds lowers the raw depth, clamped afterwards:
        // city 2 drops from 4, city 5 (raw 7) stays at 4.
        {0, 2, 2, 4},
        {0, 2, 3, 3},
        {0, 2, 4, 2},
        {0, 1, 4, 2},
        {0, 5, 4, 4},
        {0, 3, 4, 3},
        // One crown: always 4, eased from four lost rounds on.
        {1, 50, 3, 4},
        {1, 50, 4, 3},
        {1, 50, 5, 2},
        // Two crowns and more: 4 whatever happens.
        {2, 0, 9, 4},
        {5, 99, 20, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseSearchDepth(c.crowns, c.city, c.losses), c.depth)
            << c.crowns << " crowns, city " << c.city << ", " << c.losses << " lost";
    }
}

TEST(Difficulty, FromTheTenthCityTheDepthIsMostlyFour) {
    // random(20) == 1 gives 2; else a second random(20) == 1 gives 3; else 4.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        programRandom().seed(seed);
        Random draws(seed);
        int expected = 4;
        if (draws.random(20) == 1) {
            expected = 2;
        } else if (draws.random(20) == 1) {
            expected = 3;
        }
        EXPECT_EQ(chooseSearchDepth(0, 10, 0), expected) << seed;
    }
    // The streak applies after the draw: never below 2.
    programRandom().seed(1);
    EXPECT_EQ(chooseSearchDepth(0, 30, 6), 2);
}

}  // namespace
}  // namespace hb
