// Touch routing (topmost first, focus, taps), buttons and their pressed look, and keys.
#include "platform/button.h"
#include "tests/platform/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hb {
namespace {

using test::makePlatform;

// Sends simulated touches, taps and keys through a fresh platform and compares what the listeners
// heard, in order. A touch is offered to the objects under it from the top down until a listener
// answers true; that object then receives the remaining phases, and the screen's own listener is
// reached when no object took it. Most checks read the shared log, which listen() fills, so a test
// clears it before starting a new sequence. Buttons and tap listeners are driven by the same touch
// calls, while keys take a separate path from the newest listener to the oldest.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { p = makePlatform(); }
    Group& stage() { return p->display().stage(); }
    // The position is the centre, as the default anchor has it: a 100 by 100 rectangle at (100,
    // 100) covers 50 to 150 on both axes.
    Rect* rect(float x, float y, float w, float h) {
        return p->display().newRect(stage(), x, y, w, h);
    }
    // A touch listener that records "name:phase" and answers `take`.
    void listen(DisplayObject* o, const std::string& name, bool take) {
        // The name and the answer are captured by value because the listener outlives this call.
        // It also holds the fixture pointer, through which it writes to the log.
        o->addTouchListener([this, name, take](const TouchEvent& e) {
            log.push_back(name + ":" + touchPhaseName(e.phase));
            return take;
        });
    }
    std::unique_ptr<Platform> p;
    std::vector<std::string> log;
};

// The three rectangles cover the same square, so drawing order alone decides who is asked first.
// The top one declines and hears no later phase, the middle one takes the touch, and neither the
// bottom one nor the screen hears of it.
TEST_F(InputTest, TouchesGoToTheTopmostObjectThatTakesThem) {
    Rect* bottom = rect(100, 100, 100, 100);
    Rect* middle = rect(100, 100, 100, 100);
    Rect* top = rect(100, 100, 100, 100);
    listen(bottom, "bottom", true);
    listen(middle, "middle", true);
    listen(top, "top", false);  // looks, lets it through
    p->events().addTouchListener([this](const TouchEvent& e) {
        log.push_back(std::string("screen:") + touchPhaseName(e.phase));
        return true;
    });

    p->tap(120, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "middle:began", "middle:ended"}));

    log.clear();
    // An invisible object is skipped without its listener being asked, so the touch falls to the
    // bottom rectangle.
    middle->isVisible = false;
    top->alpha = 0;  // alpha 0 is not hit either...
    p->tap(120, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"bottom:began", "bottom:ended"}));

    log.clear();
    top->isHitTestable = true;  // ...unless asked to be
    p->tap(60, 60);             // the corner, still inside
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "bottom:began", "bottom:ended"}));

    log.clear();
    p->tap(300, 300);  // nothing there: the screen's listener
    EXPECT_EQ(log, (std::vector<std::string>{"screen:began", "screen:ended"}));
}

// The rectangle's corner sits at the group's origin. A quarter turn sends its local x down and its
// local y left, and the group doubles both, so a local point (x, y) lands at (400 - 2y, 300 + 2x).
// The 40 by 10 shape therefore covers x 380 to 400 and y 300 to 380.
TEST_F(InputTest, HitsFollowAnchorsRotationsScalesAndGroups) {
    Group* g = p->display().newGroup(stage());
    g->setPosition(400, 300);
    g->setScale(2);
    Rect* r = p->display().newRect(*g, 0, 0, 40, 10);  // 80 x 20 on screen
    r->setAnchor(0, 0);
    r->rotation = 90;  // now hangs down from (400, 300), 20 wide to the left
    int groupHits = 0;
    // The listener sits on the group, not on the rectangle, so a hit on a child must also reach
    // its parent.
    g->addTouchListener([&](const TouchEvent& e) {
        // A tap also brings an ended phase; counting the began phase alone makes a hit worth
        // exactly one.
        if (e.phase == TouchPhase::Began) ++groupHits;
        return true;
    });
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {{390, 340, true},
                          {382, 378, true},
                          {410, 340, false},
                          {390, 385, false},
                          {390, 295, false}};
    for (const Case& c : cases) {
        const int before = groupHits;
        p->tap(c.x, c.y);
        EXPECT_EQ(groupHits - before, c.hit ? 1 : 0) << c.x << "," << c.y;
    }
    const Bounds b = r->contentBounds();
    EXPECT_NEAR(b.xMin, 380, 0.01);
    EXPECT_NEAR(b.yMax, 380, 0.01);
    // The width on screen is the local height of 10 doubled, because the turn swaps the sides.
    EXPECT_NEAR(r->contentWidth(), 20, 0.01);
}

TEST_F(InputTest, TheObjectThatTookATouchKeepsItToTheEnd) {
    Rect* a = rect(100, 100, 50, 50);
    Rect* b = rect(300, 100, 50, 50);
    listen(a, "a", true);
    listen(b, "b", true);
    p->touch(TouchPhase::Began, 100, 100);
    p->touch(TouchPhase::Moved, 300, 100);  // over b, but a has the touch
    p->touch(TouchPhase::Ended, 300, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved", "a:ended"}));

    // When the object goes away mid-touch, the rest of the touch goes nowhere.
    log.clear();
    p->touch(TouchPhase::Began, 100, 100);
    // Rectangle b lies under the later phases and would take a new touch, but it must not inherit
    // one that began elsewhere.
    a->removeSelf();
    p->touch(TouchPhase::Moved, 300, 100);
    p->touch(TouchPhase::Ended, 300, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
}

TEST_F(InputTest, ButtonsShowThePressedLookAndReleaseOnlyOnThemselves) {
    int pressed = 0, released = 0;
    ButtonOptions o;
    o.defaultFile = "btn.png";
    o.label = "Go";
    o.labelColor = Color{1, 1, 1, 1};
    o.labelOverColor = Color{0.4f, 0.2f, 0, 1};
    o.onPress = [&](Button&) { ++pressed; };
    o.onRelease = [&](Button&) { ++released; };
    o.x = 200;
    o.y = 200;
    Button* b = p->display().newButton(stage(), o);
    EXPECT_EQ(b->width(), 100);  // the size of its picture
    // No pressed picture was named in the options, so the button derives its file from btn.png.
    EXPECT_EQ(static_cast<Image*>(b->overLook())->file(), "btnOver.png");

    p->touch(TouchPhase::Began, 200, 200);
    EXPECT_TRUE(b->isPressed());
    EXPECT_TRUE(b->overLook()->isVisible);
    EXPECT_FALSE(b->defaultLook()->isVisible);
    EXPECT_EQ(b->labelText()->fillColor(), o.labelOverColor);
    EXPECT_EQ(pressed, 1);
    // The button is 100 wide around x 200, so 400 is well off it. It still owns the touch, which
    // is how sliding back on can press it again.
    p->touch(TouchPhase::Moved, 400, 200);  // slid off: the normal look again
    EXPECT_FALSE(b->isPressed());
    p->touch(TouchPhase::Moved, 210, 205);
    EXPECT_TRUE(b->isPressed());
    p->touch(TouchPhase::Moved, 400, 200);
    p->touch(TouchPhase::Ended, 400, 200);
    // Lifting the finger off the button gives up the press, so onRelease is not called.
    EXPECT_EQ(released, 0);
    EXPECT_EQ(b->labelText()->fillColor(), o.labelColor);

    p->tap(240, 215);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(b->isPressed());

    // A disabled button lets the touch through to what lies beneath.
    Rect* under = rect(200, 200, 300, 300);
    // Made after the button, the rectangle would lie on top and take the touch itself, and the
    // disabled button would never be put to the test.
    under->toBack();
    listen(under, "under", true);
    b->setEnabled(false);
    p->tap(200, 200);
    // The two presses are the first touch and the tap at (240, 215). Sliding back on did not call
    // onPress again, and the disabled button added nothing.
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"under:began", "under:ended"}));
}

// The handler takes the button off the stage while its own touch is still being handled, so the
// release code must cope with losing the button. The test does not use the pointer after the tap.
TEST_F(InputTest, AButtonMayRemoveItselfWhenReleased) {
    ButtonOptions o;
    o.label = "Close";  // no picture: a rounded rectangle of the default size
    o.x = 300;
    o.y = 300;
    o.onRelease = [](Button& b) { b.removeSelf(); };
    Button* b = p->display().newButton(stage(), o);
    EXPECT_EQ(b->width(), 200);
    p->tap(300, 300);
    EXPECT_EQ(stage().numChildren(), 0);
}

TEST_F(InputTest, TapsGoToTapListenersButNotThroughATakenTouch) {
    Rect* image = rect(100, 100, 100, 100);
    int taps = 0;
    image->addTapListener([&](const TapEvent& e) {
        EXPECT_EQ(e.target, image);
        // The comma counts the tap and then answers true, so the tap is taken.
        return ++taps, true;
    });
    p->tap(110, 90);
    EXPECT_EQ(taps, 1);
    p->touch(TouchPhase::Began, 100, 100);
    // One unit past the permitted distance between start and end, so the touch no longer counts as
    // a tap.
    p->touch(TouchPhase::Ended, 100 + Events::kTapDistance + 1, 100);  // a short drag
    EXPECT_EQ(taps, 1);

    // The cover has no tap listener, yet by taking the touch it keeps the tap from the picture
    // beneath.
    Rect* cover = rect(100, 100, 50, 50);
    listen(cover, "cover", true);
    p->tap(100, 100);
    EXPECT_EQ(taps, 1);
}

TEST_F(InputTest, KeysGoToTheNewestListenerFirstUntilOneTakesThem) {
    std::vector<std::string> keys;
    ListenerId older = p->events().addKeyListener([&](const KeyEvent& e) {
        keys.push_back("older:" + e.keyName + (e.phase == KeyPhase::Down ? ":down" : ":up"));
        return true;
    });
    ListenerId newer = p->events().addKeyListener([&](const KeyEvent& e) {
        keys.push_back("newer:" + e.keyName);
        // It takes the press of back but not its release, so the older listener hears the release
        // alone.
        return e.keyName == "back" && e.phase == KeyPhase::Down;
    });
    EXPECT_TRUE(p->key("back", KeyPhase::Down));
    EXPECT_TRUE(p->key("back", KeyPhase::Up));
    EXPECT_EQ(keys, (std::vector<std::string>{"newer:back", "newer:back", "older:back:up"}));
    EXPECT_TRUE(p->events().removeListener(older));
    // The older listener is gone and the newer one declines this key, so nobody takes it and the
    // call reports false.
    EXPECT_FALSE(p->key("a", KeyPhase::Down));
    EXPECT_TRUE(p->events().removeListener(newer));
    // An id works once; removing it again reports false instead of failing.
    EXPECT_FALSE(p->events().removeListener(newer));
}

}  // namespace
}  // namespace hb
