// The three piece styles: classic wood, ivory and modern flat, faces and covers.
#include <cmath>
#include <string>

#include "tools/art/drawers.h"
#include "tools/art/manifest.h"
#include "tools/art/pieces.h"

namespace hb::art {
namespace {

// Draws the faces and covers of the pieces in three styles. The sheet functions lay frames side by
// side and call drawFace or drawCover for each; these pick a disc by style and put a character,
// seal or pattern on it. The exported functions draw a single piece through the same code for use
// in larger pictures. Everything is placed in one frame's coordinates, so callers position a piece
// by moving the origin. The helpers leave line settings and colours changed, so callers wrap them
// in save and restore.
constexpr double frameW = assets::pieceFrameWidth;
constexpr double frameH = assets::pieceFrameHeight;
constexpr double cx = frameW / 2;
constexpr double cy = 41;
constexpr double radius = 35.5;

enum class Side { red, black };

// Both arrays are indexed by kind and must keep the manifest's order of pieces, with the king at
// 0. A shorter list would still compile but leave null pointers, from which drawFace cannot build
// a string.
const char* const redNames[assets::pieceKinds] = {"帥", "仕", "相", "俥", "傌", "炮", "兵"};
const char* const blackNames[assets::pieceKinds] = {"將", "士", "象", "車", "馬", "包", "卒"};

Rgb sideColour(Side s) {
    return s == Side::red ? palette::redChar : palette::blackChar;
}

// The layout of a character scaled so that its ink fills the given box side.
PangoLayout* characterLayout(cairo_t* cr, const std::string& text, const std::string& family,
                             double inkSize, PangoWeight weight) {
    // The character is measured at size 100 and the size is then scaled by the ink found. If the
    // larger ink side is 80 and 40 is wanted, the size becomes 50. Text without ink would divide
    // by zero, so it takes inkSize directly. The caller owns the returned layout and must unref
    // it.
    PangoLayout* probe = makeLayout(cr, text, family, 100, weight);
    const PangoRectangle ink = inkExtents(probe);
    g_object_unref(probe);
    const double biggest = std::max(ink.width, ink.height);
    const double px = biggest > 0 ? 100.0 * inkSize / biggest : inkSize;
    return makeLayout(cr, text, family, px, weight);
}

// The cylinder's side and its shadow: the top face is drawn over it by the caller.
void discBody(cairo_t* cr, double thickness, Rgb sideTop, Rgb sideBottom, double shadowAlpha) {
    // The upper half circle and the lower one, shifted down by the thickness, form a single
    // outline. Cairo joins the arcs with a straight line on the right, and closing the path adds
    // the one on the left.
    auto body = [thickness](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, cx, cy, radius, M_PI, 2 * M_PI);
        cairo_arc(c, cx, cy + thickness, radius, 0, M_PI);
        cairo_close_path(c);
    };
    softShadow(cr, body, 0, 3.5, 2.6, shadowAlpha);
    // The gradient begins at the disc's centre height, since the top face covers what lies above,
    // and ends at the lowest point of the side.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy, 0, cy + radius + thickness);
    addStop(g, 0, sideTop);
    addStop(g, 1, sideBottom);
    body(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A carved line: a light edge on the lower right under the line in its colour.
void carvedRing(cairo_t* cr, double r, double width, Rgb c, double lightAlpha) {
    // The light copy goes first, shifted down and right, so the coloured ring covers most of it
    // and only a thin edge shows. The line width set for the first stroke serves both.
    cairo_new_path(cr);
    circle(cr, cx + 0.7, cy + 0.8, r);
    cairo_set_line_width(cr, width);
    cairo_set_source_rgba(cr, 1, 1, 1, lightAlpha);
    cairo_stroke(cr);
    circle(cr, cx, cy, r);
    setColor(cr, c, 0.92);
    cairo_stroke(cr);
}

void carvedCharacter(cairo_t* cr, const std::string& text, const std::string& family,
                     double inkSize, PangoWeight weight, Rgb c, double lightAlpha,
                     double thicken = 0) {
    PangoLayout* layout = characterLayout(cr, text, family, inkSize, weight);
    // A path left over from earlier drawing would be filled together with the character.
    cairo_new_path(cr);
    textPathCentred(cr, layout, cx + 0.8, cy + 0.9);
    cairo_set_source_rgba(cr, 1, 1, 1, lightAlpha);
    cairo_fill(cr);
    textPathCentred(cr, layout, cx, cy);
    setColor(cr, c);
    // The path is kept after the fill because the strokes below trace the same outline. The last
    // of them uses a plain stroke, which clears it for the next drawing.
    cairo_fill_preserve(cr);
    if (thicken > 0) {
        // Fills out a thin brush face to the weight of the other styles.
        cairo_set_line_width(cr, thicken);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // A faint darker edge keeps the strokes crisp on the bright wood.
    cairo_set_line_width(cr, 0.5);
    setColor(cr, shade(c, 0.6), 0.5);
    cairo_stroke(cr);
    g_object_unref(layout);
}

// Style 1: a convex wooden disc.
void woodenFace(cairo_t* cr, Rng& rng) {
    discBody(cr, 4.5, palette::woodMid, palette::walnut, 0.5);
    // The light's centre is up and to the left, which makes the disc look domed. The gradient runs
    // to 1.15 times the radius, so the rim stops short of the darkest tone.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 11, cy - 13, 2, cx, cy, radius * 1.15);
    addStop(g, 0, hex(0xF7DDB0));
    addStop(g, 0.45, palette::woodLight);
    addStop(g, 1, hex(0xC48A4C));
    circle(cr, cx, cy, radius);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);

    // The grain is given the disc's bounding square, so the clip keeps it off the corners.
    cairo_save(cr);
    circle(cr, cx, cy, radius);
    cairo_clip(cr);
    woodGrain(cr, cx - radius, cy - radius, 2 * radius, 2 * radius, rng, palette::walnut, 0.16, 26);
    cairo_restore(cr);

    // Dark rim, then the bevel's highlight on the upper left.
    circle(cr, cx, cy, radius - 0.6);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, palette::walnutDark, 0.55);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // Cairo's y axis points down, so angles run clockwise: pi is the left and 1.5 pi the top. The
    // arc goes from just below the left, over the upper left, to a little past the top.
    cairo_arc(cr, cx, cy, radius - 2.2, M_PI * 0.95, M_PI * 1.65);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 0.97, 0.88, 0.55);
    cairo_stroke(cr);
}

// Style 2: a cream disc with a thin gold rim.
void ivoryFace(cairo_t* cr, Rng& rng) {
    discBody(cr, 4.5, hex(0xDCCBA6), hex(0xA8915F), 0.45);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 10, cy - 12, 2, cx, cy, radius * 1.1);
    addStop(g, 0, hex(0xFFFCF2));
    addStop(g, 0.5, palette::ivory);
    addStop(g, 1, hex(0xE2CFA5));
    circle(cr, cx, cy, radius);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);

    cairo_save(cr);
    circle(cr, cx, cy, radius);
    cairo_clip(cr);
    woodGrain(cr, cx - radius, cy - radius, 2 * radius, 2 * radius, rng, hex(0xB89A68), 0.07, 18);
    cairo_restore(cr);

    // The gradient runs from the upper left corner to the lower right, so the gold is brightest on
    // the side the light comes from.
    cairo_pattern_t* rim =
        cairo_pattern_create_linear(cx - radius, cy - radius, cx + radius, cy + radius);
    addStop(rim, 0, palette::goldLight);
    addStop(rim, 0.5, palette::gold);
    addStop(rim, 1, palette::goldDark);
    circle(cr, cx, cy, radius - 1.1);
    cairo_set_line_width(cr, 2.2);
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

// Style 3: a flat disc, off-white rim around a coloured field.
void flatFace(cairo_t* cr, Rgb field) {
    discBody(cr, 2.0, hex(0xCFC8BA), hex(0x9D9486), 0.4);
    circle(cr, cx, cy, radius);
    setColor(cr, hex(0xF5F1E8));
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - radius, 0, cy + radius);
    addStop(g, 0, shade(field, 1.12));
    addStop(g, 1, shade(field, 0.88));
    // The field has a radius of 31, which leaves an off-white rim 4.5 wide. coverPattern clips to
    // the same radius, so the two must change together.
    circle(cr, cx, cy, radius - 4.5);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    circle(cr, cx, cy, radius - 8);
    cairo_set_line_width(cr, 1.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_stroke(cr);
}

Rgb flatField(Side s) {
    return s == Side::red ? palette::redChar : hex(0x262B33);
}

// The small square seal on the back of the classic and ivory covers: a plum blossom within a
// frame, cut in relief so the blossom shows in the paper's tone.
void sealMark(cairo_t* cr, Rgb ink, Rgb paperTone) {
    const double s = 22;
    const double x = cx - s / 2;
    const double y = cy - s / 2;
    // A pale copy shifted down and right goes under the seal, giving it the same light edge as the
    // carved lines.
    roundedRect(cr, x + 0.6, y + 0.8, s, s, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    roundedRect(cr, x, y, s, s, 3);
    setColor(cr, ink, 0.92);
    cairo_fill(cr);
    roundedRect(cr, x + 2.2, y + 2.2, s - 4.4, s - 4.4, 2);
    cairo_set_line_width(cr, 1.0);
    setColor(cr, paperTone, 0.9);
    cairo_stroke(cr);
    // The first petal points straight up and the others follow at 72 degrees. With radius 2.9 at a
    // distance of 3.6, the petals overlap their neighbours but stop 0.7 short of the centre; the
    // ink dot of radius 1.4 covers that gap.
    for (int p = 0; p < 5; ++p) {
        const double a = p * 2 * M_PI / 5 - M_PI / 2;
        circle(cr, cx + std::cos(a) * 3.6, cy + std::sin(a) * 3.6, 2.9);
    }
    setColor(cr, paperTone);
    cairo_fill(cr);
    circle(cr, cx, cy, 1.4);
    setColor(cr, ink);
    cairo_fill(cr);
}

void drawFace(cairo_t* cr, int style, Side side, int kind, Rng& rng) {
    // The kind is used as an index unchecked, so it must lie from 0 to 6.
    const std::string text = side == Side::red ? redNames[kind] : blackNames[kind];
    const Fonts& f = fonts();
    switch (style) {
        case 1:
            woodenFace(cr, rng);
            carvedRing(cr, 29.5, 2.0, sideColour(side), 0.45);
            // A square of side 40 has a half diagonal of 28.3, so a character that fills its box
            // still clears the ring's inner edge at 28.5.
            carvedCharacter(cr, text, f.hei, 40, PANGO_WEIGHT_BOLD, sideColour(side), 0.5);
            break;
        case 2:
            ivoryFace(cr, rng);
            carvedRing(cr, 30.0, 1.5, sideColour(side), 0.6);
            carvedRing(cr, 27.2, 0.7, sideColour(side), 0.6);
            // This is the one style that passes a thickening width.
            carvedCharacter(cr, text, f.kaiTw, 41, PANGO_WEIGHT_NORMAL, sideColour(side), 0.6, 1.1);
            break;
        // Any style other than 1 or 2 is drawn flat. The character is plain white with no light
        // edge, and this branch takes nothing from the Rng.
        default: {
            flatFace(cr, flatField(side));
            PangoLayout* layout = characterLayout(cr, text, f.hei, 36, PANGO_WEIGHT_BOLD);
            cairo_new_path(cr);
            textPathCentred(cr, layout, cx, cy);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill(cr);
            g_object_unref(layout);
            break;
        }
    }
}

// The seven patterns of the modern covers, drawn in the pattern colour within the field.
void coverPattern(cairo_t* cr, int pattern, Rgb c) {
    // The patterns below run past the field on purpose, and the clip cuts them at its edge. The
    // colour and line settings made here serve every pattern, so a case that changes them must set
    // them back.
    const double r = radius - 4.5;
    cairo_save(cr);
    circle(cr, cx, cy, r);
    cairo_clip(cr);
    setColor(cr, c, 0.55);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (pattern) {
        case 0:  // cloud scrolls
            for (int row = -2; row <= 2; ++row) {
                for (int col = -2; col <= 2; ++col) {
                    // Odd rows shift by half a column. For a negative odd row the remainder is -1,
                    // which still counts as true, so rows above the centre shift as well.
                    const double x = cx + col * 20 + (row % 2 ? 10 : 0);
                    const double y = cy + row * 14;
                    cairo_new_path(cr);
                    cairo_arc(cr, x, y, 6, M_PI, 2.2 * M_PI);
                    // This arc runs the other way, so the end of the cloud's arch curls back
                    // inwards. No new path is begun, so cairo links the two arcs with a short
                    // line.
                    cairo_arc_negative(cr, x + 3, y + 1, 3, 0.2 * M_PI, -0.8 * M_PI);
                    cairo_stroke(cr);
                    cairo_new_path(cr);
                    cairo_arc_negative(cr, x - 8, y + 1, 3.5, 0, -M_PI);
                    cairo_stroke(cr);
                }
            }
            break;
        case 1:  // waves of nested arcs
            for (int row = -4; row <= 5; ++row) {
                for (int col = -3; col <= 3; ++col) {
                    const double x = cx + col * 16 + (row % 2 ? 8 : 0);
                    const double y = cy + row * 8;
                    // Each wave has arcs of radius 8, 5 and 2. Columns are 16 apart, so the
                    // outermost arcs of a row meet end to end.
                    for (double rr = 8; rr > 1; rr -= 3) {
                        cairo_new_path(cr);
                        cairo_arc(cr, x, y, rr, M_PI, 2 * M_PI);
                        cairo_stroke(cr);
                    }
                }
            }
            break;
        case 2:  // window lattice
            // Each step adds two diagonals that cross at the centre's height. They are collected
            // in one path and stroked once, because separate strokes of this translucent colour
            // would darken at the crossings.
            for (double d = -80; d <= 80; d += 11) {
                cairo_move_to(cr, cx + d - 40, cy - 40);
                cairo_line_to(cr, cx + d + 40, cy + 40);
                cairo_move_to(cr, cx + d + 40, cy - 40);
                cairo_line_to(cr, cx + d - 40, cy + 40);
            }
            cairo_stroke(cr);
            break;
        case 3:  // plum blossoms
            for (int i = 0; i < 5; ++i) {
                const double ang = i * 2 * M_PI / 5 - M_PI / 2;
                // The first blossom takes the centre instead of the top position, so the four
                // small ones stand round it with a space above.
                const double fx = i == 0 ? cx : cx + std::cos(ang) * 17;
                const double fy = i == 0 ? cy : cy + std::sin(ang) * 17;
                const double size = i == 0 ? 1.0 : 0.6;
                for (int p = 0; p < 5; ++p) {
                    const double a = p * 2 * M_PI / 5 - M_PI / 2;
                    circle(cr, fx + std::cos(a) * 5.5 * size, fy + std::sin(a) * 5.5 * size,
                           4.2 * size);
                }
                cairo_fill(cr);
                circle(cr, fx, fy, 2.0 * size);
                // The heart needs a darker colour, so the pattern's colour is set again afterwards
                // for the next blossom's petals.
                setColor(cr, shade(c, 0.5), 0.7);
                cairo_fill(cr);
                setColor(cr, c, 0.55);
            }
            break;
        case 4:  // coins: rings with square holes
            for (int row = -2; row <= 2; ++row) {
                for (int col = -2; col <= 2; ++col) {
                    const double x = cx + col * 18;
                    const double y = cy + row * 18;
                    // A radius of 9 on a grid of 18 makes neighbouring coins touch.
                    circle(cr, x, y, 9);
                    cairo_stroke(cr);
                    cairo_rectangle(cr, x - 3, y - 3, 6, 6);
                    cairo_stroke(cr);
                }
            }
            break;
        case 5:  // key-fret border and a fret square at the centre
            for (int i = 0; i < 12; ++i) {
                // Points are transformed as they are added, and the path is not part of the saved
                // state. The twelve motifs, 30 degrees apart, therefore keep their places after
                // the restore and are stroked together below.
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, i * 2 * M_PI / 12);
                cairo_move_to(cr, -4, -r + 2);
                cairo_line_to(cr, -4, -r + 8);
                cairo_line_to(cr, 4, -r + 8);
                cairo_line_to(cr, 4, -r + 4);
                cairo_line_to(cr, 0, -r + 4);
                cairo_restore(cr);
            }
            cairo_stroke(cr);
            // One line winds outwards from the inner corner, its distance from the centre growing
            // from 3 to 6 to 9.
            cairo_move_to(cr, cx - 3, cy - 3);
            cairo_line_to(cr, cx + 3, cy - 3);
            cairo_line_to(cr, cx + 3, cy + 3);
            cairo_line_to(cr, cx - 6, cy + 3);
            cairo_line_to(cr, cx - 6, cy - 6);
            cairo_line_to(cr, cx + 6, cy - 6);
            cairo_line_to(cr, cx + 6, cy + 6);
            cairo_line_to(cr, cx - 9, cy + 6);
            cairo_line_to(cr, cx - 9, cy - 9);
            cairo_line_to(cr, cx + 9, cy - 9);
            cairo_stroke(cr);
            break;
        default:  // plain: a quiet ring
            circle(cr, cx, cy, 9);
            cairo_stroke(cr);
            circle(cr, cx, cy, 2.5);
            cairo_fill(cr);
            break;
    }
    cairo_restore(cr);
}

void drawCover(cairo_t* cr, int style, int pattern, Rng& rng) {
    // The pattern matters only to the flat style. The wood and ivory covers ignore it, which is
    // why their sheets have one frame.
    switch (style) {
        case 1:
            woodenFace(cr, rng);
            carvedRing(cr, 29.5, 1.4, palette::walnut, 0.45);
            sealMark(cr, palette::lacquer, hex(0xF6E2C0));
            break;
        case 2:
            ivoryFace(cr, rng);
            carvedRing(cr, 30.0, 1.2, palette::goldDark, 0.6);
            carvedRing(cr, 27.2, 0.6, palette::goldDark, 0.6);
            sealMark(cr, hex(0xB8860B), palette::ivory);
            break;
        default:
            flatFace(cr, palette::jade);
            coverPattern(cr, pattern, hex(0xDDEFE6));
            break;
    }
}

Canvas faceSheet(int style, Side side) {
    Canvas c(static_cast<int>(frameW) * assets::pieceKinds, static_cast<int>(frameH));
    // Each combination of style and side has its own seed: style 2 black gets 1022. The Rng is
    // shared by the frames, so the grain varies from piece to piece, and a change in how many
    // numbers one piece draws alters the pieces after it.
    Rng rng(1000 + style * 10 + (side == Side::red ? 1 : 2));
    for (int kind = 0; kind < assets::pieceKinds; ++kind) {
        // Each frame starts from a fresh state with its own origin, so line caps and joins set by
        // one piece do not reach the next. The clip keeps shadows out of the neighbouring frames.
        cairo_save(c.cr());
        cairo_translate(c.cr(), kind * frameW, 0);
        cairo_rectangle(c.cr(), 0, 0, frameW, frameH);
        cairo_clip(c.cr());
        drawFace(c.cr(), style, side, kind, rng);
        cairo_restore(c.cr());
    }
    return c;
}

Canvas coverSheet(int style, int frames) {
    Canvas c(static_cast<int>(frameW) * frames, static_cast<int>(frameH));
    Rng rng(2000 + style);
    for (int f = 0; f < frames; ++f) {
        cairo_save(c.cr());
        cairo_translate(c.cr(), f * frameW, 0);
        cairo_rectangle(c.cr(), 0, 0, frameW, frameH);
        cairo_clip(c.cr());
        // The frame number doubles as the pattern number, so a seven-frame sheet shows patterns 0
        // to 6.
        drawCover(c.cr(), style, f, rng);
        cairo_restore(c.cr());
    }
    return c;
}

}  // namespace

void drawPieceFace(cairo_t* cr, int style, bool red, int kind) {
    // Draws at the current origin in frame units of 81 x 90, without a clip. The state is not
    // restored here, so the caller should save it first. The seed depends on the kind alone, not
    // on other pieces drawn before.
    Rng rng(3000 + kind);
    drawFace(cr, style, red ? Side::red : Side::black, kind, rng);
}

void drawPieceCover(cairo_t* cr, int style, int pattern) {
    Rng rng(3100 + pattern);
    drawCover(cr, style, pattern, rng);
}

void drawKingBesideCover(cairo_t* cr, PiecePlacement cover, PiecePlacement king) {
    // The cover is drawn first so that the king lies over it where they overlap. Moving before
    // scaling keeps x and y in the caller's units, as the top left corner of the frame. For a king
    // at 176, 168 with scale 3.25, the disc's centre lands at about 307.6, 301.3.
    cairo_save(cr);
    cairo_translate(cr, cover.x, cover.y);
    cairo_scale(cr, cover.scale, cover.scale);
    // Style 3 with pattern 3 is the flat cover with plum blossoms. The king below is the wooden
    // red one, kind 0.
    drawPieceCover(cr, 3, 3);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, king.x, king.y);
    cairo_scale(cr, king.scale, king.scale);
    drawPieceFace(cr, 1, true, 0);
    cairo_restore(cr);
}

// The names and frame counts must match the manifest: seven frames make 567 x 90 and a single
// cover 81 x 90. Only the flat style has a cover for each pattern.
void addPieceDrawers(Registry& r) {
    r.push_back({"piecesRed.png", [] { return faceSheet(1, Side::red); }});
    r.push_back({"piecesBlack.png", [] { return faceSheet(1, Side::black); }});
    r.push_back({"pieceCover.png", [] { return coverSheet(1, 1); }});
    r.push_back({"pieces2Red.png", [] { return faceSheet(2, Side::red); }});
    r.push_back({"pieces2Black.png", [] { return faceSheet(2, Side::black); }});
    r.push_back({"piece2Cover.png", [] { return coverSheet(2, 1); }});
    r.push_back({"pieces3Red.png", [] { return faceSheet(3, Side::red); }});
    r.push_back({"pieces3Black.png", [] { return faceSheet(3, Side::black); }});
    r.push_back({"piece3Cover.png", [] { return coverSheet(3, assets::pieceKinds); }});
}

}  // namespace hb::art
