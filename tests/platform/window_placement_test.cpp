// A remembered window fitted to the screens of now, and the window turned by the device key.
#include "platform/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace hb {

void PrintTo(const WindowPlacement& w, std::ostream* out) {
    *out << w.width << "x" << w.height << " at " << w.x << "," << w.y
         << (w.fullscreen ? " full screen" : "");
}

namespace {

TEST(WindowPlacement, ARememberedWindowIsFittedToTheScreens) {
    const std::vector<ScreenArea> one = {{0, 0, 1920, 1040}};
    const std::vector<ScreenArea> two = {{0, 0, 1920, 1040}, {1920, 0, 1280, 720}};
    struct Case {
        const char* what;
        WindowPlacement remembered;
        std::vector<ScreenArea> screens;
        WindowFrame frame;
        WindowPlacement fitted;
    };
    const Case cases[] = {
        {"fits: kept", {100, 80, 960, 640, false}, one, {}, {100, 80, 960, 640, false}},
        {"full screen kept", {100, 80, 960, 640, true}, one, {}, {100, 80, 960, 640, true}},
        {"past the right edge: moved in", {1500, 80, 960, 640}, one, {}, {960, 80, 960, 640}},
        {"above the top: moved down", {100, -300, 960, 640}, one, {}, {100, 0, 960, 640}},
        {"too tall: shrunk about its centre, its shape kept, moved in",
         {100, 0, 1000, 1500},
         one,
         {},
         {253, 0, 693, 1040}},
        {"its centre on the second screen: fitted there",
         {2000, 100, 960, 960},
         two,
         {},
         {2120, 0, 720, 720}},
        {"on no screen (unplugged): the middle of the first",
         {5000, 3000, 960, 640},
         two,
         {},
         {480, 200, 960, 640}},
        {"the frame counts: a title bar of 30 makes it smaller",
         {0, 0, 1560, 1040},
         one,
         {30, 0, 0, 0},
         {22, 30, 1515, 1010}},
        {"no screens known: as it was", {5, 5, 960, 640}, {}, {}, {5, 5, 960, 640}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitToScreens(c.remembered, c.screens, c.frame), c.fitted) << c.what;
    }
}

TEST(WindowPlacement, TheDeviceKeyTurnsTheWindowToFitItsScreen) {
    // About its centre on a tall enough screen.
    EXPECT_EQ(turnedWindow({400, 200, 960, 640}, {0, 0, 1920, 1040}),
              (WindowPlacement{560, 40, 640, 960}));
    // On a laptop screen the portrait window is shrunk to its height and kept on it.
    EXPECT_EQ(turnedWindow({100, 40, 960, 640}, {0, 0, 1366, 738}, {28, 0, 0, 0}),
              (WindowPlacement{343, 28, 473, 710}));
    // And back: the landscape window of the same screen.
    EXPECT_EQ(turnedWindow({343, 28, 473, 710}, {0, 0, 1366, 738}, {28, 0, 0, 0}),
              (WindowPlacement{225, 146, 710, 473}));
}

}  // namespace
}  // namespace hb
