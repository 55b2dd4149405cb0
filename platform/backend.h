// The interface each back end (window, headless, page) implements; internal to the platform.
// It provides assets, audio and drawing, and for the window events and real time.
#pragma once

#include "platform/assets.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/window_placement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hb {

class Platform;
struct PlatformOptions;

class AudioOut {
  public:
    virtual ~AudioOut() = default;
    // A sound file made ready to play: its id (> 0), or 0 when it does not load.
    virtual int load(const std::string& path) = 0;
    virtual void play(int id, int channel) = 0;
    virtual void stop(int channel) = 0;  // 0: every channel
    virtual bool isPlaying(int channel) const = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual AssetSource& assets() = 0;
    virtual AudioOut& audio() = 0;
    virtual bool screenshot(const Group& root, const ScreenMetrics& metrics,
                            const std::string& path, std::string& error) = 0;
    // Window only: draw a frame, deliver pending input, real time, the screen saver.
    virtual void present(const Group& root, const ScreenMetrics& metrics) {
        (void)root;
        (void)metrics;
    }
    virtual void pollEvents(Platform& platform) { (void)platform; }
    virtual std::int64_t realTimeUs() { return 0; }
    virtual void waitUs(std::int64_t us) { (void)us; }
    virtual void setIdleTimer(bool allowDimming) { (void)allowDimming; }
    // The device turned: the window takes the new pixel size.
    virtual void resizeScreen(int pixelWidth, int pixelHeight) {
        (void)pixelWidth;
        (void)pixelHeight;
    }
    // The screen's size in pixels as opened, when it differs from the one asked for (a window
    // fitted to a smaller screen, a high-density display); false to keep the one asked for.
    virtual bool openedSize(int& pixelWidth, int& pixelHeight) {
        (void)pixelWidth;
        (void)pixelHeight;
        return false;
    }
    // Window only: where the window is, to open there next time.
    virtual std::optional<WindowPlacement> windowPlacement() const { return std::nullopt; }
    // A page cannot block in a loop: it hands the frames to the browser's animation frames and
    // returns true, and the platform must then live on after run() returns.
    virtual bool startLoop(Platform& platform) {
        (void)platform;
        return false;
    }
    // The documents folder changed; a page copies it to the browser's storage.
    virtual void persistDocuments() {}
    // Opens a checked https:// address outside the game (a page: a new tab). False when this
    // back end has no way to.
    virtual bool openWebAddress(const std::string& address) {
        (void)address;
        return false;
    }
};

std::unique_ptr<Backend> makeHeadlessBackend(const PlatformOptions& options, std::string& error);
// A window: SDL on the desktop, the page's canvas in a browser.
std::unique_ptr<Backend> makeWindowBackend(const PlatformOptions& options, std::string& error);

}  // namespace hb
