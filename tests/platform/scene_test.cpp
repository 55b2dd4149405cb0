// Scene manager: phases in order, effects against the frame clock, removal, overlays.
#include "platform/button.h"
#include "tests/platform/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hb {
namespace {

using test::makePlatform;

// Checks scene changes and overlays on a headless platform, mostly through a log that the scenes
// write. Scenes are registered as factories and built when a change needs them. A test asks for a
// change, moves the frame clock with step() or advance(), then compares log entries, positions and
// alphas. Entries made inside gotoScene() or showOverlay() are there before the clock moves, while
// the did phases of a timed change wait until its time has run out.
std::string phase(const SceneEvent& e) {
    return e.phase == ScenePhase::Will ? "will" : "did";
}

// A scene that writes every event it gets into a shared log.
class Recorder : public Scene {
  public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void create(const SceneEvent& e) override {
        log_.push_back(name() + ":create" + (e.params.from ? " from " + *e.params.from : ""));
        marker = display().newRect(view(), 10, 10, 20, 20);
        addKeyListener([this](const KeyEvent&) {
            log_.push_back(name() + ":key");
            return true;
        });
        // Long enough to stay out of the timed changes; it fires only where a test advances the
        // clock by 10000 ms to see which timers are left.
        performWithDelay(10000, [this](const TimerEvent&) { log_.push_back(name() + ":timer"); });
    }
    void show(const SceneEvent& e) override {
        log_.push_back(name() + ":show " + phase(e));
        // Removal waits for the did phase and needs a from name in the parameters; a change made
        // without one leaves the old scene loaded.
        if (e.phase == ScenePhase::Did && removeFrom && e.params.from) {
            platform().scenes().removeScene(*e.params.from);
        }
    }
    void hide(const SceneEvent& e) override { log_.push_back(name() + ":hide " + phase(e)); }
    void destroy(const SceneEvent&) override { log_.push_back(name() + ":destroy"); }
    void resumeGame() override { log_.push_back(name() + ":resume"); }

    Rect* marker = nullptr;
    bool removeFrom = false;

  private:
    std::vector<std::string>& log_;
};

class ScenesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform = makePlatform();
        for (const char* n : {"A", "B", "C"}) {
            // The factory reads removeFrom when a scene is built, not when it is registered, so a
            // test can still set the flag after SetUp() as long as it does so before its first
            // gotoScene().
            platform->scenes().registerScene(n, [this] {
                auto s = std::make_unique<Recorder>(log);
                s->removeFrom = removeFrom;
                return s;
            });
        }
    }
    // The cast is unchecked, so ask only for scenes built as a Recorder; the test with other scene
    // types calls find() itself.
    Recorder* scene(const std::string& n) {
        return static_cast<Recorder*>(platform->scenes().find(n));
    }
    SceneManager& scenes() { return platform->scenes(); }

    // The log outlives the platform: scenes still write to it while the platform shuts down.
    std::vector<std::string> log;
    bool removeFrom = false;
    std::unique_ptr<Platform> platform;
};

TEST_F(ScenesTest, PhasesComeInOrderAndTheFadeTakesItsTime) {
    ASSERT_TRUE(scenes().gotoScene("A"));
    platform->step();
    log.clear();

    ASSERT_TRUE(scenes().gotoScene("B", {SceneEffect::Fade, 100, {"A", {}, {}, {}}}));
    EXPECT_EQ(log, (std::vector<std::string>{"B:create from A", "A:hide will", "B:show will"}));
    EXPECT_EQ(scenes().currentName(), "B");
    EXPECT_TRUE(scenes().isChanging());

    platform->advance(34);  // a third of the way: the old scene is fading out
    // The old view uses the first half of the time and the new one the second. At 34 of 100 ms the
    // alpha is 1 - 2 * 0.34 = 0.32, against 0.333 expected, which the tolerance of 0.02 covers.
    EXPECT_NEAR(scene("A")->view().alpha, 1 - 2 * (1.0 / 3), 0.02);
    EXPECT_EQ(scene("B")->view().alpha, 0);
    platform->advance(33);  // two thirds: the new one fades in
    EXPECT_EQ(scene("A")->view().alpha, 0);
    EXPECT_NEAR(scene("B")->view().alpha, 1.0 / 3, 0.02);
    EXPECT_EQ(log.size(), 3u);

    platform->advance(33);  // 100 ms
    EXPECT_EQ(log, (std::vector<std::string>{"B:create from A", "A:hide will", "B:show will",
                                             "A:hide did", "B:show did"}));
    EXPECT_FALSE(scenes().isChanging());
    EXPECT_FALSE(scene("A")->view().isVisible);
    EXPECT_EQ(scene("B")->view().alpha, 1);
    EXPECT_TRUE(scenes().isLoaded("A"));  // left, not removed
}

TEST_F(ScenesTest, EachEffectMovesTheViewsAndEndsInPlace) {
    struct Case {
        SceneEffect effect;
        // Expected signs of the views' x mid-way (-1, 0, +1) and whether alphas are partial.
        int oldX, newX;
        bool partialAlpha;
    };
    // The signs are read at half time: the From effects move only the new view, while the slides
    // move both in the same direction, one out and one in, so their signs are opposite.
    const Case cases[] = {
        {SceneEffect::FromLeft, 0, -1, false},  {SceneEffect::FromRight, 0, 1, false},
        {SceneEffect::SlideLeft, -1, 1, false}, {SceneEffect::SlideRight, 1, -1, false},
        {SceneEffect::CrossFade, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Builds a new platform for each case, so no view keeps the position, alpha or loaded
        // state of the case before.
        SetUp();
        scenes().gotoScene("A");
        platform->step();
        scenes().gotoScene("B", {c.effect, 300, {}});
        platform->advance(150);
        const Group& o = scene("A")->view();
        const Group& n = scene("B")->view();
        auto sign = [](float v) { return v < -1 ? -1 : v > 1 ? 1 : 0; };
        EXPECT_EQ(sign(o.x), c.oldX) << sceneEffectName(c.effect);
        EXPECT_EQ(sign(n.x), c.newX) << sceneEffectName(c.effect);
        EXPECT_EQ(o.alpha > 0 && o.alpha < 1 && n.alpha > 0 && n.alpha < 1, c.partialAlpha)
            << sceneEffectName(c.effect);
        platform->advance(150);
        EXPECT_EQ(n.x, 0);
        EXPECT_EQ(n.alpha, 1);
        EXPECT_FALSE(scenes().isChanging());
    }
}

TEST_F(ScenesTest, TheArrivingSceneRemovesTheOneLeftWithItsObjectsTimersAndListeners) {
    removeFrom = true;
    scenes().gotoScene("A");
    platform->step();
    int removed = 0;
    // Kept only to compare addresses: the rectangle goes with scene A, so the pointer must not be
    // followed after the change.
    const Rect* marker = scene("A")->marker;
    platform->display().addRemovalObserver([&](DisplayObject& o) {
        if (&o == marker) ++removed;
    });
    scenes().gotoScene("B", {SceneEffect::Fade, 100, {"A", {}, {}, {}}});
    platform->advance(100);
    EXPECT_FALSE(scenes().isLoaded("A"));
    EXPECT_EQ(log.back(), "A:destroy");
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(platform->display().sceneLayer().numChildren(), 1);  // B's view alone

    log.clear();
    platform->key("back", KeyPhase::Down);  // only B's listener is left
    // B's timer was started when the change began, so 100 of its 10000 ms have already passed and
    // it fires within this advance.
    platform->advance(10000);               // A's timer went with it; B's fires
    EXPECT_EQ(log, (std::vector<std::string>{"B:key", "B:timer"}));

    scenes().gotoScene("A", {SceneEffect::None, 0, {"B", {}, {}, {}}});
    // Entries 0 and 1 are B:key and B:timer, so index 2 is the first one this change writes; a
    // create there shows that the removed A was not reused.
    EXPECT_EQ(log[2], "A:create from B");  // built anew
}

TEST_F(ScenesTest, RefusedAndQueuedChanges) {
    EXPECT_FALSE(scenes().gotoScene("nowhere"));
    scenes().gotoScene("A");
    platform->step();
    EXPECT_FALSE(scenes().gotoScene("A"));    // already on screen
    EXPECT_FALSE(scenes().removeScene("A"));  // on screen
    EXPECT_FALSE(scenes().removeScene("none"));

    scenes().gotoScene("B", {SceneEffect::Fade, 100, {}});
    EXPECT_TRUE(scenes().gotoScene("C"));  // waits for the running change
    EXPECT_EQ(scenes().currentName(), "B");
    // The end of B's fade lets the queued change to C begin within the same advance; the step()
    // below then completes it.
    platform->advance(100);
    EXPECT_EQ(scenes().currentName(), "C");
    platform->step();
    EXPECT_FALSE(scenes().isChanging());
    EXPECT_EQ(log.back(), "C:show did");

    // A scene that takes part in a change is removed once the change is over.
    scenes().gotoScene("A", {SceneEffect::Fade, 100, {}});
    // True means that the request was accepted, not that the scene is gone: C is the scene being
    // left, so it stays loaded until the fade ends.
    EXPECT_TRUE(scenes().removeScene("C"));
    EXPECT_TRUE(scenes().isLoaded("C"));
    platform->advance(100);
    EXPECT_FALSE(scenes().isLoaded("C"));
}

TEST_F(ScenesTest, ModalOverlayTakesTheTouchesAndResumesTheSceneBeneath) {
    scenes().gotoScene("A");
    platform->step();
    int beneath = 0;
    // Stretches the marker over the whole 960 x 640 screen, so the tap at 500, 300 would reach it
    // if the overlay let it through.
    scene("A")->marker->setSize(960, 640);
    scene("A")->marker->setPosition(480, 320);
    scene("A")->marker->addTouchListener([&](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) ++beneath;
        return true;
    });

    platform->scenes().registerScene("over", [this] {
        struct Over : Recorder {
            using Recorder::Recorder;
            void hide(const SceneEvent& e) override {
                Recorder::hide(e);
                // Resuming in the will phase only makes it happen once per closing. The base call
                // comes first, which puts over:hide will ahead of A:resume in the log.
                if (e.phase == ScenePhase::Will) e.parent->resumeGame();
            }
        };
        return std::make_unique<Over>(log);
    });
    log.clear();
    ASSERT_TRUE(scenes().showOverlay("over", {SceneEffect::Fade, 100, {"A", {}, {}, {}}, true}));
    EXPECT_EQ(scenes().overlayName(), "over");
    EXPECT_EQ(scenes().currentName(), "A");
    platform->tap(500, 300);
    EXPECT_EQ(beneath, 0);  // the scene beneath is shut off
    platform->advance(100);
    EXPECT_EQ(log,
              (std::vector<std::string>{"over:create from A", "over:show will", "over:show did"}));

    log.clear();
    ASSERT_TRUE(scenes().hideOverlay(SceneEffect::FlipFadeOutIn, 100));
    // A second request during the closing is refused rather than queued; the log below shows a
    // single hide.
    EXPECT_FALSE(scenes().hideOverlay());  // already closing
    platform->advance(50);
    EXPECT_LT(scenes().overlay()->view().xScale, 1);
    platform->advance(50);
    EXPECT_EQ(log, (std::vector<std::string>{"over:hide will", "A:resume", "over:hide did",
                                             "over:destroy"}));
    EXPECT_EQ(scenes().overlay(), nullptr);
    platform->tap(500, 300);
    EXPECT_EQ(beneath, 1);
}

TEST_F(ScenesTest, AnOverlayOpenedWhileASceneIsCreatedLiesOverThatScene) {
    Scene* parent = nullptr;
    platform->scenes().registerScene("over", [&] {
        struct Over : Scene {
            Scene** seen;
            explicit Over(Scene** s) : seen(s) {}
            void show(const SceneEvent& e) override { *seen = e.parent; }
        };
        return std::make_unique<Over>(&parent);
    });
    platform->scenes().registerScene("menu", [] {
        struct Menu : Scene {
            void create(const SceneEvent&) override {
                // The overlay is asked for while the change from A to menu is still being set up,
                // so its parent has to be the arriving scene and not the one still on screen.
                platform().scenes().showOverlay("over", {.isModal = true});
            }
        };
        return std::make_unique<Menu>();
    });
    scenes().gotoScene("A");
    platform->step();
    scenes().gotoScene("menu", {.effect = SceneEffect::Fade, .time = 100});
    EXPECT_EQ(parent, scenes().find("menu"));
    platform->advance(100);
    EXPECT_EQ(scenes().overlayName(), "over");
}

TEST_F(ScenesTest, ASceneChangeClosesTheOverlayAtOnce) {
    scenes().gotoScene("A");
    platform->step();
    platform->scenes().registerScene("over", [this] { return std::make_unique<Recorder>(log); });
    scenes().showOverlay("over", {SceneEffect::None, 0, {}, true});
    platform->step();
    log.clear();
    scenes().gotoScene("B");
    // There is no step() in between: the overlay is hidden and destroyed inside gotoScene(), ahead
    // of any entry of B.
    EXPECT_EQ(log[0], "over:hide will");
    EXPECT_EQ(log[1], "over:hide did");
    EXPECT_EQ(log[2], "over:destroy");
    EXPECT_EQ(scenes().overlay(), nullptr);
}

TEST_F(ScenesTest, ASceneMayRemoveItselfFromItsOwnTimerWhenOffScreen) {
    scenes().gotoScene("A");
    platform->step();
    scenes().gotoScene("B");
    platform->step();
    Scene* a = scene("A");
    // The callback removes the scene that owns the timer it is called from, so it must not use a
    // after that call.
    a->performWithDelay(100, [a](const TimerEvent&) { a->platform().scenes().removeScene("A"); });
    platform->advance(100);
    EXPECT_FALSE(scenes().isLoaded("A"));  // and nothing touched freed memory on the way
}

}  // namespace
}  // namespace hb
