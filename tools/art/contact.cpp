// The contact sheet: every generated image on one page, for reviewing the set together.
#include "tools/art/contact.h"

#include <algorithm>
#include <cstdio>

namespace hb::art {
namespace {

// Builds one PNG page in two passes. The first flows the images into rows and records each
// position and scale, which also gives the page height needed to create the canvas. The second
// paints each image over a checkerboard, then its frame borders and its label. Placements point
// into the caller's list, so that list must stay unchanged until the page is written.
constexpr int pageWidth = 2400;
constexpr int margin = 24;
constexpr int labelHeight = 34;
constexpr double maxCellWidth = 600;
constexpr double maxCellHeight = 300;

struct Placed {
    const ContactItem* item;
    double x, y, scale;
};

// A checkerboard shows where the images are transparent.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // The squares are sized in page pixels, so they look alike under shrunk and full-size images.
    // The last column and row may overrun the box, and the clip trims them.
    const int cell = 8;
    for (int j = 0; j * cell < h; ++j)
        for (int i = 0; i * cell < w; ++i) {
            const double v = (i + j) % 2 ? 0.80 : 0.70;
            cairo_set_source_rgb(cr, v, v * 0.98, v * 0.95);
            cairo_rectangle(cr, x + i * cell, y + j * cell, cell, cell);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

}  // namespace

bool writeContactSheet(const std::vector<ContactItem>& items, const std::string& path) {
    // Flow layout: rows of cells, each image at full size unless it is too big for a cell.
    std::vector<Placed> placed;
    double x = margin;
    double y = margin + 40;
    double rowHeight = 0;
    for (const auto& it : items) {
        const double w = it.image.width();
        const double h = it.image.height();
        // The leading 1.0 forbids enlarging. A 1280 x 800 photo gets min(1, 0.469, 0.375) = 0.375
        // and becomes 480 x 300.
        const double scale = std::min({1.0, maxCellWidth / w, maxCellHeight / h});
        // A small image still needs room for its label, estimated at 8 pixels a character plus 70
        // for the size. The 48-pixel cancelIcon.png has 14 characters, so its cell is 182 wide.
        const double cw = std::max(w * scale, 8.0 * static_cast<double>(it.name.size()) + 70);
        const double ch = h * scale + labelHeight;
        if (x + cw > pageWidth - margin) {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        placed.push_back({&it, x, y, scale});
        x += cw + margin;
        rowHeight = std::max(rowHeight, ch);
    }
    // The last row is never closed by a wrap, so its height is added here. An empty list gives 64
    // + 0 + 24 = 88 pixels, the title alone.
    const int pageHeight = static_cast<int>(y + rowHeight + margin);

    Canvas page(pageWidth, pageHeight);
    cairo_t* cr = page.cr();
    cairo_set_source_rgb(cr, 0.93, 0.91, 0.87);
    cairo_paint(cr);
    textCentred(cr, "Halfboard art", fonts().display, 26, pageWidth / 2.0, margin + 10,
                hex(0x2B2118));

    for (const auto& p : placed) {
        const ContactItem& it = *p.item;
        const double w = it.image.width() * p.scale;
        const double h = it.image.height() * p.scale;
        checker(cr, p.x, p.y, w, h);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, p.scale, p.scale);
        cairo_set_source_surface(cr, it.image.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        // Frame borders of sheets.
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, 0.1, 0.3, 0.8, 0.5);
        // Starting at 1 draws inner borders only: six for a sheet of seven frames, none for a
        // plain image.
        for (int f = 1; f < it.frameCount; ++f) {
            const double fx = p.x + f * it.frameWidth * p.scale + 0.5;
            cairo_move_to(cr, fx, p.y);
            cairo_line_to(cr, fx, p.y + h);
        }
        cairo_stroke(cr);

        char label[160];
        std::snprintf(label, sizeof label, "%s  %dx%d", it.name.c_str(), it.image.width(),
                      it.image.height());
        PangoLayout* layout = makeLayout(cr, label, "DejaVu Sans", 13, PANGO_WEIGHT_NORMAL);
        cairo_move_to(cr, p.x, p.y + h + 6);
        cairo_set_source_rgb(cr, 0.15, 0.12, 0.1);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
    }
    return page.writePng(path);
}

}  // namespace hb::art
