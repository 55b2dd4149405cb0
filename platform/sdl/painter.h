// Draws the display tree with an SDL renderer, with textures cached by what they show.
// The tree's walk is the shared one (platform/paint.h).
// Every object is two triangles through its full transform, so rotations and scales are exact.
#pragma once

#include "platform/device.h"
#include "platform/display.h"
#include "platform/paint.h"
#include "platform/sdl/sdl_assets.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace hb {

class Painter final : public Canvas {
  public:
    Painter(SDL_Renderer* renderer, SdlAssets& assets);
    ~Painter() override;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears to black and draws the tree for the screen in force.
    void draw(const Group& root, const ScreenMetrics& metrics);

  private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    void drawImage(const Image& image, const Affine& m, float alpha) override;
    void drawRect(const Rect& rect, const Affine& m, float alpha) override;
    void drawText(const Text& text, const Affine& m, float alpha) override;
    void solidQuad(const Affine& m, const Bounds& box, Color c);
    void texturedQuad(SDL_Texture* texture, const Affine& m, const Bounds& box, float u0, float v0,
                      float u1, float v1, Color c);
    Cached* imageTexture(const std::string& file, float desaturate);
    Cached* textTexture(const Text& text, int pixelSize);
    Cached* maskTexture(int w, int h, int radius, int stroke, bool strokeOnly);
    Cached* remember(const std::string& key, SDL_Surface* surface);
    void evict();

    SDL_Renderer* renderer_;
    SdlAssets& assets_;
    std::unordered_map<std::string, Cached> cache_;
    std::uint64_t frame_ = 0;
};

}  // namespace hb
