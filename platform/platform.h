// The platform: the one object that owns and advances everything a scene uses.
//
// It owns the display tree, events, timers, tweens, scenes, sound, device and screen, and
// advances them in fixed steps of 1/30 s on one thread.
//
// Back ends stand behind it: a window (SDL2: renderer, mouse as touch, keyboard, audio),
// headless (no window and no audio device; a virtual clock that only moves when asked, and
// screenshots drawn by a software renderer on demand), and in a browser the page (a 2D canvas,
// Web Audio, the page's pointer and key events). Scenes cannot tell them apart.
//
// One frame step: timers due fire, tweens and scene changes move on, sprites advance, then the
// enter-frame listeners run. Input arrives between steps. However fast real frames come, the
// logic advances by whole steps; the remainder carries to the next frame.
#pragma once

#include "platform/device.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/focus.h"
#include "platform/scene.h"
#include "platform/sound.h"
#include "platform/timers.h"
#include "platform/transitions.h"
#include "platform/window_placement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hb {

class Backend;
class Platform;
class ScriptCommands;

struct PlatformOptions {
    bool headless = true;
    // The folder that holds pic/ and sound/.
    std::string assetRoot = ".";
    // The screen in pixels: the window's inner size, or the virtual screen when headless.
    int screenWidth = 960, screenHeight = 640;
    // Window only: where to open the window (its size then wins over screenWidth x screenHeight),
    // fitted to the screens there are; by default centred on the first.
    std::optional<WindowPlacement> window;
    // How the device is held at launch; by default landscapeRight for a screen wider than tall,
    // portrait otherwise. The screen's shape decides between portrait and landscape.
    std::optional<DeviceOrientation> orientation;
    // Insets of the screen as held at launch.
    SafeAreaInsets insets;
    DeviceInfo device;
    // The documents folder named on the command line, passed through (empty: not given).
    std::string documentsDir;
    // Notes of the platform on stderr.
    bool log = false;
    // Headless: the wall-clock time, in seconds, at which the virtual clock starts.
    std::int64_t clockStartSeconds = 1'700'000'000;
    std::string windowTitle = "Halfboard";
};

// What the game may ask of the device.
class Device {
  public:
    const DeviceInfo& info() const { return info_; }
    // The latest reading, "faceUp" and "faceDown" included.
    DeviceOrientation orientation() const { return orientation_; }
    // The insets of the screen as it is now held.
    const SafeAreaInsets& insets() const { return insets_; }
    int pixelWidth() const;
    int pixelHeight() const;
    // False keeps the screen from dimming and sleeping; true lets it dim again.
    void setIdleTimer(bool allowDimming);
    bool idleTimerEnabled() const { return idleTimer_; }
    // Asks the app to end after the current frame.
    void requestExit();
    // Opens an https:// address outside the game where the back end can (a page: a new tab).
    bool openWebAddress(const std::string& address);
    // Tells the back end that a file in the documents folder was written (a page keeps the folder
    // in the browser's storage).
    void persistDocuments();

  private:
    friend class Platform;
    explicit Device(Platform& platform) : platform_(platform) {}
    Platform& platform_;
    DeviceInfo info_;
    DeviceOrientation orientation_ = DeviceOrientation::LandscapeRight;
    SafeAreaInsets insets_;
    bool idleTimer_ = true;
};

class Platform {
  public:
    // Starts a back end. Returns nullptr, with the reason in `error`, when it cannot (no display
    // for a window, SDL failing to start).
    static std::unique_ptr<Platform> create(const PlatformOptions& options, std::string& error);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Display& display() { return *display_; }
    Events& events() { return *events_; }
    Timers& timers() { return timers_; }
    Transitions& transitions() { return *transitions_; }
    SceneManager& scenes() { return *scenes_; }
    Sound& sound() { return *sound_; }
    Device& device() { return device_; }
    ScriptCommands& scriptCommands() { return *scriptCommands_; }
    Focus& focus() { return *focus_; }
    bool isHeadless() const { return options_.headless; }
    const PlatformOptions& options() const { return options_; }
    const std::string& assetRoot() const { return options_.assetRoot; }
    const std::string& documentsDir() const { return options_.documentsDir; }

    // The content area, fixed at launch: set it before the first scene. Until then the default
    // (640 x 960, keep ratio) holds.
    void setContentArea(const ContentArea& config);
    const ContentArea& contentArea() const { return config_; }
    // Content size, centre, visible area and scale for the orientation in force.
    const ScreenMetrics& screen() const { return metrics_; }

    // Time: the frame clock since start, and the wall clock (virtual when headless).
    double timeMs() const { return static_cast<double>(nowUs_) / 1000.0; }
    std::int64_t frameCount() const { return frame_; }
    std::int64_t timeSeconds() const;
    std::int64_t frameIntervalUs() const;

    // Runs the frames that fall within the next `ms` of virtual time; the part of a frame left
    // over carries to the next call.
    void advance(int ms);
    // One frame step.
    void step();

    // Input, as the back ends and the script runner deliver it. Points are content units.
    void touch(TouchPhase phase, float x, float y, int id = 0);
    void tap(float x, float y);
    // A key goes to the key listeners, and in its down phase, when none took it, to the focus.
    bool key(const std::string& name, KeyPhase phase, bool shift = false);
    // The pointer (a mouse, no button needed) moved over the screen, or left it.
    void pointer(float x, float y);
    void pointerLeft();
    // The wheel turned by notches (see WheelEvent) with the pointer at x, y.
    void wheel(float x, float y, float dx, float dy);
    // The device turns. The screen follows unless the reading is faceUp or faceDown; the
    // listeners hear the event after the screen has turned.
    void turnDevice(DeviceOrientation orientation);
    // The screen changed its pixel size (a window resized). Turns the content when the screen
    // turned between wider and taller.
    void resizeScreen(int pixelWidth, int pixelHeight);
    void systemEvent(SystemEventType type);

    // Draws the whole screen into a PNG file. False, with the reason, when it cannot.
    bool screenshot(const std::string& path, std::string& error);

    // Window mode: runs until the app asks to end or the window is closed, then sends the
    // ApplicationExit event; returns 0. In a page it returns at once and the browser's animation
    // frames run the loop: see loopsAfterRun().
    int run();
    // Window only: where the window is now (the place it had as a window while full screen).
    std::optional<WindowPlacement> windowPlacement() const;
    bool loopsAfterRun() const { return loopsAfterRun_; }
    // One pass of the window's loop: input, the logic steps due by the real clock (at most 5,
    // the remainder carried), and a drawn frame. False once the app should end.
    bool runFrame();
    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

    // Deletes removed objects and scenes; done after every step and every input.
    void collectGarbage();

  private:
    friend class Device;
    explicit Platform(const PlatformOptions& options);
    void turnScreen(DeviceOrientation screenOrientation);
    // Runs one delivery of input or events; objects and scenes removed meanwhile are deleted
    // once the outermost delivery is over.
    template <class F>
    auto dispatch(F deliver) {
        ++dispatchDepth_;
        struct Done {
            Platform& p;
            ~Done() {
                --p.dispatchDepth_;
                p.collectGarbage();
            }
        } done{*this};
        return deliver();
    }

    PlatformOptions options_;
    ContentArea config_;
    ScreenMetrics metrics_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Events> events_;
    Timers timers_;
    std::unique_ptr<Transitions> transitions_;
    std::unique_ptr<Sound> sound_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<ScriptCommands> scriptCommands_;
    std::unique_ptr<Focus> focus_;
    Device device_;
    DeviceOrientation screenOrientation_ = DeviceOrientation::LandscapeRight;
    std::int64_t frame_ = 0;
    std::int64_t nowUs_ = 0;
    std::int64_t virtualUs_ = 0;
    bool exitRequested_ = false;
    bool loopsAfterRun_ = false;
    int dispatchDepth_ = 0;
    std::int64_t lastFrameUs_ = -1;
    std::int64_t pendingUs_ = 0;
};

}  // namespace hb
