// Timers, tweens, sprites and frame listeners against the virtual clock of fixed 1/30 s steps.
#include "tests/platform/support.h"

#include <gtest/gtest.h>

#include <vector>

namespace hb {
namespace {

using test::makePlatform;

TEST(Clock, FramesAdvanceInFixedStepsAndCarryTheRemainder) {
    auto p = makePlatform();
    std::vector<std::int64_t> frames;
    p->events().addEnterFrameListener([&](const FrameEvent& e) { frames.push_back(e.frame); });
    p->advance(50);  // one frame at 33.3 ms; 16.7 ms carried
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1}));
    p->advance(50);  // frames at 66.7 and 100 ms
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(p->timeMs(), 100.0);
    // The run now totals 1100 ms, which is 33 steps of 1000/30 ms, so the last frame falls exactly
    // on the boundary and rounding must not lose it.
    p->advance(1000);
    EXPECT_EQ(p->frameCount(), 33);
    // The wall clock of a headless run starts at a fixed second and follows the frames.
    EXPECT_EQ(p->timeSeconds(), PlatformOptions{}.clockStartSeconds + 1);
}

TEST(Clock, OneShotTimersFireInTheFirstFrameAtOrAfterTheirTime) {
    struct Case {
        int delayMs;
        int frame;  // the frame that fires it
    };
    // The expected frame is the delay divided by 33.3 ms and rounded up, but at least 1: 34 ms
    // just misses frame 1 and waits for frame 2 at 66.7 ms, while 100 ms lands exactly on frame 3.
    // A zero delay still waits for the next frame.
    const Case cases[] = {{0, 1}, {1, 1}, {33, 1}, {34, 2}, {50, 2}, {100, 3}, {1000, 30}};
    for (const Case& c : cases) {
        auto p = makePlatform();
        std::int64_t firedAt = -1;
        p->timers().performWithDelay(c.delayMs, [&](const TimerEvent& e) {
            EXPECT_EQ(e.count, 1);
            firedAt = p->frameCount();
        });
        p->advance(2000);
        EXPECT_EQ(firedAt, c.frame) << c.delayMs << " ms";
        EXPECT_EQ(p->timers().activeCount(), 0);
    }
}

TEST(Clock, RepeatingTimersCountTheirFiringsAndStop) {
    auto p = makePlatform();
    std::vector<int> counts;
    // The last argument is the number of firings; the 0 passed for the second timer means it
    // repeats until cancelled.
    p->timers().performWithDelay(
        100, [&](const TimerEvent& e) { counts.push_back(e.count); }, 3);
    std::vector<double> forever;
    TimerHandle h = p->timers().performWithDelay(
        250,
        [&](const TimerEvent& e) {
            forever.push_back(p->timeMs());
            if (e.count == 4) p->timers().cancel(e.handle);  // from inside its own firing
        },
        0);
    p->advance(2000);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(forever.size(), 4u);
    // The fourth firing is due at 4 x 250 ms, and one frame of lateness is allowed. Counting each
    // interval from the frame that fired the previous one would add up the rounding and end at
    // 1066.7 ms, outside the tolerance.
    EXPECT_NEAR(forever[3], 1000, 34);
    EXPECT_FALSE(p->timers().cancel(h));  // already cancelled

    // Pausing keeps the time left.
    std::int64_t fired = -1;
    TimerHandle late =
        p->timers().performWithDelay(100, [&](const TimerEvent&) { fired = p->frameCount(); });
    p->advance(50);
    EXPECT_TRUE(p->timers().pause(late));
    // Much longer than the 100 ms delay, so a timer that kept counting while paused would have
    // fired here.
    p->advance(1000);
    EXPECT_EQ(fired, -1);
    EXPECT_TRUE(p->timers().resume(late));
    p->advance(100);
    EXPECT_GT(fired, 0);
}

TEST(Clock, TweensInterpolateCompleteOnceAndCanBeCancelled) {
    auto p = makePlatform();
    Group& g = p->display().stage();
    Rect* a = p->display().newRect(g, 0, 0, 10, 10);
    int done = 0;
    p->transitions().to(
        a, {.time = 300, .x = 300.f, .alpha = 0.f, .onComplete = [&](DisplayObject& o) {
                EXPECT_EQ(&o, a);
                ++done;
            }});
    p->advance(100);
    // A third of the time has passed, so x has covered a third of 0 to 300 and alpha has dropped
    // by a third from 1: the default easing is linear.
    EXPECT_NEAR(a->x, 100, 0.01);
    EXPECT_NEAR(a->alpha, 2.0 / 3, 0.001);
    p->advance(200);
    // The end values are compared exactly, so the final step must land on the target.
    EXPECT_EQ(a->x, 300);
    EXPECT_EQ(a->alpha, 0);
    EXPECT_EQ(done, 1);
    p->advance(500);
    EXPECT_EQ(done, 1);

    // A delay holds the start values back; cancelling stops where it is, without onComplete.
    Rect* b = p->display().newRect(g, 0, 0, 10, 10);
    TweenHandle t = p->transitions().to(
        b, {.time = 100, .delay = 100, .y = 100.f, .onComplete = [&](DisplayObject&) { ++done; }});
    p->advance(100);
    EXPECT_EQ(b->y, 0);
    p->advance(50);
    EXPECT_GT(b->y, 0);
    EXPECT_TRUE(p->transitions().cancel(t));
    const float frozen = b->y;
    p->advance(200);
    EXPECT_EQ(b->y, frozen);
    EXPECT_EQ(done, 1);

    // Per object, and by removing the object.
    p->transitions().to(b, {.time = 100, .x = 5.f});
    // This moves y while the tween before it moves x; they share no property, so both are still
    // running and cancelAll counts two.
    p->transitions().to(b, {.time = 100, .y = 5.f});
    EXPECT_EQ(p->transitions().cancelAll(b), 2);
    p->transitions().to(b, {.time = 100, .x = 5.f, .onComplete = [&](DisplayObject&) { ++done; }});
    // Removing the object also ends its tween without calling onComplete, so done stays at 1. The
    // pointer b must not be used after this.
    b->removeSelf();
    EXPECT_EQ(p->transitions().runningCount(), 0);
    p->advance(200);
    EXPECT_EQ(done, 1);
}

TEST(Clock, ANewTweenTakesOverThePropertiesItShares) {
    auto p = makePlatform();
    Rect* r = p->display().newRect(p->display().stage(), 0, 0, 10, 10);
    int oldDone = 0;
    p->transitions().to(
        r,
        {.time = 300, .x = 300.f, .alpha = 0.f, .onComplete = [&](DisplayObject&) { ++oldDone; }});
    p->advance(100);
    // Starts from x = 100, where the older tween has brought it. At 200 ms the older one would
    // have set x to 200, and at 300 ms to 300, so either check of -50 fails if it still writes x.
    p->transitions().to(r, {.time = 100, .x = -50.f});
    p->advance(100);
    EXPECT_EQ(r->x, -50);
    p->advance(100);
    EXPECT_EQ(r->x, -50);    // the older tween lets go of x
    EXPECT_EQ(r->alpha, 0);  // and still runs alpha to its end
    EXPECT_EQ(oldDone, 1);
}

TEST(Clock, SpritesRunThroughTheirFramesInTheCycleTime) {
    auto p = makePlatform();
    ImageSheet sheet = p->display().newImageSheet("sheet.png", 10, 10);
    ASSERT_EQ(sheet.frameCount, 3);
    // Starting at sheet frame 1, three frames share a 300 ms cycle, 100 ms each; the final 0 loops
    // without end.
    Sprite* s = p->display().newSprite(p->display().stage(), sheet, {1, 3, 300, 0});
    EXPECT_EQ(s->frame(), 1);
    p->advance(200);
    EXPECT_EQ(s->frame(), 1);  // paused until played
    s->play();
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        p->advance(100);
        seen.push_back(s->frame());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(s->sheetFrame(), 1);

    // Plays sheet frames 2 and 3 once in 200 ms, then holds the last one. frame() counts within
    // the sequence and sheetFrame() within the sheet, so the sprite ends on 2 and 3 respectively.
    Sprite* once = p->display().newSprite(p->display().stage(), sheet, {2, 2, 200, 1});
    once->play();
    p->advance(500);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->frame(), 2);
    EXPECT_EQ(once->sheetFrame(), 3);
}

}  // namespace
}  // namespace hb
