// Tweens of a display object's position, scale, rotation and alpha over time.
//
// A tween starts after its delay from the values the object has then, and reaches the given
// values after `time` ms, when onComplete is called. A tween that starts while another tween of
// the same object runs takes over the properties both animate; the older one goes on with the
// rest and still completes. Removing an object cancels its tweens without calling onComplete.
#pragma once

#include "platform/display.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace hb {

enum class Easing : std::uint8_t { Linear, InQuad, OutQuad, InOutQuad };

// Fields in this order, so designated initializers read naturally:
//   transitions.to(img, {.time = 300, .y = 120.f, .alpha = 0.f, .onComplete = ...});
struct TweenOptions {
    int time = 500;  // ms
    int delay = 0;   // ms
    std::optional<float> x = std::nullopt, y = std::nullopt;
    std::optional<float> xScale = std::nullopt, yScale = std::nullopt;
    std::optional<float> rotation = std::nullopt, alpha = std::nullopt;
    Easing easing = Easing::Linear;
    std::function<void(DisplayObject&)> onComplete = nullptr;
};

struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Transitions {
  public:
    explicit Transitions(Display& display);

    TweenHandle to(DisplayObject* object, TweenOptions options);
    // False when the tween has already ended or was cancelled.
    bool cancel(TweenHandle handle);
    // Cancels every tween of the object; returns how many.
    int cancelAll(const DisplayObject* object);
    bool isRunning(TweenHandle handle) const { return tweens_.count(handle.id) != 0; }
    int runningCount() const { return static_cast<int>(tweens_.size()); }

    // Moves every tween to the frame time `nowUs` (microseconds since start).
    void advance(std::int64_t nowUs);

  private:
    enum Prop { PropX, PropY, PropXScale, PropYScale, PropRotation, PropAlpha, PropCount };
    struct Tween {
        DisplayObject* object;
        std::int64_t startUs;
        std::int64_t durationUs;
        bool started = false;
        Easing easing;
        bool active[PropCount] = {};
        float from[PropCount] = {};
        float target[PropCount] = {};
        std::function<void(DisplayObject&)> onComplete;
    };
    static float& property(DisplayObject& o, int prop);
    void begin(std::uint64_t id, Tween& tween);

    std::map<std::uint64_t, Tween> tweens_;
    std::uint64_t lastId_ = 0;
    std::int64_t nowUs_ = 0;
};

}  // namespace hb
