// The settings scene and the screen scale mode scene: options into the record and the file, the
// chasing demonstration, the pending scale mode through a turn, and the confirmation panel.
#include <gtest/gtest.h>

#include "app/documents.h"
#include "app/platform/session.h"
#include "app/scale_mode.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "tests/app/temp_folder.h"
#include "tests/scenes/shell_support.h"

namespace hb {
namespace {

using test::Shell;

// Fixture that opens the settings scene through the main menu, as a player would. A test can set
// prepare first to change the record before the scene is built from it.
class Settings : public ::testing::Test {
  protected:
    // Launches a new shell on the fixture's folder. Failures inside are reported with EXPECT,
    // because a function that returns a value cannot use ASSERT; the shell is returned even then.
    std::unique_ptr<Shell> open(test::ShellOptions o = {}) {
        auto s = std::make_unique<Shell>(docs.path(), o);
        EXPECT_EQ(test::toMainMenu(*s), "");
        // Runs after the launch, so the change is not overwritten by loading the file, and before
        // the scene opens, so the scene shows it. An empty prepare is skipped.
        if (prepare) prepare(s->session().myGameSettings);
        EXPECT_EQ(s->run("press Settings\nwait 400\nexpect scene settings"), "");
        return s;
    }
    // Taps the object's own origin, converted to content coordinates, so it works wherever the
    // layout has put the object. A failed ASSERT here leaves only this helper and not the calling
    // test.
    void tapNamed(Shell& s, const std::string& name) {
        DisplayObject* o = s.named(name);
        ASSERT_NE(o, nullptr) << name;
        const Vec2 at = o->localToContent({0, 0});
        s.platform().tap(at.x, at.y);
    }
    // Each tile has a companion object named with ".selected" whose visibility is the highlight.
    // The name must exist, as the result of named() is used directly.
    bool selected(Shell& s, const std::string& tile) {
        return s.named(tile + ".selected")->isVisible;
    }
    // One folder for the whole test, so a second shell opened in the same test reads what the
    // first one wrote.
    test::TempFolder docs;
    std::function<void(GameSettings&)> prepare;
};

TEST_F(Settings, TilesChangeTheRecordAndLeavingWritesTheFile) {
    auto s = open();
    struct Case {
        const char* tile;
        // A pointer to member lets one loop check a different field of the record for each tile.
        int GameSettings::*field;
        int value;
    };
    const Case cases[] = {
        {"boardType.2", &GameSettings::boardType, 2},
        {"piecesType.1", &GameSettings::piecesType, 1},
        {"forbidChasingSteps.6", &GameSettings::forbidChasingSteps, 6},
        {"noProgressSetting.6", &GameSettings::noProgressSetting, 6},
    };
    for (const Case& c : cases) {
        // Clearing the history makes the count of 1 belong to this tile alone.
        s->clearSounds();
        tapNamed(*s, c.tile);
        EXPECT_EQ(s->session().myGameSettings.*c.field, c.value) << c.tile;
        EXPECT_TRUE(selected(*s, c.tile)) << c.tile;
        EXPECT_EQ(s->played("selectItem.mp3"), 1) << c.tile;
        // The highlight now covers the choice, so the second tap goes to it. The count staying at
        // 1 shows that no new selection was made.
        tapNamed(*s, std::string(c.tile) + ".selected");
        EXPECT_EQ(s->played("selectItem.mp3"), 1) << "the selected tile does nothing";
    }
    EXPECT_TRUE(s->showsText("∞"));
    // The step limit was set to 6 in the loop, and the note names one step fewer: the move that
    // reaches the limit is the one refused.
    EXPECT_TRUE(s->showsText("(may chase 5 steps)"));
    // The demonstration follows the choices at once: board style 2 gives playGameBoard2.png. The
    // casts rely on these two names belonging to pictures.
    EXPECT_EQ(static_cast<Image*>(s->named("demoBoard"))->file(), "playGameBoard2.png");
    EXPECT_EQ(static_cast<Image*>(s->named("demoKing"))->file(), "piecesRed.png");
    // The file is read only after the scene has been left, since leaving is what writes it.
    ASSERT_EQ(s->run("key back\nwait 300\nexpect scene mainMenu"), "");
    const auto stored = loadData(docs.path());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->boardType, 2);
    EXPECT_EQ(stored->piecesType, 1);
    EXPECT_EQ(stored->forbidChasingSteps, 6);
    EXPECT_EQ(stored->noProgressSetting, 6);
}

TEST_F(Settings, TheBestOfThreeIsOfferedFromTheFirstCrown) {
    {
        // The block ends the first shell before the second is made. A shell's destructor resets
        // the documents folder for the whole process, so two overlapping shells would disturb each
        // other.
        auto s = open();
        EXPECT_FALSE(s->named("bestOfThree")->isShown());
    }
    // One crown is enough: the option is hidden at a count of 0 and shown at 1, already ticked.
    prepare = [](GameSettings& r) { r.becomeKingCount = 1; };
    auto s = open();
    ASSERT_TRUE(s->named("bestOfThree")->isShown());
    EXPECT_TRUE(s->named("tick")->isVisible);
    // The option is a toggle, so pressing it while ticked switches both the field and the tick
    // off.
    ASSERT_EQ(s->run("press Best of Three"), "");
    EXPECT_FALSE(s->session().myGameSettings.enableTheBestOfThree);
    EXPECT_FALSE(s->named("tick")->isVisible);
}

// A record holding style 4 highlights tile 3, and leaving the scene writes 3 to the file even
// though nothing was tapped.
TEST_F(Settings, AStoredPieceStyleBeyondThreeShowsAndStoresThree) {
    prepare = [](GameSettings& r) { r.piecesType = 4; };
    auto s = open();
    EXPECT_TRUE(selected(*s, "piecesType.3"));
    ASSERT_EQ(s->run("key back\nwait 300"), "");
    EXPECT_EQ(loadData(docs.path())->piecesType, 3);
}

// The demonstration moves once a second. With limit 3 the first move at 1000 ms shows no message,
// the second at 2000 ms shows 2/3, the third at 3000 ms shows 3/3, and the refusal has sounded by
// 3400 ms.
TEST_F(Settings, WithLimitThreeTheKingChasesTwiceAndTheThirdMoveIsRefused) {
    prepare = [](GameSettings& r) { r.forbidChasingSteps = 3; };
    auto s = open();
    DisplayObject* king = s->named("demoKing");
    DisplayObject* box = s->named("chaseMessage");
    const float startX = king->x;
    s->clearSounds();
    s->advance(1000);
    EXPECT_FALSE(box->isVisible);
    EXPECT_EQ(s->played("movePiece.mp3"), 1);
    s->advance(1000);
    EXPECT_TRUE(box->isVisible);
    EXPECT_TRUE(s->showsText("No endless chasing 2/3"));
    s->advance(600);  // the king and then the advisor have moved
    // Taken at 2600 ms, between the second and the third chase, so that the comparison at 3400 ms
    // shows the king back where it stood before the refused move.
    const float beforeRefusal = king->x, beforeY = king->y;
    s->advance(400);
    EXPECT_TRUE(s->showsText("No endless chasing 3/3"));
    s->advance(400);
    EXPECT_EQ(s->played("forbidChasing.mp3"), 1);
    EXPECT_FLOAT_EQ(king->x, beforeRefusal);
    EXPECT_FLOAT_EQ(king->y, beforeY);
    s->advance(3000);
    EXPECT_EQ(s->played("forbidChasing.mp3"), 1) << "the demonstration rests";
    // Guards the equalities above: they would also hold for a king that had never moved at all.
    EXPECT_NE(startX, king->x);
    // A new limit starts it again from 0; choosing the same limit changes nothing.
    tapNamed(*s, "forbidChasingSteps.5");
    EXPECT_FALSE(box->isVisible);
    // Cleared so that the single move sound one second later can only come from the restarted
    // demonstration.
    s->clearSounds();
    s->advance(1000);
    EXPECT_EQ(s->played("movePiece.mp3"), 1);
}

// A turn builds the scene anew, so its objects are looked up by name again after it; a pointer
// kept from before would refer to the old scene.
TEST_F(Settings, TurningRebuildsTheSceneAndRestartsTheDemonstration) {
    prepare = [](GameSettings& r) { r.forbidChasingSteps = 3; };
    auto s = open();
    // 2100 ms is just past the second move, when the message with 2/3 is showing.
    s->advance(2100);
    EXPECT_TRUE(s->named("chaseMessage")->isVisible);
    ASSERT_EQ(s->run("orientation portrait\nwait 500\nexpect scene settings"), "");
    EXPECT_FALSE(s->named("chaseMessage")->isVisible);
    EXPECT_TRUE(selected(*s, "forbidChasingSteps.3"));
    // The final P marks the portrait picture; the 4 is the default board style, which prepare left
    // alone.
    EXPECT_EQ(static_cast<Image*>(s->named("demoBoard"))->file(), "playGameBoard4P.png");
    // Together with the 500 ms in the script this is at most 2500 ms after the turn: past the
    // second move and before the third, so 2/3 is the text to expect.
    s->advance(2000);
    EXPECT_TRUE(s->showsText("No endless chasing 2/3"));
}

// Adds the step from the settings scene to the scale mode scene. The scene keeps the choice
// pending until it is left, so these tests compare the file with the session after leaving.
class ScaleMode : public Settings {
  protected:
    std::unique_ptr<Shell> openScale() {
        auto s = open();
        EXPECT_EQ(s->run("press Screen Scale Mode\nwait 300\nexpect scene settingScaleMode"), "");
        return s;
    }
    // The raw text of the file, a single digit: 1 for Auto, 2 for Keep Ratio and 3 for Stretch.
    std::string scaleFile() { return readDocument(docs.path(), scaleFileName).text; }
};

// What counts is the choice on leaving, not the taps on the way: after Stretch and then Auto
// nothing differs from the mode in force, so no question is asked.
TEST_F(ScaleMode, ChoosingBackTheModeInForceLeavesWithoutAsking) {
    auto s = openScale();
    EXPECT_EQ(s->session().currentScene, SceneId::settingAccount);
    ASSERT_EQ(s->run("press Stretch\npress Auto\nkey back\nwait 300\nexpect scene settings"), "");
    EXPECT_EQ(scaleFile(), "1");
    EXPECT_EQ(s->session().applicationScaleModeSetting, scaleModeAuto);
}

TEST_F(ScaleMode, APendingChoiceSurvivesATurnAndLaterKeepsIt) {
    auto s = openScale();
    ASSERT_EQ(s->run("press Keep Ratio"), "");
    EXPECT_TRUE(s->named("scaleModePicture.2")->isVisible);
    ASSERT_EQ(s->run("orientation portrait\nwait 500\nexpect scene settingScaleMode"), "");
    EXPECT_TRUE(s->named("scaleMode.2.selected")->isVisible);
    // The turn alone must not open the confirmation; only the back key with a changed choice does,
    // as the next line shows.
    EXPECT_EQ(s->named("confirmPanel"), nullptr);
    ASSERT_EQ(s->run("key back\nwait 100\nexpect text Close the game now?"), "");
    // While the panel is open the options and the back key do nothing.
    ASSERT_EQ(s->run("press Stretch\nkey back\nwait 200\nexpect scene settingScaleMode"), "");
    EXPECT_TRUE(s->named("scaleMode.2.selected")->isVisible);
    ASSERT_EQ(s->run("press Later\nwait 300\nexpect scene settings"), "");
    // Later stores the choice in the file and the session but does not end the game, which is what
    // separates it from Yes.
    EXPECT_EQ(scaleFile(), "2");
    EXPECT_EQ(s->session().applicationScaleModeSetting, scaleModeLetterbox);
    EXPECT_FALSE(s->platform().exitRequested());
}

TEST_F(ScaleMode, GiveUpDropsTheChoiceAndYesEndsTheGame) {
    {
        // The first shell is closed before the second opens on the same folder. The discarded
        // Stretch left the file at 1, so the second shell starts from Auto again.
        auto s = openScale();
        ASSERT_EQ(s->run("press Stretch\nkey back\nwait 100\npress Discard Changes\nwait 300\n"
                         "expect scene settings"),
                  "");
        EXPECT_EQ(scaleFile(), "1");
    }
    auto s = openScale();
    ASSERT_EQ(s->run("press Stretch\nkey back\nwait 100\npress Yes\nwait 50"), "");
    EXPECT_EQ(scaleFile(), "3");
    // The choice is written first and the exit follows after a short delay: not yet requested 50
    // ms after Yes, but requested after 100 ms more.
    EXPECT_FALSE(s->platform().exitRequested());
    s->advance(100);
    EXPECT_TRUE(s->platform().exitRequested());
}

// Three launches share one folder. The first only stores a mode, and the next two read it on a
// screen whose shape makes the modes differ.
TEST_F(ScaleMode, TheChosenModeTakesEffectAtTheNextLaunch) {
    test::ShellOptions wide;
    wide.width = 960;
    wide.height = 720;  // 4:3, less elongated than the 3:2 content
    {
        auto s = openScale();
        ASSERT_EQ(s->run("press Keep Ratio\nkey back\nwait 100\npress Later\nwait 300"), "");
        EXPECT_EQ(s->platform().contentArea().scaling, ContentFit::Stretch)
            << "until the next launch";
    }
    {
        Shell s(docs.path(), wide);
        EXPECT_EQ(s.platform().contentArea().scaling, ContentFit::KeepRatio);
        // A 960 wide screen needs 640 of height for 3:2 content, and this one has 720. Keeping the
        // ratio leaves the extra height to the content area, while stretching below holds it at
        // exactly 640.
        EXPECT_GT(s.platform().screen().actualContentHeight, 640);
    }
    // Writes the file directly, without the scene, so only what the launch reads is being tested.
    ASSERT_TRUE(writeDocumentFile(docs.path(), scaleFileName, "3"));
    Shell s(docs.path(), wide);
    EXPECT_EQ(s.platform().contentArea().scaling, ContentFit::Stretch);
    EXPECT_FLOAT_EQ(s.platform().screen().actualContentHeight, 640);
}

}  // namespace
}  // namespace hb
