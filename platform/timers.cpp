// Timers on the frame clock: due times in microseconds, fired in due order once a frame at most.
#include "platform/timers.h"

#include <algorithm>
#include <vector>

namespace hb {

TimerHandle Timers::performWithDelay(int delayMs, TimerCallback callback, int iterations,
                                     const void* owner) {
    if (!callback) return {};
    Timer t;
    // Widened before the multiplication, as a long delay in microseconds would overflow an int.
    t.delayUs = static_cast<std::int64_t>(std::max(delayMs, 0)) * 1000;
    // Counted from the frame time last given to advance(), not from the moment of the call.
    t.dueUs = nowUs_ + t.delayUs;
    t.iterations = std::max(iterations, 0);
    t.owner = owner;
    t.callback = std::move(callback);
    // Ids start at 1 and are not reused, so 0 stays the empty handle and an old handle cannot
    // reach a newer timer.
    const std::uint64_t id = ++lastId_;
    timers_.emplace(id, std::move(t));
    return TimerHandle{id};
}

bool Timers::cancel(TimerHandle handle) {
    return timers_.erase(handle.id) != 0;
}

bool Timers::pause(TimerHandle handle) {
    auto it = timers_.find(handle.id);
    if (it == timers_.end() || it->second.paused) return false;
    it->second.paused = true;
    // Due at 500000 and paused at 300000, a timer keeps 200000; resumed at 900000, it is due at
    // 1100000.
    it->second.remainingUs = std::max<std::int64_t>(it->second.dueUs - nowUs_, 0);
    return true;
}

bool Timers::resume(TimerHandle handle) {
    auto it = timers_.find(handle.id);
    if (it == timers_.end() || !it->second.paused) return false;
    it->second.paused = false;
    it->second.dueUs = nowUs_ + it->second.remainingUs;
    return true;
}

bool Timers::isActive(TimerHandle handle) const {
    return timers_.count(handle.id) != 0;
}

int Timers::cancelAllOf(const void* owner) {
    if (owner == nullptr) return 0;
    int n = 0;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.owner == owner) {
            it = timers_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

void Timers::advance(std::int64_t nowUs) {
    nowUs_ = nowUs;
    // The timers due now, in due order; a timer set by one of them waits for a later frame.
    std::vector<std::pair<std::int64_t, std::uint64_t>> due;
    // Only ids are collected, since the callbacks run below may add or erase timers.
    for (auto& [id, t] : timers_) {
        if (!t.paused && t.dueUs <= nowUs) due.emplace_back(t.dueUs, id);
    }
    std::sort(due.begin(), due.end());
    for (auto& [when, id] : due) {
        // Looked up afresh, as an earlier callback in this frame may have cancelled or paused it.
        auto it = timers_.find(id);
        if (it == timers_.end() || it->second.paused) continue;
        Timer& t = it->second;
        ++t.count;
        TimerEvent e{TimerHandle{id}, t.count};
        const bool last = t.iterations != 0 && t.count >= t.iterations;
        // The callback runs from a local, since it may cancel its own timer and so destroy the
        // stored one.
        TimerCallback cb = last ? std::move(t.callback) : t.callback;
        if (last) {
            timers_.erase(it);
        } else {
            // Counted from the previous due time, so lateness does not add up: with a 100 ms
            // delay, due at 100000 but fired at 116000, the next is due at 200000.
            t.dueUs += std::max<std::int64_t>(t.delayUs, 1);
        }
        cb(e);
    }
}

}  // namespace hb
