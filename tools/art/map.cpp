// The city map's seals (plain, conquered, next) and the brush-stroke links between them.
#include <cmath>

#include "tools/art/drawers.h"

namespace hb::art {
namespace {

// Draws the map's round seals and the links between them, and registers each under its manifest
// name. The plain and conquered seals share a paper disc and broken ink rings, while the next seal
// is a dark glowing disc with a gold rim. Both links use one brush stroke, with a glow beneath the
// highlighted one. Drawings with random detail start their own Rng from a constant seed.
constexpr double sealCx = 48;
constexpr double sealCy = 47;
constexpr double sealR = 40;

void paperDisc(cairo_t* cr, Rgb tone, Rng& rng) {
    auto disc = circlePath(sealCx, sealCy, sealR);
    softShadow(cr, disc, 0, 3, 3, 0.4);
    paperFill(cr, disc, sealCx - sealR, sealCy - sealR, 2 * sealR, 2 * sealR, tone, rng);
    // The paint call below covers the whole clip region, so without this clip the shading would
    // spread over the transparent corners.
    cairo_save(cr);
    disc(cr);
    cairo_clip(cr);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(sealCx - 12, sealCy - 14, 4, sealCx, sealCy, sealR);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
    addStop(g, 1, palette::walnut, 0.18);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// A ring printed by a worn stamp: its ink broken by small gaps.
void stampRing(cairo_t* cr, double r, double width, Rgb ink, double alpha, Rng& rng) {
    // Ninety arcs of 4 degrees each get their own slight shift in radius and their own opacity,
    // which makes the ink uneven. The extra 0.01 radian overlaps the next arc, so no hairline seam
    // shows between them.
    const int parts = 90;
    cairo_set_line_width(cr, width);
    for (int i = 0; i < parts; ++i) {
        const double a0 = i * 2 * M_PI / parts;
        const double a1 = (i + 1) * 2 * M_PI / parts + 0.01;
        cairo_new_path(cr);
        cairo_arc(cr, sealCx, sealCy, r + rng.range(-0.4, 0.4), a0, a1);
        setColor(cr, ink, alpha * rng.range(0.75, 1.0));
        cairo_stroke(cr);
    }
    // Wider rings get more specks: a width of 6.5 gives 16 and 0.8 gives 2, the fraction being
    // dropped. Their centres stay within a third of the width from the ring's radius, so they land
    // on ink.
    const int gaps = static_cast<int>(width * 2.5);
    for (int i = 0; i < gaps; ++i) {
        const double a = rng.uniform() * 2 * M_PI;
        const double rr = r + rng.range(-width / 3, width / 3);
        circle(cr, sealCx + std::cos(a) * rr, sealCy + std::sin(a) * rr, rng.range(0.3, 0.8));
        setColor(cr, palette::paper, 0.5);
        cairo_fill(cr);
    }
}

Canvas plainSeal() {
    Canvas c(96, 96);
    Rng rng(901);
    paperDisc(c.cr(), palette::paper, rng);
    stampRing(c.cr(), 36, 2.0, hex(0x66727F), 0.7, rng);
    stampRing(c.cr(), 32, 0.8, hex(0x66727F), 0.5, rng);
    return c;
}

Canvas conqueredSeal() {
    Canvas c(96, 96);
    cairo_t* cr = c.cr();
    Rng rng(902);
    paperDisc(cr, hex(0xF6E6D2), rng);
    // A light vermilion wash inside keeps the brown name readable.
    circle(cr, sealCx, sealCy, 31);
    setColor(cr, palette::lacquer, 0.10);
    cairo_fill(cr);
    // This ring spans radius 32.25 to 38.75, just inside the disc's edge at 40. Both rings go over
    // the wash, which reaches to 31.
    stampRing(cr, 35.5, 6.5, hex(0xC0281E), 0.92, rng);
    stampRing(cr, 29.5, 1.2, hex(0xC0281E), 0.7, rng);
    return c;
}

Canvas nextSeal() {
    Canvas c(96, 96);
    cairo_t* cr = c.cr();
    auto disc = circlePath(sealCx, sealCy, sealR);
    // The glow is drawn first, from a circle one pixel larger, so the opaque disc hides its middle
    // and leaves a halo.
    glow(cr, circlePath(sealCx, sealCy, sealR + 1), 4, 1.0, hex(0xFFC21A));
    cairo_pattern_t* g =
        cairo_pattern_create_radial(sealCx - 10, sealCy - 12, 3, sealCx, sealCy, sealR);
    addStop(g, 0, hex(0x5A3A24));
    addStop(g, 1, hex(0x24150A));
    disc(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_pattern_t* ring = cairo_pattern_create_linear(0, sealCy - sealR, 0, sealCy + sealR);
    addStop(ring, 0, hex(0xFFF0A8));
    addStop(ring, 0.5, palette::gold);
    addStop(ring, 1, hex(0xB87400));
    // A 5-wide line at radius 37.5 covers 35 to 40, so its outer edge meets the disc's edge
    // exactly.
    circle(cr, sealCx, sealCy, sealR - 2.5);
    cairo_set_line_width(cr, 5);
    cairo_set_source(cr, ring);
    cairo_stroke(cr);
    cairo_pattern_destroy(ring);
    circle(cr, sealCx, sealCy, sealR - 8);
    cairo_set_line_width(cr, 1);
    setColor(cr, palette::gold, 0.6);
    cairo_stroke(cr);
    return c;
}

// A brush stroke pointing up: full and round at its foot, drawn out to a point at the top.
void brushStroke(cairo_t* cr, Rgb ink, double alpha, Rng& rng) {
    const double cx = 18;
    // The outline is a lambda because it is needed twice: filling uses up the path, and the
    // streaks then need it again as a clip.
    auto stroke = [&](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, cx, 3);
        cairo_curve_to(k, cx + 4, 18, cx + 9, 40, cx + 9, 56);
        cairo_curve_to(k, cx + 9, 66, cx - 9, 67, cx - 9, 57);
        cairo_curve_to(k, cx - 9, 42, cx - 3, 18, cx, 3);
        cairo_close_path(k);
    };
    stroke(cr);
    setColor(cr, ink, alpha);
    cairo_fill(cr);
    // Dry-brush streaks: paper showing through along the stroke.
    cairo_save(cr);
    stroke(cr);
    cairo_clip(cr);
    for (int i = 0; i < 7; ++i) {
        const double x = cx + rng.range(-7, 7);
        cairo_move_to(cr, x, rng.range(30, 62));
        // The upper end moves 15% towards the centre line, so the streaks follow the taper: one
        // starting at x = 25 ends at 23.95.
        cairo_line_to(cr, x * 0.85 + cx * 0.15, rng.range(8, 28));
        cairo_set_line_width(cr, rng.range(0.4, 1.1));
        cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.1, 0.3));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

Canvas link(bool highlighted) {
    Canvas c(36, 72);
    Rng rng(903);
    if (highlighted) {
        glow(
            c.cr(),
            [](cairo_t* k) {
                // This is brushStroke's outline with its cx of 18 worked in, such as 27 for cx +
                // 9. Change both together, or the glow will no longer fit the stroke.
                cairo_new_sub_path(k);
                cairo_move_to(k, 18, 3);
                cairo_curve_to(k, 22, 18, 27, 40, 27, 56);
                cairo_curve_to(k, 27, 66, 9, 67, 9, 57);
                cairo_curve_to(k, 9, 42, 15, 18, 18, 3);
                cairo_close_path(k);
            },
            3, 1.0, hex(0xFFC21A));
        brushStroke(c.cr(), hex(0xC0281E), 0.95, rng);
    } else {
        brushStroke(c.cr(), palette::ink, 0.55, rng);
    }
    return c;
}

}  // namespace

// The names and canvas sizes must agree with the manifest, since the generator reports a mismatch
// and leaves the image out.
void addMapDrawers(Registry& r) {
    r.push_back({"cityBase.png", plainSeal});
    r.push_back({"cityBaseFinished.png", conqueredSeal});
    r.push_back({"cityBaseHighlight.png", nextSeal});
    r.push_back({"cityLink.png", [] { return link(false); }});
    r.push_back({"cityLinkHighlight.png", [] { return link(true); }});
}

}  // namespace hb::art
