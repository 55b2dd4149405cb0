// Shared looks of the interface pictures: lacquer plates, round buttons, gold pictograms.
#pragma once

#include "tools/art/canvas.h"

namespace hb::art {

// How far the pressed look sinks: its plate and shading sit this much lower.
inline constexpr double pressDepth = 2;

// A lacquer plate of the given shape with a gold edge and a soft shadow. The shape is given in
// its resting place; the pressed look draws it pressDepth lower, darker and with a shorter
// shadow.
void lacquerPlate(cairo_t* cr, const PathFn& shape, double top, double bottom, bool pressed);

// A round lacquer button filling a square canvas; returns the centre of its face.
struct RoundFace {
    double cx, cy, r;
};
RoundFace roundButton(Canvas& c, bool pressed);

// Fills a pictogram in gold with a dark engraved edge; call with the pictogram's path builder.
void goldGlyph(cairo_t* cr, const PathFn& glyph, double top, double bottom);

// A paper plate with a thin walnut frame (the light looks of tiles and plates).
void paperPlate(cairo_t* cr, const PathFn& shape, double x, double y, double w, double h, Rng& rng);

}  // namespace hb::art
