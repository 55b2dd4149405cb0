// Benchmarks of the play screen's frame: the logic of one frame while the computer thinks and
// while a piece travels, and drawing the whole screen (software renderer, saved as PNG).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "scenes/playGame/play_game.h"

#include "app/platform/scene_change.h"
#include "app/platform/session.h"
#include "app/platform/sounds.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "campaign/campaign.h"
#include "platform/platform.h"

namespace {

// A middle game: every piece face up, the computer (black) to act with a dozen moves to value.
constexpr const char* middleGame = "R.n.k.P./.p.C.c.A/..E.r..p/P.N...a. b p=r";
// The player to act, the rook free to step down.
constexpr const char* playerToMove = "R.n.k.P./.p.C.c.A/..E.r..p/..N...a. r p=r";

struct Screen {
    std::unique_ptr<hb::Session> session = std::make_unique<hb::Session>();
    std::unique_ptr<hb::Platform> platform;
    hb::PlayGame* scene = nullptr;
};

Screen openPlayScreen(const char* position, int searchDepth) {
    Screen s;
    s.session->myGameSettings.whoFirstSetting = hb::whoFirstPlayer;
    s.session->myGameSettings.musicOn = false;
    hb::PlatformOptions o;
    o.headless = true;
    o.assetRoot = HB_BUILD_DIR;
    std::string error;
    s.platform = hb::Platform::create(o, error);
    if (!s.platform) return s;
    s.session->sounds.loadGameSounds(*s.platform);
    hb::registerPlayGame(*s.platform, *s.session);
    s.platform->scenes().gotoScene(hb::scenePlayGame);
    s.platform->step();
    s.platform->step();
    s.scene = dynamic_cast<hb::PlayGame*>(s.platform->scenes().find(hb::scenePlayGame));
    s.scene->opponent().player().setSearchDepth(searchDepth);
    if (!s.scene->loadPosition(position, error)) s.scene = nullptr;
    return s;
}

// One frame while the computer thinks: a slice of its search, the spinner, the frame's tweens.
void BM_FrameWhileComputerThinks(benchmark::State& state) {
    Screen s = openPlayScreen(middleGame, static_cast<int>(state.range(0)));
    if (s.scene == nullptr) {
        state.SkipWithError("no play screen");
        return;
    }
    std::string error;
    hb::SliceTimes slices;
    s.scene->opponent().setSliceTimes(&slices);
    auto untimedUntilTheSearchRuns = [&] {
        // The half-second wait before the computer's first slice is not thinking.
        while (s.scene->match().frameCount() < hb::computerThinkDelayFrames - 1 ||
               s.scene->match().board().action != hb::actionIdle) {
            s.platform->step();
        }
    };
    untimedUntilTheSearchRuns();
    for (auto _ : state) {
        s.platform->step();
        const hb::BoardTable& b = s.scene->match().board();
        if (b.currentPlayTurn != 2 || b.action != hb::actionIdle) {
            state.PauseTiming();
            // The computer has acted: the same position again, after the animation.
            for (int i = 0; i < 10; ++i) s.platform->step();
            s.scene->loadPosition(middleGame, error);
            untimedUntilTheSearchRuns();
            state.ResumeTiming();
        }
    }
    s.scene->opponent().setSliceTimes(nullptr);
    // The longest single slice: the frame that would stutter most, in CPU time and wall time.
    auto longest = [](const std::vector<float>& ms) {
        return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
    };
    state.counters["maxSliceMs"] = longest(slices.cpuMs);
    state.counters["maxSliceWallMs"] = longest(slices.wallMs);
}
BENCHMARK(BM_FrameWhileComputerThinks)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// One frame of a piece's travel: the moving image, the board's turn flow, the frame's tweens.
void BM_FrameWhileAPieceMoves(benchmark::State& state) {
    Screen s = openPlayScreen(playerToMove, 2);
    if (s.scene == nullptr) {
        state.SkipWithError("no play screen");
        return;
    }
    std::string error;
    const hb::Vec2 from = s.scene->cellCentre(1, 1), to = s.scene->cellCentre(2, 1);
    for (auto _ : state) {
        state.PauseTiming();
        s.scene->loadPosition(playerToMove, error);
        s.platform->tap(from.x, from.y);
        s.platform->step();
        s.platform->tap(to.x, to.y);
        s.platform->step();  // the move starts
        s.platform->step();  // the travel is set up
        state.ResumeTiming();
        s.platform->step();  // the first travel frame
    }
}
BENCHMARK(BM_FrameWhileAPieceMoves)->Unit(benchmark::kMicrosecond);

// Drawing the whole play screen, mid-game with side panels, as a screenshot.
void BM_DrawPlayScreen(benchmark::State& state) {
    Screen s = openPlayScreen(middleGame, 2);
    if (s.scene == nullptr) {
        state.SkipWithError("no play screen");
        return;
    }
    const std::string path = "/tmp/hb-play-bench-" + std::to_string(getpid()) + ".png";
    std::string error;
    for (auto _ : state) {
        if (!s.platform->screenshot(path, error)) state.SkipWithError(error.c_str());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_DrawPlayScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
