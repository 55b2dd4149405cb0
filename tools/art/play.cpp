// Pictures of the play screen: info plates, flags, round table, markers, spinner, hourglass,
// the waving flag, the result plate and the crown.
#include <algorithm>
#include <cmath>

#include "tools/art/drawers.h"
#include "tools/art/ui.h"

namespace hb::art {
namespace {

// ---- Info plates ---------------------------------------------------------------------------

// Both panels use the same image, so the plate is symmetric: a flag will stand at either end.
Canvas infoPlate(bool highlighted) {
    // Drawn at 0.6 x 0.75, two of these and their gap fit the 640 units of a portrait screen.
    Canvas c(340, 84);
    cairo_t* cr = c.cr();
    Rng rng(801);
    // The plate spans x 6 to 334 and y 7 to 75 of the 340 x 84 canvas, which leaves room for the
    // glow and, below, for the shadow's offset of 3. The radius is half the height, so both ends
    // are full half circles; change h and r together.
    const double x = 6, y = 7, w = 328, h = 68, r = 34;
    auto shape = roundedRectPath(x, y, w, h, r);
    // Glow and shadow go down first so that the wood, painted next, covers the part of them that
    // falls inside the outline. Moved after woodFill they would lie over the plate.
    if (highlighted) glow(cr, shape, 4, 0.9, palette::gold);
    softShadow(cr, shape, 0, 3, 3, 0.45);
    woodFill(cr, shape, x, y, w, h, highlighted ? hex(0x9A6436) : palette::walnut,
             palette::walnutDark, hex(0x2A180A), rng);
    // The paper field inside the wooden rim holds the name.
    auto field = roundedRectPath(x + 7, y + 7, w - 14, h - 14, r - 7);
    // The field is inset by 7 on each side and its radius shrinks by the same 7, from 34 to 27,
    // which is again half its height of 54. That keeps the visible rim equally wide round the
    // curved ends.
    paperFill(cr, field, x + 7, y + 7, w - 14, h - 14, highlighted ? hex(0xFBF0D6) : hex(0xE9DCC2),
              rng);
    innerShadow(cr, field, 0, 2, 3, highlighted ? 0.35 : 0.5);
    if (!highlighted) {
        field(cr);
        setColor(cr, palette::slate, 0.12);
        cairo_fill(cr);
    }
    // cairo_fill and cairo_stroke both use up the current path, so the outline has to be laid
    // again before each of these strokes.
    field(cr);
    cairo_set_line_width(cr, highlighted ? 2.2 : 1.2);
    setColor(cr, highlighted ? palette::gold : hex(0x9C7A50), highlighted ? 1.0 : 0.8);
    cairo_stroke(cr);
    shape(cr);
    cairo_set_line_width(cr, highlighted ? 2.4 : 1.4);
    setColor(cr, highlighted ? palette::goldLight : palette::walnutDark);
    cairo_stroke(cr);
    return c;
}

// ---- Flags ---------------------------------------------------------------------------------

// A banner on a pole. The player's pole stands at the left, the opponent's at the right, so that
// each flag flies inward from the outer end of its panel.
Canvas banner(Rgb cloth, bool poleLeft) {
    Canvas c(96, 100);
    cairo_t* cr = c.cr();
    // Mirrors the whole drawing: a point at x lands at 96 - x, so the pole at 16 moves to 80. The
    // translation must come before the flip, or the picture would fall left of the canvas.
    // Everything below is drawn as if the pole stood at the left.
    if (!poleLeft) {
        cairo_translate(cr, 96, 0);
        cairo_scale(cr, -1, 1);
    }
    const double px = 16;
    // Pole and finial.
    auto pole = [&](cairo_t* k) { roundedRect(k, px - 3, 10, 6, 86, 3); };
    softShadow(cr, pole, 2, 2, 2, 0.45);
    cairo_pattern_t* wood = cairo_pattern_create_linear(px - 3, 0, px + 3, 0);
    addStop(wood, 0, palette::woodMid);
    addStop(wood, 0.4, palette::woodLight);
    addStop(wood, 1, palette::walnut);
    pole(cr);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    // cairo_set_source holds its own reference to the pattern, so this gives up just the one owned
    // here. Each pattern created in these drawers needs this call once.
    cairo_pattern_destroy(wood);

    // The cloth with a swallow tail and a gentle wave.
    auto cloth_path = [&](cairo_t* k) {
        // The cloth starts at px + 2, one unit inside the pole's right edge at px + 3, so no gap
        // shows between them. The two outer corners reach px + 76 while the notch stops at px +
        // 64, which cuts the tail 12 deep.
        cairo_new_sub_path(k);
        cairo_move_to(k, px + 2, 14);
        cairo_curve_to(k, px + 28, 8, px + 48, 20, px + 76, 12);
        cairo_line_to(k, px + 64, 38);
        cairo_line_to(k, px + 76, 64);
        cairo_curve_to(k, px + 48, 72, px + 28, 60, px + 2, 66);
        cairo_close_path(k);
    };
    softShadow(cr, cloth_path, 2, 3, 3, 0.4);
    cairo_pattern_t* g = cairo_pattern_create_linear(px, 0, px + 76, 0);
    addStop(g, 0, shade(cloth, 0.8));
    addStop(g, 0.3, shade(cloth, 1.15));
    addStop(g, 0.6, cloth);
    addStop(g, 0.85, shade(cloth, 1.1));
    addStop(g, 1, shade(cloth, 0.85));
    cloth_path(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Gold hem and a gold disc emblem.
    cairo_save(cr);
    // The stroke of 5 is centred on the cloth's edge and the clip removes its outer half, leaving
    // a hem 2.5 wide inside the cloth. cairo_clip uses up the path, hence the second cloth_path
    // call, and the restore lifts the clip before the emblem.
    cloth_path(cr);
    cairo_clip(cr);
    cloth_path(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, palette::gold);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Three discs painted from large to small make the emblem: gold to radius 11, cloth colour to
    // 7.5 and a gold dot of 3, so a gold ring 3.5 wide remains.
    circle(cr, px + 32, 39, 11);
    setColor(cr, palette::gold);
    cairo_fill(cr);
    circle(cr, px + 32, 39, 7.5);
    setColor(cr, shade(cloth, 0.85));
    cairo_fill(cr);
    circle(cr, px + 32, 39, 3);
    setColor(cr, palette::gold);
    cairo_fill(cr);
    // Finial on top.
    auto ball = circlePath(px, 8, 5.5);
    softShadow(cr, ball, 1, 1.5, 1.5, 0.4);
    // The bright spot sits 2 left of and 2 above the ball's centre to make it look round. On the
    // mirrored banner the transform carries it to the right instead.
    cairo_pattern_t* b = cairo_pattern_create_radial(px - 2, 6, 0.5, px, 8, 6);
    addStop(b, 0, hex(0xFFF3C0));
    addStop(b, 0.5, palette::gold);
    addStop(b, 1, palette::goldDark);
    ball(cr);
    cairo_set_source(cr, b);
    cairo_fill(cr);
    cairo_pattern_destroy(b);
    return c;
}

// ---- Round table ---------------------------------------------------------------------------

// Layout fixed by the play screen: header centred 35 above the centre, rows at the centre and
// 30 below it, labels around x - 63, round columns at +19, +61 and +103.
Canvas roundTable() {
    Canvas c(264, 100);
    cairo_t* cr = c.cr();
    Rng rng(802);
    // The column offsets below are counted from this centre, half of the 264 wide canvas. The
    // canvas is 100 high, so the layout's centre row falls at y 50, the lower row at 80 and the
    // header at 15.
    const double cx = 132;
    auto shape = roundedRectPath(2, 1, 260, 96, 10);
    softShadow(cr, shape, 0, 2, 2, 0.45);
    paperFill(cr, shape, 2, 1, 260, 96, palette::paper, rng);
    // Header band for the city name.
    cairo_save(cr);
    // The band is a plain rectangle as wide as the canvas; clipping to the sheet's outline keeps
    // its square corners out of the rounded top corners. The restore ends the clip before the
    // rules are drawn.
    shape(cr);
    cairo_clip(cr);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 1, 0, 31);
    addStop(band, 0, hex(0xE6CFA3));
    addStop(band, 1, hex(0xD8BA84));
    cairo_rectangle(cr, 0, 0, 264, 31);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, palette::walnut, 0.8);
    cairo_move_to(cr, 2, 31.5);
    cairo_line_to(cr, 262, 31.5);
    cairo_stroke(cr);
    // Row rule between the two rows, column rules between label and rounds.
    cairo_set_line_width(cr, 0.8);
    setColor(cr, palette::walnut, 0.45);
    cairo_move_to(cr, 8, 65.5);
    cairo_line_to(cr, 256, 65.5);
    // Each divider lies 21 left of a flag's centre, and the later two are also midway between
    // neighbours: (19 + 61) / 2 = 40 and (61 + 103) / 2 = 82. If the flag offsets move, these must
    // follow.
    const double cols[] = {cx - 2, cx + 40, cx + 82};
    for (double x : cols) {
        cairo_move_to(cr, x + 0.5, 35);
        cairo_line_to(cr, x + 0.5, 94);
    }
    // The row rule and the three column rules share one path and one stroke, so the half
    // transparent ink does not get darker where they cross.
    cairo_stroke(cr);
    // Faint round numbers' seats: small circles where the flags stand.
    const double offsets[] = {19, 61, 103};
    for (double o : offsets) {
        for (double y : {50.0, 80.0}) {
            circle(cr, cx + o, y, 9);
            setColor(cr, palette::walnut, 0.08);
            cairo_fill(cr);
        }
    }
    // The border comes last, so it covers the cut edge of the header band and the ends of the
    // header rule.
    shape(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, palette::walnut);
    cairo_stroke(cr);
    return c;
}

// ---- Markers -------------------------------------------------------------------------------

// The marker's centre matches the piece's disc (which sits a little above the frame's centre).
constexpr double markerCx = 45;
// The canvases of both markers are 90 x 98, so this centre is midway across but 2 above the middle
// at 49.
constexpr double markerCy = 47;

// Draws the ring as one path of two circles. The inner one runs the opposite way, so under cairo's
// default winding rule the two cancel in the middle and the piece stays visible through the hole.
// With both in the same direction the fill would be a full disc.
Canvas selectionRing() {
    Canvas c(90, 98);
    cairo_t* cr = c.cr();
    auto ring = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_arc(k, markerCx, markerCy, 42, 0, 2 * M_PI);
        cairo_close_path(k);
        cairo_new_sub_path(k);
        cairo_arc_negative(k, markerCx, markerCy, 37.5, 0, -2 * M_PI);
        cairo_close_path(k);
    };
    glow(cr, ring, 3, 1.0, hex(0xFFC21A));
    cairo_pattern_t* g = cairo_pattern_create_linear(0, markerCy - 42, 0, markerCy + 42);
    addStop(g, 0, hex(0xFFF2B0));
    addStop(g, 0.5, palette::gold);
    addStop(g, 1, hex(0xE08A00));
    ring(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Four small diamonds mark the ring's quarters.
    for (int i = 0; i < 4; ++i) {
        // The diamonds sit on the middle of the band, (42 + 37.5) / 2 = 39.75 from the centre.
        // Turned by 45 degrees, a square of 7 reaches about 4.95 to each side, so the right one
        // ends near x 89.7, just inside the canvas width of 90.
        const double a = i * M_PI / 2;
        const double x = markerCx + std::cos(a) * 39.75;
        const double y = markerCy + std::sin(a) * 39.75;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + M_PI / 4);
        cairo_rectangle(cr, -3.5, -3.5, 7, 7);
        // Restoring here undoes the move and turn but keeps the rectangle, since cairo's path is
        // not part of the saved state and its points were already transformed when added.
        cairo_restore(cr);
        setColor(cr, hex(0xFFFBE6));
        cairo_fill(cr);
    }
    return c;
}

// Drawn beneath the piece: only the part outside the disc shows, as a soft jade halo.
Canvas lastMoveHalo() {
    Canvas c(90, 98);
    cairo_t* cr = c.cr();
    // The gradient runs from radius 33 to 45 and is clear at both ends. Its stop at 0.35 puts the
    // full strength at 33 + 12 * 0.35 = 37.2, and the outer end meets the canvas edge at zero, so
    // no hard border appears. Inside radius 33 the first, clear stop carries on.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(markerCx, markerCy, 33, markerCx, markerCy, 45);
    addStop(g, 0, hex(0x2E9E7A), 0.0);
    addStop(g, 0.35, hex(0x39B58C), 1.0);
    addStop(g, 0.6, hex(0x5FD0A8), 0.85);
    addStop(g, 1, hex(0x3F7F6A), 0.0);
    circle(cr, markerCx, markerCy, 45);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A faint tint for the middle that the gradient leaves clear. Its radius of 34 reaches one
    // unit into the halo, so no empty ring is left between the two.
    circle(cr, markerCx, markerCy, 34);
    cairo_set_source_rgba(cr, 0.18, 0.55, 0.43, 0.45);
    cairo_fill(cr);
    return c;
}

// ---- Thinking spinner ----------------------------------------------------------------------

constexpr double spinCx = 36;
// This centre and the two radii are shared by spinnerRing and spinnerSegments. Both use cells of
// 72 x 73, so the segments line up with the track when one picture is laid over the other.
constexpr double spinCy = 36.5;
constexpr double spinOuter = 32;
constexpr double spinInner = 20.5;

Canvas spinnerRing() {
    Canvas c(72, 73);
    cairo_t* cr = c.cr();
    auto annulus = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_arc(k, spinCx, spinCy, spinOuter, 0, 2 * M_PI);
        cairo_close_path(k);
        cairo_new_sub_path(k);
        cairo_arc_negative(k, spinCx, spinCy, spinInner, 0, -2 * M_PI);
        cairo_close_path(k);
    };
    // A faint track so the lit segments beneath show through.
    annulus(cr);
    setColor(cr, palette::ink, 0.22);
    cairo_fill(cr);
    for (double r : {spinOuter, spinInner}) {
        circle(cr, spinCx, spinCy, r);
        cairo_set_line_width(cr, 1.6);
        setColor(cr, palette::gold, 0.95);
        cairo_stroke(cr);
    }
    // A bright head with a fading tail, so the turning is visible.
    const double mid = (spinOuter + spinInner) / 2;
    // Dot 0 is the head at the top. The angle then falls by 0.07 a dot, which is anticlockwise on
    // screen, so the tail trails a clockwise turn. It covers 23 * 0.07 = 1.61 radians, a little
    // over a quarter circle, while the radius shrinks from 4.6 to 1.84 and the alpha from 0.95 to
    // about 0.04. Neighbours lie about 1.84 apart and so merge into one streak.
    for (int i = 0; i < 24; ++i) {
        const double a = -M_PI / 2 - i * 0.07;
        circle(cr, spinCx + std::cos(a) * mid, spinCy + std::sin(a) * mid, 4.6 - i * 0.12);
        cairo_set_source_rgba(cr, 1, 0.96, 0.8, 0.95 * (1 - i / 24.0));
        cairo_fill(cr);
    }
    return c;
}

// A strip of eight cells, each 72 wide, with one spare column at the right (8 * 72 + 1 = 577).
// Cell k holds just the k-th eighth of the ring, counted clockwise from the top, in the same place
// relative to its cell as on the full ring.
Canvas spinnerSegments() {
    Canvas c(577, 73);
    cairo_t* cr = c.cr();
    for (int k = 0; k < 8; ++k) {
        cairo_save(cr);
        cairo_translate(cr, k * 72, 0);
        // The clip stops a segment's glow from spilling into the neighbouring cell. The save and
        // restore round each pass are needed, since clips and translations would otherwise add up
        // from cell to cell.
        cairo_rectangle(cr, 0, 0, 72, 73);
        cairo_clip(cr);
        const double gap = 0.06;
        // Each end gives up 0.06 radians, so neighbouring eighths are 0.12 apart. Cell 0, for
        // example, runs from about -1.51 to -0.85.
        const double a0 = -M_PI / 2 + k * M_PI / 4 + gap;
        const double a1 = -M_PI / 2 + (k + 1) * M_PI / 4 - gap;
        auto seg = [&](cairo_t* s) {
            // The outer arc goes forward and the inner one back, with cairo joining them by
            // straight ends. The inset of 0.8 is half the 1.6 line that spinnerRing strokes on
            // both radii, so a segment ends where that line begins.
            cairo_new_sub_path(s);
            cairo_arc(s, spinCx, spinCy, spinOuter - 0.8, a0, a1);
            cairo_arc_negative(s, spinCx, spinCy, spinInner + 0.8, a1, a0);
            cairo_close_path(s);
        };
        glow(cr, seg, 2, 0.8, palette::gold);
        cairo_pattern_t* g =
            cairo_pattern_create_radial(spinCx, spinCy, spinInner, spinCx, spinCy, spinOuter);
        addStop(g, 0, hex(0xFFE58A));
        addStop(g, 1, hex(0xE09A00));
        seg(cr);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    return c;
}

// ---- Hourglass -----------------------------------------------------------------------------

Canvas sandGlass() {
    Canvas c(40, 64);
    cairo_t* cr = c.cr();
    const double cx = 20;
    auto glass = [&](cairo_t* k) {
        // The outline is symmetric about cx and narrows to 2.2 on each side at y 31.5, halfway
        // between its top at 9 and bottom at 54.
        cairo_new_sub_path(k);
        cairo_move_to(k, cx - 12, 9);
        cairo_line_to(k, cx + 12, 9);
        cairo_curve_to(k, cx + 12, 22, cx + 3, 27, cx + 2.2, 31.5);
        cairo_curve_to(k, cx + 3, 36, cx + 12, 41, cx + 12, 54);
        cairo_line_to(k, cx - 12, 54);
        cairo_curve_to(k, cx - 12, 41, cx - 3, 36, cx - 2.2, 31.5);
        cairo_curve_to(k, cx - 3, 27, cx - 12, 22, cx - 12, 9);
        cairo_close_path(k);
    };
    softShadow(cr, glass, 1, 2, 2, 0.35);
    glass(cr);
    cairo_set_source_rgba(cr, 0.85, 0.93, 0.95, 0.45);
    cairo_fill(cr);
    // Sand: a little left above, a heap below, a thin stream between.
    cairo_save(cr);
    // The sand shapes are rough and may run past the curved wall; the clip trims them to the
    // glass. It must be lifted before the outline is stroked, or the outer half of that line would
    // be lost.
    glass(cr);
    cairo_clip(cr);
    setColor(cr, hex(0xE3A93E));
    cairo_move_to(cr, cx - 8, 19);
    cairo_curve_to(cr, cx - 4, 21, cx + 4, 21, cx + 8, 19);
    cairo_line_to(cr, cx + 2, 31);
    cairo_line_to(cr, cx - 2, 31);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 12, 54);
    cairo_curve_to(cr, cx - 8, 44, cx - 3, 41, cx, 40);
    cairo_curve_to(cr, cx + 3, 41, cx + 8, 44, cx + 12, 54);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The stream from 30 to 41 overlaps the upper sand, which ends at 31, and the heap, whose top
    // is at 40, by one unit each.
    cairo_rectangle(cr, cx - 0.6, 30, 1.2, 11);
    cairo_fill(cr);
    cairo_restore(cr);
    glass(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_stroke(cr);
    // Glints on the glass.
    cairo_move_to(cr, cx - 8, 12);
    cairo_curve_to(cr, cx - 8, 18, cx - 6, 22, cx - 4, 25);
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
    // Wooden caps and posts.
    Rng rng(803);
    // The caps cover y 3 to 11 and 53 to 61 and hide the flat ends of the glass at 9 and 54, so
    // they have to be painted after it.
    for (double y : {3.0, 53.0}) {
        auto cap = roundedRectPath(cx - 17, y, 34, 8, 2.5);
        softShadow(cr, cap, 0, 1.5, 1.2, 0.4);
        woodFill(cr, cap, cx - 17, y, 34, 8, palette::woodMid, palette::walnut, palette::walnutDark,
                 rng);
    }
    // The posts fill exactly the 42 units between the caps and stand half a unit outside the
    // widest part of the glass on either side.
    for (double x : {cx - 14.5, cx + 12.5}) {
        cairo_rectangle(cr, x, 11, 2, 42);
        setColor(cr, palette::walnut);
        cairo_fill(cr);
    }
    return c;
}

// ---- Waving flag ---------------------------------------------------------------------------

// A white flag of surrender on a pole; frame k shifts the wave a quarter of its cycle.
Canvas wavingFlag() {
    Canvas c(276, 73);
    cairo_t* cr = c.cr();
    for (int f = 0; f < 4; ++f) {
        cairo_save(cr);
        cairo_translate(cr, f * 69, 0);
        cairo_rectangle(cr, 0, 0, 69, 73);
        cairo_clip(cr);
        // The phases are 0, 90, 180 and 270 degrees, so a fifth frame would equal the first and
        // the strip can loop without a jump.
        const double phase = f * M_PI / 2;
        const double x0 = 11, x1 = 64, top = 9, depth = 34;
        // Height of the wave at x. The swing grows from 1.5 at the pole to 7 at the free end, over
        // 1.1 cycles. Taking the phase away moves the crests outward: the first one is at t = 0.23
        // in frame 0 and at 0.45 in frame 1.
        auto wave = [&](double x) {
            const double t = (x - x0) / (x1 - x0);
            return (1.5 + 5.5 * t) * std::sin(t * 2.2 * M_PI - phase);
        };
        auto cloth = [&](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, x0, top);
            // The top edge is traced left to right and the bottom edge back again, so the closed
            // path does not cross itself. The bottom adds up to 2 units towards the free end,
            // which makes the cloth 34 deep at the pole and 36 at the tip.
            for (double x = x0; x <= x1; x += 1) cairo_line_to(k, x, top + wave(x));
            for (double x = x1; x >= x0; x -= 1)
                cairo_line_to(k, x, top + depth + wave(x) + 2.0 * (x - x0) / (x1 - x0));
            cairo_close_path(k);
        };
        softShadow(cr, cloth, 1.5, 2.5, 2, 0.35);
        cloth(cr);
        setColor(cr, hex(0xFBF8F0));
        cairo_fill(cr);
        // Folds: shade the cloth by the slope of the wave.
        cairo_save(cr);
        cloth(cr);
        cairo_clip(cr);
        for (double x = x0; x < x1; x += 1) {
            // With y growing downward a positive slope means the cloth falls away to the right and
            // gets shade; a negative one gets light. The strength reaches its limit of 0.35 at a
            // slope of 1.
            const double slope = wave(x + 1) - wave(x);
            const double v = std::clamp(slope * 0.35, -0.35, 0.35);
            // Strips are 1.05 wide for a step of 1, so the slight overlap hides seams between
            // them. They run the full height and rely on the cloth clip.
            cairo_rectangle(cr, x, 0, 1.05, 73);
            if (v > 0)
                cairo_set_source_rgba(cr, 0.35, 0.32, 0.3, v);
            else
                cairo_set_source_rgba(cr, 1, 1, 1, -v);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        cloth(cr);
        cairo_set_line_width(cr, 0.8);
        setColor(cr, hex(0x8C8578), 0.8);
        cairo_stroke(cr);
        // Pole.
        auto pole = roundedRectPath(6.5, 6, 4.5, 64, 2);
        softShadow(cr, pole, 1.5, 1.5, 1.2, 0.4);
        pole(cr);
        setColor(cr, palette::walnut);
        cairo_fill(cr);
        circle(cr, 8.75, 5, 3.5);
        setColor(cr, palette::gold);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return c;
}

// ---- Result plate --------------------------------------------------------------------------

Canvas resultPlate() {
    Canvas c(540, 380);
    cairo_t* cr = c.cr();
    Rng rng(804);
    const double x = 8, y = 6, w = 524, h = 362;
    auto outer = roundedRectPath(x, y, w, h, 16);
    softShadow(cr, outer, 0, 5, 6, 0.5);
    lacquerPlate(cr, outer, y, y + h, false);
    // The paper is inset by 14, which leaves a lacquer frame of that width round it. The corner
    // dots below are inset by 7 and so sit in the middle of the frame.
    auto inner = roundedRectPath(x + 14, y + 14, w - 28, h - 28, 8);
    paperFill(cr, inner, x + 14, y + 14, w - 28, h - 28, palette::paper, rng);
    innerShadow(cr, inner, 0, 2, 4, 0.45);
    inner(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, palette::gold);
    cairo_stroke(cr);
    // Gold corner ornaments on the lacquer frame.
    for (int sx = 0; sx < 2; ++sx) {
        for (int sy = 0; sy < 2; ++sy) {
            // The two flags pick the right or left and the lower or upper corner, giving centres
            // at x 15 and 525 and at y 13 and 361.
            const double ox = sx ? x + w - 7 : x + 7;
            const double oy = sy ? y + h - 7 : y + 7;
            circle(cr, ox, oy, 3);
            setColor(cr, palette::goldLight);
            cairo_fill(cr);
        }
    }
    return c;
}

// ---- Crown ---------------------------------------------------------------------------------

Canvas crown() {
    Canvas c(220, 150);
    cairo_t* cr = c.cr();
    // The outline is mirrored about x 110. Its foot reaches y 112 while the band starts at 106, so
    // the band, painted later, hides the lower edge.
    auto body = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 30, 112);
        cairo_line_to(k, 18, 44);
        cairo_line_to(k, 44, 80);
        cairo_line_to(k, 64, 34);
        cairo_line_to(k, 86, 76);
        cairo_line_to(k, 110, 16);
        cairo_line_to(k, 134, 76);
        cairo_line_to(k, 156, 34);
        cairo_line_to(k, 176, 80);
        cairo_line_to(k, 202, 44);
        cairo_line_to(k, 190, 112);
        cairo_close_path(k);
    };
    auto band = roundedRectPath(26, 106, 168, 26, 5);
    // Joins crown and band in one path so that they are given a single shadow, not two that would
    // add up where the parts overlap.
    auto both = [&](cairo_t* k) {
        body(k);
        band(k);
    };
    softShadow(cr, both, 0, 6, 5, 0.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 30, 0, 112);
    addStop(g, 0, hex(0xFFE28A));
    addStop(g, 0.6, palette::gold);
    addStop(g, 1, hex(0xB87400));
    body(cr);
    cairo_set_source(cr, g);
    // Preserving the path lets the stroke below reuse the outline. The same pattern serves the
    // band further down.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0x8A5600));
    cairo_stroke(cr);
    // The middle facets catch the light.
    for (double x : {64.0, 110.0, 156.0}) {
        // Each facet line starts 6 below its point (16 + 6 = 22 and 34 + 6 = 40) and ends at the
        // band's upper edge.
        cairo_move_to(cr, x, x == 110.0 ? 22 : 40);
        cairo_line_to(cr, x, 106);
    }
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0.55, 0.33, 0, 0.5);
    cairo_stroke(cr);
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 106, 0, 132);
    addStop(bg, 0, hex(0xFFD35A));
    addStop(bg, 0.5, palette::gold);
    addStop(bg, 1, hex(0xA86A00));
    band(cr);
    cairo_set_source(cr, bg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    setColor(cr, hex(0x8A5600));
    cairo_stroke(cr);
    // Jewels on the band and pearls on the points.
    const double gems[] = {58, 110, 162};
    for (size_t i = 0; i < 3; ++i) {
        const Rgb col = i == 1 ? palette::lacquer : palette::jade;
        // The gems sit on the band's middle line, 106 + 26 / 2 = 119, and 52 apart. The centre one
        // is larger and red. All three use a gradient of radius 8, so the smaller ones stop short
        // of its darkest tone.
        auto gem = circlePath(gems[i], 119, i == 1 ? 8 : 6.5);
        cairo_pattern_t* gp = cairo_pattern_create_radial(gems[i] - 2, 117, 0.5, gems[i], 119, 8);
        addStop(gp, 0, shade(col, 1.6));
        addStop(gp, 0.5, col);
        addStop(gp, 1, shade(col, 0.6));
        gem(cr);
        cairo_set_source(cr, gp);
        cairo_fill(cr);
        cairo_pattern_destroy(gp);
    }
    // These repeat the five upper points of the body outline above; a change to one list needs the
    // same change in the other.
    const double tips[][2] = {{18, 44}, {64, 34}, {110, 16}, {156, 34}, {202, 44}};
    for (const auto& t : tips) {
        cairo_pattern_t* pp =
            cairo_pattern_create_radial(t[0] - 2, t[1] - 3, 0.5, t[0], t[1] - 1, 7);
        addStop(pp, 0, hex(0xFFFFFF));
        addStop(pp, 0.6, hex(0xFFF0C8));
        addStop(pp, 1, hex(0xC8A050));
        circle(cr, t[0], t[1] - 1, 6.5);
        cairo_set_source(cr, pp);
        cairo_fill(cr);
        cairo_pattern_destroy(pp);
    }
    return c;
}

}  // namespace

// Appends pairs of output name and drawing function. Nothing is drawn here: the lambdas merely fix
// the arguments of infoPlate and banner, while the drawers without parameters are stored directly.
void addPlayDrawers(Registry& r) {
    r.push_back({"infoBase.png", [] { return infoPlate(false); }});
    r.push_back({"infoBaseHighlighted.png", [] { return infoPlate(true); }});
    r.push_back({"flagPlayer.png", [] { return banner(palette::lacquer, true); }});
    r.push_back({"flagOpponent.png", [] { return banner(palette::inkBlue, false); }});
    r.push_back({"roundTable.png", roundTable});
    r.push_back({"pieceHighlight.png", selectionRing});
    r.push_back({"pieceLastMove.png", lastMoveHalo});
    r.push_back({"spinnerSheet.png", spinnerRing});
    r.push_back({"spinnerInnerSheet.png", spinnerSegments});
    r.push_back({"sandGlass.png", sandGlass});
    r.push_back({"flagWithWind.png", wavingFlag});
    r.push_back({"gameResultBase.png", resultPlate});
    r.push_back({"crown.png", crown});
}

}  // namespace hb::art
