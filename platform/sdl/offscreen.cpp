// Screenshots without a window: the software renderer draws on a surface kept between shots.
#include "platform/log.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/sdl_parts.h"

#include <SDL_image.h>

namespace hb {

// Keeps a surface, a software renderer on it and a painter alive from one shot to the next. A shot
// prepares them for the asked size, draws the tree, flushes the renderer and writes the surface
// out as PNG. The painter's textures live as long as this set, so repeated shots of one size can
// reuse them.
struct OffscreenCanvas::Impl {
    SdlAssets& assets;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;

    explicit Impl(SdlAssets& a) : assets(a) {}
    ~Impl() { release(); }
    void release() {
        // The painter's textures belong to the renderer, and the renderer draws into the surface,
        // so they go in this order.
        painter.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
    }
    bool ready(int w, int h, std::string& error) {
        // A kept surface has its renderer and painter too, because a failed set-up releases
        // everything.
        if (surface != nullptr && surface->w == w && surface->h == h) return true;
        release();
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface != nullptr) renderer = SDL_CreateSoftwareRenderer(surface);
        if (renderer == nullptr) {
            error = std::string("no software renderer: ") + SDL_GetError();
            release();
            return false;
        }
        painter = std::make_unique<Painter>(renderer, assets);
        return true;
    }
};

OffscreenCanvas::OffscreenCanvas(AssetSource& assets)
    : impl_(std::make_unique<Impl>(static_cast<SdlAssets&>(assets))) {}

OffscreenCanvas::~OffscreenCanvas() = default;

bool OffscreenCanvas::shot(const Group& root, const ScreenMetrics& metrics, const std::string& path,
                           std::string& error) {
    if (!impl_->ready(metrics.pixelWidth, metrics.pixelHeight, error)) return false;
    impl_->painter->draw(root, metrics);
    // Drawing may still be queued; this carries it out on the surface before the pixels are saved.
    SDL_RenderPresent(impl_->renderer);
    if (IMG_SavePNG(impl_->surface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    platformNote("screenshot: " + path);
    return true;
}

}  // namespace hb
