// Buttons, icon buttons, settings plates, tiles and check boxes, with their pressed looks.
#include <cmath>
#include <string>

#include "tools/art/drawers.h"
#include "tools/art/ui.h"

namespace hb::art {

// ---- Shared looks --------------------------------------------------------------------------

void lacquerPlate(cairo_t* cr, const PathFn& shape, double top, double bottom, bool pressed) {
    // The shape comes in at its resting place, so the pressed look needs one shift that the plate,
    // its shadow, its shading and its edge all share.
    const double off = pressed ? pressDepth : 0;
    auto placed = [&](cairo_t* k) {
        // Cairo stores path points already transformed, so the path keeps its shift after the
        // restore, while later drawing on the same context is not moved.
        cairo_save(k);
        cairo_translate(k, 0, off);
        shape(k);
        cairo_restore(k);
    };
    softShadow(cr, placed, 0, pressed ? 1.0 : 3.0, pressed ? 1.5 : 2.5, pressed ? 0.45 : 0.5);

    // The pressed look turns the shading over: at rest it runs from 1.25 at the top down to 0.72,
    // pressed from 0.85 up to 1.1, so the plate reads as sunk.
    const Rgb base = pressed ? palette::lacquerPressed : palette::lacquer;
    // The gradient lies in the plain coordinates of cr, not inside placed, so the shift has to be
    // added by hand here and again for the edge.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top + off, 0, bottom + off);
    addStop(g, 0, shade(base, pressed ? 0.85 : 1.25));
    addStop(g, 0.5, base);
    addStop(g, 1, shade(base, pressed ? 1.1 : 0.72));
    cairo_new_path(cr);
    placed(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to its source pattern, so this gives up just the one
    // taken at creation.
    cairo_pattern_destroy(g);

    // Lacquer sheen on the upper half; a pressed plate is lit from inside its rim instead.
    cairo_save(cr);
    // The fill above has used up its path, so the shape is built again, this time as a clip that
    // keeps the sheen inside the plate.
    placed(cr);
    cairo_clip(cr);
    if (pressed) {
        // The clip is dropped before the inner shadow is drawn. Both branches restore exactly
        // once, which keeps the save above balanced.
        cairo_restore(cr);
        innerShadow(cr, placed, 0, 2, 2, 0.5);
    } else {
        // The sheen fades to nothing at mid-height: for a plate from 2 to 58 it ends at 30. Below
        // that the gradient carries on its last stop, which is clear, so painting the whole clip
        // leaves the lower half as it was.
        cairo_pattern_t* sheen = cairo_pattern_create_linear(0, top, 0, (top + bottom) / 2);
        cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.28);
        cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0.0);
        cairo_set_source(cr, sheen);
        cairo_paint(cr);
        cairo_pattern_destroy(sheen);
        cairo_restore(cr);
    }

    cairo_pattern_t* edge = cairo_pattern_create_linear(0, top + off, 0, bottom + off);
    addStop(edge, 0, pressed ? palette::gold : palette::goldLight);
    addStop(edge, 0.5, palette::gold);
    addStop(edge, 1, palette::goldDark);
    cairo_new_path(cr);
    placed(cr);
    // A stroke straddles its path, so 1.2 of this edge falls outside the shape. Callers must leave
    // that much free around the plate, plus pressDepth below it.
    cairo_set_line_width(cr, 2.4);
    cairo_set_source(cr, edge);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
}

// Draws the plate and a ring into the canvas and reports where the face ended up, so that a
// pictogram can be placed on it without knowing about the pressed shift.
RoundFace roundButton(Canvas& c, bool pressed) {
    const double size = std::min(c.width(), c.height());
    // The margin grows with the canvas but never falls below 3: a canvas of 200 gets 9 and a
    // radius of 91, one of 48 gets 3 rather than 2.16 and a radius of 21.
    const double margin = std::max(3.0, size * 0.045);
    const double r = size / 2 - margin;
    const double cx = c.width() / 2.0;
    // The face sits a little above the middle, leaving more room below for the shadow and the
    // pressed shift. At size 200 the centre is at 96.4.
    const double cy = c.height() / 2.0 - margin * 0.4;
    // The plate is passed in its resting place because lacquerPlate adds the shift itself; adding
    // it here too would sink the face twice.
    lacquerPlate(c.cr(), circlePath(cx, cy, r), cy - r, cy + r, pressed);
    const double off = pressed ? pressDepth : 0;
    // A thin inner gold ring.
    circle(c.cr(), cx, cy + off, r - std::max(3.5, r * 0.12));
    cairo_set_line_width(c.cr(), std::max(1.0, r * 0.025));
    setColor(c.cr(), palette::gold, 0.7);
    cairo_stroke(c.cr());
    // The centre already includes the pressed shift, so callers must not add it again. The radius
    // is that of the plate, not of the inner ring.
    return {cx, cy + off, r};
}

// The glyph must already be placed and sized; top and bottom set the span of the gold gradient and
// do not move or scale the path.
void goldGlyph(cairo_t* cr, const PathFn& glyph, double top, double bottom) {
    softShadow(cr, glyph, 0, 1.5, 1.2, 0.6, hex(0x2A0805));
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    addStop(g, 0, hex(0xFFE9A0));
    addStop(g, 0.5, palette::gold);
    addStop(g, 1, hex(0xC07E00));
    cairo_new_path(cr);
    glyph(cr);
    cairo_set_source(cr, g);
    // The path is kept after the fill so that the engraved edge follows the same outline. The fill
    // uses the rule set on the context, and pictograms with holes or crossing parts count on the
    // winding rule.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 0.8);
    setColor(cr, hex(0x6A3A00), 0.5);
    cairo_stroke(cr);
}

// The rectangle should be the bounds of the shape: it is handed to paperFill, and its y and h span
// the light and dark shading. The random source belongs to the caller and is handed on to
// paperFill.
void paperPlate(cairo_t* cr, const PathFn& shape, double x, double y, double w, double h,
                Rng& rng) {
    softShadow(cr, shape, 0, 2.5, 2.5, 0.4);
    paperFill(cr, shape, x, y, w, h, palette::paper, rng);
    // cairo_paint covers everything the clip allows, so the shading needs the shape as a clip. The
    // restore comes before the frame is stroked, or the outer half of its line would be cut away.
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
    // White fades out by the middle and walnut comes in from there, so the plate is lit at the top
    // and slightly darker at the foot.
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0);
    addStop(g, 1, palette::walnut, 0.18);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, palette::walnut, 0.85);
    cairo_stroke(cr);
}

namespace {

// ---- Plate buttons -------------------------------------------------------------------------

Canvas plateButton(int w, int h, bool pressed) {
    Canvas c(w, h);
    // The cap of 16 takes over from a height of 50 upwards; a height of 56 would otherwise give
    // 17.92.
    const double r = std::min(h * 0.32, 16.0);
    const double x = 3;
    const double y = 2;
    const double pw = w - 6;
    const double ph = h - 8;
    lacquerPlate(c.cr(), roundedRectPath(x, y, pw, ph, r), y, y + ph, pressed);
    // An inner gold line frames the label.
    const double off = pressed ? pressDepth : 0;
    // This line is drawn outside lacquerPlate, so it needs the shift itself. It runs 5 inside the
    // plate, with a smaller corner radius to follow the outer one.
    roundedRect(c.cr(), x + 5, y + 5 + off, pw - 10, ph - 10, std::max(2.0, r - 4));
    cairo_set_line_width(c.cr(), 1);
    setColor(c.cr(), palette::gold, pressed ? 0.35 : 0.5);
    cairo_stroke(c.cr());
    return c;
}

// ---- Pictograms (paths centred on (x, y), fitting a box of side s) ------------------------

void playGlyph(cairo_t* cr, double x, double y, double s) {
    const double r = s * 0.06;
    const double ax = x - s * 0.3, ay = y - s * 0.42;
    const double bx = x - s * 0.3, by = y + s * 0.42;
    const double tx = x + s * 0.45, ty = y;
    // Pictograms open a new sub-path and do not clear the path, so several of them can be joined
    // into one and filled together.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, ax, ay + r);
    cairo_line_to(cr, bx, by - r);
    cairo_curve_to(cr, bx, by, bx + r, by, bx + r * 1.5, by - r * 0.8);
    cairo_line_to(cr, tx - r, ty + r * 0.6);
    cairo_curve_to(cr, tx, ty, tx, ty, tx - r, ty - r * 0.6);
    cairo_line_to(cr, ax + r * 1.5, ay + r * 0.8);
    // The last curve ends where the outline began, so closing the path adds no visible edge.
    cairo_curve_to(cr, ax + r, ay, ax, ay, ax, ay + r);
    cairo_close_path(cr);
}

// Each tooth takes one eighth of the turn, 45 degrees, and the outline steps from the root radius
// to the tip radius and back within it.
void gearGlyph(cairo_t* cr, double x, double y, double s) {
    const int teeth = 8;
    const double ro = s * 0.5;
    const double ri = s * 0.38;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth; ++i) {
        const double a = i * 2 * M_PI / teeth;
        const double half = M_PI / teeth;
        // With half at 22.5 degrees, the first tooth leaves the root at -21.4, is at full height
        // from -10.1 to 10.1 and is back at the root at 21.4. The next starts at 23.6, so a short
        // piece of root lies between them.
        const double a0 = a - half * 0.95;
        const double a1 = a - half * 0.45;
        const double a2 = a + half * 0.45;
        const double a3 = a + half * 0.95;
        if (i == 0)
            cairo_move_to(cr, x + std::cos(a0) * ri, y + std::sin(a0) * ri);
        else
            cairo_line_to(cr, x + std::cos(a0) * ri, y + std::sin(a0) * ri);
        cairo_line_to(cr, x + std::cos(a1) * ro, y + std::sin(a1) * ro);
        cairo_line_to(cr, x + std::cos(a2) * ro, y + std::sin(a2) * ro);
        cairo_line_to(cr, x + std::cos(a3) * ri, y + std::sin(a3) * ri);
    }
    cairo_close_path(cr);
    // The hole, wound the other way.
    cairo_new_sub_path(cr);
    // The teeth run with growing angle and this circle with falling angle, so under the winding
    // rule the two cancel inside it and the fill leaves it open. Run the same way, the hole would
    // be filled.
    cairo_arc_negative(cr, x, y, s * 0.16, 0, -2 * M_PI);
    cairo_close_path(cr);
}

void appsGlyph(cairo_t* cr, double x, double y, double s) {
    // Two cells and the gap add up to 0.96 s, so the block reaches 0.48 s to either side of its
    // centre.
    const double cell = s * 0.42;
    const double gap = s * 0.12;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            roundedRect(cr, x - cell - gap / 2 + i * (cell + gap),
                        y - cell - gap / 2 + j * (cell + gap), cell, cell, cell * 0.25);
}

void podiumGlyph(cairo_t* cr, double x, double y, double s) {
    // The middle step spans 0.15 s to each side of x. The outer ones are slightly narrower and
    // start 0.162 s from x, which leaves a thin gap between the steps.
    const double w = s * 0.3;
    const double base = y + s * 0.45;
    roundedRect(cr, x - w * 1.5, base - s * 0.42, w * 0.96, s * 0.42, 2);
    roundedRect(cr, x - w * 0.5, base - s * 0.62, w, s * 0.62, 2);
    roundedRect(cr, x + w * 0.54, base - s * 0.3, w * 0.96, s * 0.3, 2);
    // A star over the winner's step.
    cairo_new_sub_path(cr);
    // Ten points alternate between the outer and the inner radius, 36 degrees apart. Starting at
    // -90 degrees puts the first tip at the top, since y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? s * 0.08 : s * 0.19;
        const double px = x + std::cos(a) * rr;
        // The star's centre is 0.41 s above y and its tip 0.6 s above, so this pictogram reaches
        // higher than half its nominal side.
        const double py = base - s * 0.62 - s * 0.24 + std::sin(a) * rr;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void backGlyph(cairo_t* cr, double x, double y, double s) {
    // An arrow pointing left, with a broad shaft.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - s * 0.45, y);
    cairo_line_to(cr, x - s * 0.02, y - s * 0.4);
    cairo_line_to(cr, x - s * 0.02, y - s * 0.16);
    cairo_line_to(cr, x + s * 0.42, y - s * 0.16);
    cairo_line_to(cr, x + s * 0.42, y + s * 0.16);
    cairo_line_to(cr, x - s * 0.02, y + s * 0.16);
    cairo_line_to(cr, x - s * 0.02, y + s * 0.4);
    cairo_close_path(cr);
}

// The bars and the gap between them are all 0.2 s wide, which keeps the sign even about x.
void pauseGlyph(cairo_t* cr, double x, double y, double s) {
    roundedRect(cr, x - s * 0.3, y - s * 0.4, s * 0.2, s * 0.8, s * 0.05);
    roundedRect(cr, x + s * 0.1, y - s * 0.4, s * 0.2, s * 0.8, s * 0.05);
}

// The cone ends at x, leaving the right half free for the waves or the cross that callers add to
// the same path.
void speakerGlyph(cairo_t* cr, double x, double y, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - s * 0.45, y - s * 0.15);
    cairo_line_to(cr, x - s * 0.25, y - s * 0.15);
    cairo_line_to(cr, x, y - s * 0.4);
    cairo_line_to(cr, x, y + s * 0.4);
    cairo_line_to(cr, x - s * 0.25, y + s * 0.15);
    cairo_line_to(cr, x - s * 0.45, y + s * 0.15);
    cairo_close_path(cr);
}

void wavesGlyph(cairo_t* cr, double x, double y, double s) {
    for (int i = 0; i < 2; ++i) {
        // The bands run from 0.2 s to 0.28 s and from 0.4 s to 0.48 s, measured from a point just
        // right of the cone.
        const double ro = s * (0.28 + i * 0.2);
        const double ri = ro - s * 0.08;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + s * 0.05, y, ro, -M_PI / 4, M_PI / 4);
        // Going back along the inner radius makes a closed band; cairo joins the two arcs with a
        // straight line. The waves are therefore filled shapes and take the gold gradient like the
        // rest of the pictogram.
        cairo_arc_negative(cr, x + s * 0.05, y, ri, M_PI / 4, -M_PI / 4);
        cairo_close_path(cr);
    }
}

void crossGlyph(cairo_t* cr, double x, double y, double s, double thickness) {
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The bars lie at 45 and 135 degrees. Turned copies of one outline wind the same way, so
        // the winding rule fills their crossing; the even-odd rule would leave a hole there.
        cairo_rotate(cr, M_PI / 4 + k * M_PI / 2);
        roundedRect(cr, -s / 2, -thickness / 2, s, thickness, thickness / 2);
        cairo_restore(cr);
    }
}

// The glyph receives the face and chooses its own place and size on it. glyphTop and glyphBottom
// are fractions of the face radius, counted from its centre, and affect the shading alone.
Canvas iconButton(int size, bool pressed, const std::function<void(cairo_t*, RoundFace)>& glyph,
                  double glyphTop, double glyphBottom) {
    Canvas c(size, size);
    const RoundFace f = roundButton(c, pressed);
    auto path = [&](cairo_t* k) { glyph(k, f); };
    // The gear's hole and the cross's middle depend on this rule, so it is set before goldGlyph
    // fills the path.
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
    // For a canvas of 200 at rest, with the centre at 96.4 and the radius 91, the limits -0.45 and
    // 0.45 give a gradient from 55.45 to 137.35.
    goldGlyph(c.cr(), path, f.cy + glyphTop * f.r, f.cy + glyphBottom * f.r);
    return c;
}

// Round buttons with a band across their lower third for the label the game writes there.
Canvas labelledIcon(bool pressed, const std::function<void(cairo_t*, double, double, double)>& g) {
    Canvas c(150, 150);
    const RoundFace f = roundButton(c, pressed);
    cairo_t* cr = c.cr();
    // The band has fixed coordinates and needs the shift by hand, whereas f.cy further down
    // already contains it.
    const double off = pressed ? pressDepth : 0;
    const double top = 98 + off;
    const double bottom = 134 + off;
    // The band: dark lacquer holds a gold label; pressed it lights up for the dark label.
    auto band = [&](cairo_t* k) { roundedRect(k, 3, top, 144, bottom - top, 9); };
    softShadow(cr, band, 0, 2, 2, 0.5);
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, top, 0, bottom);
    if (pressed) {
        addStop(bg, 0, hex(0xF6D58A));
        addStop(bg, 1, hex(0xD9A441));
    } else {
        addStop(bg, 0, hex(0x5A0E0A));
        addStop(bg, 1, hex(0x3A0705));
    }
    band(cr);
    cairo_set_source(cr, bg);
    cairo_fill(cr);
    cairo_pattern_destroy(bg);
    // The fill has consumed the path, so the band is built again for its gold outline.
    band(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, palette::gold);
    cairo_stroke(cr);
    // The pictogram is raised by 22 to stay clear of the band: at rest its centre is at 50.3 and
    // its box of 52 ends at 76.3, above the band's top at 98.
    auto path = [&](cairo_t* k) { g(k, f.cx, f.cy - 22, 52); };
    // These limits are the top and bottom of that box, since 22 plus or minus half of 52 gives 48
    // above the centre and 4 below it.
    goldGlyph(cr, path, f.cy - 48, f.cy + 4);
    return c;
}

// ---- Settings plates, tiles, boxes ----------------------------------------------------------

Canvas checkedButton(bool pressed) {
    Canvas c(360, 64);
    lacquerPlate(c.cr(), roundedRectPath(3, 2, 354, 56, 14), 2, 58, pressed);
    // A paper well at the left end where the check box sits.
    const double off = pressed ? pressDepth : 0;
    // The well runs from 7 to 53, so its middle at 30 matches that of the plate, which runs from 2
    // to 58. It sinks with the plate when pressed.
    auto well = [&](cairo_t* k) { roundedRect(k, 10, 7 + off, 50, 46, 8); };
    innerShadow(c.cr(), well, 0, 1.5, 2, 0.6);
    well(c.cr());
    // A thin black wash over the lacquer darkens the well while letting the plate's shading show
    // through.
    setColor(c.cr(), hex(0x000000), 0.15);
    cairo_fill(c.cr());
    return c;
}

Canvas checkBox(bool selected) {
    Canvas c(48, 48);
    cairo_t* cr = c.cr();
    // Both states start from the same number, so the ticked and the empty box ask for the same
    // paper.
    Rng rng(701);
    auto box = roundedRectPath(5, 4, 38, 38, 6);
    paperPlate(cr, box, 5, 4, 38, 38, rng);
    innerShadow(cr, box, 0, 1.5, 2, 0.35);
    if (selected) {
        // A brush tick in lacquer red.
        auto tick = [](cairo_t* k) {
            cairo_new_sub_path(k);
            // The tick is a closed outline, not a stroked line: it goes down to the bend, up to
            // the thin tip at (41, 7) and back along the lower side, which gives it a brush's
            // changing width. Its points are fixed to this box and would have to move with it.
            cairo_move_to(k, 11, 24);
            cairo_curve_to(k, 14, 23, 17, 26, 20, 31);
            cairo_curve_to(k, 25, 21, 31, 13, 41, 7);
            cairo_curve_to(k, 33, 15, 27, 25, 21, 37);
            cairo_curve_to(k, 18, 31, 15, 27, 11, 24);
            cairo_close_path(k);
        };
        softShadow(cr, tick, 0.5, 1.5, 1, 0.4);
        tick(cr);
        setColor(cr, palette::lacquer);
        cairo_fill(cr);
    }
    return c;
}

Canvas walnutPlate(int w, int h) {
    Canvas c(w, h);
    // The width is part of the seed, so plates of different widths start from different numbers
    // while one size repeats its own.
    Rng rng(702 + w);
    const double r = h * 0.3;
    auto shape = roundedRectPath(3, 2, w - 6, h - 7, r);
    softShadow(c.cr(), shape, 0, 2.5, 2.5, 0.5);
    woodFill(c.cr(), shape, 3, 2, w - 6, h - 7, hex(0x8A5A30), palette::walnutDark, hex(0x2A180A),
             rng);
    shape(c.cr());
    cairo_set_line_width(c.cr(), 1.8);
    setColor(c.cr(), palette::gold, 0.9);
    cairo_stroke(c.cr());
    // The inner line keeps 4 from the outer edge on all sides, which is why 8 more comes off the
    // width and height and 4 off the radius.
    roundedRect(c.cr(), 7, 6, w - 14, h - 15, std::max(2.0, r - 4));
    cairo_set_line_width(c.cr(), 0.8);
    setColor(c.cr(), palette::gold, 0.45);
    cairo_stroke(c.cr());
    return c;
}

// A selected tile is lacquer (gold text); an unselected one is paper (olive embossed text).
Canvas tile(int w, int h, bool selected) {
    Canvas c(w, h);
    const double r = std::min(12.0, h * 0.2);
    auto shape = roundedRectPath(3, 2, w - 6, h - 7, r);
    if (selected) {
        // The bottom is h - 5 because the shape starts at 2 and is h - 7 high. Selection is shown
        // by the material, so the plate stays in its resting look.
        lacquerPlate(c.cr(), shape, 2, h - 5, false);
    } else {
        Rng rng(703 + w);
        paperPlate(c.cr(), shape, 3, 2, w - 6, h - 7, rng);
    }
    return c;
}

// ---- Explanatory pictures ------------------------------------------------------------------

// A phone body of the given outer size centred on (x, y), its screen returned through sx..sh.
void phone(cairo_t* cr, double x, double y, double w, double h, double& sx, double& sy, double& sw,
           double& sh) {
    // This decides which sides get the wide ends of the body. A square phone counts as portrait.
    const bool landscape = w > h;
    auto body = roundedRectPath(x - w / 2, y - h / 2, w, h, std::min(w, h) * 0.12);
    softShadow(cr, body, 0, 3, 3, 0.4);
    body(cr);
    setColor(cr, hex(0x2A2D33));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x9AA3AE));
    cairo_stroke(cr);
    // The long ends are thicker than the sides. A body of 232 by 116 has ends of 18.56 and sides
    // of 8.12, which leaves a screen of 194.88 by 99.76.
    const double bezel = std::min(w, h) * 0.07;
    const double ends = std::max(w, h) * 0.08;
    sx = x - w / 2 + (landscape ? ends : bezel);
    sy = y - h / 2 + (landscape ? bezel : ends);
    sw = w - 2 * (landscape ? ends : bezel);
    sh = h - 2 * (landscape ? bezel : ends);
}

// A tiny play screen: paper, a board and two pieces.
void miniGame(cairo_t* cr, double x, double y, double w, double h) {
    // The clip confines the paint below to the given rectangle, and the restore lifts it again for
    // whatever the caller draws next.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    setColor(cr, hex(0xEADCC0));
    cairo_paint(cr);
    const double bw = w * 0.78;
    const double bh = h * 0.62;
    const double bx = x + (w - bw) / 2;
    const double by = y + (h - bh) / 2;
    roundedRect(cr, bx, by, bw, bh, 2);
    setColor(cr, palette::woodLight);
    cairo_fill_preserve(cr);
    setColor(cr, palette::ink, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The loops draw the inner lines of a grid of 8 by 4; the outer ones come from the board's own
    // outline.
    for (int i = 1; i < 8; ++i) {
        cairo_move_to(cr, bx + bw * i / 8, by);
        cairo_line_to(cr, bx + bw * i / 8, by + bh);
    }
    for (int j = 1; j < 4; ++j) {
        cairo_move_to(cr, bx, by + bh * j / 4);
        cairo_line_to(cr, bx + bw, by + bh * j / 4);
    }
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    // Taking the smaller side of a cell keeps a piece inside it: the diameter is 0.8 of that side.
    const double pr = std::min(bw / 8, bh / 4) * 0.4;
    // The halves put a piece in the middle of a cell: 2.5 of 8 is the third column and 1.5 of 4
    // the second row.
    circle(cr, bx + bw * 2.5 / 8, by + bh * 1.5 / 4, pr);
    setColor(cr, palette::redChar);
    cairo_fill(cr);
    circle(cr, bx + bw * 5.5 / 8, by + bh * 2.5 / 4, pr);
    setColor(cr, palette::blackChar);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The game keeps a 3:2 picture; these phones are wider, so the two modes differ visibly.
Canvas scaleModePicture(bool letterbox) {
    Canvas c(240, 160);
    cairo_t* cr = c.cr();
    double sx = 0, sy = 0, sw = 0, sh = 0;
    phone(cr, 120, 76, 232, 116, sx, sy, sw, sh);
    // On this screen, 99.76 high, the 3:2 picture is 149.64 wide, so the screen's 194.88 leaves a
    // bar of 22.62 on each side.
    const double gw = sh * 1.5;
    if (letterbox) {
        // The picture keeps its shape: dark bars fill the sides of the wider screen.
        setColor(cr, hex(0x0C0D10));
        cairo_rectangle(cr, sx, sy, sw, sh);
        cairo_fill(cr);
        miniGame(cr, sx + (sw - gw) / 2, sy, gw, sh);
    } else {
        // The picture is stretched across the whole screen: its pieces turn oval.
        cairo_save(cr);
        // Moving to the screen's corner before scaling lets the picture start at 0, 0 and stretch
        // to the right only, here by about 1.3.
        cairo_translate(cr, sx, sy);
        cairo_scale(cr, sw / gw, 1);
        miniGame(cr, 0, 0, gw, sh);
        // The scale is undone before the arrow is drawn, so its line width and heads are not
        // stretched with the picture.
        cairo_restore(cr);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, palette::lacquer, 0.95);
        const double ay = sy + sh - 7;
        // The shaft and both heads go into one path and one stroke. The colour is slightly
        // see-through, so separate strokes would show darker where they meet.
        cairo_move_to(cr, sx + 8, ay);
        cairo_line_to(cr, sx + sw - 8, ay);
        cairo_move_to(cr, sx + 15, ay - 5);
        cairo_line_to(cr, sx + 8, ay);
        cairo_line_to(cr, sx + 15, ay + 5);
        cairo_move_to(cr, sx + sw - 15, ay - 5);
        cairo_line_to(cr, sx + sw - 8, ay);
        cairo_line_to(cr, sx + sw - 15, ay + 5);
        cairo_stroke(cr);
    }
    return c;
}

Canvas orientationPicture() {
    Canvas c(560, 380);
    cairo_t* cr = c.cr();
    double sx = 0, sy = 0, sw = 0, sh = 0;
    // Portrait phone at the left, landscape at the right, a turning arrow between them.
    phone(cr, 140, 190, 150, 270, sx, sy, sw, sh);
    cairo_save(cr);
    // With the origin at the screen's top right corner and a quarter turn, the picture's width
    // runs down and its height runs to the left. That is why sh and sw are swapped below: the game
    // lies on its side in a portrait phone.
    cairo_translate(cr, sx + sw, sy);
    cairo_rotate(cr, M_PI / 2);
    miniGame(cr, 0, 0, sh, sw);
    cairo_restore(cr);
    phone(cr, 410, 215, 270, 150, sx, sy, sw, sh);
    miniGame(cr, sx, sy, sw, sh);

    // Turning arrows both ways: over the top to landscape, under the bottom back to portrait.
    auto arrow = [](cairo_t* k) {
        const double cx = 275, cy = 190, r = 112;
        for (int way = 0; way < 2; ++way) {
            // Angles grow clockwise on the canvas. The first arc goes over the top from -140.4 to
            // -64.8 degrees; the second is the same arc turned by half a circle, from 39.6 to
            // 115.2 degrees.
            const double from = way == 0 ? -M_PI * 0.78 : M_PI * 0.22;
            const double to = way == 0 ? -M_PI * 0.36 : M_PI * 0.64;
            cairo_new_sub_path(k);
            cairo_arc(k, cx, cy, r, from, to);
            cairo_arc_negative(k, cx, cy, r - 12, to, from);
            cairo_close_path(k);
            // The head at the end of the arc, pointing along it.
            const double mid = r - 6;
            const double hx = cx + std::cos(to) * mid;
            const double hy = cy + std::sin(to) * mid;
            // This pair is the direction of growing angle, the way the arc travels, and the next
            // pair points outwards from the centre. The head is 26 long along the first and 32
            // wide across the second.
            const double tx = -std::sin(to);
            const double ty = std::cos(to);
            const double nx = std::cos(to);
            const double ny = std::sin(to);
            cairo_new_sub_path(k);
            cairo_move_to(k, hx + nx * 16, hy + ny * 16);
            cairo_line_to(k, hx + tx * 26, hy + ty * 26);
            cairo_line_to(k, hx - nx * 16, hy - ny * 16);
            cairo_close_path(k);
        }
    };
    // The arrows come last because they overlap the phones on both sides.
    softShadow(cr, arrow, 0, 3, 3, 0.35);
    arrow(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, hex(0xFFFFFF), 0.95);
    cairo_fill(cr);
    return c;
}

// ---- Fixture icons for the more-games page -------------------------------------------------

Canvas fixtureIcon(int n) {
    Canvas c(150, 150);
    cairo_t* cr = c.cr();
    const Rgb colours[3] = {palette::jade, palette::slate, hex(0x8A5A9C)};
    // Numbers start at 1; 0 would give index -1, before the array. From 4 on the colours repeat,
    // while the sign stays the square used for 3.
    const Rgb col = colours[(n - 1) % 3];
    auto shape = roundedRectPath(6, 5, 138, 138, 30);
    softShadow(cr, shape, 0, 3, 3, 0.45);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 5, 0, 143);
    addStop(g, 0, shade(col, 1.3));
    addStop(g, 1, shade(col, 0.8));
    shape(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    setColor(cr, hex(0xFFFFFF), 0.92);
    cairo_new_path(cr);
    if (n == 1) {
        circle(cr, 75, 74, 34);
    } else if (n == 2) {
        cairo_move_to(cr, 75, 36);
        cairo_line_to(cr, 114, 106);
        cairo_line_to(cr, 36, 106);
        cairo_close_path(cr);
    } else {
        roundedRect(cr, 43, 42, 64, 64, 8);
    }
    cairo_fill(cr);
    return c;
}

}  // namespace

// Adds pairs of a picture name and a function that draws it; nothing is drawn here. The names with
// Over get the pressed look.
void addWidgetDrawers(Registry& r) {
    r.push_back({"buttonS.png", [] { return plateButton(180, 56, false); }});
    r.push_back({"buttonSOver.png", [] { return plateButton(180, 56, true); }});
    r.push_back({"buttonM.png", [] { return plateButton(240, 64, false); }});
    r.push_back({"buttonMOver.png", [] { return plateButton(240, 64, true); }});
    r.push_back({"buttonL.png", [] { return plateButton(380, 72, false); }});
    r.push_back({"buttonLOver.png", [] { return plateButton(380, 72, true); }});

    auto play = [](bool p) {
        return iconButton(
            200, p, [](cairo_t* k, RoundFace f) { playGlyph(k, f.cx + 4, f.cy, f.r * 0.95); },
            -0.45, 0.45);
    };
    // The helper is captured by copy because the registry keeps the function after this local
    // variable is gone.
    r.push_back({"playIcon.png", [play] { return play(false); }});
    r.push_back({"playIconOver.png", [play] { return play(true); }});
    r.push_back({"settingIcon.png", [] { return labelledIcon(false, gearGlyph); }});
    r.push_back({"settingIconOver.png", [] { return labelledIcon(true, gearGlyph); }});
    r.push_back({"moreAppsIcon.png", [] { return labelledIcon(false, appsGlyph); }});
    r.push_back({"moreAppsIconOver.png", [] { return labelledIcon(true, appsGlyph); }});
    auto board = [](bool p) {
        // The star reaches 0.6 s above the centre, so the gradient starts higher here than for the
        // other round buttons.
        return iconButton(
            150, p, [](cairo_t* k, RoundFace f) { podiumGlyph(k, f.cx, f.cy, f.r * 1.05); }, -0.6,
            0.5);
    };
    r.push_back({"leaderboardsIcon.png", [board] { return board(false); }});
    r.push_back({"leaderboardsIconOver.png", [board] { return board(true); }});
    auto back = [](bool p) {
        return iconButton(
            72, p, [](cairo_t* k, RoundFace f) { backGlyph(k, f.cx, f.cy, f.r * 1.1); }, -0.4, 0.4);
    };
    r.push_back({"backIcon.png", [back] { return back(false); }});
    r.push_back({"backIconOver.png", [back] { return back(true); }});
    auto pause = [](bool p) {
        return iconButton(
            64, p, [](cairo_t* k, RoundFace f) { pauseGlyph(k, f.cx, f.cy, f.r * 1.0); }, -0.4,
            0.4);
    };
    r.push_back({"pauseIcon.png", [pause] { return pause(false); }});
    r.push_back({"pauseIconOver.png", [pause] { return pause(true); }});
    r.push_back({"soundOn.png", [] {
                     return iconButton(
                         64, false,
                         [](cairo_t* k, RoundFace f) {
                             // The speaker and its waves form one path, so goldGlyph gives them
                             // one shadow and one gradient. Both must get the same position and
                             // size to fit together.
                             speakerGlyph(k, f.cx - 4, f.cy, f.r * 0.95);
                             wavesGlyph(k, f.cx - 4, f.cy, f.r * 0.95);
                         },
                         -0.4, 0.4);
                 }});
    r.push_back({"soundOff.png", [] {
                     return iconButton(
                         64, false,
                         [](cairo_t* k, RoundFace f) {
                             // The speaker moves left to make room: its cone ends 6 left of the
                             // centre and the cross starts about 5 right of it.
                             speakerGlyph(k, f.cx - 6, f.cy, f.r * 0.95);
                             crossGlyph(k, f.cx + 12, f.cy, f.r * 0.62, f.r * 0.17);
                         },
                         -0.4, 0.4);
                 }});
    auto cancel = [](bool p) {
        return iconButton(
            48, p, [](cairo_t* k, RoundFace f) { crossGlyph(k, f.cx, f.cy, f.r, f.r * 0.24); },
            -0.4, 0.4);
    };
    r.push_back({"cancelIcon.png", [cancel] { return cancel(false); }});
    r.push_back({"cancelIconOver.png", [cancel] { return cancel(true); }});

    r.push_back({"buttonChecked.png", [] { return checkedButton(false); }});
    r.push_back({"buttonCheckedOver.png", [] { return checkedButton(true); }});
    r.push_back({"checkedBoxSelected.png", [] { return checkBox(true); }});
    r.push_back({"checkedBoxUnselected.png", [] { return checkBox(false); }});
    r.push_back({"infoBaseS.png", [] { return walnutPlate(220, 48); }});
    // The plain names are the selected lacquer tiles, and those with Light are the unselected
    // paper ones.
    r.push_back({"itemBaseS.png", [] { return tile(64, 64, true); }});
    r.push_back({"itemBaseLightS.png", [] { return tile(64, 64, false); }});
    r.push_back({"itemBaseL.png", [] { return tile(240, 72, true); }});
    r.push_back({"itemBaseLightL.png", [] { return tile(240, 72, false); }});
    r.push_back({"scaleModeLetterbox.png", [] { return scaleModePicture(true); }});
    r.push_back({"scaleModeZoomStretch.png", [] { return scaleModePicture(false); }});
    r.push_back({"orientationInstruction.png", orientationPicture});
    r.push_back({"moreGames_test1.png", [] { return fixtureIcon(1); }});
    r.push_back({"moreGames_test2.png", [] { return fixtureIcon(2); }});
    r.push_back({"moreGames_test3.png", [] { return fixtureIcon(3); }});
}

}  // namespace hb::art
