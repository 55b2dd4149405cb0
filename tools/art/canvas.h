// Drawing kit of the art generator: canvases, palette, soft shadows, textures and text.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace hb::art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb hex(uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
// Multiplies towards black (f < 1) or blends towards white (f > 1, up to 2 = white).
Rgb shade(Rgb c, double f);
void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

namespace palette {
inline constexpr Rgb woodLight = hex(0xE9C58F);
inline constexpr Rgb woodMid = hex(0xC98F4E);
inline constexpr Rgb walnut = hex(0x7A4A24);
inline constexpr Rgb walnutDark = hex(0x4A2C14);
inline constexpr Rgb paper = hex(0xF3E7CF);
inline constexpr Rgb ink = hex(0x2B2118);
inline constexpr Rgb lacquer = hex(0xA8231C);
inline constexpr Rgb lacquerPressed = hex(0x7E1914);
inline constexpr Rgb gold = hex(0xF2AB00);
inline constexpr Rgb goldLight = hex(0xFFD766);
inline constexpr Rgb goldDark = hex(0x9A6A00);
inline constexpr Rgb jade = hex(0x3F7F6A);
inline constexpr Rgb slate = hex(0x4B5563);
inline constexpr Rgb inkBlue = hex(0x22405E);
inline constexpr Rgb redChar = hex(0xB3191B);
inline constexpr Rgb blackChar = hex(0x1C1C1C);
inline constexpr Rgb ivory = hex(0xF7EEDB);
}  // namespace palette

// A small deterministic generator: the art must come out byte for byte the same on every run.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }

  private:
    uint64_t state_;
};

// An ARGB image with its drawing context.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    bool writePng(const std::string& path) const;
    // JPEG has no alpha: the image is flattened on white first.
    bool writeJpeg(const std::string& path, int quality) const;

  private:
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// Sets a path on the context it is given; used to draw one shape several times (shadow, fill).
using PathFn = std::function<void(cairo_t*)>;

// Gaussian-like blur (three box passes) of an image surface in place.
void blurSurface(cairo_surface_t* surface, double radius);

// Paints a blurred copy of the shape, offset by (dx, dy), in colour c at the given alpha.
void softShadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur, double alpha,
                Rgb c = {0, 0, 0});
// A glow is a shadow that is not offset.
inline void glow(cairo_t* cr, const PathFn& shape, double blur, double alpha, Rgb c) {
    softShadow(cr, shape, 0, 0, blur, alpha, c);
}
// Darkens the inside of the shape along its edge, as if it were sunk into the surface.
void innerShadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur, double alpha);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
PathFn roundedRectPath(double x, double y, double w, double h, double r);
PathFn circlePath(double cx, double cy, double r);

// Textures. Each covers the current clip of the context.
// Random per-pixel brightness change of up to +-amount (0..1), alpha kept.
void addGrain(cairo_surface_t* surface, Rng& rng, double amount);
// Faint arcs of wood grain running along x over the rectangle.
void woodGrain(cairo_t* cr, double x, double y, double w, double h, Rng& rng, Rgb dark,
               double alpha, int lines);
// Short curved fibres of rice paper.
void paperFibres(cairo_t* cr, double x, double y, double w, double h, Rng& rng, Rgb c, double alpha,
                 int count);
// A filled wooden area: a light-to-mid gradient, grain and a soft vignette.
void woodFill(cairo_t* cr, const PathFn& shape, double x, double y, double w, double h, Rgb light,
              Rgb dark, Rgb grain, Rng& rng);
// Paper of the given colour with fibres and a light mottling.
void paperFill(cairo_t* cr, const PathFn& shape, double x, double y, double w, double h, Rgb c,
               Rng& rng);

// Fonts: the faces fontconfig resolves for each role, found once.
struct Fonts {
    std::string hei;      // bold sans CJK face for the pieces' characters
    std::string kaiTw;    // brush face, traditional forms
    std::string kaiCn;    // brush face, simplified forms
    std::string display;  // Latin display serif
};
const Fonts& fonts();

// A text layout in the given family, pixel size and weight.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const std::string& family, double px,
                        PangoWeight weight = PANGO_WEIGHT_BOLD);
// Ink extents of a layout in pixels.
PangoRectangle inkExtents(PangoLayout* layout);
// Sets the path of the text with its ink box centred on (cx, cy).
void textPathCentred(cairo_t* cr, PangoLayout* layout, double cx, double cy);
// Fills the text centred on (cx, cy).
void textCentred(cairo_t* cr, const std::string& text, const std::string& family, double px,
                 double cx, double cy, Rgb c, double alpha = 1.0,
                 PangoWeight weight = PANGO_WEIGHT_BOLD);

// Copies src onto the canvas turned a quarter clockwise (src width becomes the height).
void paintTurnedClockwise(cairo_t* cr, cairo_surface_t* src, int srcWidth, int srcHeight);

}  // namespace hb::art
