// The script runner: exit codes and the lines it names, the built-in commands, added commands.
#include "platform/script.h"
#include "platform/button.h"
#include "platform/image_file.h"
#include "tests/platform/support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hb {
namespace {

using test::makePlatform;
using test::scratchPath;

// One scene with a button "Next" that goes to a second scene showing "Arrived".
class Home : public Scene {
  public:
    // Lays out what the scripts below look for: a button to press, a visible text, a text outside
    // the screen and a sound tied to a key. Changing a label or position here changes what those
    // scripts report.
    void create(const SceneEvent&) override {
        ButtonOptions o;
        o.defaultFile = "btn.png";
        o.label = "Next";
        o.x = 700;
        o.y = 500;
        o.onRelease = [this](Button&) { platform().scenes().gotoScene("away"); };
        display().newButton(view(), o);
        TextOptions t;
        t.text = "Welcome";
        t.x = 480;
        t.y = 100;
        display().newText(view(), t);
        // Copies the visible text's options so that the two differ only in wording and x; -500
        // puts this one left of the screen, where expect text must not find it.
        TextOptions off = t;
        off.text = "Off screen";
        off.x = -500;
        display().newText(view(), off);
        beep_ = sound().load("beep.mp3");
        addKeyListener([this](const KeyEvent& e) {
            // Plays on the press of back alone, so expect sound depends on a key line having run
            // and not on the load above.
            if (e.keyName == "back" && e.phase == KeyPhase::Down) sound().play(beep_, 1);
            return true;
        });
    }

  private:
    SoundHandle beep_;
};

class Away : public Scene {
  public:
    void create(const SceneEvent&) override {
        TextOptions t;
        t.text = "Arrived";
        t.x = 480;
        t.y = 320;
        display().newText(view(), t);
    }
};

// The status is 0 when the script passes, 1 when a line fails while running and 2 when the text is
// malformed; err holds the messages.
struct ScriptRun {
    int status;
    std::string err;
};

// Gives each script a platform of its own, so scripts share no scenes, sounds or focus. setup is
// called before parsing and before the first scene, because the parser must know the commands it
// adds. The platform is destroyed on return, so whatever setup captures must outlive this call.
ScriptRun runScript(const std::string& text,
                    const std::function<void(Platform&)>& setup = nullptr) {
    auto p = makePlatform();
    p->scenes().registerScene<Home>("home");
    p->scenes().registerScene<Away>("away");
    if (setup) setup(*p);
    p->scenes().gotoScene("home");
    std::ostringstream err;
    ScriptProgram program;
    int rc = parseScriptText(p->scriptCommands(), text, "t.hbs", program, err);
    if (rc == 0) rc = runScriptProgram(*p, program, err);
    return {rc, err.str()};
}

TEST(Script, ExitStatusAndTheLineItNames) {
    struct Case {
        const char* script;
        int status;
        const char* message;  // part of what is said on stderr
    };
    // Blank and comment lines count in the numbering, which is why fly, after an empty line, is
    // reported as t.hbs:3.
    const Case cases[] = {
        {"# only a comment\n\nwait 100\nexpect scene home  # trailing comment\n", 0, ""},
        {"wait 100\npress Next\nwait 100\nexpect scene away\nexpect text Arrived\n", 0, ""},
        {"wait 100\nexpect scene away\n", 1, "t.hbs:2: expected scene away, found home"},
        {"wait 100\nexpect text Arrived\n", 1, "t.hbs:2: no visible text shows \"Arrived\""},
        {"expect text Off screen\n", 1, "t.hbs:1:"},
        {"press Nothing here\n", 1, "t.hbs:1: no visible button or text"},
        {"wait 10\n\nfly 3\n", 2, "t.hbs:3: unknown command \"fly\""},
        {"tap 10\n", 2, "t.hbs:1: tap: takes 2 arguments"},
        {"tap 10 ten\n", 2, "\"ten\" is not a number"},
        {"wait -5\n", 2, "is not a time"},
        {"orientation sideways\n", 2, "t.hbs:1: orientation:"},
        {"shot picture.jpg\n", 2, "ending in .png"},
        {"expect colour red\n", 2, "expects scene, text, sound, focus or hover"},
        {"expect focus none\n", 0, ""},
        {"key enter\nexpect focus Sideways\n", 1,
         "t.hbs:2: expected the focus on Sideways, found none"},
        {"pointer 10\n", 2, "takes 2 arguments"},
        {"expect scene\n", 2, "needs a value"},
        {"drag 1 2 3\n", 2, "takes 4 to 5 arguments"},
        {"key hyperspace\n", 2,
         "\"hyperspace\" is not one of back, tab, left, right, up, down, enter, space"},
        {"key Back\n", 2, "t.hbs:1: key:"},
        {"key back\nkey tab\nkey left\nkey right\nkey up\nkey down\nkey enter\nkey space\n", 0, ""},
        // A malformed line anywhere stops the script before anything runs.
        {"expect scene nowhere\nwait x\n", 2, "t.hbs:2:"},
    };
    for (const Case& c : cases) {
        const ScriptRun r = runScript(c.script);
        EXPECT_EQ(r.status, c.status) << c.script << r.err;
        // An empty message is found at position 0 of any output, so those cases check the status
        // alone.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\nsaid: " << r.err;
    }
}

TEST(Script, AGameThatEndsEarlyFailsAtTheFirstLineLeft) {
    // The exit comes at 150 ms, inside the second wait (100 to 200 ms), so the third line is the
    // first one that never ran and is the one named.
    const ScriptRun r = runScript("wait 100\nwait 100\nexpect scene home\n", [](Platform& p) {
        p.timers().performWithDelay(150, [&p](const TimerEvent&) { p.requestExit(); });
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("t.hbs:3: the game ended"), std::string::npos) << r.err;
}

TEST(Script, AnUnreadableOrEndlessScriptIsMalformed) {
    auto p = makePlatform();
    const std::string tooLong = scratchPath("too-long.hbs");
    // The filler takes maxScriptBytes - 7 bytes and the newline with "wait 1" takes 7, which makes
    // exactly the limit. The temporary stream closes at the end of the statement, so the file is
    // complete before it is read.
    std::ofstream(tooLong) << std::string(maxScriptBytes - 7, '#') << "\nwait 1";  // fits
    const std::string folder = scratchPath("");
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {scratchPath("no-such.hbs"), "cannot read the script"},
        {folder, "cannot read the script"},
        {"/dev/zero", "/dev/zero: not a script: longer than 1048576 bytes"},
    };
    // /dev/zero never ends, so reading has to stop at the limit; waiting for the end of the file
    // would hang the test.
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(runScriptFile(*p, c.path, err), 2) << c.path;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    std::ostringstream err;
    EXPECT_EQ(runScriptFile(*p, tooLong, err), 0) << err.str();
    // Two more bytes turn the last line into "wait 10", still a valid command, so only the length
    // can cause the refusal.
    std::ofstream(tooLong, std::ios::app) << "0\n";
    EXPECT_EQ(runScriptFile(*p, tooLong, err), 2);
    EXPECT_NE(err.str().find("longer than"), std::string::npos) << err.str();
}

TEST(Script, DragKeyOrientationSoundAndShot) {
    std::vector<TouchEvent> touches;
    std::vector<std::string> turns;
    const std::string shot = scratchPath("script-shot.png");
    const ScriptRun r = runScript(
        "wait 40\n"
        "drag 100 300 400 300 100\n"
        "key back\n"
        "expect sound beep.mp3\n"
        "orientation faceUp\n"
        "orientation portrait\n"
        "shot " +
            shot + "\n",
        [&](Platform& p) {
            p.events().addTouchListener([&](const TouchEvent& e) {
                touches.push_back(e);
                return true;
            });
            // The width is read while the listener runs, because after the script it would show
            // only the last orientation.
            p.events().addOrientationListener([&, pp = &p](const OrientationEvent& e) {
                turns.push_back(std::string(orientationName(e.type)) + " " +
                                std::to_string(pp->screen().pixelWidth));
            });
        });
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(touches.size(), 4u);
    EXPECT_EQ(touches.front().phase, TouchPhase::Began);
    EXPECT_EQ(touches.back().phase, TouchPhase::Ended);
    EXPECT_EQ(touches.back().x, 400);
    EXPECT_EQ(touches.back().xStart, 100);
    EXPECT_EQ(touches.size(), 3u + 2u);  // began, a moved event per frame of 100 ms, ended
    // Lying flat keeps the screen; turning upright makes it portrait before listeners hear it.
    EXPECT_EQ(turns, (std::vector<std::string>{"faceUp 960", "portrait 640"}));
    RgbaImage img;
    ASSERT_TRUE(readImage(shot, img));
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.height, 960);

    // Home loads the sound here too, but no key line plays it, so a loaded sound alone must not
    // satisfy the expectation.
    const ScriptRun silent = runScript("expect sound beep.mp3\n");
    EXPECT_EQ(silent.status, 1);
}

TEST(Script, TheGameAddsCommandsAndNamesItsScene) {
    int tapped = -1;
    auto setup = [&](Platform& p) {
        struct Cell {
            int row = 0, col = 0;
        };
        // The first function fills a Cell while the script is parsed, and the second receives it
        // when the line runs. An empty string means success in both; any other text ends in status
        // 2 from the first and 1 from the second.
        p.scriptCommands().add(scriptCommand<Cell>(
            "tapcell", "tapcell R C",
            [](const ScriptLine& l, Cell& cell) {
                if (l.args.size() != 2 || !parseScriptInt(l.args[0], cell.row) ||
                    !parseScriptInt(l.args[1], cell.col)) {
                    return std::string("needs a row and a column");
                }
                return std::string();
            },
            [&](ScriptContext&, const Cell& cell) {
                // Packs both numbers into one for the check: row 2, column 7 gives 27, and swapped
                // arguments would give 72.
                tapped = cell.row * 10 + cell.col;
                return cell.row > 4 ? std::string("no such row") : std::string();
            }));
        // The scene on screen is still home; expect scene compares with the name this hook
        // returns.
        p.scriptCommands().setSceneNameHook([] { return std::string("playGame"); });
    };
    EXPECT_EQ(runScript("tapcell 2 7\nexpect scene playGame\n", setup).status, 0);
    EXPECT_EQ(tapped, 27);
    const ScriptRun bad = runScript("tapcell 2\n", setup);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("usage: tapcell R C"), std::string::npos);
    EXPECT_EQ(runScript("tapcell 9 1\n", setup).status, 1);
}

}  // namespace
}  // namespace hb
