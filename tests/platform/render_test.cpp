// Screenshots by the software renderer: pixels, letterboxing, placeholders, frames, text.
// The desaturate effect and text layout are checked here too.
#include "platform/image_file.h"
#include "tests/platform/support.h"

#include <gtest/gtest.h>

#include <string>

namespace hb {
namespace {

using test::makePlatform;
using test::scratchPath;

// Draws small scenes, saves a screenshot of each and reads it back from disk, so the pixel checks
// cover the renderer together with the image writer and reader. shoot() does that round trip and
// rgb() splits a pixel for comparison. Expected pixels follow from object centres and sizes, at
// one pixel per content unit unless the test sets another screen size. Thresholds and small
// tolerances allow for blending and rounding. Objects must be fully set up before shoot() is
// called, because the picture shows the state at that moment.
RgbaImage shoot(Platform& p, const std::string& name) {
    std::string error;
    const std::string path = scratchPath(name);
    EXPECT_TRUE(p.screenshot(path, error)) << error;
    RgbaImage img;
    EXPECT_TRUE(readImage(path, img)) << path;
    return img;
}

// Channels of a pixel, for readable expectations.
struct Rgb {
    int r, g, b;
};
// Red sits in the top eight bits, then green and blue; the lowest eight bits are left out. For
// 0xFF8000FF the result is 255, 128, 0.
Rgb rgb(std::uint32_t px) {
    return {static_cast<int>(px >> 24), static_cast<int>((px >> 16) & 255),
            static_cast<int>((px >> 8) & 255)};
}

TEST(Render, ObjectsLandOnTheirPixelsInDrawingOrder) {
    auto p = makePlatform();
    Display& d = p->display();
    d.newImage(d.stage(), "red.png", 100, 100);  // 40 x 20: x 80..120, y 90..110
    Rect* half = d.newRect(d.stage(), 300, 100, 100, 100);
    half->setFillColor(0, 0, 1, 0.5f);
    Rect* framed = d.newRoundedRect(d.stage(), 500, 100, 100, 60, 12);
    framed->setFillColor(0, 1, 0);
    framed->setStrokeColor(1, 1, 1);
    framed->setStrokeWidth(6);
    Image* turned = d.newImage(d.stage(), "red.png", 700, 100);
    turned->rotation = 90;  // 20 wide, 40 high
    Image* hidden = d.newImage(d.stage(), "blue.png", 100, 100);
    // It was added last at the same place as the first red picture, so it would cover that one if
    // visibility were ignored.
    hidden->isVisible = false;

    const RgbaImage img = shoot(*p, "order.png");
    ASSERT_EQ(img.width, 960);
    ASSERT_EQ(img.height, 640);
    const Rgb red = rgb(img.at(100, 100));
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.b, 10);  // the hidden blue image is not drawn over it
    // Five pixels past the right edge at 120, where the black background shows.
    EXPECT_EQ(rgb(img.at(125, 100)).r, 0);
    const Rgb blue = rgb(img.at(300, 100));  // half blue over black
    // Half of 255 is 127.5, and the tolerance leaves room for rounding.
    EXPECT_NEAR(blue.b, 128, 3);
    const Rgb green = rgb(img.at(500, 100));
    EXPECT_GT(green.g, 240);
    // The rectangle is 60 high around y 100, so its top edge is at 70, in the middle of the
    // stroke.
    const Rgb stroke = rgb(img.at(500, 70));  // the top edge
    EXPECT_GT(stroke.r, 200);
    EXPECT_GT(stroke.b, 200);
    // With square corners the 6 wide stroke would reach out to (447, 67) and cover this pixel.
    EXPECT_EQ(rgb(img.at(448, 68)).g, 0);     // the rounded corner is cut away
    // Unturned, the picture would end at y 110 and reach x 720, so this pixel and the next one
    // would both give the opposite result.
    EXPECT_GT(rgb(img.at(700, 118)).r, 240);  // turned: 40 high...
    EXPECT_EQ(rgb(img.at(715, 100)).r, 0);    // ...and 20 wide
}

TEST(Render, KeepRatioCentresTheContentAndStretchFillsTheScreen) {
    {
        // 1000 x 640 for a 960 x 640 content area: 20 pixels of margin at each side.
        auto p = makePlatform(1000, 640);
        const ScreenMetrics& m = p->screen();
        EXPECT_EQ(m.screenOriginX, -20);
        EXPECT_EQ(m.actualContentWidth, 1000);
        // The bar covers content x 0 to 10. With a 20 pixel margin and a scale of 1 it lands on
        // pixels 20 to 30, so pixel 25 is white and pixel 10 is margin.
        Rect* r = p->display().newRect(p->display().stage(), 5, 320, 10, 640);
        r->setFillColor(1, 1, 1);
        const RgbaImage img = shoot(*p, "letterbox.png");
        EXPECT_EQ(rgb(img.at(10, 320)).r, 0);  // the margin
        EXPECT_EQ(rgb(img.at(25, 320)).r, 255);
    }
    {
        ContentArea stretch;
        stretch.scaling = ContentFit::Stretch;
        // Twice the content's width at the same height: the horizontal scale becomes 2 and the
        // vertical one stays at 1. The same bar now covers pixels 0 to 20 with no margin before
        // it.
        auto p = makePlatform(1920, 640, stretch);
        EXPECT_EQ(p->screen().scaleX, 2);
        EXPECT_EQ(p->screen().screenOriginX, 0);
        Rect* r = p->display().newRect(p->display().stage(), 5, 320, 10, 640);
        r->setFillColor(1, 1, 1);
        const RgbaImage img = shoot(*p, "stretch.png");
        EXPECT_EQ(rgb(img.at(15, 320)).r, 255);  // content x 7.5
        EXPECT_EQ(rgb(img.at(25, 320)).r, 0);
    }
}

TEST(Render, MissingPicturesAreMagentaBoxesOfASensibleSize) {
    auto p = makePlatform();
    Display& d = p->display();
    Image* lost = d.newImage(d.stage(), "no-such-picture.png", 100, 100);
    EXPECT_FALSE(lost->loaded());
    // With no file and no size given, the box falls back to 64.
    EXPECT_EQ(lost->width(), 64);
    Image* sized = d.newImageRect(d.stage(), "no-such-picture.png", 200, 50);
    sized->setPosition(400, 100);
    EXPECT_EQ(sized->width(), 200);
    // The frame size comes from the arguments, so a sheet that could not be loaded still gives its
    // frames the right size.
    ImageSheet sheet = d.newImageSheet("no-such-sheet.png", 81, 90, 7);
    EXPECT_FALSE(sheet.loaded);
    Image* frame = d.newImage(d.stage(), sheet, 3);
    frame->setPosition(700, 100);
    EXPECT_EQ(frame->height(), 90);

    const RgbaImage img = shoot(*p, "missing.png");
    // The point (480, 100) lies inside the box that is 200 wide around x 400 but outside one of
    // the fallback size, which would end at 432.
    for (auto [x, y] : {std::pair{100, 100}, {480, 100}, {700, 130}}) {
        const Rgb c = rgb(img.at(x, y));
        EXPECT_GT(c.r, 240) << x;
        EXPECT_LT(c.g, 10) << x;
        EXPECT_GT(c.b, 240) << x;
    }
}

TEST(Render, SheetFramesAndTheDesaturateEffect) {
    auto p = makePlatform();
    Display& d = p->display();
    ImageSheet sheet = d.newImageSheet("sheet.png", 10, 10);
    Image* green = d.newImage(d.stage(), sheet, 2);
    green->setPosition(50, 50);
    // A 10 by 10 frame scaled by 4 covers 40 by 40, so the pixel read at its centre is well away
    // from neighbouring frames.
    green->setScale(4);
    Image* grey = d.newImage(d.stage(), "red.png", 200, 50);
    grey->setDesaturate(1);
    Image* partly = d.newImage(d.stage(), "red.png", 300, 50);
    partly->setDesaturate(0.5f);

    const RgbaImage img = shoot(*p, "frames.png");
    const Rgb g = rgb(img.at(50, 50));
    EXPECT_GT(g.g, 240);
    EXPECT_LT(g.r, 10);
    const Rgb flat = rgb(img.at(200, 50));
    // Red weighs 0.299 in the usual luminance sum, and 0.299 x 255 is about 76.
    EXPECT_NEAR(flat.r, 76, 3);  // the red's luminance
    EXPECT_EQ(flat.r, flat.g);
    EXPECT_EQ(flat.g, flat.b);
    const Rgb half = rgb(img.at(300, 50));
    // Halfway between red and its grey: (255 + 76)/2 is about 165 for red, and 76/2 = 38 for
    // green.
    EXPECT_GT(half.r, 150);
    EXPECT_GT(half.g, 20);
}

TEST(Render, TextIsLaidOutWrappedAndDrawn) {
    auto p = makePlatform();
    Display& d = p->display();
    TextOptions o;
    o.text = "Halfboard";
    o.fontSize = 40;
    o.x = 200;
    o.y = 100;
    o.color = Color{1, 1, 0, 1};
    Text* one = d.newText(d.stage(), o);
    EXPECT_GT(one->width(), 100);
    EXPECT_LT(one->width(), 300);
    EXPECT_EQ(one->layout().lines.size(), 1u);
    // Kept now because the font size of this text is doubled further down.
    const float oneHeight = one->height();

    o.text = "the hidden-piece variant of chess on half a board";
    o.width = 200;
    o.fontSize = 20;
    o.y = 300;
    o.align = TextAlign::Center;
    Text* wrapped = d.newText(d.stage(), o);
    // A text with a set width reports that width, even when its longest line is shorter.
    EXPECT_EQ(wrapped->width(), 200);
    EXPECT_GE(wrapped->layout().lines.size(), 3u);
    for (float w : wrapped->layout().lineWidths) EXPECT_LE(w, 200);

    // The sentence has no spaces, so wrapping at words alone would leave it on one line wider than
    // 100.
    o.text = "半盤棋：翻開暗子，吃掉對方";
    o.width = 100;
    o.y = 500;
    Text* chinese = d.newText(d.stage(), o);
    EXPECT_GE(chinese->layout().lines.size(), 2u);  // breaks between characters
    EXPECT_GT(chinese->layout().lineWidths[0], 50);

    one->setFontSize(80);
    // Twice the font size should give about twice the height; 1.8 leaves slack for rounded font
    // metrics.
    EXPECT_GT(one->height(), 1.8f * oneHeight);

    const RgbaImage img = shoot(*p, "text.png");
    // Taken after the font size changed, so the bounds match the text as drawn in the screenshot.
    const Bounds b = one->contentBounds();
    int lit = 0;
    for (int y = static_cast<int>(b.yMin); y < static_cast<int>(b.yMax); ++y) {
        for (int x = static_cast<int>(b.xMin); x < static_cast<int>(b.xMax); ++x) {
            const Rgb c = rgb(img.at(x, y));
            // Counts nearly pure yellow, so the dim edge pixels of the letters are left out.
            if (c.r > 200 && c.g > 200 && c.b < 50) ++lit;
        }
    }
    EXPECT_GT(lit, 500);
}

TEST(Render, AScreenshotThatCannotBeWrittenSaysSo) {
    auto p = makePlatform();
    std::string error;
    EXPECT_FALSE(p->screenshot("/no/such/folder/shot.png", error));
    // Returning false is not enough: the message must name the path so that the user can see what
    // failed.
    EXPECT_NE(error.find("/no/such/folder"), std::string::npos);
}

}  // namespace
}  // namespace hb
