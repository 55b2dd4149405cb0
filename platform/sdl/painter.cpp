// Drawing the display tree: each object becomes two triangles through its full transform.
#include "platform/sdl/painter.h"

#include <algorithm>
#include <cmath>

namespace hb {

namespace {

// Paints a display tree and keeps the textures it needed for later frames. draw() numbers the
// frame, clears the screen and hands itself to paintTree, whose callbacks for pictures, rectangles
// and texts look up or build a texture where one is needed and send out quads. Textures share one
// cache, keyed by a string that names the kind and what went into it. Masks and texts are stored
// in white and take their colour from the vertices, so a new colour or alpha needs no new texture.
SDL_Color toSdl(Color c) {
    auto ch = [](float v) {
        // Clamping comes first, as a value outside 0 to 1 would wrap in the byte; 0.5 gives 127.5,
        // which rounds to 128.
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Signed distance from a point to the edge of a rounded box centred on the origin with half sizes
// hx and hy: negative inside, zero on the edge, positive outside. For hx 10, hy 5, r 2 the centre
// gives qx -8 and qy -3, so 0 - 3 - 2 = -5, the way to the nearest side.
float roundBoxDistance(float px, float py, float hx, float hy, float r) {
    const float qx = std::fabs(px) - hx + r;
    const float qy = std::fabs(py) - hy + r;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - r;
}

Bounds grow(const Bounds& b, float d) {
    return {b.xMin - d, b.yMin - d, b.xMax + d, b.yMax + d};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, SdlAssets& assets)
    : renderer_(renderer), assets_(assets) {}

// The renderer is borrowed and must still exist here, since its textures are destroyed through it.
Painter::~Painter() {
    for (auto& [key, c] : cache_) {
        if (c.texture != nullptr) SDL_DestroyTexture(c.texture);
    }
}

void Painter::draw(const Group& root, const ScreenMetrics& m) {
    // Counted up before painting, so textures used in this pass carry the new number and evict()
    // sees them as fresh.
    ++frame_;
    // Quads without a texture blend by the renderer's mode; textures get their own in remember().
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    paintTree(root, m, *this);
    // Runs after the walk, when no callback still holds a pointer into the cache.
    evict();
}

void Painter::solidQuad(const Affine& m, const Bounds& box, Color c) {
    const SDL_Color col = toSdl(c);
    const Vec2 p[4] = {m.apply({box.xMin, box.yMin}), m.apply({box.xMax, box.yMin}),
                       m.apply({box.xMax, box.yMax}), m.apply({box.xMin, box.yMax})};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{p[i].x, p[i].y}, col, {0, 0}};
    // The corners run around the box, so both triangles share the diagonal from corner 0 to corner
    // 2.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void Painter::texturedQuad(SDL_Texture* texture, const Affine& m, const Bounds& box, float u0,
                           float v0, float u1, float v1, Color c) {
    const SDL_Color col = toSdl(c);
    const Vec2 p[4] = {m.apply({box.xMin, box.yMin}), m.apply({box.xMax, box.yMin}),
                       m.apply({box.xMax, box.yMax}), m.apply({box.xMin, box.yMax})};
    // The vertex colour multiplies the texture: white shows a picture unchanged, another colour
    // tints a white mask or text. The texture corners must follow the same order as the points in
    // p.
    SDL_Vertex v[4] = {{{p[0].x, p[0].y}, col, {u0, v0}},
                       {{p[1].x, p[1].y}, col, {u1, v0}},
                       {{p[2].x, p[2].y}, col, {u1, v1}},
                       {{p[3].x, p[3].y}, col, {u0, v1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, idx, 6);
}

// Uploads the surface and files the texture under key; the surface stays the caller's to free. A
// null surface or a failed upload is filed as an entry without a texture, so the work is not tried
// again while that entry lasts. Callers look the key up first, because overwriting an entry would
// lose its texture. The returned pointer survives later insertions, but not the entry's eviction.
Painter::Cached* Painter::remember(const std::string& key, SDL_Surface* surface) {
    Cached c;
    if (surface != nullptr) {
        c.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        c.width = surface->w;
        c.height = surface->h;
        if (c.texture != nullptr) {
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
        }
    }
    c.lastUsed = frame_;
    auto [it, inserted] = cache_.insert_or_assign(key, c);
    return &it->second;
}

void Painter::evict() {
    // Below 512 entries nothing is dropped, however old.
    if (cache_.size() < 512) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // An entry last used in frame 100 stays through frame 220 and goes in frame 221, once the
        // cache is large enough.
        if (it->second.lastUsed + 120 < frame_) {
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// The desaturation is reduced to a whole level first, so nearby values share a texture instead of
// filling the cache during a fade.
Painter::Cached* Painter::imageTexture(const std::string& file, float desaturate) {
    const int level = desaturateLevel(desaturate);
    const std::string key = "img:" + file + "#" + std::to_string(level);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    SDL_Surface* src = assets_.surface(file);
    // Not filed here: SdlAssets::surface remembers the failed load itself.
    if (src == nullptr) return nullptr;
    if (level == 0) return remember(key, src);
    // Works on a copy, because src belongs to the assets and also serves the other levels.
    SDL_Surface* grey = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    // Without memory for the copy the picture appears in full colour, filed under the grey key.
    if (grey == nullptr) return remember(key, src);
    SDL_LockSurface(grey);
    desaturatePixels(static_cast<Uint8*>(grey->pixels), grey->w, grey->h, grey->pitch, level);
    SDL_UnlockSurface(grey);
    Cached* c = remember(key, grey);
    SDL_FreeSurface(grey);
    return c;
}

void Painter::drawImage(const Image& img, const Affine& m, float alpha) {
    const Bounds box = img.localBounds();
    Cached* tex = img.loaded() ? imageTexture(img.file(), img.desaturate()) : nullptr;
    if (tex == nullptr) {
        Color fill = kMissingPictureFill, frame = kMissingPictureFrame;
        fill.a = frame.a = alpha;
        solidQuad(m, box, fill);
        const float t = missingPictureFrameWidth(box);
        solidQuad(m, {box.xMin, box.yMin, box.xMax, box.yMin + t}, frame);
        solidQuad(m, {box.xMin, box.yMax - t, box.xMax, box.yMax}, frame);
        solidQuad(m, {box.xMin, box.yMin, box.xMin + t, box.yMax}, frame);
        solidQuad(m, {box.xMax - t, box.yMin, box.xMax, box.yMax}, frame);
        return;
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Frame 0 shows the whole texture. Otherwise the frame's pixel box becomes fractions of the
    // sheet: x 64 and width 64 in a sheet 256 wide give u from 0.25 to 0.5.
    if (img.sheetFrame() > 0 && tex->width > 0 && tex->height > 0) {
        const PixelBox f = sheetFrameSource(img, tex->width, tex->height);
        const auto tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
        u0 = static_cast<float>(f.x) / tw;
        v0 = static_cast<float>(f.y) / th;
        u1 = static_cast<float>(f.x + f.w) / tw;
        v1 = static_cast<float>(f.y + f.h) / th;
    }
    texturedQuad(tex->texture, m, box, u0, v0, u1, v1, Color{1, 1, 1, alpha});
}

// Builds a white rounded box, or just its outline, with the shape in the alpha channel. Sizes are
// in screen pixels, and every one of them is part of the key.
Painter::Cached* Painter::maskTexture(int w, int h, int radius, int stroke, bool strokeOnly) {
    const std::string key = "mask:" + std::to_string(w) + "x" + std::to_string(h) + "r" +
                            std::to_string(radius) + "s" + std::to_string(stroke) +
                            (strokeOnly ? "S" : "F");
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // The outline lies half inside and half outside the box, so its surface is one stroke larger:
    // width 100 with stroke 4 needs 104. drawRect grows the quad by half a stroke on each side to
    // match.
    const int sw = strokeOnly ? w + stroke : w;
    const int sh = strokeOnly ? h + stroke : h;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(sw, 1), std::max(sh, 1), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return remember(key, nullptr);
    const float r = static_cast<float>(radius), st = static_cast<float>(stroke);
    const float cx = static_cast<float>(s->w) / 2, cy = static_cast<float>(s->h) / 2;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // Measured from the pixel's centre, with the middle of the surface as origin, as
            // roundBoxDistance expects.
            const float px = static_cast<float>(x) + 0.5f - cx,
                        py = static_cast<float>(y) + 0.5f - cy;
            float cover;
            if (!strokeOnly) {
                // Turns distance into a ramp one pixel wide: half a pixel inside is full, on the
                // edge is half, half a pixel outside is empty.
                cover = 0.5f - roundBoxDistance(px, py, w / 2.0f, h / 2.0f, r);
            } else {
                const float outer =
                    roundBoxDistance(px, py, (w + st) / 2, (h + st) / 2, r + st / 2);
                const float ihx = (w - st) / 2, ihy = (h - st) / 2;
                cover = 0.5f - outer;
                // A stroke as thick as the box leaves no hole, and then the outer shape alone
                // decides.
                if (ihx > 0 && ihy > 0) {
                    const float inner =
                        roundBoxDistance(px, py, ihx, ihy, std::max(r - st / 2, 0.0f));
                    // Within the hole inner is negative, which pulls the cover down to zero; the
                    // smaller value keeps just the ring.
                    cover = std::min(cover, 0.5f + inner);
                }
            }
            Uint8* p = row + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<Uint8>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255));
        }
    }
    SDL_UnlockSurface(s);
    Cached* c = remember(key, s);
    SDL_FreeSurface(s);
    return c;
}

void Painter::drawRect(const Rect& rect, const Affine& m, float alpha) {
    const Bounds box = rect.localBounds();
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const float stroke = rect.strokeWidth();
    const bool rounded = rect.cornerRadius() > 0;
    auto times = [alpha](Color c) { return Color{c.r, c.g, c.b, c.a * alpha}; };
    // Masks are made at the size they have on screen, so the soft edge stays about one pixel wide:
    // width 200 at scale 1.5 gives 300. The clamp keeps the texture between 1 and 4096 pixels a
    // side.
    const int wpx = std::clamp(static_cast<int>(std::lround(rect.width() * sx)), 1, 4096);
    const int hpx = std::clamp(static_cast<int>(std::lround(rect.height() * sy)), 1, 4096);
    // A corner cannot exceed half the shorter side: a 40 by 20 box with radius 15 gets 10.
    const float radius = std::min(rect.cornerRadius(), std::min(rect.width(), rect.height()) / 2);
    // The mask has one radius for both directions, so unequal scales use the smaller.
    const int rpx = static_cast<int>(std::lround(radius * std::min(sx, sy)));
    // At least one pixel, or a thin rounded outline would vanish when scaled down.
    const int spx = std::max(1, static_cast<int>(std::lround(stroke * std::min(sx, sy))));
    if (rect.hasFill() && rect.fillColor().a > 0) {
        if (rounded) {
            if (Cached* t = maskTexture(wpx, hpx, rpx, 0, false); t && t->texture) {
                texturedQuad(t->texture, m, box, 0, 0, 1, 1, times(rect.fillColor()));
            }
        } else {
            solidQuad(m, box, times(rect.fillColor()));
        }
    }
    if (stroke > 0 && rect.strokeColor().a > 0) {
        const Color c = times(rect.strokeColor());
        const float h = stroke / 2;
        if (rounded) {
            if (Cached* t = maskTexture(wpx, hpx, rpx, spx, true); t && t->texture) {
                texturedQuad(t->texture, m, grow(box, h), 0, 0, 1, 1, c);
            }
        } else {
            // The top and bottom strips include the corners and the side strips fit between them.
            // In a box at least as high as the stroke nothing is painted twice, which would show
            // with a translucent colour.
            solidQuad(m, {box.xMin - h, box.yMin - h, box.xMax + h, box.yMin + h}, c);
            solidQuad(m, {box.xMin - h, box.yMax - h, box.xMax + h, box.yMax + h}, c);
            solidQuad(m, {box.xMin - h, box.yMin + h, box.xMin + h, box.yMax - h}, c);
            solidQuad(m, {box.xMax - h, box.yMin + h, box.xMax + h, box.yMax - h}, c);
        }
    }
}

// Renders the laid-out lines in white into one texture at pixelSize. Line breaks come from the
// layout and are not worked out again, so the text breaks alike at every scale.
Painter::Cached* Painter::textTexture(const Text& text, int pixelSize) {
    const TextLayout& layout = text.layout();
    std::string key = "text:" + text.font().file + (text.font().bold ? "#b" : "#") +
                      std::to_string(pixelSize) + "#" + std::to_string(text.fontSize()) + "#" +
                      std::to_string(static_cast<int>(text.align())) + "#" +
                      std::to_string(layout.width) + "#";
    // The newline after each line keeps "ab", "c" apart from "a", "bc".
    for (const auto& line : layout.lines) key += line + '\n';
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    TTF_Font* font = assets_.font(text.font(), pixelSize);
    if (font == nullptr) return remember(key, nullptr);
    // Texture pixels per layout unit: size 20 drawn at 30 pixels gives 1.5.
    const float k = static_cast<float>(pixelSize) / std::max(text.fontSize(), 0.01f);
    const int skip = TTF_FontLineSkip(font);
    std::vector<SDL_Surface*> rendered(layout.lines.size(), nullptr);
    std::vector<int> offsets(layout.lines.size(), 0);
    int width = static_cast<int>(std::ceil(layout.width * k));
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const float off = lineOffset(layout, i, text.align());
        offsets[i] = std::max(0, static_cast<int>(std::lround(off * k)));
        // SDL_ttf makes no surface for empty text; the line still takes its height, as rows are
        // placed by index.
        if (layout.lines[i].empty()) continue;
        rendered[i] =
            TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        // Glyphs at this size can run wider than the scaled layout, so the texture grows instead
        // of cutting them off.
        if (rendered[i] != nullptr) width = std::max(width, offsets[i] + rendered[i]->w);
    }
    const int height = std::max(skip * static_cast<int>(layout.lines.size()),
                                static_cast<int>(std::ceil(layout.height * k)));
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1),
                                                      32, SDL_PIXELFORMAT_RGBA32);
    if (all != nullptr) {
        // Transparent white rather than transparent black, so linear filtering does not darken the
        // edges of the letters.
        SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, 255, 255, 255, 0));
        for (std::size_t i = 0; i < rendered.size(); ++i) {
            if (rendered[i] == nullptr) continue;
            // Copies colour and alpha as they are instead of blending them into the background.
            SDL_SetSurfaceBlendMode(rendered[i], SDL_BLENDMODE_NONE);
            SDL_Rect at{offsets[i], static_cast<int>(i) * skip, rendered[i]->w, rendered[i]->h};
            SDL_BlitSurface(rendered[i], nullptr, all, &at);
        }
    }
    for (SDL_Surface* s : rendered) {
        if (s != nullptr) SDL_FreeSurface(s);
    }
    Cached* c = remember(key, all);
    if (all != nullptr) SDL_FreeSurface(all);
    return c;
}

void Painter::drawText(const Text& text, const Affine& m, float alpha) {
    const TextLayout& layout = text.layout();
    if (layout.lines.empty() || text.fontSize() <= 0) return;
    // The root of the area scale gives one size for both directions, unchanged by rotation:
    // doubling both sides gives a determinant of 4 and a scale of 2.
    const float s = std::sqrt(std::fabs(m.determinant()));
    const int pixelSize = std::clamp(static_cast<int>(std::lround(text.fontSize() * s)), 1, 400);
    Cached* tex = textTexture(text, pixelSize);
    if (tex == nullptr || tex->texture == nullptr) return;
    const float k = static_cast<float>(pixelSize) / text.fontSize();
    const Bounds box = text.localBounds();
    // The quad follows the texture's real size, not the layout box, so glyphs are not stretched:
    // 300 pixels at k 1.5 cover 200 units.
    const Bounds drawn{box.xMin, box.yMin, box.xMin + static_cast<float>(tex->width) / k,
                       box.yMin + static_cast<float>(tex->height) / k};
    auto times = [alpha](Color c) { return Color{c.r, c.g, c.b, c.a * alpha}; };
    // Shadow and highlight reuse the same texture and come first, so the fill lies over them.
    if (text.embossed()) {
        const Affine shadow = m * Affine::translate(kEmbossShadowOffset.x, kEmbossShadowOffset.y);
        const Affine highlight =
            m * Affine::translate(kEmbossHighlightOffset.x, kEmbossHighlightOffset.y);
        texturedQuad(tex->texture, shadow, drawn, 0, 0, 1, 1, times(text.shadowColor()));
        texturedQuad(tex->texture, highlight, drawn, 0, 0, 1, 1, times(text.highlightColor()));
    }
    texturedQuad(tex->texture, m, drawn, 0, 0, 1, 1, times(text.fillColor()));
}

}  // namespace hb
