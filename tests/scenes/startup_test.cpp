// The launch: the steps on their timers behind the splash, the login wait, the language, the
// damaged settings file, and the system events.
#include <gtest/gtest.h>

#include "app/documents.h"
#include "app/game_service.h"
#include "app/platform/session.h"
#include "app/platform/startup.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "data/translations.h"
#include "tests/app/temp_folder.h"
#include "tests/scenes/shell_support.h"

namespace hb {
namespace {

using test::Shell;

// Keeps only the step lines of the log, in the order they were written, so that other messages do
// not disturb the comparison.
std::vector<std::string> steps(const Shell& s) {
    std::vector<std::string> out;
    for (const std::string& l : s.log) {
        if (l.rfind("initStep", 0) == 0) out.push_back(l);
    }
    return out;
}

TEST(Startup, WithoutTheGameServiceTheBarJumpsFrom50To70AndTheMenuFollows) {
    test::TempFolder docs;
    Shell s(docs.path());
    // The constructor has already begun the launch, so the first progress value is there before
    // any time has passed.
    EXPECT_EQ(s.session().startupProgress, 5);
    ASSERT_NE(s.session().startupProgressBar, nullptr);
    EXPECT_FLOAT_EQ(s.session().startupProgressBar->width(), 10);
    EXPECT_TRUE(s.showsText("Loading"));
    // Steps follow each other on 50 ms timers (each fires in the first frame after its time);
    // the bar goes straight from 50 to 70 and the menu follows the step after.
    std::vector<int> bar = {s.session().startupProgress};
    // Advances one frame at a time so that no value of the bar is missed. The list starts with the
    // current value and grows only on a change; the 1000 ms limit ends the loop if the menu never
    // comes.
    while (s.platform().scenes().currentName().empty() && s.platform().timeMs() < 1000) {
        s.platform().step();
        if (s.session().startupProgress != bar.back()) bar.push_back(s.session().startupProgress);
    }
    EXPECT_EQ(bar, (std::vector<int>{5, 20, 30, 40, 50, 70}));
    // The seven steps have six gaps of 50 ms, or 300 ms, and the limit leaves room for each timer
    // to wait for the next frame.
    EXPECT_LT(s.platform().timeMs(), 450);
    EXPECT_EQ(steps(s),
              (std::vector<std::string>{"initStep1()", "initStep2()", "initStep3()", "initStep4()",
                                        "initStep5()", "initStep6()", "initStep13()"}));
    // The settings file exists from step 2 on; the splash goes when the menu has faded in.
    EXPECT_TRUE(loadData(docs.path()));
    // The menu is already the current scene but is still fading in, so the splash must remain; 250
    // ms later both splash objects are gone and their pointers are null.
    EXPECT_NE(s.session().startupBgImg, nullptr);
    s.advance(250);
    EXPECT_EQ(s.session().currentScene, SceneId::mainMenu);
    EXPECT_EQ(s.session().startupBgImg, nullptr);
    EXPECT_EQ(s.session().startupProgressBar, nullptr);
    EXPECT_EQ(s.played("startup.mp3"), 1);
}

// The record holds 12 and the leaderboard 15. After the launch the record must hold the higher
// score, which is also what the log line reports.
TEST(Startup, APlayerWhoLoggedInBeforeIsLoggedInAtOnceAndMerged) {
    test::TempFolder docs;
    GameSettings stored;
    stored.deviceId = "5f3c8a2e9b1d4c7a8e6f0b2d4a6c8e1f";
    // This flag is what makes the launch log in by itself, and it adds initStep7 to the sequence
    // of the test above.
    stored.gameCerterHasEverLoggedIn = true;
    stored.highestScore = 12;
    ASSERT_TRUE(saveData(stored, docs.path()));
    {
        // Prepares the leaderboard in the same folder before the game opens it. The scheduler
        // passed in calls its function at once, so login and score are done without any timer.
        LocalGameService board(docs.path(), localAccountPlayer(),
                               [](std::function<void()> f) { f(); });
        board.login(nullptr);
        board.submitScore("halfboard.highestScore", 15, nullptr);
    }
    Shell s(docs.path());
    s.advance(800);
    EXPECT_EQ(steps(s), (std::vector<std::string>{"initStep1()", "initStep2()", "initStep3()",
                                                  "initStep4()", "initStep5()", "initStep6()",
                                                  "initStep7()", "initStep13()"}));
    EXPECT_TRUE(s.session().hasLoginGameCenter);
    EXPECT_EQ(s.session().myGameSettings.highestScore, 15);
    EXPECT_TRUE(s.logged("updateLeaderBoards(),type:HighestScore,myScore:15"));
    EXPECT_EQ(s.platform().scenes().currentName(), "mainMenu");
}

// The script tag outranks the region: zh-HK alone gives simplified Chinese here, but zh-Hant-HK
// gives traditional. Languages without a translation, such as ja, fall back to English.
TEST(Startup, TheLanguageComesFromTheDeviceAndPicksTheTitle) {
    const std::tuple<const char*, Language, const char*> cases[] = {
        {"zh-TW", Language::zhHant, "appTitle2_cht.png"},
        {"zh-HK", Language::zhHans, "appTitle2_chs.png"},
        {"zh-Hant-HK", Language::zhHant, "appTitle2_cht.png"},
        {"ja", Language::en, "appTitle2_en.png"},
        {"pt-BR", Language::en, "appTitle2_en.png"},
    };
    for (const auto& [locale, lang, title] : cases) {
        // Each locale gets its own folder, so a settings file from the previous launch cannot
        // influence the next one.
        test::TempFolder docs;
        test::ShellOptions o;
        o.locale = locale;
        Shell s(docs.path(), o);
        EXPECT_EQ(s.session().language, lang) << locale;
        EXPECT_EQ(s.session().titleFileName, title) << locale;
        EXPECT_TRUE(s.showsText(std::string(tr("Loading", lang)))) << locale;
    }
}

// Both stored values differ from the defaults, board style 2 against 4 and true against false, so
// the checks can tell defaults from a record that was read after all.
TEST(Startup, ADamagedSettingsFileGivesTheDefaultsAndIsRewritten) {
    test::TempFolder docs;
    GameSettings stored;
    stored.deviceId = "5f3c8a2e9b1d4c7a8e6f0b2d4a6c8e1f";
    stored.hasBeenShownInstruction = true;
    stored.boardType = 2;
    ASSERT_TRUE(saveData(stored, docs.path()));
    std::string text = readDocument(docs.path(), "mygamesettings.json").text;
    // Flips the lowest bit of the middle byte, turning for example a "2" into a "3". The length
    // stays the same, so the damage has to be noticed from the content.
    text[text.size() / 2] ^= 0x01;
    ASSERT_TRUE(writeDocumentFile(docs.path(), "mygamesettings.json", text));
    Shell s(docs.path());
    s.advance(700);
    EXPECT_EQ(s.session().myGameSettings.boardType, 4);
    EXPECT_FALSE(s.session().myGameSettings.hasBeenShownInstruction);
    // With the defaults back the instruction counts as never shown, so its overlay opens as on a
    // first visit.
    EXPECT_EQ(s.platform().scenes().overlayName(), "orientationInstruction");
    const auto reread = loadData(docs.path());
    ASSERT_TRUE(reread) << "the defaults replace the damaged file";
    EXPECT_EQ(reread->boardType, 4);
}

TEST(Startup, SystemEventsAreLoggedAndHandledAndAFlatDeviceCountsAsLandscape) {
    test::TempFolder docs;
    test::ShellOptions o;
    // The launch is held back so that the device can be laid flat before startGame reads its
    // orientation.
    o.start = false;
    Shell s(docs.path(), o);
    // Lying face up is neither portrait nor landscape, so the launch has to settle on one itself.
    s.platform().turnDevice(DeviceOrientation::FaceUp);
    startGame(s.platform(), s.session());
    EXPECT_EQ(s.session().currentSystemOrientation, "landscapeRight");
    EXPECT_EQ(s.session().gameLeaderboard, s.session().leaderboards());
    s.advance(400);
    // A true result means that a listener handled the event; the log line shows that it was the
    // game's own.
    EXPECT_TRUE(s.platform().events().dispatchSystem({SystemEventType::ApplicationSuspend}));
    EXPECT_TRUE(s.logged("applicationSuspend"));
    EXPECT_TRUE(s.platform().events().dispatchSystem({SystemEventType::ApplicationResume}));
    EXPECT_TRUE(s.logged("applicationResume"));
}

}  // namespace
}  // namespace hb
