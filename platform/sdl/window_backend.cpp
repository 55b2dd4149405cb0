// The window back end: an SDL window and renderer, mouse and keyboard input, SDL_mixer audio.
// The mouse is the touch; Escape is the back key, Ctrl+R turns the window, F11 toggles full
// screen and F12 saves a screenshot.
#include "platform/backend.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/sdl_parts.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace hb {

namespace {

class MixerAudio final : public AudioOut {
  public:
    MixerAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            platformError(std::string("no audio: ") + SDL_GetError() + "; sounds stay silent");
            return;
        }
        subsystem_ = true;
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            platformError(std::string("no audio device: ") + Mix_GetError() +
                          "; sounds stay silent");
            return;
        }
        open_ = true;
        Mix_AllocateChannels(Sound::kChannels);
    }
    ~MixerAudio() override {
        if (open_) Mix_HaltChannel(-1);
        for (Mix_Chunk* c : chunks_) {
            if (c != nullptr) Mix_FreeChunk(c);
        }
        if (open_) Mix_CloseAudio();
        if (subsystem_) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    int load(const std::string& path) override {
        Mix_Chunk* chunk = nullptr;
        if (open_) {
            chunk = Mix_LoadWAV(path.c_str());
            if (chunk == nullptr) return 0;
        } else {
            // Without a device the sound cannot be decoded; it is kept as silent all the same.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) return 0;
        }
        chunks_.push_back(chunk);
        return static_cast<int>(chunks_.size());
    }
    void play(int id, int channel) override {
        if (!open_ || id <= 0 || static_cast<std::size_t>(id) > chunks_.size()) return;
        Mix_Chunk* c = chunks_[static_cast<std::size_t>(id) - 1];
        if (c != nullptr) Mix_PlayChannel(channel - 1, c, 0);
    }
    void stop(int channel) override {
        if (open_) Mix_HaltChannel(channel == 0 ? -1 : channel - 1);
    }
    bool isPlaying(int channel) const override {
        return open_ && channel > 0 && Mix_Playing(channel - 1) != 0;
    }

  private:
    bool subsystem_ = false;
    bool open_ = false;
    std::vector<Mix_Chunk*> chunks_;
};

std::string keyName(SDL_Keycode sym) {
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) return "back";
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) return "enter";
    std::string name = SDL_GetKeyName(sym);
    for (char& ch : name) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ch == ' ') ch = '_';
    }
    return name;
}

class WindowBackend final : public Backend {
  public:
    explicit WindowBackend(const PlatformOptions& o) {
        if (!libs_.ok()) {
            error_ = libs_.error();
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error_ = std::string("no display for a window: ") + SDL_GetError();
            return;
        }
        video_ = true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        window_ =
            SDL_CreateWindow(o.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.screenWidth, o.screenHeight, SDL_WINDOW_RESIZABLE);
        if (window_ == nullptr) {
            error_ = std::string("no window: ") + SDL_GetError();
            return;
        }
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) {
            error_ = std::string("no renderer: ") + SDL_GetError();
            return;
        }
        assets_ = makeSdlAssets(o.assetRoot);
        painter_ = std::make_unique<Painter>(renderer_, static_cast<SdlAssets&>(*assets_));
        audio_ = std::make_unique<MixerAudio>();
        SDL_EnableScreenSaver();
        ok_ = true;
    }
    ~WindowBackend() override {
        audio_.reset();
        painter_.reset();
        assets_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    AssetSource& assets() override { return *assets_; }
    AudioOut& audio() override { return *audio_; }

    bool screenshot(const Group& root, const ScreenMetrics& m, const std::string& path,
                    std::string& error) override {
        painter_->draw(root, m);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        bool ok = s != nullptr && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                                       s->pixels, s->pitch) == 0;
        if (ok) ok = IMG_SavePNG(s, path.c_str()) == 0;
        if (!ok) error = "cannot write " + path + ": " + SDL_GetError();
        if (s != nullptr) SDL_FreeSurface(s);
        return ok;
    }

    void present(const Group& root, const ScreenMetrics& m) override {
        painter_->draw(root, m);
        SDL_RenderPresent(renderer_);
    }

    void pollEvents(Platform& p) override {
        if (!sized_) {
            sized_ = true;
            resized(p);
        }
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            switch (e.type) {
                case SDL_QUIT:
                    p.systemEvent(SystemEventType::ApplicationExit);
                    p.requestExit();
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized(p);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                        // The button may come up elsewhere; the touch ends here.
                        mouseDown_ = false;
                        p.touch(TouchPhase::Cancelled, 0, 0);
                    }
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        p.systemEvent(SystemEventType::ApplicationSuspend);
                    }
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                        p.systemEvent(SystemEventType::ApplicationResume);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        mouseDown_ = true;
                        const Vec2 c = toContent(p, e.button.x, e.button.y);
                        p.touch(TouchPhase::Began, c.x, c.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown_) {
                        const Vec2 c = toContent(p, e.motion.x, e.motion.y);
                        p.touch(TouchPhase::Moved, c.x, c.y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                        mouseDown_ = false;
                        const Vec2 c = toContent(p, e.button.x, e.button.y);
                        p.touch(TouchPhase::Ended, c.x, c.y);
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    key(p, e.key);
                    break;
                default:
                    break;
            }
        }
    }

    std::int64_t realTimeUs() override {
        return static_cast<std::int64_t>(SDL_GetPerformanceCounter() * 1'000'000.0 /
                                         static_cast<double>(SDL_GetPerformanceFrequency()));
    }
    void waitUs(std::int64_t us) override {
        if (us >= 1000) SDL_Delay(static_cast<Uint32>(us / 1000));
    }
    void setIdleTimer(bool allowDimming) override {
        if (allowDimming) {
            SDL_EnableScreenSaver();
        } else {
            SDL_DisableScreenSaver();
        }
    }
    void resizeScreen(int w, int h) override {
        int cw = 0, ch = 0;
        SDL_GetWindowSize(window_, &cw, &ch);
        if (cw != w || ch != h) SDL_SetWindowSize(window_, w, h);
    }

  private:
    void resized(Platform& p) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        p.resizeScreen(w, h);
    }
    Vec2 toContent(Platform& p, int wx, int wy) {
        // Window and drawable sizes differ on high-density screens.
        int ww = 1, wh = 1, rw = 1, rh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &rw, &rh);
        const float px = static_cast<float>(wx) * static_cast<float>(rw) / static_cast<float>(ww);
        const float py = static_cast<float>(wy) * static_cast<float>(rh) / static_cast<float>(wh);
        const ScreenMetrics& m = p.screen();
        return {px / m.scaleX + m.screenOriginX, py / m.scaleY + m.screenOriginY};
    }
    void key(Platform& p, const SDL_KeyboardEvent& k) {
        const bool down = k.type == SDL_KEYDOWN;
        if (k.repeat != 0) return;
        const bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
        if (ctrl && k.keysym.sym == SDLK_r) {
            if (down) {
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
                    SDL_SetWindowSize(window_, h, w);
                }
            }
            return;
        }
        if (k.keysym.sym == SDLK_F12) {
            // For developers: the window as it is now, into the current folder.
            if (down) {
                const std::string name = "halfboard-window-" + std::to_string(++shots_) + ".png";
                std::string error;
                if (screenshot(p.display().root(), p.screen(), name, error)) {
                    platformNote("screenshot: " + name);
                } else {
                    platformError(error);
                }
            }
            return;
        }
        if (k.keysym.sym == SDLK_F11) {
            if (down) {
                const bool full =
                    (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            return;
        }
        p.key(keyName(k.keysym.sym), down ? KeyPhase::Down : KeyPhase::Up);
    }

    SdlLibraries libs_;
    bool ok_ = false;
    bool video_ = false;
    bool sized_ = false;
    bool mouseDown_ = false;
    int shots_ = 0;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<AssetSource> assets_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<MixerAudio> audio_;
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const PlatformOptions& options, std::string& error) {
    auto backend = std::make_unique<WindowBackend>(options);
    if (!backend->ok()) {
        error = backend->error();
        return nullptr;
    }
    return backend;
}

}  // namespace hb
