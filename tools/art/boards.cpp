// The four board styles, landscape and portrait (the portrait one is the landscape one turned).
#include <cmath>
#include <vector>

#include "tools/art/drawers.h"

namespace hb::art {
namespace {

// The size of the landscape picture; the portrait ones swap the two numbers. The grid is centred
// in it, which leaves a band of 12 on every side for the outer lines and the bevel.
constexpr int boardW = 760;
constexpr int boardH = 424;
constexpr int columns = 8;
constexpr int rows = 4;
constexpr double columnPitch = 92;
constexpr double rowPitch = 100;
constexpr double gridW = columns * columnPitch;  // 736
constexpr double gridH = rows * rowPitch;        // 400
constexpr double gx = (boardW - gridW) / 2;      // 12
constexpr double gy = (boardH - gridH) / 2;      // 12

// The boards fill this by position, so the order of the fields matters. Most widths derive from
// width: the second border line takes 0.6 of it and the crossing marks 0.9, or 0.5 for a wash.
// Only the main border uses outerWidth.
struct GridInk {
    Rgb colour;
    double alpha;
    double width;
    double outerWidth;
    bool wash;  // brush-like: uneven width and strength
};

// The plate under the grid fills the image, with rounded corners.
PathFn plate() {
    // The inset of 1 lets the bevel's stroke of width 2, centred on this path, reach the picture's
    // edge without being cut off.
    return roundedRectPath(1, 1, boardW - 2, boardH - 2, 10);
}

// Small corner marks near every inner crossing, the traditional ornament of the board.
void crossingMarks(cairo_t* cr, const GridInk& ink) {
    // Each mark is an L whose corner lies gap away from both lines. At the first crossing, x 104
    // and y 112, the lower right one runs from (109, 126) to (109, 117) and on to (118, 117).
    const double gap = 5;
    const double arm = 9;
    cairo_set_line_width(cr, ink.wash ? ink.width * 0.5 : ink.width * 0.9);
    setColor(cr, ink.colour, ink.alpha * (ink.wash ? 0.5 : 0.75));
    for (int r = 1; r < rows; ++r) {
        for (int c = 1; c < columns; ++c) {
            const double x = gx + c * columnPitch;
            const double y = gy + r * rowPitch;
            // The two signs pick the four quarters around a crossing, so one set of offsets serves
            // all the corners.
            for (int sx = -1; sx <= 1; sx += 2) {
                for (int sy = -1; sy <= 1; sy += 2) {
                    cairo_move_to(cr, x + sx * gap, y + sy * (gap + arm));
                    cairo_line_to(cr, x + sx * gap, y + sy * gap);
                    cairo_line_to(cr, x + sx * (gap + arm), y + sy * gap);
                }
            }
        }
    }
    cairo_stroke(cr);
}

// A brush line from (x0, y0) to (x1, y1): one stroke whose width swells and thins along it,
// its ink denser where the brush pressed.
void washLine(cairo_t* cr, double x0, double y0, double x1, double y1, const GridInk& ink,
              Rng& rng) {
    // The line needs a length of at least 4, or steps would be 0 and the divisions by it below
    // would fail. The grid's lines are 400 and 736 long and give 100 and 184 steps.
    const double len = std::hypot(x1 - x0, y1 - y0);
    const double ux = (x1 - x0) / len;
    const double uy = (y1 - y0) / len;
    // The unit direction turned by a right angle; moving along it by half the width gives the two
    // edges of the stroke.
    const double nx = -uy;
    const double ny = ux;
    const int steps = static_cast<int>(len / 4);
    const double phase = rng.uniform() * 6.28;
    const double freq = rng.range(4, 8);
    std::vector<double> half(static_cast<size_t>(steps) + 1);
    double wobble = 0;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // Keeps 0.8 of the last value, so neighbouring points vary smoothly. The sum cannot pass
        // 0.06 / 0.2 = 0.3 either way.
        wobble = wobble * 0.8 + rng.range(-0.06, 0.06);
        // Pressed at the start, lifted at the end, breathing in between.
        const double ends = std::min(1.0, 0.55 + 3 * t) * std::min(1.0, 0.5 + 4 * (1 - t));
        // The bracket stays at or above 0.85 - 0.22 - 0.3 = 0.33, so the width never turns
        // negative and the two edges never cross. The ends taper to 0.55 at the start and 0.5 at
        // the finish.
        half[static_cast<size_t>(i)] =
            ink.width / 2 * ends * (0.85 + 0.22 * std::sin(phase + t * freq) + wobble);
    }
    cairo_new_path(cr);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double h = half[static_cast<size_t>(i)];
        cairo_line_to(cr, x0 + ux * len * t + nx * h, y0 + uy * len * t + ny * h);
    }
    // Goes back along the other edge in reverse order, so that the points form one closed outline
    // that does not cross itself.
    for (int i = steps; i >= 0; --i) {
        const double t = static_cast<double>(i) / steps;
        const double h = half[static_cast<size_t>(i)];
        cairo_line_to(cr, x0 + ux * len * t - nx * h, y0 + uy * len * t - ny * h);
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    // Seven stops of random strength along the line vary the density. They draw from the same
    // generator as the widths, so a change in the number of draws alters every later line.
    for (int k = 0; k <= 6; ++k) addStop(g, k / 6.0, ink.colour, ink.alpha * rng.range(0.65, 1.0));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern until another source is set, so this only
    // gives up ours.
    cairo_pattern_destroy(g);
}

// Draws the inner lines first, then the two borders and the crossing marks. The loops start at 1
// because the edges of the grid belong to the border rectangle.
void gridLines(cairo_t* cr, const GridInk& ink, Rng& rng) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (ink.wash) {
        for (int c = 1; c < columns; ++c) {
            const double x = gx + c * columnPitch;
            washLine(cr, x, gy, x, gy + gridH, ink, rng);
        }
        for (int r = 1; r < rows; ++r) {
            const double y = gy + r * rowPitch;
            washLine(cr, gx, y, gx + gridW, y, ink, rng);
        }
    } else {
        cairo_set_line_width(cr, ink.width);
        setColor(cr, ink.colour, ink.alpha);
        for (int c = 1; c < columns; ++c) {
            const double x = gx + c * columnPitch;
            cairo_move_to(cr, x, gy);
            cairo_line_to(cr, x, gy + gridH);
        }
        for (int r = 1; r < rows; ++r) {
            const double y = gy + r * rowPitch;
            cairo_move_to(cr, gx, y);
            cairo_line_to(cr, gx + gridW, y);
        }
        // All the lines are stroked as one path, so a translucent ink does not get darker where
        // they cross, as separate strokes would. The wash lines above are filled one by one and do
        // build up there.
        cairo_stroke(cr);
    }
    // The outer border of the cells, and a thin second line outside it.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_width(cr, ink.outerWidth);
    setColor(cr, ink.colour, ink.alpha);
    cairo_rectangle(cr, gx, gy, gridW, gridH);
    cairo_stroke(cr);
    cairo_set_line_width(cr, ink.width * 0.6);
    setColor(cr, ink.colour, ink.alpha * 0.7);
    // Runs 5 outside the cells, from (7, 7) with a size of 746 by 410, and so stays within the
    // band of 12.
    cairo_rectangle(cr, gx - 5, gy - 5, gridW + 10, gridH + 10);
    cairo_stroke(cr);
    // The marks set their own width and colour but take the square line ends from the state above,
    // so they must be drawn before the restore.
    crossingMarks(cr, ink);
    cairo_restore(cr);
}

// The frame band outside the cells: a bevel, light on top, dark below.
void bevel(cairo_t* cr, Rgb light, Rgb dark) {
    cairo_save(cr);
    // The path is only outlined here, not filled, so the board under it stays visible.
    plate()(cr);
    cairo_set_line_width(cr, 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, boardH);
    addStop(g, 0, light, 0.8);
    // The light is almost gone halfway down, so the sides fade out between the bright top and the
    // dark bottom.
    addStop(g, 0.5, light, 0.1);
    addStop(g, 1, dark, 0.8);
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

Canvas maple() {
    Canvas c(boardW, boardH);
    cairo_t* cr = c.cr();
    // A fixed seed makes the picture the same on every run, which also lets the portrait version
    // redraw it identically.
    Rng rng(301);
    woodFill(cr, plate(), 0, 0, boardW, boardH, hex(0xF0D3A2), hex(0xD9A96A), palette::walnut, rng);
    // A soft darkening towards the rim makes the cells read as a field.
    cairo_save(cr);
    // The clip keeps the paint below inside the rounded corners; restoring the state afterwards
    // lifts it again for the grid and the bevel.
    plate()(cr);
    cairo_clip(cr);
    // Clear up to a radius of 127.2 and full strength at 471.2. A corner of the picture is about
    // 435 from the centre, so the darkening there reaches roughly 0.25 of the possible 0.28.
    cairo_pattern_t* v = cairo_pattern_create_radial(boardW / 2.0, boardH / 2.0, boardH * 0.3,
                                                     boardW / 2.0, boardH / 2.0, boardW * 0.62);
    addStop(v, 0, palette::walnut, 0);
    addStop(v, 1, palette::walnut, 0.28);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    cairo_restore(cr);
    gridLines(cr, {palette::ink, 0.85, 1.6, 2.6, false}, rng);
    bevel(cr, hex(0xFFF1D6), palette::walnutDark);
    return c;
}

Canvas walnutBoard() {
    Canvas c(boardW, boardH);
    cairo_t* cr = c.cr();
    Rng rng(302);
    woodFill(cr, plate(), 0, 0, boardW, boardH, hex(0x8A5A30), palette::walnutDark, hex(0x2A180A),
             rng);
    cairo_save(cr);
    plate()(cr);
    cairo_clip(cr);
    cairo_pattern_t* v = cairo_pattern_create_radial(boardW / 2.0, boardH / 2.0, boardH * 0.3,
                                                     boardW / 2.0, boardH / 2.0, boardW * 0.62);
    addStop(v, 0, hex(0x000000), 0);
    addStop(v, 1, hex(0x000000), 0.3);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    cairo_restore(cr);
    // Gold lines with a faint dark groove beneath them.
    cairo_save(cr);
    // The dark copy is shifted by 0.8 each way and drawn before the gold one, which leaves only a
    // thin edge of it showing. The restore takes the shift away again for the gold lines.
    cairo_translate(cr, 0.8, 0.8);
    Rng shadowRng(303);
    gridLines(cr, {hex(0x1A0E05), 0.6, 1.8, 2.8, false}, shadowRng);
    cairo_restore(cr);
    gridLines(cr, {palette::gold, 0.9, 1.5, 2.4, false}, rng);
    bevel(cr, hex(0xC08A50), hex(0x1A0E05));
    return c;
}

// The only board with wash set, so its lines are brush strokes from washLine, and the amount of
// randomness used by the paper before them affects their shape.
Canvas riceBoard() {
    Canvas c(boardW, boardH);
    cairo_t* cr = c.cr();
    Rng rng(304);
    paperFill(cr, plate(), 0, 0, boardW, boardH, palette::paper, rng);
    // Ink wash pooling softly at the edges.
    cairo_save(cr);
    plate()(cr);
    cairo_clip(cr);
    // Starts at a radius of 148.4 and ends at 456, so the corners get about 0.15 of ink, much
    // fainter than the rim of the wooden boards.
    cairo_pattern_t* v = cairo_pattern_create_radial(boardW / 2.0, boardH / 2.0, boardH * 0.35,
                                                     boardW / 2.0, boardH / 2.0, boardW * 0.6);
    addStop(v, 0, palette::ink, 0);
    addStop(v, 1, palette::ink, 0.16);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    cairo_restore(cr);
    gridLines(cr, {palette::ink, 0.8, 2.2, 3.0, true}, rng);
    // A thin line of ink around the plate takes the place of the bevel that the other three boards
    // have.
    plate()(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, palette::ink, 0.35);
    cairo_stroke(cr);
    return c;
}

Canvas slateBoard() {
    Canvas c(boardW, boardH);
    cairo_t* cr = c.cr();
    Rng rng(305);
    cairo_save(cr);
    plate()(cr);
    cairo_clip(cr);
    // The gradient runs from the top left corner to (228, 424), so the light falls slightly from
    // the side; beyond its ends the end colours continue.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, boardW * 0.3, boardH);
    addStop(g, 0, hex(0x5A6472));
    addStop(g, 1, hex(0x3A424D));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Slate cleaves in layers: faint long streaks.
    woodGrain(cr, 0, 0, boardW, boardH, rng, hex(0x20252C), 0.18, 60);
    // A second, paler and sparser pass over the dark streaks; both stay under the clip, as they
    // are drawn across the full rectangle.
    woodGrain(cr, 0, 0, boardW, boardH, rng, hex(0x8C96A3), 0.08, 40);
    cairo_restore(cr);
    // Works on the surface directly and not through the context, and comes before the grid so that
    // the white lines are not speckled.
    addGrain(c.surface(), rng, 0.05);
    gridLines(cr, {hex(0xFFFFFF), 0.42, 1.4, 2.2, false}, rng);
    bevel(cr, hex(0x8E98A6), hex(0x15191E));
    return c;
}

// Takes the landscape board by value, so it lives until the painting is done. The new canvas swaps
// the sizes to 424 by 760.
Canvas turned(Canvas landscape) {
    Canvas c(boardH, boardW);
    paintTurnedClockwise(c.cr(), landscape.surface(), boardW, boardH);
    return c;
}

}  // namespace

// Registers functions, not finished pictures, so nothing is drawn here. A portrait entry draws its
// landscape board again and turns it, and the fixed seeds make the two match. The scenes ask for
// these exact names, so a renamed entry would no longer be found.
void addBoardDrawers(Registry& r) {
    r.push_back({"playGameBoard.png", maple});
    r.push_back({"playGameBoardP.png", [] { return turned(maple()); }});
    r.push_back({"playGameBoard2.png", walnutBoard});
    r.push_back({"playGameBoard2P.png", [] { return turned(walnutBoard()); }});
    r.push_back({"playGameBoard3.png", riceBoard});
    r.push_back({"playGameBoard3P.png", [] { return turned(riceBoard()); }});
    r.push_back({"playGameBoard4.png", slateBoard});
    r.push_back({"playGameBoard4P.png", [] { return turned(slateBoard()); }});
}

}  // namespace hb::art
