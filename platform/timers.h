// One-shot and repeating timers on the platform's clock, which advances in fixed frame steps.
//
// A timer set for `delayMs` fires in the first frame whose time is at least `delayMs` after the
// frame in which it was set; a repeating timer fires at most once a frame, each firing `delayMs`
// after the one before. Timers fire in order of their due time (then in the order they were set).
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace hb {

struct TimerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TimerHandle&) const = default;
};

struct TimerEvent {
    TimerHandle handle;
    int count = 0;  // 1 at the first firing
};

using TimerCallback = std::function<void(const TimerEvent&)>;

class Timers {
  public:
    // Fires `iterations` times (0 = until cancelled), every `delayMs`. An owner lets
    // cancelAllOf() stop it; a scene's timers stop when the scene is destroyed.
    TimerHandle performWithDelay(int delayMs, TimerCallback callback, int iterations = 1,
                                 const void* owner = nullptr);
    // False when the timer has already ended or was cancelled.
    bool cancel(TimerHandle handle);
    bool pause(TimerHandle handle);
    bool resume(TimerHandle handle);
    bool isActive(TimerHandle handle) const;
    int cancelAllOf(const void* owner);
    int activeCount() const { return static_cast<int>(timers_.size()); }

    // Runs the timers due at the frame time `nowUs` (microseconds since start).
    void advance(std::int64_t nowUs);
    std::int64_t now() const { return nowUs_; }

  private:
    struct Timer {
        std::int64_t dueUs;
        std::int64_t delayUs;
        int iterations;
        int count = 0;
        const void* owner;
        bool paused = false;
        std::int64_t remainingUs = 0;  // while paused
        TimerCallback callback;
    };
    std::map<std::uint64_t, Timer> timers_;
    std::uint64_t lastId_ = 0;
    std::int64_t nowUs_ = 0;
};

}  // namespace hb
