// The window back end: an SDL window and renderer, mouse and keyboard input, SDL_mixer audio.
// The mouse is the touch, and also the pointer and the wheel; keys arrive by the names of
// platform/keys.h. Ctrl+R turns the window, F11 and Alt+Enter toggle full screen, F12 saves a
// screenshot.
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/sdl_parts.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace hb {

namespace {

// Runs the program in a real window: it opens the window, renderer and sound, draws frames and
// turns SDL events into calls on the Platform. The constructor sets things up step by step and
// stops at the first failure, which makeWindowBackend reports; missing sound is not such a failure
// and just leaves the game silent. After that pollEvents is the way in for input and size changes,
// and present the way out for pictures. Window placement is shared state: windowed_ remembers the
// place outside full screen, and settle() holds the window there for its first frames.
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
            // subsystem_ stays true with open_ false, so the destructor still shuts the subsystem
            // down while the other methods stay silent.
            return;
        }
        open_ = true;
        Mix_AllocateChannels(Sound::kChannels);
    }
    ~MixerAudio() override {
        // Playback stops before the chunks it reads from are freed, and the device closes after
        // them.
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
    // Returns the sound's number, counted from 1, because 0 means failure. Chunks stay until the
    // destructor, so a number remains good.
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
        // Channels count from 1 here and from 0 in SDL_mixer. Channel 0 becomes -1, for which the
        // mixer picks a free channel; the last 0 means no repeats.
        if (c != nullptr) Mix_PlayChannel(channel - 1, c, 0);
    }
    void stop(int channel) override {
        // Channel 0 stops them all, as -1 does in SDL_mixer.
        if (open_) Mix_HaltChannel(channel == 0 ? -1 : channel - 1);
    }
    bool isPlaying(int channel) const override {
        // Channel 0 stands for no single channel, so the answer is false; passing on -1 would
        // count the playing channels instead.
        return open_ && channel > 0 && Mix_Playing(channel - 1) != 0;
    }

  private:
    bool subsystem_ = false;
    bool open_ = false;
    std::vector<Mix_Chunk*> chunks_;
};

// Gives the keys with a fixed meaning their shared names, so Return and the keypad's Enter look
// alike to the caller. The rest take SDL's name in lower case with underscores: "Left Shift"
// becomes "left_shift".
std::string keyName(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return std::string(keys::back);
        case SDLK_TAB:
            return std::string(keys::tab);
        case SDLK_LEFT:
            return std::string(keys::left);
        case SDLK_RIGHT:
            return std::string(keys::right);
        case SDLK_UP:
            return std::string(keys::up);
        case SDLK_DOWN:
            return std::string(keys::down);
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return std::string(keys::enter);
        case SDLK_SPACE:
            return std::string(keys::space);
        default:
            break;
    }
    std::string name = SDL_GetKeyName(sym);
    for (char& ch : name) {
        // tolower needs an unsigned value; a negative char would be undefined behaviour.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ch == ' ') ch = '_';
    }
    return name;
}

class WindowBackend final : public Backend {
  public:
    // Failures return early with error_ set and ok_ false instead of throwing, so the destructor
    // runs and releases whatever was already made.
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
        // Must be set before textures are created, as SDL reads it at that moment; "1" asks for
        // linear filtering.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        int w = o.screenWidth, h = o.screenHeight;
        if (o.window) {
            // A saved place may lie on a screen that is gone or has changed, so it is fitted to
            // the present ones first.
            windowed_ = fitToScreens(*o.window, usableScreens());
            // The window opens as a plain window even if it was saved in full screen;
            // setFullscreen(true) below makes the switch and keeps this place to come back to.
            windowed_.fullscreen = false;
            x = windowed_.x;
            y = windowed_.y;
            w = windowed_.width;
            h = windowed_.height;
            settleFrames_ = kSettleFrames;
        }
        window_ = SDL_CreateWindow(o.windowTitle.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE);
        if (window_ == nullptr) {
            error_ = std::string("no window: ") + SDL_GetError();
            return;
        }
        // Prefers a hardware renderer paced by the display, and accepts a software one without
        // that pacing.
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) {
            error_ = std::string("no renderer: ") + SDL_GetError();
            return;
        }
        assets_ = makeSdlAssets(o.assetRoot);
        // The cast holds because makeSdlAssets, called just above, creates an SdlAssets.
        painter_ = std::make_unique<Painter>(renderer_, static_cast<SdlAssets&>(*assets_));
        audio_ = std::make_unique<MixerAudio>();
        // SDL turns the screen saver off when video starts, so it is allowed again until
        // setIdleTimer says otherwise.
        SDL_EnableScreenSaver();
        if (o.window && o.window->fullscreen) setFullscreen(true);
        ok_ = true;
    }
    // The painter goes before the assets it refers to and before the renderer that owns its
    // textures. Each handle is tested, since a failed constructor leaves some of them null.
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
        // Draws afresh and reads the pixels without presenting, because the contents of the back
        // buffer are not defined after a present.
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
        // The constructor has no Platform to tell, so the first poll reports the starting size.
        if (!sized_) {
            sized_ = true;
            resized(p);
        }
        // Called once per poll, not once per event, so the settling time is counted in frames.
        settle();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            switch (e.type) {
                case SDL_QUIT:
                    // Closing the window ends the game at once; run() sends ApplicationExit.
                    p.requestExit();
                    break;
                case SDL_WINDOWEVENT:
                    // SIZE_CHANGED comes for changes by the user and by the program alike, whereas
                    // RESIZED would miss those made through SDL calls.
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
                    if (e.window.event == SDL_WINDOWEVENT_LEAVE) p.pointerLeft();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        mouseDown_ = true;
                        const Vec2 c = toContent(p, e.button.x, e.button.y);
                        p.touch(TouchPhase::Began, c.x, c.y);
                    }
                    break;
                case SDL_MOUSEMOTION: {
                    const Vec2 c = toContent(p, e.motion.x, e.motion.y);
                    // A touch moves while the button is held; the pointer is reported in either
                    // case.
                    if (mouseDown_) p.touch(TouchPhase::Moved, c.x, c.y);
                    p.pointer(c.x, c.y);
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    int mx = 0, my = 0;
                    // The position is taken from the mouse state, as the fields read from the
                    // event give just the scrolled amount.
                    SDL_GetMouseState(&mx, &my);
                    const Vec2 c = toContent(p, mx, my);
                    // With reversed scrolling SDL reports opposite signs; turning them back gives
                    // the same direction on every system.
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                    p.wheel(c.x, c.y, e.wheel.preciseX * flip, e.wheel.preciseY * flip);
                    break;
                }
                case SDL_MOUSEBUTTONUP:
                    // A release counts if the touch is still open; one cancelled by lost focus has
                    // already ended.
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
        // Multiplying in floating point avoids integer overflow: a count of 5,000,000 at
        // 10,000,000 per second gives 500,000 microseconds.
        return static_cast<std::int64_t>(SDL_GetPerformanceCounter() * 1'000'000.0 /
                                         static_cast<double>(SDL_GetPerformanceFrequency()));
    }
    void waitUs(std::int64_t us) override {
        // SDL waits in whole milliseconds, so the remainder is dropped: 2,700 waits 2 ms, and less
        // than 1,000 returns at once.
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
    bool openedSize(int& w, int& h) override {
        // Gives drawable pixels, which can be more than the window's own units; an empty size
        // counts as not known.
        return SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0;
    }
    std::optional<WindowPlacement> windowPlacement() const override {
        // In full screen the window covers its screen, so the remembered place is returned, with
        // its fullscreen flag set, and both can be restored later.
        if (fullscreen_) return windowed_;
        return currentPlacement();
    }

  private:
    static std::vector<ScreenArea> usableScreens() {
        std::vector<ScreenArea> screens;
        const int n = SDL_GetNumVideoDisplays();
        for (int i = 0; i < n; ++i) {
            SDL_Rect r;
            // Usable bounds leave out task bars and docks; a screen that cannot be read is
            // skipped.
            if (SDL_GetDisplayUsableBounds(i, &r) == 0) screens.push_back({r.x, r.y, r.w, r.h});
        }
        return screens;
    }
    // The screen the window is on, its area for windows, and the window's frame.
    ScreenArea screenOfWindow() const {
        SDL_Rect r{0, 0, 0, 0};
        // The index is negative when SDL cannot tell the screen, and then the first one is taken.
        // If the bounds fail too, the area stays zero.
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &r);
        return {r.x, r.y, r.w, r.h};
    }
    WindowFrame frame() const {
        WindowFrame f;
        // Some systems cannot tell the borders; they then count as zero.
        if (SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) != 0) f = {};
        return f;
    }
    WindowPlacement currentPlacement() const {
        WindowPlacement w;
        SDL_GetWindowPosition(window_, &w.x, &w.y);
        SDL_GetWindowSize(window_, &w.width, &w.height);
        w.fullscreen = false;
        return w;
    }
    void place(const WindowPlacement& w) {
        SDL_SetWindowSize(window_, w.width, w.height);
        SDL_SetWindowPosition(window_, w.x, w.y);
    }
    // Desktop full screen, and back to the window as it was. The window is first made to cover
    // its screen by hand: without a window manager that honours the request (a bare X server),
    // it would keep its size while the renderer draws for the whole screen, cropping the scene.
    void setFullscreen(bool on) {
        if (on == fullscreen_) return;
        if (on) {
            // (A window still on its way to its place has that place.)
            if (settleFrames_ == 0) windowed_ = currentPlacement();
            windowed_.fullscreen = true;
            SDL_Rect b{0, 0, 0, 0};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &b) == 0) {
                place({b.x, b.y, b.w, b.h, true});
            }
            // fullscreen_ records whether the switch worked, not what was asked, so a refusal
            // leaves the program in window mode.
            fullscreen_ = SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
            if (!fullscreen_) {
                platformError(std::string("no full screen: ") + SDL_GetError());
                place(windowed_);
            }
        } else {
            // Full screen ends before the window is placed, and the settle count starts again
            // because the window manager may still move it.
            SDL_SetWindowFullscreen(window_, 0);
            fullscreen_ = false;
            windowed_.fullscreen = false;
            place(windowed_);
            settleFrames_ = kSettleFrames;
        }
    }
    // A window manager puts its frame around a new window, or back around one leaving full
    // screen, a little later; a window placed before that lands a frame's width and height off.
    // For a few frames it is put in its place again until it is there.
    void settle() {
        // Pauses in full screen, where the remembered place must not be applied.
        if (settleFrames_ <= 0 || fullscreen_) return;
        --settleFrames_;
        // The place SDL reports follows the window manager's moves only as they arrive, so it
        // is looked at every frame of the while.
        const WindowPlacement now = currentPlacement();
        // Corrects the position alone; the size is left as it is.
        if (now.x != windowed_.x || now.y != windowed_.y) {
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
    }
    void resized(Platform& p) {
        int w = 0, h = 0;
        // The renderer's size is used because drawing is in its pixels, not in the window's units.
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        p.resizeScreen(w, h);
    }
    Vec2 toContent(Platform& p, int wx, int wy) {
        // Window and drawable sizes differ on high-density screens.
        int ww = 1, wh = 1, rw = 1, rh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &rw, &rh);
        // Goes from window units to drawable pixels, then to content units. With a window 800 wide
        // and a drawable of 1600, wx 100 is pixel 200; at scaleX 2 and an origin of -10 that is
        // content x 90.
        const float px = static_cast<float>(wx) * static_cast<float>(rw) / static_cast<float>(ww);
        const float py = static_cast<float>(wy) * static_cast<float>(rh) / static_cast<float>(wh);
        const ScreenMetrics& m = p.screen();
        return {px / m.scaleX + m.screenOriginX, py / m.scaleY + m.screenOriginY};
    }
    void key(Platform& p, const SDL_KeyboardEvent& k) {
        const bool down = k.type == SDL_KEYDOWN;
        const std::string name = keyName(k.keysym.sym);
        // A held arrow or Tab goes on moving; nothing else repeats.
        if (k.repeat != 0 && !(keys::isArrow(name) || name == keys::tab)) return;
        const bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
        const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
        // The shortcuts below return for press and release alike, so the Platform does not see a
        // key that the window has used.
        if (ctrl && k.keysym.sym == SDLK_r) {
            // The device turns: a window of the other shape that fits the screen it is on.
            if (down && !fullscreen_) {
                place(turnedWindow(currentPlacement(), screenOfWindow(), frame()));
            }
            return;
        }
        // Compared by name, so Alt works with the keypad's Enter as well as with Return.
        if (k.keysym.sym == SDLK_F11 || (alt && name == keys::enter)) {
            if (down) setFullscreen(!fullscreen_);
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
        p.key(name, down ? KeyPhase::Down : KeyPhase::Up, (k.keysym.mod & KMOD_SHIFT) != 0);
    }

    // Declared first and so destroyed last: the libraries shut down after the destructor has
    // closed fonts, textures and window.
    SdlLibraries libs_;
    bool ok_ = false;
    bool video_ = false;
    bool sized_ = false;
    bool mouseDown_ = false;
    bool fullscreen_ = false;
    WindowPlacement windowed_;  // the window as it was before full screen
    static constexpr int kSettleFrames = 15;
    // Polls left in which settle() may still move the window. While it is above zero, windowed_ is
    // the intended place and the reported one may lag behind.
    int settleFrames_ = 0;
    int shots_ = 0;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<AssetSource> assets_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<MixerAudio> audio_;
};

}  // namespace

// On failure error is filled and nullptr returned, and the half-built backend cleans up as it goes
// out of scope. On success error is left alone.
std::unique_ptr<Backend> makeWindowBackend(const PlatformOptions& options, std::string& error) {
    auto backend = std::make_unique<WindowBackend>(options);
    if (!backend->ok()) {
        error = backend->error();
        return nullptr;
    }
    return backend;
}

}  // namespace hb
