// Reading and writing PNG files as 32-bit RGBA pixels, for tools and tests.
// Pixels are 0xRRGGBBAA, rows top to bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hb {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // width * height
    std::uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

bool writePng(const std::string& path, const RgbaImage& image);
// Any picture SDL_image reads; false when the file does not load.
bool readImage(const std::string& path, RgbaImage& out);

}  // namespace hb
