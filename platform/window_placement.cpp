// Fitting a window to a screen: which screen, how much smaller, where on it.
#include "platform/window_placement.h"

#include <algorithm>
#include <cmath>

namespace hb {

namespace {

// Fits a window rectangle to a screen area. `fitToScreens` picks the screen, trying first the one
// that holds the window's centre, and `turnedWindow` swaps the sides on a given screen. Both hand
// the result to `fitInside`, which shrinks before it moves, because the allowed positions depend
// on the final size.
long overlap(const WindowPlacement& p, const ScreenArea& s) {
    const long w = std::min(p.x + p.width, s.x + s.width) - std::max(p.x, s.x);
    const long h = std::min(p.y + p.height, s.y + s.height) - std::max(p.y, s.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool holds(const ScreenArea& s, long x, long y) {
    // Right and bottom edges are left out, so a point where two screens meet belongs to one only:
    // x = 1920 is outside a screen from 0 with width 1920.
    return x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height;
}

// Fits the window inside one screen, frame included: shrunk keeping its shape, then moved in.
WindowPlacement fitInside(WindowPlacement p, const ScreenArea& s, const WindowFrame& f) {
    const int roomW = std::max(kMinWindowSide, s.width - f.left - f.right);
    const int roomH = std::max(kMinWindowSide, s.height - f.top - f.bottom);
    // Raised to the minimum before the divisions below, so a side of 0 cannot be a divisor.
    p.width = std::max(p.width, kMinWindowSide);
    p.height = std::max(p.height, kMinWindowSide);
    // The 1.0 keeps a window from being enlarged. A 1600x800 window with 800x600 of room gets 0.5,
    // becomes 800x400 and moves by 400 and 200 to keep its centre.
    const double scale = std::min(
        {1.0, static_cast<double>(roomW) / p.width, static_cast<double>(roomH) / p.height});
    if (scale < 1) {
        // About its centre.
        const int w = std::max(kMinWindowSide, static_cast<int>(std::floor(p.width * scale)));
        const int h = std::max(kMinWindowSide, static_cast<int>(std::floor(p.height * scale)));
        p.x += (p.width - w) / 2;
        p.y += (p.height - h) / 2;
        p.width = w;
        p.height = h;
    }
    const int left = s.x + f.left, top = s.y + f.top;
    // `std::clamp` needs an upper bound not below the lower one; a window larger than its room is
    // pinned to the left and top.
    p.x = std::clamp(p.x, left, std::max(left, s.x + s.width - f.right - p.width));
    p.y = std::clamp(p.y, top, std::max(top, s.y + s.height - f.bottom - p.height));
    return p;
}

}  // namespace

WindowPlacement fitToScreens(const WindowPlacement& placement,
                             const std::vector<ScreenArea>& screens, const WindowFrame& frame) {
    const ScreenArea* home = nullptr;
    const long cx = placement.x + placement.width / 2, cy = placement.y + placement.height / 2;
    for (const ScreenArea& s : screens) {
        if (holds(s, cx, cy)) {
            home = &s;
            break;
        }
    }
    long best = 0;
    for (const ScreenArea& s : screens) {
        if (home == nullptr && overlap(placement, s) > best) {
            best = overlap(placement, s);
            home = &s;
        }
    }
    if (home == nullptr) {
        if (screens.empty()) return placement;
        // On no screen any more (one was unplugged): the middle of the first.
        WindowPlacement centred = placement;
        const ScreenArea& s = screens.front();
        // Can be off the screen at first: 1000 wide on 800 gives -100, and shrinking to 800 in
        // `fitInside` adds the 100 back.
        centred.x = s.x + (s.width - placement.width) / 2;
        centred.y = s.y + (s.height - placement.height) / 2;
        return fitInside(centred, s, frame);
    }
    return fitInside(placement, *home, frame);
}

WindowPlacement turnedWindow(const WindowPlacement& placement, const ScreenArea& screen,
                             const WindowFrame& frame) {
    WindowPlacement turned = placement;
    turned.width = placement.height;
    turned.height = placement.width;
    // A 960x640 window at 100, 100 becomes 640x960 at 260, -60 before it is fitted.
    turned.x = placement.x + (placement.width - turned.width) / 2;
    turned.y = placement.y + (placement.height - turned.height) / 2;
    return fitInside(turned, screen, frame);
}

}  // namespace hb
