// Backgrounds (ink-wash landscapes on paper), the three title images and the service emblem.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/drawers.h"
#include "tools/art/pieces.h"

namespace hb::art {
namespace {

// A mountain ridge: heights sampled every `step` units across the width.
struct Ridge {
    // Samples are counted from x = 0 and hold canvas heights, so a smaller value means a higher
    // point. makeRidge and washLayer both turn an index into x through this step.
    double step = 4;
    std::vector<double> y;
    // Height at x, interpolated between the two nearest samples. With a step of 4, x = 6 gives i =
    // 1.5, halfway between samples 1 and 2. Positions outside the ridge take the first or last
    // sample. The ridge must hold at least one sample.
    double at(double x) const {
        const double i = std::clamp(x / step, 0.0, static_cast<double>(y.size() - 1));
        const auto i0 = static_cast<size_t>(i);
        const size_t i1 = std::min(i0 + 1, y.size() - 1);
        return y[i0] + (y[i1] - y[i0]) * (i - static_cast<double>(i0));
    }
};

// Peaks of random height and width summed over a gentle base line, with fine roughness.
Ridge makeRidge(Rng& rng, double width, double baseY, double height, int peaks, double rough) {
    Ridge r;
    // The two extra samples carry the ridge past the right edge: a width of 1280 gives 322
    // samples, the last at x 1284.
    const auto n = static_cast<size_t>(width / r.step) + 2;
    r.y.assign(n, baseY);
    // One peak: x is its centre, h its lift above the base line, w its reach to the sides, and
    // skew makes one flank steeper than the other.
    struct Peak {
        double x, h, w, skew;
    };
    std::vector<Peak> ps;
    // Centres may lie up to a tenth of the width outside the picture, so that slopes also enter
    // from the sides. Values in a braced list are evaluated from left to right, which fixes the
    // order of the draws.
    for (int i = 0; i < peaks; ++i)
        ps.push_back({rng.range(-0.1, 1.1) * width, height * rng.range(0.35, 1.0),
                      width * rng.range(0.08, 0.22), rng.range(-0.5, 0.5)});
    // The roughness is carried from sample to sample: 85 percent of the old value plus a new draw.
    // That gives a connected, wandering edge instead of separate spikes.
    double noise = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) * r.step;
        double lift = 0;
        for (const auto& p : ps) {
            // The skew stretches one flank and shortens the other. At 0.5 the left flank has 0.7
            // of the width and the right one 1.3, so the peak is steep on the left. The range of
            // the skew keeps both factors well above zero.
            const double d = (x - p.x) / (p.w * (x < p.x ? 1 - p.skew * 0.6 : 1 + p.skew * 0.6));
            // The highest curve at x wins; the lifts are not added. Overlapping peaks thus keep
            // their shape, and none rises above the height asked for, apart from the noise. At d =
            // 1 a peak has dropped to about a fifth.
            lift = std::max(lift, p.h * std::exp(-d * d * 1.6));
        }
        noise = noise * 0.85 + rng.range(-1, 1) * rough;
        r.y[i] = baseY - lift + noise;
    }
    return r;
}

// One wash layer: the ridge filled in ink that fades downward into mist, then softened.
void washLayer(Canvas& target, const Ridge& ridge, Rgb inkColour, double alpha, double fade,
               double blur, Rng& rng) {
    // The layer is drawn on a canvas of its own, so the blur at the end softens this ridge alone
    // and leaves what the target already holds sharp.
    const int w = target.width();
    const int h = target.height();
    Canvas layer(w, h);
    cairo_t* cr = layer.cr();
    // Finds the highest point of the ridge, which is the smallest y. The gradient starts there, so
    // lower parts of the ridge begin further down the fade and look paler.
    double top = h;
    for (double v : ridge.y) top = std::min(top, v);
    // The shape starts and ends 10 units outside the picture and below it, so just the ridge line
    // forms a visible edge.
    cairo_move_to(cr, -10, h + 10);
    for (size_t i = 0; i < ridge.y.size(); ++i)
        cairo_line_to(cr, static_cast<double>(i) * ridge.step, ridge.y[i]);
    cairo_line_to(cr, w + 10, h + 10);
    cairo_close_path(cr);
    // Full alpha at the top, 55 percent of it at 0.45 of the fade and nothing from top + fade
    // downward. With a fade of 200 these lie 90 and 200 below the highest point.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + fade);
    addStop(g, 0, inkColour, alpha);
    addStop(g, 0.45, inkColour, alpha * 0.55);
    addStop(g, 1, inkColour, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Texture strokes down the slopes, the way a brush models rock.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The number of strokes follows the width, so density stays the same: 213 for a width of 1280
    // and 133 for 800.
    const int strokes = w / 6;
    for (int i = 0; i < strokes; ++i) {
        const double x = rng.uniform() * w;
        // Ridge::at ties each stroke to the slope above it, so the texture follows the mountain
        // instead of lying evenly over the layer.
        const double y = ridge.at(x) + rng.range(2, 40);
        const double len = rng.range(8, 30);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + rng.range(-4, 4), y + len * 0.3, x + rng.range(-6, 6), y + len * 0.7,
                       x + rng.range(-8, 8), y + len);
        cairo_set_line_width(cr, rng.range(0.6, 2.0));
        setColor(cr, inkColour, alpha * rng.range(0.15, 0.45));
        cairo_stroke(cr);
    }
    // The ridge line itself is a touch darker.
    for (size_t i = 0; i < ridge.y.size(); ++i) {
        const double x = static_cast<double>(i) * ridge.step;
        if (i == 0)
            cairo_move_to(cr, x, ridge.y[i]);
        else
            cairo_line_to(cr, x, ridge.y[i]);
    }
    cairo_set_line_width(cr, 1.6);
    setColor(cr, inkColour, alpha * 0.5);
    cairo_stroke(cr);
    // The blur has to follow the last stroke and precede the copy to the target; after the copy it
    // would change nothing that is seen.
    blurSurface(layer.surface(), blur);
    cairo_set_source_surface(target.cr(), layer.surface(), 0, 0);
    cairo_paint(target.cr());
}

// A band of mist lying across the picture.
void mistBand(cairo_t* cr, double w, double y, double thickness, double alpha) {
    // The band is centred on y and reaches one thickness up and down. Both outer stops are clear,
    // so the rectangle's edges do not show. A later washLayer call paints over it, which places
    // the mist between two ridges.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - thickness, 0, y + thickness);
    addStop(g, 0, palette::paper, 0);
    addStop(g, 0.5, hex(0xFBF6EA), alpha);
    addStop(g, 1, palette::paper, 0);
    cairo_rectangle(cr, 0, y - thickness, w, 2 * thickness);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Up to 0.7 r the disc has an even tone; from there it fades to nothing at 1.05 r. The filled
// circle has that same outer radius, so it leaves no visible rim.
void sun(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, r * 0.7, x, y, r * 1.05);
    addStop(g, 0, c, alpha);
    addStop(g, 1, c, 0);
    circle(cr, x, y, r * 1.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Scatters a flock round (x, y), up to 6 sizes sideways and 3 up or down. Each bird is two curves
// that meet at its body with the wing tips slightly higher. Sizes vary, but the line width comes
// from the common size, so the strokes look alike.
void birds(cairo_t* cr, double x, double y, int count, double size, Rng& rng) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        const double bx = x + rng.range(-3, 3) * size * 2;
        const double by = y + rng.range(-1.5, 1.5) * size * 2;
        const double s = size * rng.range(0.7, 1.2);
        cairo_move_to(cr, bx - s, by - s * 0.3);
        cairo_curve_to(cr, bx - s * 0.5, by - s * 0.7, bx - s * 0.2, by - s * 0.4, bx, by);
        cairo_curve_to(cr, bx + s * 0.2, by - s * 0.4, bx + s * 0.5, by - s * 0.7, bx + s,
                       by - s * 0.3);
        cairo_set_line_width(cr, size * 0.22);
        setColor(cr, palette::ink, 0.65);
        cairo_stroke(cr);
    }
}

void paperGround(Canvas& c, Rng& rng, Rgb top, Rgb bottom) {
    const double w = c.width();
    const double h = c.height();
    paperFill(
        c.cr(), [&](cairo_t* cr) { cairo_rectangle(cr, 0, 0, w, h); }, 0, 0, w, h, palette::paper,
        rng);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(g, 0, top, 0.55);
    addStop(g, 0.6, bottom, 0.15);
    addStop(g, 1, bottom, 0.35);
    cairo_rectangle(c.cr(), 0, 0, w, h);
    cairo_set_source(c.cr(), g);
    cairo_fill(c.cr());
    cairo_pattern_destroy(g);
}

// A soft darkening of the corners, as on an old scroll.
void vignette(Canvas& c, double strength) {
    // The clear middle reaches 0.35 of the shorter side and the full strength lies at 0.55 of the
    // diagonal, slightly beyond the corners. At 1280 x 800 that is 280 and about 830, with the
    // corners at 755, so they get about 86 percent of the strength.
    const double w = c.width();
    const double h = c.height();
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.35, w / 2,
                                                     h / 2, std::hypot(w, h) * 0.55);
    addStop(v, 0, palette::walnut, 0);
    addStop(v, 1, palette::walnut, strength);
    cairo_rectangle(c.cr(), 0, 0, w, h);
    cairo_set_source(c.cr(), v);
    cairo_fill(c.cr());
    cairo_pattern_destroy(v);
}

// The calm landscape behind the play screen and the menus: mountains low, mist, a pale sun.
Canvas playBackground(int w, int h) {
    Canvas c(w, h);
    // The width is part of the seed, so the wide and the tall picture get different random
    // numbers. This one generator runs through the steps below, so adding, removing or moving a
    // draw changes the shapes that come after it.
    Rng rng(401 + w);
    paperGround(c, rng, hex(0xE8D8BC), hex(0xF3E7CF));
    const bool portrait = h > w;
    sun(c.cr(), w * 0.78, h * (portrait ? 0.16 : 0.22), w * (portrait ? 0.09 : 0.05),
        palette::lacquer, 0.22);
    const double base = h * (portrait ? 0.72 : 0.70);
    // The calls below go from far to near, and their order is the depth. Each ridge stands lower
    // than the one before, with more alpha (0.20, 0.28, 0.35) and less blur (6, 3, 2), so distance
    // reads as pale and soft. The last has its base line below the picture, so mainly its peaks
    // show.
    const double hill = h * (portrait ? 0.22 : 0.32);
    washLayer(c, makeRidge(rng, w, base, hill, 7, 0.8), hex(0x6A737A), 0.20, h * 0.25, 6, rng);
    mistBand(c.cr(), w, base + h * 0.03, h * 0.05, 0.6);
    washLayer(c, makeRidge(rng, w, base + h * 0.12, hill * 0.7, 6, 1.0), hex(0x4A5257), 0.28,
              h * 0.2, 3, rng);
    mistBand(c.cr(), w, base + h * 0.15, h * 0.05, 0.55);
    washLayer(c, makeRidge(rng, w, h * 1.02, hill * 0.55, 5, 1.2), palette::ink, 0.35, h * 0.2, 2,
              rng);
    birds(c.cr(), w * 0.2, h * (portrait ? 0.12 : 0.16), 4, portrait ? 7 : 6, rng);
    // Comes last so that the corners darken over the ridges, mist and birds together.
    vignette(c, 0.22);
    return c;
}

// A pine growing from the right-hand cliff of the splash.
void pine(cairo_t* cr, double x, double y, double s, Rng& rng) {
    // (x, y) is the foot of the trunk and s scales the offsets and line widths. The caps and joins
    // set here stay in force on the context after the call.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Trunk leaning out over the void.
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x - 20 * s, y - 60 * s, x + 10 * s, y - 110 * s, x - 40 * s, y - 170 * s);
    cairo_set_line_width(cr, 9 * s);
    setColor(cr, palette::ink, 0.85);
    cairo_stroke(cr);
    // Flat pads of needles along branches.
    const double pads[][3] = {{-40, -170, 1.3}, {-95, -140, 1.0}, {20, -120, 0.9},
                              {-70, -95, 0.8},  {-10, -200, 0.9}, {-130, -165, 0.7}};
    // Each pad gives an offset from the foot and a size. The first, at (-40, -170), sits on the
    // tip of the trunk.
    for (const auto& p : pads) {
        const double px = x + p[0] * s;
        const double py = y + p[1] * s;
        // Branches leave from two heights: pads higher than 150 start at 150, the others at 100.
        // The pad at -165, for example, uses the upper fork and the one at -95 the lower.
        cairo_move_to(cr, x - 20 * s, y - (p[1] < -150 ? 150 : 100) * s);
        cairo_line_to(cr, px, py);
        cairo_set_line_width(cr, 3 * s);
        setColor(cr, palette::ink, 0.75);
        cairo_stroke(cr);
        // A dark cushion under the needles gives each pad its mass.
        cairo_save(cr);
        // A circle squashed to 0.38 of its height gives the flat cushion. The restore before the
        // fill undoes the scaling but leaves the path as it was built.
        cairo_translate(cr, px, py - 4 * s);
        cairo_scale(cr, 1.0, 0.38);
        circle(cr, 0, 0, 30 * s * p[2]);
        cairo_restore(cr);
        setColor(cr, hex(0x1F2B26), 0.28);
        cairo_fill(cr);
        for (int k = 0; k < 70; ++k) {
            // Negative angles point up on the canvas, so this is the upper half circle plus about
            // 20 degrees of droop at either side. The factor 0.45 on the vertical part then
            // flattens the tuft. Each needle is stroked alone because width and alpha differ.
            const double a = rng.range(-M_PI - 0.35, 0.35);
            const double len = rng.range(14, 38) * s * p[2];
            cairo_move_to(cr, px + rng.range(-10, 10) * s, py + rng.range(-3, 3) * s);
            cairo_rel_line_to(cr, std::cos(a) * len, std::sin(a) * len * 0.45);
            cairo_set_line_width(cr, rng.range(1.0, 2.2) * s);
            setColor(cr, hex(0x1F2B26), rng.range(0.5, 0.9));
            cairo_stroke(cr);
        }
    }
}

// A small pavilion roof on a far ridge.
void pavilion(cairo_t* cr, double x, double y, double s) {
    // (x, y) is the middle of the floor: the two posts stand on y, the eaves are at 12 s above it
    // and the roof's tip at 26 s. The one colour set here serves both fills.
    setColor(cr, palette::ink, 0.55);
    cairo_move_to(cr, x - 22 * s, y - 12 * s);
    cairo_curve_to(cr, x - 10 * s, y - 14 * s, x - 4 * s, y - 22 * s, x, y - 26 * s);
    cairo_curve_to(cr, x + 4 * s, y - 22 * s, x + 10 * s, y - 14 * s, x + 22 * s, y - 12 * s);
    cairo_line_to(cr, x + 14 * s, y - 9 * s);
    cairo_line_to(cr, x - 14 * s, y - 9 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, x - 11 * s, y - 9 * s, 2.5 * s, 9 * s);
    cairo_rectangle(cr, x + 8.5 * s, y - 9 * s, 2.5 * s, 9 * s);
    cairo_fill(cr);
}

// The splash: a warmer, fuller scene; the top is kept clear for the title and the left for
// the loading text.
Canvas splash(int w, int h) {
    Canvas c(w, h);
    Rng rng(501 + w);
    const bool portrait = h > w;
    paperGround(c, rng, hex(0xF2C98E), hex(0xF6E8CF));
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h * 0.6);
    addStop(sky, 0, hex(0xE9A15A), 0.35);
    addStop(sky, 1, hex(0xF3E7CF), 0);
    cairo_rectangle(c.cr(), 0, 0, w, h);
    cairo_set_source(c.cr(), sky);
    cairo_fill(c.cr());
    cairo_pattern_destroy(sky);
    // The radius is taken from the shorter side, so the sun measures 88 in both orientations of
    // 1280 x 800.
    sun(c.cr(), w * 0.72, h * (portrait ? 0.34 : 0.40), std::min(w, h) * 0.11, hex(0xC8321F), 0.75);
    const double base = h * (portrait ? 0.62 : 0.66);
    // This ridge is kept in a variable, unlike the nearer ones, because the pavilion's place is
    // read from the same samples that washLayer draws.
    const Ridge far = makeRidge(rng, w, base, h * 0.28, 8, 0.8);
    washLayer(c, far, hex(0x7B6F78), 0.30, h * 0.22, 5, rng);
    // The pavilion sits on the highest point of the far ridge's left half, clear of the sun.
    double peakX = w * 0.1;
    // Smaller y is higher, so this keeps the highest point between 0.1 and 0.45 of the width; the
    // strict comparison leaves the leftmost one on a tie. The sun stands at 0.72 of the width.
    for (double x = w * 0.1; x < w * 0.45; x += 4)
        if (far.at(x) < far.at(peakX)) peakX = x;
    // The floor goes 12 below the ridge line so that the posts sink into the hill. At scale 1.1
    // the roof's tip, 28.6 above the floor, still rises about 16.6 over the ridge. Mist and nearer
    // ridges come later and can veil it.
    pavilion(c.cr(), peakX, far.at(peakX) + 12, portrait ? 1.3 : 1.1);
    mistBand(c.cr(), w, base + h * 0.02, h * 0.05, 0.7);
    washLayer(c, makeRidge(rng, w, base + h * 0.12, h * 0.22, 7, 1.0), hex(0x4E4A4F), 0.45,
              h * 0.18, 3, rng);
    mistBand(c.cr(), w, base + h * 0.14, h * 0.04, 0.6);
    washLayer(c, makeRidge(rng, w, h * 1.0, h * 0.16, 6, 1.2), palette::ink, 0.6, h * 0.16, 1, rng);
    // The cliff and pine at the lower right, in front of everything.
    Canvas cliff(w, h);
    cairo_t* k = cliff.cr();
    // The outline of the cliff, kept as a lambda because it is needed twice: once for the fill,
    // which uses up the path, and once as the clip for the texture. Its right and lower sides lie
    // 5 units outside the picture.
    auto rock = [&](cairo_t* q) {
        cairo_move_to(q, w * 0.78, h + 5);
        cairo_curve_to(q, w * 0.77, h * 0.90, w * 0.83, h * 0.84, w * 0.86, h * 0.80);
        cairo_curve_to(q, w * 0.88, h * 0.77, w * 0.90, h * 0.745, w * 0.93, h * 0.735);
        cairo_curve_to(q, w * 0.96, h * 0.725, w * 0.99, h * 0.74, w + 5, h * 0.73);
        cairo_line_to(q, w + 5, h + 5);
        cairo_close_path(q);
    };
    rock(k);
    cairo_pattern_t* rg = cairo_pattern_create_linear(w * 0.8, h * 0.73, w, h);
    addStop(rg, 0, palette::ink, 0.85);
    addStop(rg, 1, hex(0x4A3A30), 0.75);
    cairo_set_source(k, rg);
    cairo_fill(k);
    cairo_pattern_destroy(rg);
    // Rock texture: pale dry-brush strokes across the face.
    cairo_save(k);
    // Strokes may start beside the rock or run beyond it; the clip cuts them off at its outline.
    rock(k);
    cairo_clip(k);
    cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 70; ++i) {
        const double x = rng.range(0.78, 1.0) * w;
        const double y = rng.range(0.74, 1.0) * h;
        cairo_move_to(k, x, y);
        // All three points are offsets from the start of the stroke, and their downward parts grow
        // from 4..12 through 10..30 to 20..50, so each stroke runs down the face.
        cairo_rel_curve_to(k, rng.range(-10, 10), rng.range(4, 12), rng.range(-20, 20),
                           rng.range(10, 30), rng.range(-30, 30), rng.range(20, 50));
        cairo_set_line_width(k, rng.range(1, 3));
        cairo_set_source_rgba(k, 0.85, 0.8, 0.72, rng.range(0.05, 0.18));
        cairo_stroke(k);
    }
    cairo_restore(k);
    // The cliff is softened on its own canvas before it is laid over the scene. The pine is drawn
    // straight onto the picture afterwards and keeps its sharp needles; its foot at 0.925 w and
    // 0.74 h meets the top of the rock.
    blurSurface(cliff.surface(), 1);
    cairo_set_source_surface(c.cr(), cliff.surface(), 0, 0);
    cairo_paint(c.cr());
    pine(c.cr(), w * 0.925, h * 0.74, portrait ? 1.3 : 1.1, rng);
    birds(c.cr(), w * 0.55, h * (portrait ? 0.24 : 0.28), 5, portrait ? 9 : 8, rng);
    vignette(c, 0.3);
    // The grain comes after the vignette, so it lies evenly over the whole finished scene.
    addGrain(c.surface(), rng, 0.025);
    return c;
}

// A bamboo leaf: a long tapered blade from its stem point towards the angle given.
void bambooLeaf(cairo_t* cr, double x, double y, double angle, double len, double width) {
    // (dx, dy) runs along the blade and (nx, ny) across it. One side bulges by up to the full
    // width at its control points, the other by half, which gives the blade a slight bend. The
    // function just adds the closed shape to the path; colour and fill are left to the caller.
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double nx = -dy, ny = dx;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + dx * len * 0.2 + nx * width, y + dy * len * 0.2 + ny * width,
                   x + dx * len * 0.7 + nx * width * 0.6, y + dy * len * 0.7 + ny * width * 0.6,
                   x + dx * len, y + dy * len);
    cairo_curve_to(cr, x + dx * len * 0.7 - nx * width * 0.4, y + dy * len * 0.7 - ny * width * 0.4,
                   x + dx * len * 0.2 - nx * width * 0.5, y + dy * len * 0.2 - ny * width * 0.5, x,
                   y);
    cairo_close_path(cr);
}

// Bamboo stalks in ink at one side of the more-games page: jointed stalks and hanging leaves.
void bamboo(cairo_t* cr, double x, double h, double s, Rng& rng) {
    const Rgb inkGreen = hex(0x2F4A40);
    // Each further stalk stands 38 s to the right and is thinner and paler: widths 16, 13 and 10
    // times s, alphas 0.60, 0.45 and 0.30.
    for (int stalk = 0; stalk < 3; ++stalk) {
        const double sx = x + stalk * 38 * s;
        const double width = (16 - stalk * 3) * s;
        const double alpha = 0.6 - stalk * 0.15;
        double y = h + 10;
        // Builds the stalk upward from 10 below the picture until it has passed 40 above it. Each
        // round takes a segment off y, so s must be positive for the loop to end.
        while (y > -40) {
            const double seg = rng.range(80, 120) * s;
            // A segment swells slightly towards its joints.
            cairo_new_path(cr);
            // The segment leaves 2.5 free at both ends. The thin bar below fills part of that gap
            // at the upper end and is 3 wider than the stalk, which makes the joint.
            roundedRect(cr, sx - width / 2, y - seg + 2.5, width, seg - 5, width * 0.3);
            setColor(cr, inkGreen, alpha);
            cairo_fill(cr);
            cairo_rectangle(cr, sx - width / 2 - 1.5, y - seg - 1.2, width + 3, 2.4);
            setColor(cr, inkGreen, alpha * 1.2);
            cairo_fill(cr);
            // Moves y to the joint just drawn, so that the leaves spring from there and the next
            // segment starts on it.
            y -= seg;
            if (rng.uniform() < 0.5 && y > 0) {
                const int leaves = 2 + rng.below(3);
                const double dir = rng.uniform() < 0.6 ? -1 : 1;
                for (int l = 0; l < leaves; ++l) {
                    const double a = M_PI / 2 + dir * rng.range(0.6, 1.3);
                    bambooLeaf(cr, sx + dir * width / 2, y, a, rng.range(55, 85) * s,
                               rng.range(7, 10) * s);
                }
                // One fill covers the whole cluster. The blades turn the same way round, so places
                // where they overlap do not get darker.
                setColor(cr, inkGreen, alpha * 0.9);
                cairo_fill(cr);
            }
        }
    }
}

Canvas moreGamesBase(int w, int h) {
    Canvas c(w, h);
    Rng rng(601 + w);
    paperGround(c, rng, hex(0xCFD8D0), hex(0xF3E7CF));
    const double base = h * 0.78;
    washLayer(c, makeRidge(rng, w, base, h * 0.2, 6, 0.8), palette::jade, 0.22, h * 0.2, 5, rng);
    mistBand(c.cr(), w, base + h * 0.04, h * 0.05, 0.6);
    washLayer(c, makeRidge(rng, w, h * 1.02, h * 0.14, 5, 1.0), hex(0x2F4A40), 0.35, h * 0.15, 2,
              rng);
    // The bamboo goes in front of both ridges. The insets are chosen so that three stalks fit: in
    // landscape they stand at 1170, 1208 and 1246, and in portrait the last ends at about 799 of
    // 800.
    bamboo(c.cr(), w - (h > w ? 90 : 110), h, h > w ? 1.1 : 1.0, rng);
    vignette(c, 0.22);
    return c;
}

// ---- Title ---------------------------------------------------------------------------------

// Gold lettering with an ink outline and a soft shadow, fitted into the box.
void goldTitle(Canvas& c, const std::string& text, const std::string& family, PangoWeight weight,
               double boxX, double boxY, double boxW, double boxH) {
    // Measures the text at size 100 and scales from there, taking the tighter of width and height.
    // Ink of 800 x 100 in a box of 386 x 92 gives min(0.4825, 0.92), so size 48.25. The text must
    // have visible ink, since its width and height are divisors.
    cairo_t* cr = c.cr();
    PangoLayout* probe = makeLayout(cr, text, family, 100, weight);
    const PangoRectangle ink = inkExtents(probe);
    g_object_unref(probe);
    const double px = 100.0 * std::min(boxW / ink.width, boxH / ink.height);
    PangoLayout* layout = makeLayout(cr, text, family, px, weight);
    const double cxT = boxX + boxW / 2;
    const double cyT = boxY + boxH / 2;
    // The lambda refers to the layout created above, so it must not be called after the final
    // g_object_unref.
    auto path = [&](cairo_t* k) { textPathCentred(k, layout, cxT, cyT); };
    softShadow(cr, path, 2, 5, 5, 0.55);
    cairo_new_path(cr);
    path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The strokes go from wide to narrow and the gold fill comes last, hiding their inner halves.
    // At size 100, 4.25 units remain outside the letters: 1.75 of lacquer next to the gold, then
    // 2.5 of dark brown. The fit above measures bare letters, so this border may go past the box.
    cairo_set_line_width(cr, px * 0.085);
    setColor(cr, hex(0x3A1A08));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, px * 0.035);
    setColor(cr, palette::lacquer);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cyT - boxH / 2, 0, cyT + boxH / 2);
    addStop(g, 0, hex(0xFFF1B8));
    addStop(g, 0.45, palette::goldLight);
    addStop(g, 0.55, palette::gold);
    addStop(g, 1, hex(0xB87400));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A thin highlight along the top edges of the letters.
    cairo_save(cr);
    // With the clip set to the letters, the same outline is stroked again 3 percent of the size
    // lower. Along upper edges the line falls inside the letters and shows; along lower edges it
    // falls outside and is cut away. The path must be laid after the translation to be shifted.
    path(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_translate(cr, 0, px * 0.03);
    path(cr);
    cairo_set_line_width(cr, px * 0.02);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

// The emblem of the title: a red king turned up beside a piece still face down, the game in
// one picture.
void titleEmblem(Canvas& c) {
    // A frame measures 81 x 90, so the cover ends near (89, 102) and the king near (138, 164).
    // Both stay inside the 180 high title and left of the lettering, which starts at 160 or later.
    drawKingBesideCover(c.cr(), {6, 10, 1.02}, {42, 58, 1.18});
}

// Both boxes are centred on y 90, the middle of the canvas. The Latin one is wider and flatter,
// 386 x 92 against 376 x 136, to suit a long word; the other leaves more height for a few tall
// characters.
Canvas title(const std::string& text, const std::string& family, bool latin) {
    Canvas c(560, 180);
    titleEmblem(c);
    if (latin)
        goldTitle(c, text, family, PANGO_WEIGHT_BOLD, 160, 44, 386, 92);
    else
        goldTitle(c, text, family, PANGO_WEIGHT_BOLD, 166, 22, 376, 136);
    return c;
}

// ---- Service emblem ------------------------------------------------------------------------

void trophyPath(cairo_t* cr, double cx, double cy, double s) {
    // Cup with two handles on a stem and a stepped foot, symmetric about cx.
    cairo_new_path(cr);
    // The shape spans 46 s to each side and from 58 s above cy to 56 s below it. Starting a new
    // path discards whatever the caller had under construction.
    cairo_move_to(cr, cx - 46 * s, cy - 58 * s);
    cairo_line_to(cr, cx + 46 * s, cy - 58 * s);
    cairo_curve_to(cr, cx + 46 * s, cy - 10 * s, cx + 30 * s, cy + 12 * s, cx + 9 * s, cy + 18 * s);
    cairo_line_to(cr, cx + 9 * s, cy + 34 * s);
    cairo_line_to(cr, cx + 26 * s, cy + 42 * s);
    cairo_line_to(cr, cx + 30 * s, cy + 56 * s);
    cairo_line_to(cr, cx - 30 * s, cy + 56 * s);
    cairo_line_to(cr, cx - 26 * s, cy + 42 * s);
    cairo_line_to(cr, cx - 9 * s, cy + 34 * s);
    cairo_line_to(cr, cx - 9 * s, cy + 18 * s);
    cairo_curve_to(cr, cx - 30 * s, cy + 12 * s, cx - 46 * s, cy - 10 * s, cx - 46 * s,
                   cy - 58 * s);
    cairo_close_path(cr);
}

void trophyHandles(cairo_t* cr, double cx, double cy, double s) {
    // The factor side mirrors the curve about cx. The colour is whatever source the caller has
    // set, which lets serviceEmblem draw the handles twice in different tones. Their upper ends
    // start at 44 s, inside the rim at 46 s, so the cup has to be painted after them.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * 44 * s, cy - 48 * s);
        cairo_curve_to(cr, cx + side * 78 * s, cy - 50 * s, cx + side * 74 * s, cy - 6 * s,
                       cx + side * 30 * s, cy + 6 * s);
        cairo_set_line_width(cr, 9 * s);
        cairo_stroke(cr);
    }
}

Canvas serviceEmblem() {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    const double cx = 128;
    const double cy = 128;
    softShadow(cr, circlePath(cx, cy, 118), 0, 5, 6, 0.45);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 40, cy - 50, 10, cx, cy, 130);
    addStop(g, 0, hex(0x5FA68C));
    addStop(g, 0.6, palette::jade);
    addStop(g, 1, hex(0x234A3D));
    circle(cr, cx, cy, 118);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Gold ring.
    circle(cr, cx, cy, 112);
    cairo_set_line_width(cr, 6);
    setColor(cr, palette::gold);
    cairo_stroke(cr);
    circle(cr, cx, cy, 103);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, palette::goldLight, 0.8);
    cairo_stroke(cr);
    // Laurel branches rising round the cup from the bottom, leaves in pairs along a stem.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side = -1; side <= 1; side += 2) {
        const double r = 84;
        // An angle of 90 degrees points down on the canvas. The branches start 0.35 radians to
        // either side of it and climb to 2.45; side 1 is the left one.
        const double a0 = M_PI / 2 + side * 0.35;
        const double a1 = M_PI / 2 + side * 2.45;
        cairo_new_path(cr);
        // The left branch has rising angles and the right one falling. cairo_arc would add a full
        // turn to a smaller end angle and go round the long way, so the right branch needs the
        // negative form.
        if (side < 0)
            cairo_arc_negative(cr, cx, cy + 4, r, a0, a1);
        else
            cairo_arc(cr, cx, cy + 4, r, a0, a1);
        cairo_set_line_width(cr, 3);
        setColor(cr, palette::goldLight, 0.9);
        cairo_stroke(cr);
        for (int i = 0; i < 8; ++i) {
            // Places the pairs in the middle of eight equal parts of the stem, from t = 0.0625 to
            // 0.9375, so none sits right on an end.
            const double t = (i + 0.5) / 8;
            const double a = a0 + (a1 - a0) * t;
            const double sx = cx + std::cos(a) * r;
            const double sy = cy + 4 + std::sin(a) * r;
            // The stem's direction of growth, and a leaf on each side of it.
            const double grow = a + side * M_PI / 2;
            for (int k = -1; k <= 1; k += 2) {
                // The two leaves open about 32 degrees to either side of the stem's direction, and
                // their length falls from about 21.6 near the foot to 15.4 near the tip.
                const double la = grow + k * 0.55;
                const double len = 22 - 7 * t;
                const double tx = sx + std::cos(la) * len;
                const double ty = sy + std::sin(la) * len;
                const double px = -std::sin(la) * len * 0.5;
                const double py = std::cos(la) * len * 0.5;
                const double mx = (sx + tx) / 2;
                const double my = (sy + ty) / 2;
                cairo_move_to(cr, sx, sy);
                cairo_curve_to(cr, mx + px, my + py, tx, ty, tx, ty);
                cairo_curve_to(cr, tx, ty, mx - px, my - py, sx, sy);
                cairo_close_path(cr);
            }
        }
        // The 16 leaves of a branch were gathered in one path and are filled together, so the
        // slightly transparent gold stays even where they overlap.
        setColor(cr, palette::goldLight, 0.95);
        cairo_fill(cr);
    }
    // The cup.
    setColor(cr, hex(0x7A5200));
    cairo_save(cr);
    // A dark copy of the handles, 3 units lower, shows under the gold ones as their shaded edge.
    cairo_translate(cr, 0, 3);
    trophyHandles(cr, cx, cy, 1.0);
    cairo_restore(cr);
    setColor(cr, palette::gold);
    trophyHandles(cr, cx, cy, 1.0);
    auto cup = [&](cairo_t* k) { trophyPath(k, cx, cy, 1.0); };
    softShadow(cr, cup, 0, 4, 4, 0.4);
    cairo_pattern_t* metal = cairo_pattern_create_linear(cx - 46, 0, cx + 46, 0);
    addStop(metal, 0, hex(0xB87A00));
    addStop(metal, 0.35, hex(0xFFE08A));
    addStop(metal, 0.6, palette::gold);
    addStop(metal, 1, hex(0x9A6400));
    cup(cr);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    // A star on the cup.
    cairo_new_path(cr);
    // Ten corners 36 degrees apart, starting at the top, alternate between radius 16 for the
    // points and 6.5 for the notches. After cairo_new_path the first line_to acts as a move_to, so
    // no separate start is needed.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? 6.5 : 16;
        cairo_line_to(cr, cx + std::cos(a) * rr, cy - 26 + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    setColor(cr, palette::lacquer);
    cairo_fill(cr);
    return c;
}

}  // namespace

// The backgrounds are registered once wide and once tall; their functions tell the two apart by
// comparing h with w. The fonts are looked up inside the lambdas, that is when a title is drawn
// and not during registration. Both emblem entries share one function.
void addSceneryDrawers(Registry& r) {
    r.push_back({"playGameBackground.jpg", [] { return playBackground(1280, 800); }});
    r.push_back({"playGameBackgroundP.jpg", [] { return playBackground(800, 1280); }});
    r.push_back({"Palvik.jpg", [] { return splash(1280, 800); }});
    r.push_back({"PalvikP.jpg", [] { return splash(800, 1280); }});
    r.push_back({"moreGamesBase.jpg", [] { return moreGamesBase(1280, 800); }});
    r.push_back({"moreGamesBaseP.jpg", [] { return moreGamesBase(800, 1280); }});
    r.push_back({"appTitle2_en.png", [] { return title("Halfboard", fonts().display, true); }});
    r.push_back({"appTitle2_cht.png", [] { return title("半盤棋", fonts().kaiTw, false); }});
    r.push_back({"appTitle2_chs.png", [] { return title("半盘棋", fonts().kaiCn, false); }});
    r.push_back({"Android_Game_Centre_logo.png", serviceEmblem});
    r.push_back({"Apple_Game_Centre_logo.png", serviceEmblem});
}

}  // namespace hb::art
