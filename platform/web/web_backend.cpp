// The page's back end: a 2D canvas, Web Audio, the page's pointer, key and screen events.
//
// The page (platform/web/site/halfboard.js) has decoded every picture and sound and loaded the
// fonts before the program starts, so sizes and text widths are known at once. Drawing goes
// through the shared walk of the tree (platform/paint.h): one call into the page per leaf, with
// the leaf's transform to canvas pixels. Input comes from the page through the exported
// functions at the end of this file, between frames, on the one thread.
#include "platform/backend.h"
#include "platform/log.h"
#include "platform/paint.h"
#include "platform/platform.h"
#include "platform/text_layout.h"
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

// ---- the page's side (each function forwards to the page's object Module.hbPage) ----

// clang-format off
EM_JS(int, hb_js_image, (const char* name, int* width, int* height), {
    const info = Module.hbPage.image(UTF8ToString(name));
    if (!info) return 0;
    HEAP32[width >> 2] = info.width;
    HEAP32[height >> 2] = info.height;
    return info.id;
});
EM_JS(int, hb_js_has_image, (const char* name), {
    return Module.hbPage.hasImage(UTF8ToString(name)) ? 1 : 0;
});
EM_JS(double, hb_js_measure, (const char* font, int bold, double size, const char* text), {
    return Module.hbPage.measure(UTF8ToString(font), bold, size, UTF8ToString(text));
});
EM_JS(double, hb_js_line_height, (const char* font, int bold, double size), {
    return Module.hbPage.lineHeight(UTF8ToString(font), bold, size);
});
EM_JS(void, hb_js_begin_frame, (int width, int height), {
    Module.hbPage.beginFrame(width, height);
});
EM_JS(void, hb_js_end_frame, (), {
    Module.hbPage.endFrame();
});
EM_JS(void, hb_js_transform, (double a, double b, double c, double d, double e, double f,
                              double alpha), {
    Module.hbPage.transform(a, b, c, d, e, f, alpha);
});
EM_JS(void, hb_js_draw_image, (int id, int level, int sx, int sy, int sw, int sh, double x,
                               double y, double w, double h), {
    Module.hbPage.drawImage(id, level, sx, sy, sw, sh, x, y, w, h);
});
EM_JS(void, hb_js_fill_box, (double x, double y, double w, double h, double radius, double r,
                             double g, double b, double a), {
    Module.hbPage.fillBox(x, y, w, h, radius, r, g, b, a);
});
EM_JS(void, hb_js_stroke_box, (double x, double y, double w, double h, double radius,
                               double width, double r, double g, double b, double a), {
    Module.hbPage.strokeBox(x, y, w, h, radius, width, r, g, b, a);
});
EM_JS(void, hb_js_text, (const char* font, int bold, double size, const char* line, double x,
                         double y, double r, double g, double b, double a), {
    Module.hbPage.text(UTF8ToString(font), bold, size, UTF8ToString(line), x, y, r, g, b, a);
});
EM_JS(int, hb_js_sound, (const char* path), {
    return Module.hbPage.sound(UTF8ToString(path));
});
EM_JS(void, hb_js_play, (int id, int channel), {
    Module.hbPage.play(id, channel);
});
EM_JS(void, hb_js_stop, (int channel), {
    Module.hbPage.stop(channel);
});
EM_JS(int, hb_js_is_playing, (int channel), {
    return Module.hbPage.isPlaying(channel) ? 1 : 0;
});
EM_JS(void, hb_js_keep_awake, (int awake), {
    Module.hbPage.keepAwake(!!awake);
});
EM_JS(int, hb_js_open, (const char* address), {
    return Module.hbPage.open(UTF8ToString(address)) ? 1 : 0;
});
EM_JS(void, hb_js_persist, (), {
    Module.hbPage.persist();
});
EM_JS(int, hb_js_save_shot, (const char* path), {
    return Module.hbPage.saveShot(UTF8ToString(path)) ? 1 : 0;
});
EM_JS(void, hb_js_frame_done, (double workMs), {
    Module.hbPage.frameDone(workMs);
});
EM_JS(void, hb_js_started, (int loops), {
    Module.hbPage.started(!!loops);
});
// clang-format on

namespace hb {

namespace {

// Pictures and fonts as the page has them; texts are laid out with the desktop's rules from the
// canvas's own widths.
class WebAssets final : public AssetSource {
  public:
    struct Picture {
        int id = 0, width = 0, height = 0;
    };
    const Picture* picture(const std::string& file) {
        auto it = pictures_.find(file);
        if (it != pictures_.end()) return it->second.id > 0 ? &it->second : nullptr;
        Picture p;
        p.id = hb_js_image(file.c_str(), &p.width, &p.height);
        if (p.id <= 0) platformError("image not loaded: " + file);
        auto [at, inserted] = pictures_.emplace(file, p);
        return at->second.id > 0 ? &at->second : nullptr;
    }
    std::optional<ImageInfo> imageInfo(const std::string& file) override {
        const Picture* p = picture(file);
        if (p == nullptr) return std::nullopt;
        return ImageInfo{p->width, p->height};
    }
    bool hasImage(const std::string& file) override {
        if (auto it = pictures_.find(file); it != pictures_.end()) return it->second.id > 0;
        return hb_js_has_image(file.c_str()) != 0;
    }
    TextLayout layoutText(const std::string& text, const Font& font, float size,
                          float wrapWidth) override {
        // Sizes are measured at whole points, as the desktop's fonts are opened.
        const double pt = std::max(1L, std::lround(size));
        const int bold = font.bold ? 1 : 0;
        auto measure = [&](const std::string& s) -> float {
            if (s.empty()) return 0;
            return static_cast<float>(hb_js_measure(font.file.c_str(), bold, pt, s.c_str()));
        };
        const auto lineHeight = static_cast<float>(hb_js_line_height(font.file.c_str(), bold, pt));
        return wrapText(text, wrapWidth, lineHeight, measure);
    }

  private:
    std::unordered_map<std::string, Picture> pictures_;
};

class WebAudio final : public AudioOut {
  public:
    int load(const std::string& path) override { return hb_js_sound(path.c_str()); }
    void play(int id, int channel) override {
        if (id > 0) hb_js_play(id, channel);
    }
    void stop(int channel) override { hb_js_stop(channel); }
    bool isPlaying(int channel) const override { return hb_js_is_playing(channel) != 0; }
};

class WebCanvas final : public Canvas {
  public:
    explicit WebCanvas(WebAssets& assets) : assets_(assets) {}

    void draw(const Group& root, const ScreenMetrics& m) {
        hb_js_begin_frame(m.pixelWidth, m.pixelHeight);
        paintTree(root, m, *this);
        hb_js_end_frame();
    }

    void drawImage(const Image& img, const Affine& m, float alpha) override {
        const Bounds box = img.localBounds();
        transform(m, alpha);
        const WebAssets::Picture* p = img.loaded() ? assets_.picture(img.file()) : nullptr;
        if (p == nullptr) {
            const float t = missingPictureFrameWidth(box);
            const Color fill = kMissingPictureFill, frame = kMissingPictureFrame;
            hb_js_fill_box(box.xMin, box.yMin, box.width(), box.height(), 0, fill.r, fill.g, fill.b,
                           fill.a);
            hb_js_stroke_box(box.xMin + t / 2, box.yMin + t / 2, box.width() - t, box.height() - t,
                             0, t, frame.r, frame.g, frame.b, frame.a);
            return;
        }
        const PixelBox src = sheetFrameSource(img, p->width, p->height);
        hb_js_draw_image(p->id, desaturateLevel(img.desaturate()), src.x, src.y, src.w, src.h,
                         box.xMin, box.yMin, box.width(), box.height());
    }

    void drawRect(const Rect& rect, const Affine& m, float alpha) override {
        const Bounds box = rect.localBounds();
        transform(m, alpha);
        const float radius =
            std::min(rect.cornerRadius(), std::min(rect.width(), rect.height()) / 2);
        if (rect.hasFill() && rect.fillColor().a > 0) {
            const Color c = rect.fillColor();
            hb_js_fill_box(box.xMin, box.yMin, rect.width(), rect.height(), radius, c.r, c.g, c.b,
                           c.a);
        }
        if (rect.strokeWidth() > 0 && rect.strokeColor().a > 0) {
            const Color c = rect.strokeColor();
            hb_js_stroke_box(box.xMin, box.yMin, rect.width(), rect.height(), radius,
                             rect.strokeWidth(), c.r, c.g, c.b, c.a);
        }
    }

    void drawText(const Text& text, const Affine& m, float alpha) override {
        const TextLayout& layout = text.layout();
        if (layout.lines.empty() || text.fontSize() <= 0) return;
        const Bounds box = text.localBounds();
        const double pt = std::max(1L, std::lround(text.fontSize()));
        const char* font = text.font().file.c_str();
        const int bold = text.font().bold ? 1 : 0;
        auto pass = [&](Vec2 offset, Color c) {
            transform(m * Affine::translate(offset.x, offset.y), alpha);
            for (std::size_t i = 0; i < layout.lines.size(); ++i) {
                if (layout.lines[i].empty()) continue;
                hb_js_text(font, bold, pt, layout.lines[i].c_str(),
                           box.xMin + lineOffset(layout, i, text.align()),
                           box.yMin + layout.lineHeight * static_cast<float>(i), c.r, c.g, c.b,
                           c.a);
            }
        };
        if (text.embossed()) {
            pass(kEmbossShadowOffset, text.shadowColor());
            pass(kEmbossHighlightOffset, text.highlightColor());
        }
        pass({0, 0}, text.fillColor());
    }

  private:
    static void transform(const Affine& m, float alpha) {
        hb_js_transform(m.a, m.b, m.c, m.d, m.tx, m.ty, alpha);
    }
    WebAssets& assets_;
};

Platform* loopPlatform = nullptr;

void animationFrame() {
    if (loopPlatform == nullptr) return;
    const double start = emscripten_get_now();
    const bool goOn = loopPlatform->runFrame();
    hb_js_frame_done(emscripten_get_now() - start);
    if (!goOn) {
        emscripten_cancel_main_loop();
        hb_js_started(0);
    }
}

class WebBackend final : public Backend {
  public:
    explicit WebBackend(bool headless) : headless_(headless), canvas_(assets_) {}
    AssetSource& assets() override { return assets_; }
    AudioOut& audio() override { return audio_; }
    bool screenshot(const Group& root, const ScreenMetrics& m, const std::string& path,
                    std::string& error) override {
        canvas_.draw(root, m);
        if (hb_js_save_shot(path.c_str()) == 0) {
            error = "cannot write " + path;
            return false;
        }
        return true;
    }
    void present(const Group& root, const ScreenMetrics& m) override { canvas_.draw(root, m); }
    std::int64_t realTimeUs() override {
        return static_cast<std::int64_t>(emscripten_get_now() * 1000.0);
    }
    void setIdleTimer(bool allowDimming) override {
        if (!headless_) hb_js_keep_awake(allowDimming ? 0 : 1);
    }
    bool startLoop(Platform& platform) override {
        loopPlatform = &platform;
        // 0 frames per second: the browser's animation frames; main returns at once.
        emscripten_set_main_loop(animationFrame, 0, 0);
        hb_js_started(1);
        return true;
    }
    bool openWebAddress(const std::string& address) override {
        return hb_js_open(address.c_str()) != 0;
    }
    void persistDocuments() override { hb_js_persist(); }

  private:
    bool headless_;
    WebAssets assets_;
    WebAudio audio_;
    WebCanvas canvas_;
};

}  // namespace

Platform* webPlatform() {
    return loopPlatform;
}

std::unique_ptr<Backend> makeWindowBackend(const PlatformOptions&, std::string&) {
    return std::make_unique<WebBackend>(false);
}

// Headless runs in a page draw on the page's canvas for their screenshots.
std::unique_ptr<Backend> makeHeadlessBackend(const PlatformOptions&, std::string&) {
    return std::make_unique<WebBackend>(true);
}

}  // namespace hb

// ---- from the page: input and screen changes, between frames ----

extern "C" {

// phase: 0 began, 1 moved, 2 ended, 3 cancelled; x, y in canvas pixels.
EMSCRIPTEN_KEEPALIVE void hb_web_touch(int phase, double x, double y) {
    hb::Platform* p = hb::loopPlatform;
    if (p == nullptr || phase < 0 || phase > 3) return;
    const hb::ScreenMetrics& m = p->screen();
    static constexpr hb::TouchPhase phases[] = {hb::TouchPhase::Began, hb::TouchPhase::Moved,
                                                hb::TouchPhase::Ended, hb::TouchPhase::Cancelled};
    p->touch(phases[phase], static_cast<float>(x) / m.scaleX + m.screenOriginX,
             static_cast<float>(y) / m.scaleY + m.screenOriginY);
}

// The mouse moved over the canvas with no button down (x, y in canvas pixels), or left it.
EMSCRIPTEN_KEEPALIVE void hb_web_pointer(int inside, double x, double y) {
    hb::Platform* p = hb::loopPlatform;
    if (p == nullptr) return;
    if (inside == 0) {
        p->pointerLeft();
        return;
    }
    const hb::ScreenMetrics& m = p->screen();
    p->pointer(static_cast<float>(x) / m.scaleX + m.screenOriginX,
               static_cast<float>(y) / m.scaleY + m.screenOriginY);
}

// The wheel turned by notches (dy > 0 away from the player) with the pointer at x, y.
EMSCRIPTEN_KEEPALIVE void hb_web_wheel(double x, double y, double dx, double dy) {
    hb::Platform* p = hb::loopPlatform;
    if (p == nullptr) return;
    const hb::ScreenMetrics& m = p->screen();
    p->wheel(static_cast<float>(x) / m.scaleX + m.screenOriginX,
             static_cast<float>(y) / m.scaleY + m.screenOriginY, static_cast<float>(dx),
             static_cast<float>(dy));
}

// A key's name as the desktop names it ("back", "enter", "left", "a", ...), with Shift held or
// not (Shift+Tab steps the focus back). True when handled.
EMSCRIPTEN_KEEPALIVE int hb_web_key(const char* name, int down, int shift) {
    hb::Platform* p = hb::loopPlatform;
    if (p == nullptr || name == nullptr) return 0;
    return p->key(name, down != 0 ? hb::KeyPhase::Down : hb::KeyPhase::Up, shift != 0) ? 1 : 0;
}

// The canvas's new size in pixels.
EMSCRIPTEN_KEEPALIVE void hb_web_resize(int width, int height) {
    if (hb::loopPlatform != nullptr) hb::loopPlatform->resizeScreen(width, height);
}

// The page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void hb_web_hidden(int hidden) {
    if (hb::loopPlatform == nullptr) return;
    hb::loopPlatform->systemEvent(hidden != 0 ? hb::SystemEventType::ApplicationSuspend
                                              : hb::SystemEventType::ApplicationResume);
}

// The desktop's desaturate effect on a picture's RGBA pixels, so both agree to the bit.
EMSCRIPTEN_KEEPALIVE void hb_web_desaturate(std::uint8_t* rgba, int width, int height, int level) {
    hb::desaturatePixels(rgba, width, height, width * 4, level);
}

}  // extern "C"
