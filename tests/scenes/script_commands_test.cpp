// The game's script commands as the real game registers them: malformed lines refused before
// anything runs, and the places to touch found by the same reading of the words as the scripts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/platform/session.h"
#include "platform/script.h"
#include "scenes/playGame/play_game.h"
#include "tests/app/temp_folder.h"
#include "tests/scenes/shell_support.h"

namespace hb {
namespace {

using test::Shell;

// Each case runs as the second line of a script whose first line is valid and would set
// finishedCityIndex to 7. The field staying at 0 proves that the whole script is parsed before its
// first line runs.
TEST(GameScriptCommands, AMalformedLineIsRefusedBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* message;  // what follows "test:2: "
    };
    // Only the start of each message is compared, so an entry may stop early. "position: " and
    // "selfplay: " pin the command that refused and leave the rest of the wording free.
    const Case cases[] = {
        {"goto", "goto: needs NAME (usage: goto NAME)"},
        {"tapcell 2", "tapcell: needs a row 1..4 and a column 1..8 (usage: tapcell R C)"},
        {"tapcell 5 1", "tapcell: needs a row 1..4 and a column 1..8"},
        {"tapcell 1 x", "tapcell: needs a row 1..4 and a column 1..8"},
        {"position R......n/......../......../", "position: "},
        {"print board", "print: needs what to print: position"},
        {"record", "record: needs FIELD=VALUE"},
        {"record musicOn=true noSuchField=1", "record: unknown settings field \"noSuchField\""},
        {"record musicOn=maybe",
         "record: settings field \"musicOn\" takes true or false, got \"maybe\""},
        {"record version=3", "record: settings field \"version\" cannot be set"},
        {"remember now", "remember: needs nothing"},
        {"waitplayer -1", "waitplayer: needs a time in ms"},
        {"autoplay", "autoplay: needs a time in ms, a seed and a number of actions"},
        {"autoplay 100 -1", "autoplay: needs a time in ms, a seed and a number of actions"},
        {"autoplay 100 1 2 3", "autoplay: needs a time in ms, a seed and a number of actions"},
        {"selfplay 0 1 random random", "selfplay: needs a number of games, a seed and two sides"},
        {"selfplay 2 1 random", "selfplay: needs a number of games, a seed and two sides"},
        {"selfplay 2 1 random ai:9", "selfplay: "},
        {"setting musicOn", "setting: takes FIELD VALUE (usage: setting FIELD VALUE)"},
        {"set musicOn yes", "set: settings field \"musicOn\" takes true or false, got \"yes\""},
        {"set noSuchField 1", "set: unknown settings field \"noSuchField\""},
        {"tapobject", "tapobject: takes the object's name"},
        {"image logo", "image: takes NAME FILE"},
        {"overlay a b", "overlay: takes NAME or none"},
        {"expect record noSuchField 1", "expect: unknown field: noSuchField"},
        {"expect saved musicOn", "expect: needs saved FIELD VALUE"},
        {"expect position", "expect: needs position TEXT"},
        {"expect cell 1 9 ?", "expect: needs cell R C CODE"},
        {"expect hidden", "expect: needs shown|hidden NAME"},
        {"expect winner nobody", "expect: needs winner player|cpu|draw|none"},
        {"expect selected 1", "expect: needs selected R C or selected none"},
        {"expect cursor 0 0", "expect: needs cursor R C or cursor none"},
        {"expect progress now", "expect: needs progress"},
        {"expect actions many", "expect: needs actions N"},
        {"expect dialog open", "expect: needs dialog none|pause|single|round|match"},
        // What the play screen does not know goes to the platform's own `expect`.
        {"expect colour red", "expect: expects scene, text, sound, focus or hover"},
        {"expect scene", "expect: expect scene needs a value"},
    };
    test::TempFolder docs;
    test::ShellOptions options;
    // The commands are registered by the shell's constructor whether or not the launch runs, so
    // parsing can be tested without starting the game.
    options.start = false;
    Shell shell(docs.path(), options);
    for (const Case& c : cases) {
        const std::string said = shell.run(std::string("set finishedCityIndex 7\n") + c.line);
        // rfind with position 0 can match only at the beginning, so a result of 0 means that the
        // output starts with the expected text.
        EXPECT_EQ(said.rfind(std::string("test:2: ") + c.message, 0), 0u)
            << c.line << "\nsaid: " << said;
        // One shell serves all the cases, so a 7 that slipped through would stay in the record and
        // fail the later cases as well.
        EXPECT_EQ(shell.session().myGameSettings.finishedCityIndex, 0) << c.line;
    }
}

// Checks both directions: lines that hold return an empty string, and an expectation that does not
// hold names its line and the value found. The runs share one shell, so each starts from the state
// the previous one left.
TEST(GameScriptCommands, WellFormedLinesRunWhatTheyRead) {
    test::TempFolder docs;
    Shell shell(docs.path());
    ASSERT_EQ(test::toMainMenu(shell), "");
    // Numbers are compared by value, so 07 matches the stored 7. The later set to 8 is seen by
    // expect in the same script, which shows that the lines take effect in order.
    EXPECT_EQ(shell.run("record finishedCityIndex=7 musicOn=false\n"
                        "setting finishedCityIndex 07\nsetting musicOn false\n"
                        "set finishedCityIndex 8\nexpect record finishedCityIndex 8"),
              "");
    // The failure message carries the whole record as JSON, so the expected text is built from the
    // live record instead of being spelled out here.
    EXPECT_EQ(shell.run("setting finishedCityIndex 9"),
              "test:1: settings field finishedCityIndex is not 9: " +
                  settingsAsJson(shell.session().myGameSettings) + "\n");
    // The position has R in the first column of row 1 and n in the eighth, which is what the two
    // cell checks read back; the column is counted from 1 and a leading zero is accepted. The
    // action count is still 0 after the position is set, and the tap on cell 1 1 then selects the
    // R.
    EXPECT_EQ(shell.run("record whoFirstSetting=1\ngoto playGame\nwait 300\n"
                        "position R......n/......../......../........ r p=r\n"
                        "expect position R......n/......../......../........ r p=r\n"
                        "expect cell 1 1 R\nexpect cell 01 8 n\nexpect actions 0\n"
                        "tapcell 1 1\nwait 100\nexpect selected 1 1\nexpect dialog none"),
              "");
    // Relies on the selection made at the end of the previous script, since nothing resets the
    // scene between two runs.
    EXPECT_EQ(shell.run("expect selected 1 2"), "test:1: the selection is 1 1, not 1 2\n");
    // Cell codes are compared with their case, so n and N are different answers.
    EXPECT_EQ(shell.run("expect cell 1 8 N"), "test:1: cell 1 8 is n, not N\n");
}

// The page's test interface asks for places to touch by command and words; the lookup reads the
// words as the command's own line would and refuses what the line would refuse.
TEST(GameScriptCommands, LocateReadsTheWordsAsTheCommandDoes) {
    test::TempFolder docs;
    Shell shell(docs.path());
    ASSERT_EQ(test::toMainMenu(shell), "");
    Platform& p = shell.platform();
    const ScriptCommands& commands = p.scriptCommands();
    ASSERT_EQ(shell.run("press Settings\nwait 400\nexpect scene settings"), "");
    // The separate words are joined into one label. All three words find the button, while "Screen
    // Scale" alone finds nothing, so a label has to be given in full.
    EXPECT_NE(commands.locate(p, "press", {"Screen", "Scale", "Mode"}), std::nullopt);
    EXPECT_EQ(commands.locate(p, "press", {"Screen", "Scale"}), std::nullopt);
    EXPECT_EQ(commands.locate(p, "press", {}), std::nullopt);
    ASSERT_EQ(shell.run("goto playGame\nwait 300"), "");
    // The cast gives null if the scene is absent or of another type, and the assertion below ends
    // the test before cellCentre is called through it.
    const auto* scene = dynamic_cast<PlayGame*>(p.scenes().find("playGame"));
    ASSERT_NE(scene, nullptr);
    // Row first, then column, as in the script line; the place returned must be exactly the centre
    // the scene itself reports.
    EXPECT_EQ(commands.locate(p, "tapcell", {"2", "7"}),
              std::optional<Vec2>(scene->cellCentre(2, 7)));
    // Row 0 lies outside 1..4, and a missing column is refused too, just as the tapcell line would
    // be.
    EXPECT_EQ(commands.locate(p, "tapcell", {"0", "7"}), std::nullopt);
    EXPECT_EQ(commands.locate(p, "tapcell", {"2"}), std::nullopt);
    EXPECT_EQ(commands.locate(p, "tapobject", {"noSuchObject"}), std::nullopt);
    EXPECT_EQ(commands.locate(p, "tapobject", {}), std::nullopt);
    // A known command that touches no place and an unknown command give the same empty answer, so
    // a caller cannot tell them apart by it.
    EXPECT_EQ(commands.locate(p, "wait", {"100"}), std::nullopt);
    EXPECT_EQ(commands.locate(p, "fly", {"1"}), std::nullopt);
}

}  // namespace
}  // namespace hb
