// What a player reads must stand whole and apart: on every screen size (a 960 x 640 window, its
// portrait twin, 1920 x 1080 and a tall phone with a notch, held both ways) and in every language,
// the menus, the city map, the play screen and the settings keep their texts and buttons inside
// the safe area, and the elements that used to run into one another stay apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/session.h"
#include "app/scale_mode.h"
#include "app/settings.h"
#include "data/capital_list.h"
#include "data/translations.h"
#include "platform/button.h"
#include "scenes/playGame/play_game.h"
#include "tests/app/temp_folder.h"
#include "tests/scenes/shell_support.h"

namespace hb {
namespace {

using test::Shell;

// Launches the game once for each pair of screen and language, brings it to a scene by script and
// then measures what is shown. The fixture's forEachScreen does the launching and hands the
// running game to a test's check, which changes the record in memory before going to the scene,
// because the scene is built from it. The helpers compare bounding boxes in content units:
// inside() for the safe area, meet() for overlap, and drawnAfter() where an overlap is allowed but
// its order matters.
struct ScreenCase {
    const char* name;
    int width, height;
    SafeAreaInsets insets;  // pixels
};

// Both phone rows carry the same insets of 120 and 60 pixels, moved to other sides by the turn.
const ScreenCase screens[] = {
    {"960x640", 960, 640, {}},
    {"640x960", 640, 960, {}},
    {"1920x1080", 1920, 1080, {}},
    {"phone 1080x2340", 1080, 2340, {120, 0, 60, 0}},
    {"phone 2340x1080", 2340, 1080, {0, 120, 0, 60}},
};
const char* const locales[] = {"en", "zh-Hant", "zh-Hans"};

// Half a content unit is forgiven in both directions: a box may stick out of the area by that
// much, and two boxes may overlap by that much before they count as meeting.
constexpr float slack = 0.5f;

// The visible screen less the insets, in content units.
Bounds safeArea(Shell& s) {
    const ScreenMetrics& m = s.platform().screen();
    const SafeAreaInsets& i = s.platform().device().insets();
    // Insets are given in pixels and the screen in content units, and this ratio converts them.
    // With a ratio of 0.5, an inset of 120 pixels would take 60 units off its side.
    const auto r = static_cast<float>(s.session().insetAspectRatio);
    return {m.screenOriginX + i.left * r, m.screenOriginY + i.top * r,
            m.screenOriginX + m.actualContentWidth - i.right * r,
            m.screenOriginY + m.actualContentHeight - i.bottom * r};
}

// Empty bounds count as inside, as they show nothing. With an area starting at 0, a box starting
// at -0.4 passes and one at -0.6 fails.
bool inside(const Bounds& b, const Bounds& area) {
    if (b.empty()) return true;
    return b.xMin >= area.xMin - slack && b.yMin >= area.yMin - slack &&
           b.xMax <= area.xMax + slack && b.yMax <= area.yMax + slack;
}

// The overlap must exceed the slack on both axes, so boxes that only touch, or share a row without
// sharing a column, do not meet. Spans of 0 to 100 and 99.7 to 200 overlap by 0.3 and stay apart.
// An empty box meets nothing.
bool meet(const Bounds& a, const Bounds& b) {
    if (a.empty() || b.empty()) return false;
    return std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > slack &&
           std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > slack;
}

std::string describe(const Bounds& b) {
    return "(" + std::to_string(b.xMin) + ", " + std::to_string(b.yMin) + ") - (" +
           std::to_string(b.xMax) + ", " + std::to_string(b.yMax) + ")";
}

// Every shown text and button of the screen, besides those `skip` leaves out, lies in the safe
// area.
void expectInsideSafeArea(Shell& s, const std::function<bool(const DisplayObject&)>& skip = {}) {
    const Bounds area = safeArea(s);
    for (DisplayObject* o : findObjects(s.platform().display().root(), [&](const DisplayObject& d) {
             // An empty `skip` must be tested before it is called, since calling an empty
             // std::function throws.
             return (d.kind() == DisplayKind::Text || d.kind() == DisplayKind::Button) &&
                    d.isShown() && !(skip && skip(d));
         })) {
        // Names the culprit in a failure by what a reader would look for: a text by its wording, a
        // button by its object name.
        const std::string what =
            o->kind() == DisplayKind::Text ? static_cast<Text*>(o)->text() : o->name;
        EXPECT_TRUE(inside(o->contentBounds(), area))
            << what << " at " << describe(o->contentBounds()) << " outside " << describe(area);
    }
}

// The topmost shown text showing `text`.
DisplayObject* shownText(Shell& s, const std::string& text) {
    auto found = findObjects(s.platform().display().root(), [&](const DisplayObject& o) {
        return o.kind() == DisplayKind::Text && static_cast<const Text&>(o).text() == text &&
               o.isShown();
    });
    // The last match is the topmost one because the search lists objects in drawing order. Callers
    // must check for null when the text is not on screen.
    return found.empty() ? nullptr : found.back();
}

// Whether `over` is drawn after `under` (and so above it where they meet).
bool drawnAfter(Shell& s, const DisplayObject* under, const DisplayObject* over) {
    auto all =
        findObjects(s.platform().display().root(), [](const DisplayObject&) { return true; });
    // The positions in the list of the whole tree stand for the drawing order. Both objects must
    // be in that tree: a missing `over` would yield end() and count as drawn later.
    const auto a = std::find(all.begin(), all.end(), under);
    const auto b = std::find(all.begin(), all.end(), over);
    return b > a;
}

// WCAG contrast between two colours (alpha left aside).
float contrast(Color a, Color b) {
    // Relative luminance: each channel is made linear first, then weighted, green counting most
    // and blue least.
    auto lum = [](Color c) {
        auto lin = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const float la = lum(a), lb = lum(b);
    // Putting the lighter colour on top makes the order of the arguments irrelevant. Black and
    // white give 1.05 / 0.05 = 21, two equal colours give 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class ScreenFit : public ::testing::Test {
  protected:
    // A launched game at the main menu, with `prepare` applied to the record.
    std::unique_ptr<Shell> launch(const ScreenCase& c, const char* locale) {
        test::ShellOptions o;
        o.width = c.width;
        o.height = c.height;
        o.insets = c.insets;
        o.locale = locale;
        auto s = std::make_unique<Shell>(docs.path(), o);
        // An EXPECT rather than an ASSERT, because gtest's ASSERT macros return without a value
        // and this function has to return the shell.
        EXPECT_EQ(test::toMainMenu(*s), "");
        // Set in memory after the launch, so every game a test starts begins with the same side,
        // whatever the folder's record says.
        s->session().myGameSettings.whoFirstSetting = whoFirstPlayer;
        return s;
    }
    // Five screens in three languages make fifteen launches for each test. An ASSERT that fails
    // inside `check` leaves only that call, so the remaining pairs are still tried.
    template <class F>
    void forEachScreen(F check) {
        for (const ScreenCase& c : screens) {
            for (const char* locale : locales) {
                // Adds the screen and the language to any failure reported within this pass.
                SCOPED_TRACE(std::string(c.name) + " " + locale);
                auto s = launch(c, locale);
                check(*s);
            }
        }
    }
    // One folder serves all launches of a test, so a record saved by one pass may be found by the
    // next. Set the fields a check depends on instead of counting on defaults.
    test::TempFolder docs;
};

TEST_F(ScreenFit, MainMenuWithCrowns) {
    forEachScreen([](Shell& s) {
        s.session().myGameSettings.becomeKingCount = 3;
        // The menu already on screen was built before the count changed; the restart builds a new
        // one that shows the three crowns.
        ASSERT_EQ(s.run("goto restartGame\nwait 1600\nexpect scene mainMenu"), "");
        expectInsideSafeArea(s);
        // The title stands on its plate above the crowns behind it.
        DisplayObject* plate = s.named("titlePlate");
        ASSERT_NE(plate, nullptr);
        for (DisplayObject* crown : findObjects(s.platform().display().root(), [](auto& o) {
                 return o.name == "crown" && o.isShown();
             })) {
            // Crowns may reach behind the title. What matters is that, where they do, the plate is
            // drawn after them and keeps the title readable.
            if (meet(crown->contentBounds(), plate->contentBounds())) {
                EXPECT_TRUE(drawnAfter(s, crown, plate));
            }
        }
        // The settings label is not covered by the more-games button.
        const DisplayObject* label =
            shownText(s, std::string(tr("Settings", s.session().language)));
        const DisplayObject* more = s.named("moreGamesButton");
        ASSERT_NE(label, nullptr);
        ASSERT_NE(more, nullptr);
        // Overlapping boxes are allowed here too, as long as the button does not come later in the
        // drawing order.
        if (meet(label->contentBounds(), more->contentBounds())) {
            EXPECT_FALSE(drawnAfter(s, label, more));
        }
    });
}

TEST_F(ScreenFit, CityNamesReadOnTheirPlates) {
    forEachScreen([](Shell& s) {
        // Gives the map all three kinds of city: 1 to 12 finished, 13 highlighted as the next one,
        // and the rest plain.
        s.session().myGameSettings.finishedCityIndex = 12;
        ASSERT_EQ(s.run("goto gameSites\nwait 400\nexpect scene gameSites"), "");
        const Bounds area = safeArea(s);
        // The map scrolls under the screen's edges: only cities whose disc is in view count.
        expectInsideSafeArea(s,
                             [](const DisplayObject& o) { return o.name.rfind("city", 0) == 0; });
        for (int i = 1; i <= maxCityNo; ++i) {
            SCOPED_TRACE("city " + std::to_string(i));
            const std::string tag = "city" + std::to_string(i);
            const auto* name = static_cast<const Text*>(s.named(tag + ".name"));
            const auto* plate = static_cast<const Rect*>(s.named(tag + ".plate"));
            ASSERT_NE(name, nullptr);
            ASSERT_NE(plate, nullptr);
            const Bounds nb = name->contentBounds(), pb = plate->contentBounds();
            EXPECT_LE(nb.width(), pb.width());
            // Allows 96 + 16 + 0.5 = 112.5 units at most.
            EXPECT_LE(pb.width(), 96 + 16 + slack) << "a little beyond the disc at most";
            EXPECT_GE(contrast(name->fillColor(), plate->fillColor()), 3.5f);
            const DisplayObject* disc = s.named(tag + (i <= 12 ? ".finished" : ".base"));
            // City 13 is past the finished ones, so the line above has chosen its base disc; the
            // highlight takes its place.
            if (i == 13) disc = s.named(tag + ".highlight");
            ASSERT_NE(disc, nullptr);
            const Bounds db = disc->contentBounds();
            // Only the disc's left and right edges decide whether the city counts as in view. The
            // plate of such a city must then lie within the area on all four sides, while a disc
            // cut off at the side exempts its plate.
            if (db.xMin >= area.xMin - slack && db.xMax <= area.xMax + slack) {
                EXPECT_TRUE(inside(pb, area)) << describe(pb);
            }
        }
    });
}

TEST_F(ScreenFit, PlayScreenKeepsItsElementsApart) {
    forEachScreen([](Shell& s) {
        s.session().myGameSettings.enableTheBestOfThree = false;
        // Plays one move and waits for the player's turn to return, since the offer button and the
        // player's hint are expected only then.
        ASSERT_EQ(s.run("goto playGame\nwait 300\n"
                        "position Pp....../......../......../......ar r p=r\n"
                        "tapcell 1 1\nwait 100\ntapcell 1 2\nwaitplayer 20000\nwait 200\n"
                        "expect shown offerButton\nexpect shown turnHintPlayer"),
                  "");
        // Null if the scene is missing or of another type, so it has to be asserted before
        // infoPart is used.
        auto* scene = dynamic_cast<PlayGame*>(s.platform().scenes().find("playGame"));
        ASSERT_NE(scene, nullptr);
        const bool portrait = !s.platform().screen().landscape;
        expectInsideSafeArea(s);
        // The offer button leaves the player's name alone.
        const DisplayObject* offer = s.named("offerButton");
        EXPECT_FALSE(meet(offer->contentBounds(), scene->infoPart(1, 5)->contentBounds()));
        EXPECT_FALSE(meet(offer->contentBounds(), scene->infoPart(1, 0)->contentBounds()));
        // The hint is the active side's and stays off the panels' names.
        EXPECT_FLOAT_EQ(s.named("turnHintOpponent")->alpha, 0);
        for (int turn : {1, 2}) {
            EXPECT_FALSE(meet(s.named("turnHintPlayer")->contentBounds(),
                              scene->infoPart(turn, 5)->contentBounds()));
        }
        // Whichever side rises, its panel and flag stay on screen.
        const Bounds area = safeArea(s);
        for (int turn : {1, 2}) {
            for (int part : {0, 1, 2}) {
                EXPECT_TRUE(inside(scene->infoPart(turn, part)->contentBounds(), area))
                    << "panel " << turn << " part " << part;
            }
        }

        // Best of three: the round table and the box of a won round.
        ASSERT_EQ(s.run("goto mainMenu\nwait 100"), "");
        s.session().myGameSettings.becomeKingCount = 1;
        s.session().myGameSettings.enableTheBestOfThree = true;
        // Only R and n are on the board, so the single move from the first cell to the second
        // decides the round and brings up its dialog.
        ASSERT_EQ(s.run("goto playGame\nwait 1200\n"
                        "position Rn....../......../......../........ r p=r\n"
                        "tapcell 1 1\nwait 100\ntapcell 1 2\nwait 1400\nexpect dialog round"),
                  "");
        // Looked up again after the scene change: the earlier pointer belongs to the previous
        // visit and must not be relied on.
        scene = dynamic_cast<PlayGame*>(s.platform().scenes().find("playGame"));
        ASSERT_NE(scene, nullptr);
        expectInsideSafeArea(s);
        const DisplayObject* table = s.named("roundTable");
        EXPECT_TRUE(inside(table->contentBounds(), area));
        EXPECT_FALSE(meet(table->contentBounds(), scene->infoPart(2, 2)->contentBounds()))
            << "the opponent's flag";
        const DisplayObject* box = s.named("resultBox");
        for (const char* label : {"roundTablePlayer", "roundTableOpponent", "cityNameText"}) {
            const auto* t = static_cast<const Text*>(s.named(label));
            EXPECT_FALSE(meet(box->contentBounds(), t->contentBounds())) << label;
            // On an upright screen Chinese labels are set one below the other with line breaks and
            // not turned sideways. English labels and wide screens are not held to this.
            if (portrait && isChinese(s.session().language)) {
                EXPECT_FLOAT_EQ(t->rotation, 0) << label << " stands upright";
                EXPECT_NE(t->text().find('\n'), std::string::npos) << label << " reads down";
            }
        }

        // The crown, the title and the text of the crowned player, apart above the button.
        ASSERT_EQ(s.run("goto mainMenu\nwait 100"), "");
        s.session().myGameSettings.enableTheBestOfThree = false;
        // One city short of the last, so winning this single game completes the map and leads to
        // the crowning.
        s.session().myGameSettings.finishedCityIndex = maxCityNo - 1;
        ASSERT_EQ(s.run("goto playGame\nwait 300\n"
                        "position Rn....../......../......../........ r p=r\n"
                        "tapcell 1 1\nwait 100\ntapcell 1 2\nwait 2600\nexpect shown crownText"),
                  "");
        const DisplayObject* crown = s.named("crown");
        const DisplayObject* title =
            shownText(s, std::string(tr("Congratulation", s.session().language)));
        const DisplayObject* text = s.named("crownText");
        // The search finds the label, not the button; the label's parent supplies the button's
        // whole box below.
        const DisplayObject* back =
            shownText(s, std::string(tr("Back To Menu", s.session().language)));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(back, nullptr);
        const Bounds buttonBox = back->parent()->contentBounds();
        // Neighbours are compared in pairs: crown with title, title with text, text with button.
        EXPECT_FALSE(meet(crown->contentBounds(), title->contentBounds()));
        EXPECT_FALSE(meet(title->contentBounds(), text->contentBounds()));
        EXPECT_FALSE(meet(text->contentBounds(), buttonBox));
        EXPECT_TRUE(inside(s.named("resultBox")->contentBounds(), area));
    });
}

TEST_F(ScreenFit, SettingsChasingMessageLeavesTheOptionsAndPiecesAlone) {
    forEachScreen([](Shell& s) {
        s.session().myGameSettings.becomeKingCount = 1;
        // The message appears only after a while, so the script waits 3.5 seconds and fails here
        // if it is still not shown.
        ASSERT_EQ(s.run("goto settings\nwait 3500\nexpect shown chaseMessage"), "");
        expectInsideSafeArea(s);
        const Bounds message = s.named("chaseMessage")->contentBounds();
        for (DisplayObject* o : findObjects(s.platform().display().root(), [](auto& d) {
                 const std::string& n = d.name;
                 // Picks the two demo pieces by their full names and the options by the part of
                 // the name before the dot. Hidden objects are left out, since they cannot be
                 // covered.
                 return d.isShown() &&
                        (n == "demoKing" || n == "demoAdvisor" || n.find("Type.") != n.npos ||
                         n.find("Steps.") != n.npos || n.find("Setting.") != n.npos);
             })) {
            EXPECT_FALSE(meet(message, o->contentBounds())) << o->name;
        }
    });
}

}  // namespace
}  // namespace hb
