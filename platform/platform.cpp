// The platform object: the fixed frame step, input delivery, turning the screen, the main loop.
#include "platform/platform.h"

#include "platform/backend.h"
#include "platform/log.h"
#include "platform/script.h"

#include <ctime>

namespace hb {

int Device::pixelWidth() const {
    return platform_.screen().pixelWidth;
}
int Device::pixelHeight() const {
    return platform_.screen().pixelHeight;
}

void Device::setIdleTimer(bool allowDimming) {
    idleTimer_ = allowDimming;
    platform_.backend_->setIdleTimer(allowDimming);
}

void Device::requestExit() {
    platform_.requestExit();
}

bool Device::openWebAddress(const std::string& address) {
    return platform_.backend_->openWebAddress(address);
}

void Device::persistDocuments() {
    platform_.backend_->persistDocuments();
}

Platform::Platform(const PlatformOptions& options) : options_(options), device_(*this) {}

// Builds the parts in order of need: the back end first, because the display draws on its assets
// and the sound on its audio, then the parts that refer to the display.
std::unique_ptr<Platform> Platform::create(const PlatformOptions& options, std::string& error) {
    setPlatformLogging(options.log);
    std::unique_ptr<Platform> p(new Platform(options));
    p->backend_ =
        options.headless ? makeHeadlessBackend(options, error) : makeWindowBackend(options, error);
    if (!p->backend_) return nullptr;
    p->display_ = std::make_unique<Display>(p->backend_->assets());
    p->events_ = std::make_unique<Events>(*p->display_);
    p->transitions_ = std::make_unique<Transitions>(*p->display_);
    Platform* raw = p.get();
    p->sound_ = std::make_unique<Sound>(p->backend_->audio(), options.assetRoot + "/sound",
                                        [raw] { return raw->timeMs(); });
    p->scenes_ = std::make_unique<SceneManager>(*p);
    p->scriptCommands_ = std::make_unique<ScriptCommands>();
    p->focus_ = std::make_unique<Focus>(*p);
    p->device_.info_ = options.device;
    int width = options.screenWidth, height = options.screenHeight;
    p->backend_->openedSize(width, height);
    // A square screen counts as portrait, as it does in resizeScreen. The test follows openedSize
    // so that it uses the size the screen really has.
    const bool landscape = width > height;
    p->screenOrientation_ =
        landscape ? DeviceOrientation::LandscapeRight : DeviceOrientation::Portrait;
    // The requested orientation is kept only if it fits that size: portraitUpsideDown on a 960x640
    // screen is dropped and LandscapeRight stays.
    if (options.orientation && !isFlat(*options.orientation) &&
        isPortrait(*options.orientation) == !landscape) {
        p->screenOrientation_ = *options.orientation;
    }
    p->device_.orientation_ = p->screenOrientation_;
    p->device_.insets_ = options.insets;
    p->metrics_ = computeScreenMetrics(p->config_, width, height);
    return p;
}

Platform::~Platform() {
    if (scenes_) scenes_->clear();
    collectGarbage();
    scriptCommands_.reset();
    scenes_.reset();
    sound_.reset();
    transitions_.reset();
    events_.reset();
    display_.reset();
    focus_.reset();
    // The back end goes last, because the display and the sound were built on its assets and
    // audio.
    backend_.reset();
}

void Platform::setContentArea(const ContentArea& config) {
    config_ = config;
    // The frame arithmetic divides by fps, so zero or a negative rate becomes 30.
    if (config_.fps <= 0) config_.fps = 30;
    metrics_ = computeScreenMetrics(config_, metrics_.pixelWidth, metrics_.pixelHeight);
}

std::int64_t Platform::timeSeconds() const {
    // Headless time is the fixed start plus whole seconds of game time, so 2.5 seconds in adds 2
    // and repeated runs agree.
    if (options_.headless) return options_.clockStartSeconds + nowUs_ / 1'000'000;
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::int64_t Platform::frameIntervalUs() const {
    return 1'000'000 / config_.fps;
}

void Platform::collectGarbage() {
    // Inside a dispatch, handlers further up the call stack may still be using removed objects, so
    // deletion waits for a later call.
    if (dispatchDepth_ > 0) return;
    // Deleting a scene can remove objects and the other way round; go until both are empty.
    for (int i = 0; i < 4; ++i) {
        scenes_->collectGarbage();
        display_->collectGarbage();
    }
}

void Platform::step() {
    ++frame_;
    const std::int64_t before = nowUs_;
    // Computed from the frame number, not by adding intervals, so rounding does not build up: at
    // 30 fps the frames fall at 33333, 66666 and 100000.
    nowUs_ = frame_ * 1'000'000 / config_.fps;
    // Keeps the virtual clock from falling behind steps made by runFrame; otherwise advance would
    // have to cover that time again before it could step.
    if (virtualUs_ < nowUs_) virtualUs_ = nowUs_;
    // Holds off collectGarbage while timers, transitions, scenes and frame listeners run, since
    // any of them may remove objects. The deletion follows once the depth is back down.
    ++dispatchDepth_;
    timers_.advance(nowUs_);
    transitions_->advance(nowUs_);
    scenes_->advance(nowUs_);
    display_->advanceSprites(nowUs_ - before);
    events_->dispatchEnterFrame(FrameEvent{frame_, timeMs()});
    --dispatchDepth_;
    collectGarbage();
    focus_->update();
}

void Platform::advance(int ms) {
    if (ms <= 0) return;
    // Time short of a frame is carried over: at 30 fps a first advance(20) makes no step, and a
    // second brings the clock to 40000, past 33333, and makes one.
    virtualUs_ += static_cast<std::int64_t>(ms) * 1000;
    while ((frame_ + 1) * 1'000'000 / config_.fps <= virtualUs_) step();
}

void Platform::touch(TouchPhase phase, float x, float y, int id) {
    if (phase == TouchPhase::Began) focus_->touchBegan();
    dispatch([&] { events_->dispatchTouch(phase, x, y, id); });
    focus_->update();
}

void Platform::tap(float x, float y) {
    // Both phases are delivered with no step between them, so no game time passes during a tap.
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
}

bool Platform::key(const std::string& name, KeyPhase phase, bool shift) {
    const KeyEvent event{name, phase, shift};
    // The focus sees a key only when no listener has handled it.
    const bool handled =
        dispatch([&] { return events_->dispatchKey(event) || focus_->handleKey(event); });
    focus_->update();
    return handled;
}

void Platform::pointer(float x, float y) {
    dispatch([&] { events_->dispatchHover(HoverEvent{x, y, true}); });
    focus_->pointerMoved({x, y});
}

void Platform::pointerLeft() {
    dispatch([&] { events_->dispatchHover(HoverEvent{0, 0, false}); });
    focus_->pointerLeft();
}

void Platform::wheel(float x, float y, float dx, float dy) {
    dispatch([&] { events_->dispatchWheel(WheelEvent{x, y, dx, dy}); });
    focus_->update();
}

void Platform::turnScreen(DeviceOrientation screenOrientation) {
    if (screenOrientation != screenOrientation_) {
        // Needs the old screen orientation, so it must run before the next line overwrites it.
        device_.insets_ = turnInsets(device_.insets_, screenOrientation_, screenOrientation);
        screenOrientation_ = screenOrientation;
    }
}

void Platform::turnDevice(DeviceOrientation o) {
    // A flat position is recorded and announced, but leaves the screen and its insets as they are.
    device_.orientation_ = o;
    if (!isFlat(o) && o != screenOrientation_) {
        int w = metrics_.pixelWidth, h = metrics_.pixelHeight;
        // Swaps only when the shape changes: 960x640 turned to portrait becomes 640x960, while a
        // turn between the two landscapes keeps the size and moves just the insets.
        if (isPortrait(o) == (w > h)) std::swap(w, h);
        turnScreen(o);
        // Stored before the back end resizes, so if the same size is reported back through
        // resizeScreen, that call returns early and no second orientation event is sent.
        metrics_ = computeScreenMetrics(config_, w, h);
        backend_->resizeScreen(w, h);
    }
    platformNote(std::string("orientation: ") + orientationName(o));
    dispatch([&] { events_->dispatchOrientation(OrientationEvent{o}); });
}

void Platform::resizeScreen(int w, int h) {
    if (w <= 0 || h <= 0) return;
    if (w == metrics_.pixelWidth && h == metrics_.pixelHeight) return;
    const bool wasPortrait = isPortrait(screenOrientation_);
    const bool nowPortrait = h >= w;
    // Updated even when the shape stays the same, and before the dispatch, so that listeners
    // already read the new size.
    metrics_ = computeScreenMetrics(config_, w, h);
    if (wasPortrait == nowPortrait) return;
    const DeviceOrientation o =
        nowPortrait ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeRight;
    turnScreen(o);
    device_.orientation_ = o;
    platformNote(std::string("orientation: ") + orientationName(o));
    dispatch([&] { events_->dispatchOrientation(OrientationEvent{o}); });
}

void Platform::systemEvent(SystemEventType type) {
    platformNote(std::string("system event: ") + systemEventName(type));
    dispatch([&] { events_->dispatchSystem(SystemEvent{type}); });
}

bool Platform::screenshot(const std::string& path, std::string& error) {
    return backend_->screenshot(display_->root(), metrics_, path, error);
}

bool Platform::runFrame() {
    backend_->pollEvents(*this);
    if (exitRequested_) return false;
    const std::int64_t now = backend_->realTimeUs();
    // The first frame has no predecessor, so it counts as zero time passed.
    if (lastFrameUs_ < 0) lastFrameUs_ = now;
    pendingUs_ += now - lastFrameUs_;
    lastFrameUs_ = now;
    const std::int64_t interval = frameIntervalUs();
    int steps = 0;
    // Real time is spent in whole steps: 70 ms at 30 fps makes two and leaves 3334 microseconds
    // for the next frame. At most five are made per call.
    while (pendingUs_ >= interval && steps < 5) {
        step();
        pendingUs_ -= interval;
        ++steps;
    }
    // After a long stall (a dragged window, a debugger, a hidden tab) the game does not race to
    // catch up.
    if (steps == 5) pendingUs_ = 0;
    backend_->present(display_->root(), metrics_);
    // Checked again because a step may have asked for the exit after the first check.
    return !exitRequested_;
}

int Platform::run() {
    // When the back end takes over the loop, run returns at once without sending ApplicationExit,
    // since the game is still going.
    if (backend_->startLoop(*this)) {
        loopsAfterRun_ = true;
        return 0;
    }
    while (runFrame()) {
        const std::int64_t interval = frameIntervalUs();
        // Sleeps only until the next step is due: with 3334 microseconds pending at 30 fps, that
        // is 29999.
        if (pendingUs_ < interval) backend_->waitUs(interval - pendingUs_);
    }
    // However the run ends (the window closed, the game asking to end), the game hears it once.
    systemEvent(SystemEventType::ApplicationExit);
    return 0;
}

std::optional<WindowPlacement> Platform::windowPlacement() const {
    return backend_->windowPlacement();
}

}  // namespace hb
