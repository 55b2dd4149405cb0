// Where the game's window stands on the desktop, and how a remembered place is fitted to the
// screens there are now.
#pragma once

#include <vector>

namespace hb {

// The window's inside (without the frame a window manager draws), in desktop pixels, and whether
// it fills its screen. A full-screen window keeps the place it had as a window, to go back to.
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 960, height = 640;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// A screen's area that windows may take (without panels and docks), in desktop pixels.
struct ScreenArea {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

// The frame around a window's inside, in pixels.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The smallest window side the game opens.
inline constexpr int kMinWindowSide = 64;

// A remembered placement on the screens of now: on the screen that holds its centre (else the one
// it overlaps most, else the first), shrunk with its shape kept until it fits there with its
// frame, and moved inside it. A placement with no screen to go to comes back as it is.
WindowPlacement fitToScreens(const WindowPlacement& placement,
                             const std::vector<ScreenArea>& screens, const WindowFrame& frame = {});

// The window turned a quarter (width and height swapped) about its centre, fitted to the screen.
WindowPlacement turnedWindow(const WindowPlacement& placement, const ScreenArea& screen,
                             const WindowFrame& frame = {});

}  // namespace hb
