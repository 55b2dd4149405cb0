// Drawing kit of the art generator: canvases, palette, soft shadows, textures and text.
#include "tools/art/canvas.h"

#include <fontconfig/fontconfig.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace hb::art {

// The blend is linear per channel and t is not clamped: 0 gives a, 1 gives b, and values outside
// that range extrapolate. A channel going from 0.2 to 0.8 at t = 0.25 gives 0.35.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb shade(Rgb c, double f) {
    // Both branches meet at f = 1, which returns the colour unchanged. Above 1, the excess is the
    // share of white: f = 1.3 turns a channel of 0.5 into 0.65, and the cap keeps f > 2 at plain
    // white.
    if (f <= 1.0) return {c.r * f, c.g * f, c.b * f};
    return mix(c, {1, 1, 1}, std::min(f - 1.0, 1.0));
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// The state only ever grows by a constant, and the result is scrambled from a copy. The sequence
// therefore depends on the seed and the number of calls alone, so adding or removing one draw
// changes everything drawn later from the same generator.
uint64_t Rng::next() {
    // splitmix64: tiny, fast and good enough for textures.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the factor is 2^-53.
    // The largest result is (2^53 - 1) / 2^53, so 1.0 is never returned.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    // The handles are null in a canvas that has been moved from, hence the tests. The context goes
    // first because it draws on the surface.
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// Ownership of both handles passes to the new canvas. The source keeps its width and height but
// has nothing left to draw on.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this test, a self-move would destroy the handles and then go on using them.
    if (this != &other) {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        width_ = other.width_;
        height_ = other.height_;
        surface_ = other.surface_;
        cr_ = other.cr_;
        other.surface_ = nullptr;
        other.cr_ = nullptr;
    }
    return *this;
}

bool Canvas::writePng(const std::string& path) const {
    // Pending drawing must reach the pixels before they are read.
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::writeJpeg(const std::string& path, int quality) const {
    cairo_surface_flush(surface_);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;

    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before. Quality and Huffman
    // optimisation come after, since this call would reset them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);

    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<JSAMPLE> row(static_cast<size_t>(width_) * 3);
    // The library advances next_scanline with each row written, so it serves as both loop counter
    // and row index.
    while (info.next_scanline < info.image_height) {
        // Cairo stores an ARGB32 pixel as a native-endian 32-bit word with alpha in the top byte,
        // so shifts find the channels on any byte order.
        const auto* px = reinterpret_cast<const uint32_t*>(data + info.next_scanline * stride);
        for (int x = 0; x < width_; ++x) {
            // Premultiplied ARGB over white.
            const uint32_t p = px[x];
            const unsigned a = p >> 24;
            // With premultiplied colour, flattening on white only adds the missing coverage.
            // Half-transparent red, a = 128 and r = 128, gives r = 128 + 127 = 255 and g = b =
            // 127.
            const unsigned r = ((p >> 16) & 0xff) + (255 - a);
            const unsigned g = ((p >> 8) & 0xff) + (255 - a);
            const unsigned b = (p & 0xff) + (255 - a);
            row[x * 3 + 0] = static_cast<JSAMPLE>(std::min(r, 255u));
            row[x * 3 + 1] = static_cast<JSAMPLE>(std::min(g, 255u));
            row[x * 3 + 2] = static_cast<JSAMPLE>(std::min(b, 255u));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing writes out what is still buffered, so a failure here means an incomplete file and
    // counts as one.
    return std::fclose(out) == 0;
}

namespace {

// One box pass along a line of n samples spaced step bytes apart.
void boxLine(unsigned char* p, int n, int step, int r, std::vector<unsigned>& buf) {
    // The line is overwritten in place while the window still has to subtract original samples, so
    // they are copied first. The caller passes the same buffer each time to save allocations.
    buf.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) buf[i] = p[i * step];
    const unsigned width = static_cast<unsigned>(2 * r + 1);
    unsigned sum = 0;
    // Samples beyond the ends count as zero but the divisor stays the full width, so values fade
    // at the borders. For a line of 255s with r = 1, the first result is (510 + 1) / 3 = 170.
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? buf[i] : 0;
    for (int i = 0; i < n; ++i) {
        p[i * step] = static_cast<unsigned char>((sum + width / 2) / width);
        // The window slides by one sample: with r = 1 and i = 2 it drops sample 1 and takes in
        // sample 4. The cost per sample is thus the same for any radius.
        const int out = i - r;
        const int in = i + r + 1;
        if (out >= 0) sum -= buf[out];
        if (in < n) sum += buf[in];
    }
}

}  // namespace

void blurSurface(cairo_surface_t* surface, double radius) {
    // The radius is the half-width of each box, rounded to whole pixels; below 0.5 nothing
    // happens. A radius of 4 means boxes 9 wide, and three passes spread a pixel up to 12 pixels
    // each way.
    const int r = static_cast<int>(std::lround(radius));
    if (r < 1) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Any format other than A8 is handled as four bytes per pixel. The bytes are blurred
    // independently, which is right for premultiplied colour and needs no knowledge of their
    // order.
    const int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    std::vector<unsigned> buf;
    for (int pass = 0; pass < 3; ++pass) {
        // Rows step by the pixel size and columns by the stride, so the same line routine does
        // both directions.
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < channels; ++c) boxLine(data + y * stride + c, w, channels, r, buf);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) boxLine(data + x * channels + c, h, stride, r, buf);
    }
    // Cairo must be told that the pixels were changed behind its back, or it may go on using stale
    // content.
    cairo_surface_mark_dirty(surface);
}

namespace {

// An alpha mask of the target's size with the shape drawn in the context's current transform.
cairo_surface_t* shapeMask(cairo_t* cr, const PathFn& shape, double dx, double dy, bool inverse) {
    // The mask matches the target pixel for pixel, which lets the callers lay it at (0, 0) under
    // an identity matrix. The target has to be an image surface for its size to be known.
    cairo_surface_t* target = cairo_get_target(cr);
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // For an inner shadow the mask starts solid and the shape is erased from it, so that blurring
    // lets the outside bleed in over the edge.
    if (inverse) {
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        cairo_paint(m);
        cairo_set_operator(m, CAIRO_OPERATOR_CLEAR);
    }
    // The offset is applied before the context's own matrix is added, so it is measured in device
    // pixels. Under a 2x scale, dx = 3 still moves the shadow by 3 pixels, not 6.
    cairo_translate(m, dx, dy);
    cairo_transform(m, &matrix);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    shape(m);
    cairo_fill(m);
    cairo_destroy(m);
    return mask;
}

}  // namespace

void softShadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur, double alpha,
                Rgb c) {
    cairo_surface_t* mask = shapeMask(cr, shape, dx, dy, false);
    blurSurface(mask, blur);
    cairo_save(cr);
    // The mask already contains the transform, so applying the matrix again would displace and
    // scale it twice.
    cairo_identity_matrix(cr);
    setColor(cr, c, alpha);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void innerShadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur,
                 double alpha) {
    cairo_surface_t* mask = shapeMask(cr, shape, dx, dy, true);
    blurSurface(mask, blur);
    cairo_save(cr);
    // The clip is set while the caller's transform is still active; only then is the matrix reset
    // for the mask. The shape helpers add sub-paths without clearing, so a path left pending on
    // the context would become part of the clip.
    shape(cr);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is limited to half the shorter side so that the corners cannot overlap: a 40 by
    // 10 box with r = 8 gets r = 5 and semicircular ends.
    r = std::min({r, w / 2, h / 2});
    // Starting a new sub-path avoids a stray line from the current point to the first arc. Between
    // the arcs that same joining line is wanted: cairo_arc draws the straight sides with it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

PathFn roundedRectPath(double x, double y, double w, double h, double r) {
    // The values are captured by copy, so the returned function may outlive this call.
    return [=](cairo_t* c) { roundedRect(c, x, y, w, h, r); };
}

PathFn circlePath(double cx, double cy, double r) {
    return [=](cairo_t* c) { circle(c, cx, cy, r); };
}

namespace {

// A layer of black and white specks of random strength, painted within the current clip.
void speckle(cairo_t* cr, double x, double y, double w, double h, Rng& rng, double amount) {
    // Sizes are rounded up to cover fractional edges. The layer has one speck per user-space unit,
    // so a scaled context scales the specks too.
    const int iw = std::max(1, static_cast<int>(std::ceil(w)));
    const int ih = std::max(1, static_cast<int>(std::ceil(h)));
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    unsigned char* data = cairo_image_surface_get_data(layer);
    const int stride = cairo_image_surface_get_stride(layer);
    for (int j = 0; j < ih; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(data + j * stride);
        for (int i = 0; i < iw; ++i) {
            const double u = rng.uniform() * 2 - 1;
            // The strength follows the distance of u from zero: with amount = 0.05, u = 0.5 gives
            // alpha 6. The amount must stay within 0..1 for alpha to fit its byte.
            const auto a = static_cast<uint32_t>(std::fabs(u) * amount * 255.0);
            const uint32_t v = u > 0 ? a : 0;  // premultiplied white or black
            row[i] = (a << 24) | (v << 16) | (v << 8) | v;
        }
    }
    cairo_surface_mark_dirty(layer);
    cairo_save(cr);
    cairo_set_source_surface(cr, layer, x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(layer);
}

}  // namespace

void addGrain(cairo_surface_t* surface, Rng& rng, double amount) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const int a = static_cast<int>(p >> 24);
            // The number is drawn before the transparency test, so the generator advances once per
            // pixel whatever the image contains. One factor serves all three channels, which
            // changes brightness and not hue.
            const double f = 1.0 + amount * (rng.uniform() * 2 - 1);
            if (a == 0) continue;
            auto ch = [&](int shift) {
                const int v = static_cast<int>(std::lround(((p >> shift) & 0xff) * f));
                // A premultiplied channel may not exceed its alpha, so alpha is the upper limit.
                // With a = 128, a channel of 120 and f = 1.1 give 132, which becomes 128.
                return static_cast<uint32_t>(std::clamp(v, 0, a)) << shift;
            };
            row[x] = (p & 0xff000000u) | ch(16) | ch(8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void woodGrain(cairo_t* cr, double x, double y, double w, double h, Rng& rng, Rgb dark,
               double alpha, int lines) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < lines; ++i) {
        // Each draw has its own statement, which fixes their order and keeps the result
        // repeatable.
        const double y0 = y + rng.uniform() * h;
        const double amp = rng.range(0.5, 3.5);
        // This gives between 0.6 and 2.2 full waves across the width, which must not be zero.
        const double freq = rng.range(0.6, 2.2) * 2 * M_PI / w;
        const double phase = rng.uniform() * 2 * M_PI;
        const double drift = rng.range(-0.04, 0.04) * h;
        cairo_new_path(cr);
        // The line runs one step past both ends, so its round caps fall outside the rectangle.
        // Only the first point, t = -4, passes the test below and starts the path.
        for (double t = -4; t <= w + 4; t += 4) {
            const double yy = y0 + amp * std::sin(t * freq + phase) + drift * t / w;
            if (t < -3)
                cairo_move_to(cr, x + t, yy);
            else
                cairo_line_to(cr, x + t, yy);
        }
        cairo_set_line_width(cr, rng.range(0.4, 1.6));
        setColor(cr, dark, alpha * rng.range(0.3, 1.0));
        cairo_stroke(cr);
    }
    // A few knots: nested flattened rings.
    const int knots = std::max(0, lines / 30);
    // There is one knot per 30 lines, so fewer than 30 lines give none.
    for (int k = 0; k < knots; ++k) {
        const double kx = x + rng.uniform() * w;
        const double ky = y + rng.uniform() * h;
        for (int ring = 1; ring <= 4; ++ring) {
            cairo_save(cr);
            cairo_translate(cr, kx, ky);
            cairo_scale(cr, 3.0, 1.0);
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, ring * 1.8, 0, 2 * M_PI);
            // The path survives the restore, but the 3:1 scale does not, so the ring is flattened
            // while the pen keeps an even width. The outermost ring reaches 21.6 units sideways
            // and 7.2 up and down.
            cairo_restore(cr);
            cairo_set_line_width(cr, 0.7);
            setColor(cr, dark, alpha * 0.8);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

void paperFibres(cairo_t* cr, double x, double y, double w, double h, Rng& rng, Rgb c, double alpha,
                 int count) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        const double fx = x + rng.uniform() * w;
        const double fy = y + rng.uniform() * h;
        const double len = rng.range(3, 14);
        // Half a turn covers all directions, since a fibre looks the same from either end.
        const double ang = rng.uniform() * M_PI;
        const double bend = rng.range(-3, 3);
        const double ex = fx + std::cos(ang) * len;
        const double ey = fy + std::sin(ang) * len;
        cairo_move_to(cr, fx, fy);
        // The control points are pushed to opposite sides, which bends the fibre into a slight S.
        cairo_curve_to(cr, fx + bend, fy - bend, ex - bend, ey + bend, ex, ey);
        cairo_set_line_width(cr, rng.range(0.3, 0.9));
        setColor(cr, c, alpha * rng.range(0.3, 1.0));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void woodFill(cairo_t* cr, const PathFn& shape, double x, double y, double w, double h, Rgb light,
              Rgb dark, Rgb grain, Rng& rng) {
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w * 0.35, y + h);
    addStop(g, 0, light);
    addStop(g, 0.55, mix(light, dark, 0.45));
    addStop(g, 1, dark);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(g);
    // A height of 90 gives 30 lines and so one knot; small pieces still get 6 lines.
    const int lines = std::max(6, static_cast<int>(h / 3.0));
    woodGrain(cr, x, y, w, h, rng, grain, 0.22, lines);
    speckle(cr, x, y, w, h, rng, 0.05);
    cairo_restore(cr);
}

void paperFill(cairo_t* cr, const PathFn& shape, double x, double y, double w, double h, Rgb c,
               Rng& rng) {
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    setColor(cr, c);
    cairo_paint(cr);
    // Large soft blotches give the sheet its uneven colour.
    const int blotches = std::max(3, static_cast<int>(w * h / 6000));
    // There is one blotch per 6000 square units and at least three: a 300 by 200 sheet gets 10.
    for (int i = 0; i < blotches; ++i) {
        const double bx = x + rng.uniform() * w;
        const double by = y + rng.uniform() * h;
        const double br = rng.range(20, 80);
        cairo_pattern_t* p = cairo_pattern_create_radial(bx, by, 0, bx, by, br);
        const Rgb tone = rng.uniform() < 0.5 ? shade(c, 0.9) : shade(c, 1.3);
        addStop(p, 0, tone, 0.18);
        // Fading to zero alpha at the radius hides the edges of the square that is filled below.
        addStop(p, 1, tone, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, bx - br, by - br, 2 * br, 2 * br);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The same 300 by 200 sheet gets 230 darker fibres and 115 white ones.
    const int fibres = std::max(10, static_cast<int>(w * h / 260));
    paperFibres(cr, x, y, w, h, rng, shade(c, 0.72), 0.35, fibres);
    paperFibres(cr, x, y, w, h, rng, {1, 1, 1}, 0.35, fibres / 2);
    speckle(cr, x, y, w, h, rng, 0.04);
    cairo_restore(cr);
}

namespace {

// The family fontconfig picks for a request; empty when the request's family is not installed
// and must match.
std::string matchFamily(const char* request, const char* mustContain) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    // Both substitutions must run before matching, as fontconfig expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string family;
    if (match) {
        FcChar8* name = nullptr;
        // The name points into the match, so it is copied before the match is destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
            family = reinterpret_cast<const char*>(name);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // Fontconfig answers with the nearest face even when the requested one is absent, so only the
    // returned name tells. If "AR PL UKai TW" yields a family without "UKai" in it, the result is
    // empty and the caller falls back.
    if (mustContain && family.find(mustContain) == std::string::npos) return {};
    return family;
}

Fonts resolveFonts() {
    Fonts f;
    // This face is settled first because both brush faces fall back to it.
    f.hei = matchFamily("WenQuanYi Micro Hei:weight=bold", "WenQuanYi");
    if (f.hei.empty()) f.hei = matchFamily(":lang=zh-tw:weight=bold", nullptr);
    f.kaiTw = matchFamily("AR PL UKai TW", "UKai");
    if (f.kaiTw.empty()) f.kaiTw = f.hei;
    f.kaiCn = matchFamily("AR PL UKai CN", "UKai");
    if (f.kaiCn.empty()) f.kaiCn = f.hei;
    f.display = matchFamily("DejaVu Serif:weight=bold", "DejaVu");
    if (f.display.empty()) f.display = matchFamily("serif:weight=bold", nullptr);
    return f;
}

}  // namespace

const Fonts& fonts() {
    // The lookup runs on the first call only; later calls return the same object.
    static const Fonts resolved = resolveFonts();
    return resolved;
}

// The caller owns the returned layout and releases it with g_object_unref, as textCentred does.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const std::string& family, double px,
                        PangoWeight weight) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Unhinted outlines: the images are drawn once and scaled by the game.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The layout has to be told that its context's options changed, or it may keep earlier
    // measurements.
    pango_layout_context_changed(layout);

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_weight(desc, weight);
    // An absolute size is in device units rather than points, so the font resolution does not
    // affect it. Pango counts 1024 units to one, so 20 px is passed as 20480.
    pango_font_description_set_absolute_size(desc, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

PangoRectangle inkExtents(PangoLayout* layout) {
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // The first argument rounds outwards, so the box encloses all the ink in whole pixels.
    pango_extents_to_pixels(&ink, nullptr);
    return ink;
}

void textPathCentred(cairo_t* cr, PangoLayout* layout, double cx, double cy) {
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // The fractions are kept here, unlike in inkExtents, so that centring is not limited to whole
    // pixels.
    const double ix = static_cast<double>(ink.x) / PANGO_SCALE;
    const double iy = static_cast<double>(ink.y) / PANGO_SCALE;
    const double iw = static_cast<double>(ink.width) / PANGO_SCALE;
    const double ih = static_cast<double>(ink.height) / PANGO_SCALE;
    // The ink rarely starts at the layout's origin, so its offset is taken out too. With cx = 50,
    // ix = 2 and iw = 20, the origin goes to 38 and the ink spans 40 to 60.
    cairo_move_to(cr, cx - ix - iw / 2, cy - iy - ih / 2);
    pango_cairo_layout_path(cr, layout);
}

void textCentred(cairo_t* cr, const std::string& text, const std::string& family, double px,
                 double cx, double cy, Rgb c, double alpha, PangoWeight weight) {
    PangoLayout* layout = makeLayout(cr, text, family, px, weight);
    // Anything still pending on the path would otherwise be filled along with the text.
    cairo_new_path(cr);
    textPathCentred(cr, layout, cx, cy);
    setColor(cr, c, alpha);
    cairo_fill(cr);
    g_object_unref(layout);
}

void paintTurnedClockwise(cairo_t* cr, cairo_surface_t* src, int /*srcWidth*/, int srcHeight) {
    cairo_save(cr);
    // The rotation alone sends (x, y) to (-y, x), left of the canvas; the shift brings it back to
    // (srcHeight - y, x). The source's top left corner thus lands at the top right.
    cairo_translate(cr, srcHeight, 0);
    cairo_rotate(cr, M_PI / 2);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace hb::art
