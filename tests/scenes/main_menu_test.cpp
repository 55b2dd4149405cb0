// The main menu and its overlays: crowns, the sound switch, the leaderboard button's waiting
// pulse, the orientation instruction, the back key and the more-games page.
#include <gtest/gtest.h>

#include "app/more_games.h"
#include "app/platform/session.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "scenes/mainMenu/crown_row.h"
#include "tests/app/temp_folder.h"
#include "tests/scenes/shell_support.h"

namespace hb {
namespace {

using test::Shell;

TEST(CrownRow, ScaleRowsAndFadingFollowTheCount) {
    const CrownArea landscape{960, 640, 0, 0, 0, 0, false};
    EXPECT_TRUE(crownRow(0, landscape).crowns.empty());

    CrownRow three = crownRow(3, landscape);
    EXPECT_FLOAT_EQ(three.scale, 1);
    ASSERT_EQ(three.crowns.size(), 3u);
    EXPECT_FLOAT_EQ(three.crowns[0].x, 480 - 256);
    EXPECT_FLOAT_EQ(three.crowns[1].x, 480);
    EXPECT_FLOAT_EQ(three.crowns[0].y, 84);

    CrownRow five = crownRow(5, landscape);
    EXPECT_FLOAT_EQ(five.scale, 0.75f);
    EXPECT_FLOAT_EQ(five.crowns[2].x, 480);
    EXPECT_FLOAT_EQ(five.crowns[4].y, five.crowns[0].y);

    CrownRow eight = crownRow(8, landscape);
    const float s = 960.f / (7 * 256);
    EXPECT_FLOAT_EQ(eight.scale, s);
    EXPECT_FLOAT_EQ(eight.crowns[7].x, eight.crowns[0].x) << "the second row starts at the left";
    EXPECT_FLOAT_EQ(eight.crowns[7].y, eight.crowns[0].y + 168 * s);
    EXPECT_FLOAT_EQ(eight.crowns[7].alpha, 0.85f);

    // Beyond 20 crowns the rows are longer; rows below the screen are not drawn, and the alpha
    // never falls under 0.2.
    CrownRow many = crownRow(200, {640, 960, 40, 0, 0, 0, true});
    EXPECT_FLOAT_EQ(many.scale, 640.f / (7 * 256));
    const int rows = static_cast<int>(std::ceil(920 / (168 * many.scale)));
    EXPECT_EQ(many.crowns.size(), static_cast<size_t>(7 * rows));
    EXPECT_FLOAT_EQ(many.crowns.front().y, 168 * many.scale / 2 + 40);
    EXPECT_FLOAT_EQ(many.crowns.back().alpha, 0.2f);
}

class Menu : public ::testing::Test {
  protected:
    test::TempFolder docs;
};

TEST_F(Menu, TheSoundSwitchSilencesEverySoundAndBringsThemBack) {
    Shell s(docs.path());
    ASSERT_EQ(test::toMainMenu(s), "");
    auto* on = s.named("soundOn");
    ASSERT_NE(on, nullptr);
    s.platform().tap(on->x, on->y);
    EXPECT_FALSE(s.session().myGameSettings.musicOn);
    EXPECT_TRUE(s.named("soundOff")->isVisible);
    s.clearSounds();
    ASSERT_EQ(s.run("press Settings\nwait 400\nexpect scene settings"), "");
    EXPECT_EQ(s.played("selectItem.mp3"), 0) << "silent while switched off";
    ASSERT_EQ(s.run("key back\nwait 300\nexpect scene mainMenu\nwait 1100"), "");
    auto* off = s.named("soundOff");  // a new menu: the switch shows "off"
    ASSERT_TRUE(off->isVisible);
    s.platform().tap(off->x, off->y);
    EXPECT_TRUE(s.session().myGameSettings.musicOn);
    EXPECT_GE(s.played("startup.mp3"), 1);
}

TEST_F(Menu, TheLeaderboardButtonPulsesUntilTheLoginThenOpensTheBoards) {
    Shell s(docs.path());
    ASSERT_EQ(test::toMainMenu(s), "");
    auto* button = s.named("leaderboardsButton");
    auto* pulse = s.named("pulsingLogo");
    s.platform().tap(button->x, button->y);
    s.advance(120);
    // The local service signs in within a frame or two, which ends the pulse at once.
    EXPECT_TRUE(pulse->isVisible || s.session().hasLoginGameCenter);
    s.advance(1000);
    EXPECT_TRUE(s.session().hasLoginGameCenter);
    EXPECT_FALSE(pulse->isVisible);
    EXPECT_FLOAT_EQ(button->alpha, 1);
    EXPECT_TRUE(s.named("smallLogo")->isVisible);
    EXPECT_EQ(s.platform().scenes().overlayName(), "") << "the first press only logs in";
    // Signed in: the boards open 100 ms after the press, and the button does not fade.
    s.platform().tap(button->x, button->y);
    s.advance(200);
    EXPECT_EQ(s.platform().scenes().overlayName(), "leaderboards");
    EXPECT_FLOAT_EQ(button->alpha, 1);
    ASSERT_EQ(s.run("key back\nwait 200\noverlay none"), "");
}

TEST_F(Menu, WithoutAnAnswerThePulseEndsAtTheSixteenthFiring) {
    Shell s(docs.path());
    ASSERT_EQ(test::toMainMenu(s), "");
    s.session().gameCenterEnabled = false;  // the login then never answers
    auto* button = s.named("leaderboardsButton");
    auto* pulse = s.named("pulsingLogo");
    s.platform().tap(button->x, button->y);
    s.advance(700);
    EXPECT_TRUE(pulse->isVisible);
    EXPECT_FLOAT_EQ(button->alpha, 0);
    s.advance(100 + 15 * 1200 - 700);  // the 15th firing: still breathing
    EXPECT_TRUE(pulse->isVisible);
    s.advance(1200 + 900);
    EXPECT_FALSE(pulse->isVisible);
    EXPECT_FLOAT_EQ(button->alpha, 1);
    EXPECT_FALSE(s.named("smallLogo")->isVisible);
}

TEST_F(Menu, TheInstructionShowsUntilClosedAndAfterATurnButNotAtTheNextLaunch) {
    {
        Shell s(docs.path());
        for (int i = 0; i < 60 && s.platform().scenes().overlayName().empty(); ++i) {
            s.platform().step();
        }
        // The back key while the overlay fades in is taken but does nothing.
        EXPECT_TRUE(s.platform().key("back", KeyPhase::Down));
        ASSERT_EQ(s.run("wait 600\noverlay orientationInstruction\norientation portrait\nwait 600"),
                  "");
        EXPECT_EQ(s.platform().scenes().currentName(), "mainMenu");
        ASSERT_EQ(s.run("overlay orientationInstruction"), "") << "shown again after a turn";
        EXPECT_FALSE(s.session().myGameSettings.hasBeenShownInstruction);
        s.clearSounds();
        s.platform().tap(320, 430);
        s.advance(200);
        EXPECT_EQ(s.run("overlay none"), "");
        EXPECT_EQ(s.played("selectItem.mp3"), 1);
        EXPECT_EQ(s.session().currentScene, SceneId::mainMenu);
        const auto stored = loadData(docs.path());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->hasBeenShownInstruction, true);
    }
    Shell again(docs.path());
    EXPECT_EQ(again.run("wait 700\nexpect scene mainMenu\noverlay none"), "");
}

TEST_F(Menu, TheBackKeySavesAndLeadsToTheExitPage) {
    Shell s(docs.path());
    ASSERT_EQ(test::toMainMenu(s), "");
    s.session().myGameSettings.musicOn = false;  // a change the file does not hold yet
    ASSERT_EQ(s.run("key back\nwait 300\nexpect scene moreGames\nexpect text Quit Game"), "");
    EXPECT_EQ(loadData(docs.path())->musicOn, false);
    // The shipped catalogue is empty: the page says so rather than stand blank.
    EXPECT_TRUE(s.showsText("There are no other games yet."));
    // In exit mode the back key does nothing, also after a turn; the back button still leads back.
    ASSERT_EQ(s.run("key back\nwait 300\nexpect scene moreGames\norientation portrait\nwait 500\n"
                    "expect scene moreGames\nexpect text Quit Game\nkey back\nwait 300\n"
                    "expect scene moreGames"),
              "");
    s.platform().tap(44, 76);
    ASSERT_EQ(s.run("wait 400\nexpect scene mainMenu"), "");
    // From the menu's button: no way out of the game, and the back key returns.
    ASSERT_EQ(s.run("wait 1100\npress More Games\nwait 400\nexpect scene moreGames"), "");
    EXPECT_FALSE(s.showsText("Quit Game"));
    EXPECT_TRUE(s.showsText("There are no other games yet."));
    ASSERT_EQ(s.run("key back\nwait 400\nexpect scene mainMenu\nkey back\nwait 300\n"
                    "press Quit Game\nwait 50"),
              "");
    EXPECT_FALSE(s.platform().exitRequested());
    s.advance(100);
    EXPECT_TRUE(s.platform().exitRequested());
}

TEST_F(Menu, AnEmptyPageSaysSoInEachLanguage) {
    // The texts read as on screen: the no-break marks inside the Chinese lines do not count.
    const char* const cases[][2] = {{"zh-TW", "目前還沒有其他遊戲。"},
                                    {"zh-CN", "目前还没有其他游戏。"}};
    for (const auto& c : cases) {
        test::TempFolder folder;
        test::ShellOptions o;
        o.locale = c[0];
        Shell s(folder.path(), o);
        ASSERT_EQ(test::toMainMenu(s), "");
        EXPECT_EQ(
            s.run(std::string("key back\nwait 300\nexpect scene moreGames\nexpect text ") + c[1]),
            "")
            << c[0];
    }
}

TEST_F(Menu, TheMoreGamesPageShowsTheCatalogueAndATapOpensTheStorePage) {
    std::vector<std::string> opened;
    const StorePageOpener opener = [&](const MoreGamesApp& app) {
        opened.push_back(app.key);
        return true;
    };
    for (const char* locale : {"en", "zh-TW"}) {
        test::TempFolder folder;
        test::ShellOptions o;
        o.locale = locale;
        Shell s(folder.path(), o);
        s.session().storePageOpener = opener;
        s.session().moreGamesCatalogueFile =
            std::filesystem::path(HB_SOURCE_DIR) / "tests/scenes/fixtures/moreGames.json";
        ASSERT_EQ(test::toMainMenu(s), "");
        ASSERT_EQ(s.run(std::string("press ") + (o.locale == "en" ? "More Games" : "更多遊戲") +
                        "\nwait 400\nexpect scene moreGames"),
                  "");
        // The entry without an icon ends the page.
        EXPECT_FALSE(s.showsText(o.locale == "en" ? "No Icon" : "無圖"));
        EXPECT_EQ(s.named("noOtherGames"), nullptr);
        const size_t before = opened.size();
        ASSERT_EQ(s.run(o.locale == "en" ? "press Triangle Tower Deluxe" : "press 方塊"), "");
        EXPECT_EQ(opened.size(), before) << "not before 200 ms";
        s.advance(250);
        EXPECT_EQ(opened.size(), before + 1);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"test2", "test3"}));
}

}  // namespace
}  // namespace hb
