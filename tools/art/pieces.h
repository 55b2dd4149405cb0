// Single pieces for other pictures (title emblem, explanatory images) in the game's styles.
#pragma once

#include <cairo.h>

namespace hb::art {

// Draws one 81 x 90 piece frame at the origin of the current transform. kind 0..6 is king,
// advisor, elephant, rook, knight, cannon, pawn; style 1..3; pattern 0..6 picks a modern cover.
void drawPieceFace(cairo_t* cr, int style, bool red, int kind);
void drawPieceCover(cairo_t* cr, int style, int pattern);

// The game in one picture: a piece still face down (a modern cover) behind a red king turned up,
// each frame put at its own place and scale in the current transform.
struct PiecePlacement {
    double x = 0, y = 0, scale = 1;
};
void drawKingBesideCover(cairo_t* cr, PiecePlacement cover, PiecePlacement king);

}  // namespace hb::art
