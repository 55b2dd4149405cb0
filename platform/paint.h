// The walk of the display tree that every painter shares, and the arithmetic they share.
//
// A painter implements Canvas: it is handed each leaf that shows, in drawing order, with the
// transform from the leaf's own coordinates to screen pixels and the alpha multiplied down the
// tree. Visibility, alpha and the composition of transforms are decided here once, so that the
// window, the headless screenshots and the page draw the same things.
#pragma once

#include "platform/device.h"
#include "platform/display.h"
#include "platform/geometry.h"

#include <algorithm>
#include <cstdint>

namespace hb {

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void drawImage(const Image& image, const Affine& toPixels, float alpha) = 0;
    virtual void drawRect(const Rect& rect, const Affine& toPixels, float alpha) = 0;
    virtual void drawText(const Text& text, const Affine& toPixels, float alpha) = 0;
};

// From content units to the screen's pixels.
Affine contentToPixels(const ScreenMetrics& metrics);

// Hands every shown leaf of the tree to the canvas, in drawing order.
void paintTree(const Group& root, const ScreenMetrics& metrics, Canvas& canvas);

// The part of a sheet's picture (in the picture's pixels) that a frame shows, or the whole
// picture for a plain image.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelBox sheetFrameSource(const Image& image, int pictureWidth, int pictureHeight);

// The desaturate effect comes in 21 steps (0 = none, 20 = fully grey), so that a picture is
// turned grey once per step rather than once per frame.
int desaturateLevel(float intensity);
// Turns RGBA pixels towards their grey value 0.299 R + 0.587 G + 0.114 B by level / 20.
void desaturatePixels(std::uint8_t* rgba, int width, int height, int pitchBytes, int level);

// Where a line of a laid-out text starts, in content units from the text's left edge.
float lineOffset(const TextLayout& layout, std::size_t line, TextAlign align);

// A picture that did not load shows as a magenta box with a dark frame this wide.
inline constexpr Color kMissingPictureFill{1, 0, 1, 1};
inline constexpr Color kMissingPictureFrame{0.3f, 0, 0.3f, 1};
inline float missingPictureFrameWidth(const Bounds& box) {
    return std::max(1.0f, std::min(box.width(), box.height()) / 16);
}

// The offsets of an embossed text's shadow and highlight copies, in content units.
inline constexpr Vec2 kEmbossShadowOffset{-1, -1};
inline constexpr Vec2 kEmbossHighlightOffset{1, 1};

}  // namespace hb
