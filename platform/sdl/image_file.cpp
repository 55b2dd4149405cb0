// PNG files to and from plain RGBA pixels through SDL_image.
#include "platform/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace hb {

// Converts between RgbaImage, whose pixels are 32-bit numbers with red in the top byte and alpha
// in the lowest, and SDL surfaces that hold the same channels as bytes in the order R, G, B, A.
// Going through single bytes makes both directions independent of the machine's byte order. Both
// functions report failure by returning false.
bool writePng(const std::string& path, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        return false;
    }
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return false;
    for (int y = 0; y < image.height; ++y) {
        // Rows are found by pitch, since SDL may pad them beyond width * 4 bytes.
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.at(x, y);
            // 0x11223344 becomes the bytes 11, 22, 33, 44; the casts drop the higher bits.
            row[x * 4 + 0] = static_cast<Uint8>(p >> 24);
            row[x * 4 + 1] = static_cast<Uint8>(p >> 16);
            row[x * 4 + 2] = static_cast<Uint8>(p >> 8);
            row[x * 4 + 3] = static_cast<Uint8>(p);
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool readImage(const std::string& path, RgbaImage& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr) return false;
    // out is first touched here, so a failed load leaves the caller's image as it was.
    out.width = s->w;
    out.height = s->h;
    out.pixels.assign(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h), 0);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + x * 4;
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) +
                       static_cast<std::size_t>(x)] = (std::uint32_t{p[0]} << 24) |
                                                      (std::uint32_t{p[1]} << 16) |
                                                      (std::uint32_t{p[2]} << 8) | p[3];
        }
    }
    SDL_FreeSurface(s);
    return true;
}

}  // namespace hb
