// The program's icon for the desktop: the title's emblem, a red king turned up beside a piece
// still face down, on a walnut tile with a gold rim and the board's lines.
#include "tools/art/icon.h"

#include <cairo.h>

#include <filesystem>

#include "tools/art/canvas.h"
#include "tools/art/pieces.h"

namespace hb::art {

namespace {

constexpr int master = 512;

Canvas masterIcon() {
    Canvas c(master, master);
    cairo_t* cr = c.cr();
    Rng rng(901);
    const double inset = 20, side = master - 2 * inset, radius = 92;
    const PathFn tile = roundedRectPath(inset, inset, side, side, radius);
    softShadow(cr, tile, 0, 8, 10, 0.45);
    woodFill(cr, tile, inset, inset, side, side, hex(0x8A5A30), palette::walnutDark, hex(0x2A180A),
             rng);
    // The board's lines: a cross of cell borders in gold, faint, as on the walnut board.
    cairo_save(cr);
    tile(cr);
    cairo_clip(cr);
    setColor(cr, palette::gold, 0.35);
    cairo_set_line_width(cr, 5);
    for (double at : {master * 0.36, master * 0.64}) {
        cairo_move_to(cr, at, inset);
        cairo_line_to(cr, at, master - inset);
        cairo_move_to(cr, inset, at);
        cairo_line_to(cr, master - inset, at);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // A gold rim with a darker line inside it.
    tile(cr);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, inset, 0, master - inset);
    addStop(rim, 0, palette::goldLight);
    addStop(rim, 0.5, palette::gold);
    addStop(rim, 1, palette::goldDark);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    roundedRectPath(inset + 12, inset + 12, side - 24, side - 24, radius - 12)(cr);
    setColor(cr, hex(0x2A180A), 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The emblem, large: the cover behind, the king in front.
    drawKingBesideCover(cr, {58, 44, 2.75}, {176, 168, 3.25});
    return c;
}

}  // namespace

bool writeAppIcons(const std::string& folder, const std::string& name) {
    const Canvas big = masterIcon();
    cairo_surface_flush(big.surface());
    for (int size : appIconSizes) {
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        const double scale = static_cast<double>(size) / master;
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, big.surface(), 0, 0);
        // Smaller sizes are made from the large one with a filter that averages, so that thin
        // lines stay soft rather than breaking up.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        const std::string dir =
            folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !c.writePng(dir + "/" + name + ".png")) return false;
    }
    return true;
}

}  // namespace hb::art
