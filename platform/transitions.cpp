// Tweens: each frame, every running tween sets its properties from the eased fraction of its time.
#include "platform/transitions.h"

#include <algorithm>
#include <vector>

namespace hb {

namespace {
// Holds tweens in a map by id and moves them on each `advance` call. `to` records targets and
// times only; the first `advance` at or past the start time calls `begin`, which takes shared
// properties from tweens already started and reads the starting values. Delays count from
// `nowUs_`, the time of the last `advance`. Completion callbacks run last and may change the map,
// so finished tweens are looked up again by id.
float ease(Easing e, float t) {
    switch (e) {
        case Easing::Linear:
            return t;
        case Easing::InQuad:
            return t * t;
        case Easing::OutQuad:
            return t * (2 - t);
        case Easing::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}
}  // namespace

Transitions::Transitions(Display& display) {
    // The lambda holds `this`, so this object must still exist at the same address whenever the
    // display reports a removal.
    display.addRemovalObserver([this](DisplayObject& o) { cancelAll(&o); });
}

float& Transitions::property(DisplayObject& o, int prop) {
    switch (prop) {
        case PropX:
            return o.x;
        case PropY:
            return o.y;
        case PropXScale:
            return o.xScale;
        case PropYScale:
            return o.yScale;
        case PropRotation:
            return o.rotation;
        default:
            return o.alpha;
    }
}

TweenHandle Transitions::to(DisplayObject* object, TweenOptions o) {
    if (object == nullptr || object->isRemoved()) return {};
    Tween t;
    t.object = object;
    // With `nowUs_` at 2,000,000 and a delay of 250, the start is 2,250,000; a negative delay
    // counts as 0.
    t.startUs = nowUs_ + static_cast<std::int64_t>(std::max(o.delay, 0)) * 1000;
    t.durationUs = static_cast<std::int64_t>(std::max(o.time, 0)) * 1000;
    t.easing = o.easing;
    // The order must match `Prop`, since one index picks both the value and the property.
    const std::optional<float>* values[PropCount] = {&o.x,      &o.y,        &o.xScale,
                                                     &o.yScale, &o.rotation, &o.alpha};
    for (int p = 0; p < PropCount; ++p) {
        if (values[p]->has_value()) {
            t.active[p] = true;
            t.target[p] = **values[p];
        }
    }
    t.onComplete = std::move(o.onComplete);
    // Counting from 1 keeps 0 for the empty handle, and rising ids make map order creation order.
    const std::uint64_t id = ++lastId_;
    tweens_.emplace(id, std::move(t));
    return TweenHandle{id};
}

bool Transitions::cancel(TweenHandle handle) {
    return tweens_.erase(handle.id) != 0;
}

int Transitions::cancelAll(const DisplayObject* object) {
    int n = 0;
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        if (it->second.object == object) {
            it = tweens_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

void Transitions::begin(std::uint64_t id, Tween& tween) {
    tween.started = true;
    for (auto& [otherId, other] : tweens_) {
        // Tweens still waiting for their delay are left alone; they take over shared properties
        // when they begin.
        if (otherId == id || other.object != tween.object || !other.started) continue;
        for (int p = 0; p < PropCount; ++p) {
            if (tween.active[p]) other.active[p] = false;
        }
    }
    for (int p = 0; p < PropCount; ++p) {
        if (tween.active[p]) tween.from[p] = property(*tween.object, p);
    }
}

void Transitions::advance(std::int64_t nowUs) {
    nowUs_ = nowUs;
    std::vector<std::uint64_t> ids;
    ids.reserve(tweens_.size());
    for (auto& [id, t] : tweens_) ids.push_back(id);
    std::vector<std::uint64_t> done;
    for (std::uint64_t id : ids) {
        auto it = tweens_.find(id);
        if (it == tweens_.end()) continue;
        Tween& t = it->second;
        if (nowUs < t.startUs) continue;
        if (!t.started) begin(id, t);
        // No duration means done at once, without dividing by zero. At 125 of 500 ms f is 0.25;
        // InQuad makes e 0.0625, so a move from 100 to 200 stands at 106.25.
        const float f = t.durationUs <= 0 ? 1.0f
                                          : std::min(1.0f, static_cast<float>(nowUs - t.startUs) /
                                                               static_cast<float>(t.durationUs));
        const float e = f >= 1.0f ? 1.0f : ease(t.easing, f);
        for (int p = 0; p < PropCount; ++p) {
            if (t.active[p]) property(*t.object, p) = t.from[p] + (t.target[p] - t.from[p]) * e;
        }
        if (f >= 1.0f) done.push_back(id);
    }
    // Completion callbacks run after every tween has moved, in the order the tweens were made.
    for (std::uint64_t id : done) {
        auto it = tweens_.find(id);
        // An earlier callback in this loop may have cancelled this tween.
        if (it == tweens_.end()) continue;
        DisplayObject* object = it->second.object;
        // Moved out and erased before the call, so the callback sees its own tween as ended.
        auto cb = std::move(it->second.onComplete);
        tweens_.erase(it);
        if (cb && !object->isRemoved()) cb(*object);
    }
}

}  // namespace hb
