// The city map: the path and its links, scroll limits and the drag band, the city states, the
// step animation after a match, "Challenge Again", the back key and turning the device.
#include <gtest/gtest.h>

#include "app/platform/session.h"
#include "app/settings.h"
#include "data/capital_list.h"
#include "scenes/gameSites/city_layout.h"
#include "tests/app/temp_folder.h"
#include "tests/scenes/shell_support.h"

namespace hb {
namespace {

using test::Shell;

TEST(CityLayout, ThePathSnakesThroughColumnsAndItsLinksPointAlongIt) {
    // Four cities to a column, the first at x 128, y 148. Columns lie 232 apart and rows 108
    // apart; 844 is the x at which the last city stops when scrolled fully.
    const CityLayout landscape{4, 128, 148, 844};
    struct Case {
        int city;
        float x, y, rotation;
    };
    // Odd columns run down and even ones up. City 4 is at 148 + 3 * 108 = 472, city 5 starts the
    // second column at that same height, and city 6 is one row higher at 364. The rotation follows
    // the step from the previous city: 180 down, 90 right, 0 up.
    const Case cases[] = {
        {2, 128, 256, 180},                     // down the first column
        {4, 128, 472, 180}, {5, 360, 472, 90},  // a step right
        {6, 360, 364, 0},                       // up the second column
        {8, 360, 148, 0},   {9, 592, 148, 90}, {100, 128 + 24 * 232, 472, 180},  // 25 columns of 4
    };
    for (const Case& c : cases) {
        const CityPoint p = cityPosition(landscape, c.city);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.city;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.city;
        EXPECT_FLOAT_EQ(linkRotation(landscape, c.city), c.rotation) << c.city;
    }
    // Portrait: 17 columns of 6, the last holding 4 and running down.
    const CityLayout portrait{6, 128, 200, 524};
    // Sixteen full columns hold 96 cities, so city 100 is the fourth in column 17, three rows
    // below the top.
    EXPECT_FLOAT_EQ(cityPosition(portrait, 100).x, 128 + 16 * 232);
    EXPECT_FLOAT_EQ(cityPosition(portrait, 100).y, 200 + 3 * 108);
    // The band reaches half a row, 54, beyond the outer rows: 148 - 54 = 94 and 472 + 54 = 526.
    EXPECT_FLOAT_EQ(landscape.dragTop(), 94);
    EXPECT_FLOAT_EQ(landscape.dragBottom(), 526);
}

TEST(CityLayout, ScrollingStopsAtBothEnds) {
    const CityLayout l{4, 128, 148, 844};
    const float last = 128 + 24 * 232;
    // limitScroll takes the wanted shift and the present x of the first and last city, and returns
    // the part of the shift that is allowed.
    EXPECT_FLOAT_EQ(limitScroll(l, 50, 128, last), 0) << "city 1 already at its start";
    // City 1 is 28 left of its start, so only 28 of the 50 is granted; the 10 asked for next fits
    // whole.
    EXPECT_FLOAT_EQ(limitScroll(l, 50, 100, last - 28), 28);
    EXPECT_FLOAT_EQ(limitScroll(l, 10, 100, last - 28), 10);
    // A huge shift to the left is cut to the one that brings the last city to 844.
    EXPECT_FLOAT_EQ(limitScroll(l, -99999, 128, last), 844 - last);
    // Here the last city is already at 844, so even a shift of 5 is refused.
    EXPECT_FLOAT_EQ(limitScroll(l, -5, 128 - (last - 844), 844), 0);
    EXPECT_FLOAT_EQ(limitScroll(l, 0, 0, 0), 0);
}

class Map : public ::testing::Test {
  protected:
    // Launches and goes to the map with the record prepared by `prepare`.
    std::unique_ptr<Shell> open(int finished, test::ShellOptions o = {}) {
        auto s = std::make_unique<Shell>(docs.path(), o);
        // The script helpers return an empty string on success and the error text otherwise, hence
        // the comparisons with "".
        EXPECT_EQ(test::toMainMenu(*s), "");
        // The record has to be in place before the tap below, because the map builds its city
        // states from it on entry.
        s->session().myGameSettings.finishedCityIndex = finished;
        s->session().myGameSettings.currentRound = roundBefore;
        EXPECT_EQ(s->run("tap " + std::to_string(s->platform().screen().contentWidth * 3 / 4) +
                         " " + std::to_string(o.width > o.height ? 296 : 384) +
                         "\nwait 400\nexpect scene gameSites"),
                  "");
        return s;
    }
    // Returns -1 for a name the map does not have, which no real alpha equals, so a missing object
    // differs from a hidden one.
    static float alpha(Shell& s, const std::string& name) {
        DisplayObject* o = s.named(name);
        return o == nullptr ? -1 : o->alpha;
    }
    // The city must be on the map, 1 to maxCityNo, and its name object must be a Text, as the cast
    // relies on both.
    static Color nameColor(Shell& s, int city) {
        return static_cast<Text*>(s.named("city" + std::to_string(city) + ".name"))->fillColor();
    }
    test::TempFolder docs;
    int roundBefore = 1;  // the round the record holds as the map is entered
};

TEST_F(Map, AtTheStartCityOneIsNextAndNoLinkIsHighlighted) {
    // Must be set before open(), which copies it into the record. Starting from 2 makes the reset
    // to 1 visible.
    roundBefore = 2;
    auto s = open(0);
    EXPECT_EQ(s->session().myGameSettings.currentRound, 1)
        << "every visit starts the next match at round 1";
    EXPECT_FLOAT_EQ(alpha(*s, "city1.highlight"), 1);
    // The name's colour tells the state: green 0.67 is the gold of the next city, blue 0.6 marks
    // one not yet reached.
    EXPECT_FLOAT_EQ(nameColor(*s, 1).g, 0.67f);
    for (int i = 2; i <= maxCityNo; ++i) {
        ASSERT_FLOAT_EQ(nameColor(*s, i).b, 0.6f) << i;
        ASSERT_FLOAT_EQ(alpha(*s, "city" + std::to_string(i) + ".link"), 1) << i;
        // Either a hidden highlight (0) or none at all (-1) will do.
        const float lit = alpha(*s, "city" + std::to_string(i) + ".linkHighlight");
        ASSERT_TRUE(lit == 0 || lit == -1) << i;
    }
    EXPECT_FLOAT_EQ(s->named("city1.name")->localToContent({0, 0}).x, 128) << "no scroll";
    EXPECT_TRUE(s->showsText("Winning Rounds: 0"));
}

TEST_F(Map, DragsScrollOnlyInsideTheBandAndWithinTheLimits) {
    auto s = open(0);
    // Measured in content coordinates, so the map's scroll is included.
    auto cityX = [&](int i) {
        return s->named("city" + std::to_string(i) + ".name")->localToContent({0, 0}).x;
    };
    // The heights 40 and 600 lie outside the band from 94 to 526.
    ASSERT_EQ(s->run("drag 700 40 100 40\ndrag 700 600 100 600"), "");
    EXPECT_FLOAT_EQ(cityX(1), 128) << "above and below the band nothing scrolls";
    ASSERT_EQ(s->run("drag 200 300 700 300"), "");
    EXPECT_FLOAT_EQ(cityX(1), 128) << "city 1 does not go right of its start";
    ASSERT_EQ(s->run("drag 700 300 400 300"), "");
    EXPECT_NEAR(cityX(1), 128 - 300, 0.01);
    // Twenty drags of 800 ask for far more than the 4852 between the first and last positions, so
    // the limit decides where the map stops.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(s->run("drag 900 300 100 300 100"), "");
    EXPECT_NEAR(cityX(maxCityNo), 960 - 116, 0.01);
}

TEST_F(Map, TheWheelScrollsAsADragDoes) {
    auto s = open(0);
    auto cityX = [&](int i) {
        return s->named("city" + std::to_string(i) + ".name")->localToContent({0, 0}).x;
    };
    // One notch is worth 116, half a column; a positive one pulls the map to the right, which is
    // refused at the start.
    ASSERT_EQ(s->run("wheel 480 300 1"), "");
    EXPECT_FLOAT_EQ(cityX(1), 128) << "city 1 does not go right of its start";
    ASSERT_EQ(s->run("wheel 480 300 -2"), "");
    EXPECT_NEAR(cityX(1), 128 - 232, 0.01) << "two notches towards the player: a column on";
    ASSERT_EQ(s->run("wheel 480 300 1"), "");
    EXPECT_NEAR(cityX(1), 128 - 116, 0.01);
    ASSERT_EQ(s->run("wheel 480 300 -200"), "");
    EXPECT_NEAR(cityX(maxCityNo), 960 - 116, 0.01) << "and no further than a drag goes";
}

TEST_F(Map, AWonMatchScrollsToTheCityAndFadesItConquered) {
    auto s = open(0);
    ASSERT_EQ(s->run("press Play\nwait 300\nexpect scene playGame"), "");
    s->session().myGameSettings.finishedCityIndex = 5;  // what the result box recorded
    // Enters the map as the end of a match does: `from` and `result` tell it that a step is to be
    // shown.
    s->platform().scenes().gotoScene(
        "gameSites", {.effect = SceneEffect::Fade,
                      .time = 100,
                      .params = {.from = std::string("playGame"), .result = winnerPlayer}});
    s->advance(240);
    ASSERT_EQ(s->session().currentScene, SceneId::gameSites);
    // City 5 opens the second column, so the map has scrolled by one column, 232, to bring it to
    // 128.
    EXPECT_FLOAT_EQ(s->named("city5.name")->localToContent({0, 0}).x, 128);
    EXPECT_FLOAT_EQ(nameColor(*s, 5).r, 0.6f);   // brown at once
    EXPECT_FLOAT_EQ(nameColor(*s, 6).g, 0.67f);  // gold at once
    s->advance(400);
    // Wide bounds, since only a fade under way has to be shown, not its exact progress.
    const float half = alpha(*s, "city5.finished");
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    s->advance(500);
    EXPECT_FLOAT_EQ(alpha(*s, "city5.finished"), 1);
    EXPECT_FLOAT_EQ(alpha(*s, "city5.highlight"), 0);
    // City 6 has become the next one: its highlighted picture and link replace the plain ones,
    // whose alpha drops to 0.
    EXPECT_FLOAT_EQ(alpha(*s, "city6.highlight"), 1);
    EXPECT_FLOAT_EQ(alpha(*s, "city6.base"), 0);
    EXPECT_FLOAT_EQ(alpha(*s, "city6.linkHighlight"), 1);
    EXPECT_FLOAT_EQ(alpha(*s, "city6.link"), 0);
}

TEST_F(Map, ALostMatchFadesTheCityBackOnlyWhenOneWasConquered) {
    // The value is the number of conquered cities left after the defeat; with 0 there was no city
    // to lose.
    for (int reduced : {4, 0}) {
        auto s = open(0);
        ASSERT_EQ(s->run("press Play\nwait 300"), "");
        s->session().myGameSettings.finishedCityIndex = reduced;
        s->platform().scenes().gotoScene(
            "gameSites", {.effect = SceneEffect::Fade,
                          .time = 100,
                          .params = {.from = std::string("playGame"), .result = winnerCpu}});
        s->advance(240);
        const int next = reduced + 1;
        const float lit = alpha(*s, "city" + std::to_string(next) + ".highlight");
        if (reduced > 0) {
            EXPECT_LT(lit, 1) << "fading in";
        } else {
            EXPECT_FLOAT_EQ(lit, 1) << "no step to show";
        }
        s->advance(900);
        EXPECT_FLOAT_EQ(alpha(*s, "city" + std::to_string(next) + ".highlight"), 1);
        // With 4 left, city 5 is next again and city 6 falls back to its plain look.
        EXPECT_FLOAT_EQ(alpha(*s, "city" + std::to_string(next + 1) + ".base"), 1);
        EXPECT_FLOAT_EQ(alpha(*s, "city" + std::to_string(next + 1) + ".highlight"), 0);
        EXPECT_FLOAT_EQ(nameColor(*s, next + 1).b, 0.6f);
    }
}

TEST_F(Map, AfterTheLastCityChallengeAgainRestartsTheCampaign) {
    auto s = open(maxCityNo);
    // Set to 1 so that the check below can tell a kept count from one cleared with the conquered
    // cities.
    s->session().myGameSettings.becomeKingCount = 1;
    ASSERT_EQ(s->run("expect text Challenge Again"), "");
    for (int i = 1; i <= maxCityNo; ++i)
        ASSERT_FLOAT_EQ(alpha(*s, "city" + std::to_string(i) + ".finished"), 1);
    ASSERT_EQ(s->run("press Challenge Again\nwait 600\nexpect scene gameSites\nexpect text Play"),
              "");
    EXPECT_EQ(s->session().myGameSettings.finishedCityIndex, 0);
    EXPECT_EQ(s->session().myGameSettings.becomeKingCount, 1);
    EXPECT_FLOAT_EQ(alpha(*s, "city1.highlight"), 1);
}

TEST_F(Map, TurningRebuildsTheMapAndTheBackKeyReturns) {
    auto s = open(13);
    // Face up is neither portrait nor landscape, so the map must stay as it is, without
    // restartGame being loaded.
    ASSERT_EQ(s->run("orientation faceUp\nwait 100\nexpect scene gameSites"), "");
    EXPECT_EQ(s->platform().scenes().isLoaded("restartGame"), false);
    ASSERT_EQ(s->run("orientation portrait\nwait 500\nexpect scene gameSites"), "");
    EXPECT_EQ(s->session().currentSystemOrientation, "portrait");
    // Six cities a column now; the last conquered city stands in the first column's place.
    EXPECT_FLOAT_EQ(s->named("city13.name")->localToContent({0, 0}).x, 128);
    // City 13 heads the third column of six, which runs down, so 14 is one row below it. In
    // landscape it heads the fourth column of four, which runs up, so the sign of the 108 proves
    // the new layout.
    EXPECT_FLOAT_EQ(s->named("city14.name")->localToContent({0, 0}).y,
                    s->named("city13.name")->localToContent({0, 0}).y + 108);
    EXPECT_FLOAT_EQ(nameColor(*s, 14).g, 0.67f);
    // The back key while the menu slides in does nothing more.
    ASSERT_EQ(s->run("key back\nwait 30\nkey back\nwait 300\nexpect scene mainMenu"), "");
}

}  // namespace
}  // namespace hb
