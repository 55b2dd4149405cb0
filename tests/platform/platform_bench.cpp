// Benchmarks of the platform layer: a frame step, touch routing, text layout and a screenshot.
#include "platform/button.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Times four jobs of the platform layer on a headless platform without pictures. The frame, touch
// and screenshot benchmarks fill the stage through populate(), while the text benchmark lays out a
// single text. Setting up happens before the timing loop, so it is not part of the measured time.
std::unique_ptr<hb::Platform> headless() {
    hb::PlatformOptions o;
    o.assetRoot = "/nonexistent";  // no pictures: shapes and texts only
    std::string error;
    return hb::Platform::create(o, error);
}

// About the size of the play screen: 32 pieces and their covers, 32 side-panel slots, panels,
// texts and buttons; a tween on every tenth object.
void populate(hb::Platform& p, int objects) {
    hb::Display& d = p.display();
    hb::Group* g = d.newGroup(d.stage());
    for (int i = 0; i < objects; ++i) {
        // The positions come from the index instead of a random source, so runs are comparable.
        // They stay within x 40 to 919 and y 40 to 599.
        const float x = static_cast<float>(40 + (i * 37) % 880);
        const float y = static_cast<float>(40 + (i * 53) % 560);
        hb::DisplayObject* o;
        if (i % 5 == 0) {
            hb::TextOptions t;
            t.text = "Text " + std::to_string(i);
            t.x = x;
            t.y = y;
            o = d.newText(*g, t);
        } else {
            hb::Rect* r = d.newRoundedRect(*g, x, y, 81, 90, 12);
            r->setFillColor(0.8f, 0.6f, 0.3f);
            o = r;
        }
        // Declining makes routing go on to the next object under the finger, so the cost of the
        // whole stack is measured.
        o->addTouchListener([](const hb::TouchEvent&) { return false; });
        // Multiples of ten are also multiples of five, so the turning objects are all texts.
        if (i % 10 == 0) p.transitions().to(o, {.time = 1'000'000, .rotation = 360.f});
    }
}

void BM_FrameStep(benchmark::State& state) {
    auto p = headless();
    populate(*p, static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) {
        // Pending timers are part of a frame's work, so 50 of them run beside the tweens.
        p->timers().performWithDelay(
            100, [](const hb::TimerEvent&) {}, 0);
    }
    for (auto _ : state) p->step();
}
BENCHMARK(BM_FrameStep)->Arg(100)->Arg(400);

void BM_TouchRouting(benchmark::State& state) {
    auto p = headless();
    populate(*p, static_cast<int>(state.range(0)));
    for (auto _ : state) p->tap(480, 320);
}
BENCHMARK(BM_TouchRouting)->Arg(100)->Arg(400);

void BM_WrappedTextLayout(benchmark::State& state) {
    auto p = headless();
    hb::TextOptions t;
    t.text =
        "You have conquered every city of the campaign and are crowned; the next campaign "
        "starts again from the first city, and best-of-three matches are offered.";
    t.width = 320;
    hb::Text* text = p->display().newText(p->display().stage(), t);
    int n = 0;
    for (auto _ : state) {
        // A new number each time changes the text, so a layout kept from the previous round cannot
        // be reused.
        text->setText(t.text + std::to_string(++n));
        // Asking for the height needs the finished layout, and DoNotOptimize keeps the compiler
        // from dropping the unused result.
        benchmark::DoNotOptimize(text->height());
    }
}
BENCHMARK(BM_WrappedTextLayout);

void BM_Screenshot(benchmark::State& state) {
    auto p = headless();
    populate(*p, 200);
    // The process id keeps benchmarks running at the same time from writing to one file.
    const std::string path = "/tmp/hb-bench-shot-" + std::to_string(getpid()) + ".png";
    std::string error;
    for (auto _ : state) {
        if (!p->screenshot(path, error)) state.SkipWithError(error.c_str());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

}  // namespace
