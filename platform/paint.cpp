// The shared walk of the display tree and the painters' shared arithmetic.
#include "platform/paint.h"

#include <algorithm>
#include <cmath>

namespace hb {

namespace {

void paintObject(const DisplayObject& o, const Affine& parent, float parentAlpha, Canvas& canvas) {
    if (!o.isVisible || o.alpha <= 0 || o.isRemoved()) return;
    const float alpha = parentAlpha * std::min(o.alpha, 1.0f);
    const Affine m = parent * o.localTransform();
    switch (o.kind()) {
        case DisplayKind::Group:
        case DisplayKind::Button: {
            const auto& g = static_cast<const Group&>(o);
            for (int i = 0; i < g.numChildren(); ++i) paintObject(*g.child(i), m, alpha, canvas);
            break;
        }
        case DisplayKind::Image:
        case DisplayKind::Sprite:
            canvas.drawImage(static_cast<const Image&>(o), m, alpha);
            break;
        case DisplayKind::Rect:
            canvas.drawRect(static_cast<const Rect&>(o), m, alpha);
            break;
        case DisplayKind::Text:
            canvas.drawText(static_cast<const Text&>(o), m, alpha);
            break;
    }
}

}  // namespace

Affine contentToPixels(const ScreenMetrics& m) {
    // Works out as scale * (x - origin): with scaleX 2 and screenOriginX -40, x = -40 lands on
    // pixel 0 and x = 0 on pixel 80.
    return Affine{
        m.scaleX, 0, 0, m.scaleY, -m.screenOriginX * m.scaleX, -m.screenOriginY * m.scaleY};
}

void paintTree(const Group& root, const ScreenMetrics& metrics, Canvas& canvas) {
    paintObject(root, contentToPixels(metrics), 1.0f, canvas);
}

PixelBox sheetFrameSource(const Image& img, int pw, int ph) {
    const ImageSheet& sheet = img.sheet();
    if (img.sheetFrame() <= 0 || pw <= 0 || ph <= 0 || sheet.frameWidth <= 0) {
        return {0, 0, pw, ph};
    }
    // At least one column, so that a picture narrower than a frame does not lead to a division by
    // zero below.
    const int cols = std::max(1, pw / sheet.frameWidth);
    // Frames count from 1, row by row. In a picture 100 wide with frames of 32x48 there are 3
    // columns, so frame 5 has n = 4 and starts at (32, 48).
    const int n = img.sheetFrame() - 1;
    return {(n % cols) * sheet.frameWidth, (n / cols) * sheet.frameHeight, sheet.frameWidth,
            sheet.frameHeight};
}

int desaturateLevel(float intensity) {
    return std::clamp(static_cast<int>(std::lround(intensity * 20)), 0, 20);
}

void desaturatePixels(std::uint8_t* rgba, int width, int height, int pitch, int level) {
    const float k = static_cast<float>(level) / 20.0f;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = row + x * 4;
            // Taken before the channels are overwritten. At level 10, red 200 alone gives l = 59.8
            // and becomes 130, 30, 30; alpha is left as it is.
            const float l = 0.299f * px[0] + 0.587f * px[1] + 0.114f * px[2];
            for (int ch = 0; ch < 3; ++ch) {
                px[ch] = static_cast<std::uint8_t>(std::lround(px[ch] + (l - px[ch]) * k));
            }
        }
    }
}

// In a layout 100 wide, a line of 60 starts at 0, 20 or 40. A line without a recorded width counts
// as 0 wide.
float lineOffset(const TextLayout& layout, std::size_t line, TextAlign align) {
    const float lw = line < layout.lineWidths.size() ? layout.lineWidths[line] : 0;
    switch (align) {
        case TextAlign::Left:
            return 0;
        case TextAlign::Center:
            return (layout.width - lw) / 2;
        case TextAlign::Right:
            return layout.width - lw;
    }
    return 0;
}

}  // namespace hb
