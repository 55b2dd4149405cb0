// Keyboard focus: the reading order of the targets, the keys that move and press it, dialogs that
// keep it, what takes over when the focused object goes, and the pointer's highlight.
#include "platform/focus.h"
#include "platform/button.h"
#include "platform/keys.h"
#include "tests/platform/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hb {
namespace {

using test::makePlatform;

std::vector<std::string>& pressLog() {
    static std::vector<std::string> log;
    return log;
}

// Three rows of targets, with a few objects that must never take the focus:
//   y 100: A (x 200), B (x 500), the tap picture C (x 800, a little lower)
//   y 300: D (x 300), E (x 700); hidden H, disabled X, O off the screen
//   y 500: F (x 850)
class Page : public Scene {
  public:
    void create(const SceneEvent&) override {
        button("B", 500, 100);
        button("A", 200, 100);
        Image* c = display().newImage(view(), "blue.png", 800, 110);
        c->name = "C";
        c->focusable = true;
        c->addTapListener([](const TapEvent&) {
            pressLog().push_back("C tapped");
            return true;
        });
        button("D", 300, 300);
        button("E", 700, 300);
        button("H", 500, 300)->isVisible = false;
        button("X", 600, 300)->setEnabled(false);
        button("O", -300, 300);
        button("F", 850, 500);
        Image* plain = display().newImage(view(), "red.png", 100, 500);  // not focusable
        plain->addTapListener([](const TapEvent&) { return true; });
    }
    Button* button(const std::string& label, float x, float y, Group* parent = nullptr) {
        ButtonOptions o;
        o.defaultFile = "btn.png";
        o.label = label;
        o.x = x;
        o.y = y;
        o.onRelease = [label](Button&) { pressLog().push_back(label + " released"); };
        return display().newButton(parent != nullptr ? *parent : view(), o);
    }
};

class Cover : public Scene {
  public:
    void create(const SceneEvent&) override {
        ButtonOptions o;
        o.defaultFile = "btn.png";
        o.label = "Close";
        o.x = 480;
        o.y = 320;
        display().newButton(view(), o);
    }
};

class FocusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pressLog().clear();
        p = makePlatform();
        p->scenes().registerScene<Page>("page");
        p->scenes().registerScene<Cover>("cover");
        p->scenes().gotoScene("page");
        p->advance(100);
    }
    Page& page() { return *static_cast<Page*>(p->scenes().find("page")); }
    void key(std::string_view name, bool shift = false) {
        p->key(std::string(name), KeyPhase::Down, shift);
        p->key(std::string(name), KeyPhase::Up, shift);
    }
    std::string focused() {
        return p->focus().ringShown() ? Focus::describe(*p->focus().focused()) : "none";
    }
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (DisplayObject* o : p->focus().targets()) names.push_back(Focus::describe(*o));
        return names;
    }
    std::unique_ptr<Platform> p;
};

TEST_F(FocusTest, KeysWalkTheTargetsInReadingOrder) {
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(focused(), "none");
    struct Step {
        std::string_view key;
        bool shift;
        const char* focus;
    };
    const Step steps[] = {
        {keys::tab, false, "A"},  {keys::tab, false, "B"},   {keys::right, false, "C"},
        {keys::tab, false, "D"},  {keys::left, false, "C"},  {keys::tab, true, "B"},
        {keys::tab, true, "A"},   {keys::tab, true, "F"},    {keys::tab, false, "A"},
        {keys::down, false, "D"}, {keys::down, false, "F"},  {keys::down, false, "C"},
        {keys::up, false, "F"},   {keys::up, false, "E"},    {keys::up, false, "C"},
        {keys::left, false, "B"}, {keys::enter, false, "B"}, {keys::space, false, "B"},
    };
    for (const Step& s : steps) {
        key(s.key, s.shift);
        EXPECT_EQ(focused(), s.focus) << "after " << s.key << (s.shift ? " with shift" : "");
    }
    EXPECT_EQ(pressLog(), (std::vector<std::string>{"B released", "B released"}));
}

TEST_F(FocusTest, EnterAndSpacePressWhatTheRingShows) {
    key(keys::enter);  // nothing focused yet
    EXPECT_TRUE(pressLog().empty());
    key(keys::tab);
    key(keys::tab);
    key(keys::tab);
    key(keys::space);  // the picture gets a tap
    EXPECT_EQ(pressLog(), (std::vector<std::string>{"C tapped"}));

    // A click hides the ring, and Enter then presses nothing; the next key shows it again.
    p->tap(5, 5);
    EXPECT_EQ(focused(), "none");
    key(keys::enter);
    EXPECT_EQ(pressLog().size(), 1u);
    key(keys::tab);
    EXPECT_EQ(focused(), "D");

    // A key listener that takes a key keeps it from the focus.
    p->events().addKeyListener([](const KeyEvent& k) { return k.keyName == keys::tab; });
    key(keys::tab);
    EXPECT_EQ(focused(), "D");
}

TEST_F(FocusTest, ABoxKeepsTheFocusUntilItCloses) {
    key(keys::tab);
    Group* box = p->display().newGroup(page().view());
    box->focusTrap = true;
    page().button("Yes", 400, 400, box);
    page().button("No", 600, 400, box);
    p->step();
    EXPECT_EQ(order(), (std::vector<std::string>{"Yes", "No"}));
    // The focus was on A, outside the box: the box's first button takes it.
    EXPECT_EQ(focused(), "Yes");
    key(keys::tab);
    key(keys::tab);
    EXPECT_EQ(focused(), "Yes");
    box->removeSelf();
    p->step();
    EXPECT_EQ(focused(), "A");

    // An overlay holds the focus among its own objects.
    p->scenes().showOverlay("cover");
    p->advance(100);
    EXPECT_EQ(order(), (std::vector<std::string>{"Close"}));
    EXPECT_EQ(focused(), "Close");
}

TEST_F(FocusTest, WhatTakesTheSamePlaceTakesTheFocus) {
    // A tile that turns into its selected look: the new picture at the same place keeps the ring.
    Image* selected = p->display().newImage(page().view(), "blue.png", 800, 110);
    selected->name = "C.selected";
    selected->focusable = true;
    selected->isVisible = false;
    key(keys::tab);
    key(keys::tab);
    key(keys::tab);
    ASSERT_EQ(focused(), "C");
    DisplayObject* c = p->focus().focused();
    c->isVisible = false;
    selected->isVisible = true;
    p->step();
    EXPECT_EQ(focused(), "C.selected");

    // Gone with nothing in its place, after a click hid the ring: the next key starts from the
    // target nearest to where it was.
    p->tap(5, 5);
    selected->removeSelf();
    p->step();
    EXPECT_EQ(focused(), "none");
    key(keys::tab);
    EXPECT_EQ(focused(), "E");
}

TEST_F(FocusTest, ThePointerLightsTheTopmostTarget) {
    EXPECT_EQ(p->focus().hovered(), nullptr);
    p->pointer(500, 100);
    ASSERT_NE(p->focus().hovered(), nullptr);
    EXPECT_EQ(Focus::describe(*p->focus().hovered()), "B");
    Button* over = page().button("Over", 520, 100);  // drawn later, so on top
    p->step();
    EXPECT_EQ(p->focus().hovered(), over);
    p->pointer(300, 200);  // between the rows
    EXPECT_EQ(p->focus().hovered(), nullptr);
    p->pointer(850, 500);
    EXPECT_EQ(Focus::describe(*p->focus().hovered()), "F");
    p->pointerLeft();
    EXPECT_EQ(p->focus().hovered(), nullptr);
}

}  // namespace
}  // namespace hb
