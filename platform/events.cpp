// Routing of touches, taps, keys, orientation, system and frame events to their listeners.
#include "platform/events.h"

#include <algorithm>
#include <cmath>

namespace hb {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "";
}

const char* systemEventName(SystemEventType type) {
    switch (type) {
        case SystemEventType::ApplicationStart:
            return "applicationStart";
        case SystemEventType::ApplicationSuspend:
            return "applicationSuspend";
        case SystemEventType::ApplicationResume:
            return "applicationResume";
        case SystemEventType::ApplicationExit:
            return "applicationExit";
    }
    return "";
}

namespace {
// Calls the listeners of one map in order of their ids. Each is copied before the call, so a
// listener may remove itself (or others) while it runs; one added meanwhile waits for the next
// event. `stop` decides from a listener's result whether routing ends there.
template <class Map, class Call>
bool callInOrder(Map& map, Call call, bool newestFirst = false) {
    std::vector<ListenerId> ids;
    ids.reserve(map.size());
    for (auto& [id, entry] : map) ids.push_back(id);
    if (newestFirst) std::reverse(ids.begin(), ids.end());
    for (ListenerId id : ids) {
        auto it = map.find(id);
        if (it == map.end()) continue;
        auto entry = it->second;
        if (call(entry)) return true;
    }
    return false;
}
}  // namespace

template <class F>
ListenerId Events::addTo(std::map<ListenerId, Entry<F>>& listeners, F fn, const void* owner) {
    const ListenerId id = display_.nextListenerId();
    listeners[id] = {owner, std::move(fn)};
    return id;
}

Events::Events(Display& display) : display_(display) {
    display_.addRemovalObserver([this](DisplayObject& o) { objectRemoved(o); });
}

ListenerId Events::addTouchListener(TouchListener listener, const void* owner) {
    return addTo(touch_, std::move(listener), owner);
}

ListenerId Events::addKeyListener(KeyListener listener, const void* owner) {
    return addTo(key_, std::move(listener), owner);
}

ListenerId Events::addOrientationListener(OrientationListener listener, const void* owner) {
    return addTo(orientation_, std::move(listener), owner);
}

ListenerId Events::addSystemListener(SystemListener listener, const void* owner) {
    return addTo(system_, std::move(listener), owner);
}

ListenerId Events::addEnterFrameListener(FrameListener listener, const void* owner) {
    return addTo(frame_, std::move(listener), owner);
}

ListenerId Events::addHoverListener(HoverListener listener, const void* owner) {
    return addTo(hover_, std::move(listener), owner);
}

ListenerId Events::addWheelListener(WheelListener listener, const void* owner) {
    return addTo(wheel_, std::move(listener), owner);
}

bool Events::removeListener(ListenerId id) {
    if (touch_.erase(id) || key_.erase(id) || orientation_.erase(id) || system_.erase(id) ||
        frame_.erase(id) || hover_.erase(id) || wheel_.erase(id)) {
        return true;
    }
    // A listener on a display object: look for it in the tree.
    bool found = false;
    findObjects(display_.root(), [&](const DisplayObject& o) {
        if (!found) found = const_cast<DisplayObject&>(o).removeListener(id);
        return false;
    });
    return found;
}

void Events::removeListenersOf(const void* owner) {
    if (owner == nullptr) return;
    auto drop = [owner](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            it = it->second.owner == owner ? map.erase(it) : std::next(it);
        }
    };
    drop(touch_);
    drop(key_);
    drop(orientation_);
    drop(system_);
    drop(frame_);
    drop(hover_);
    drop(wheel_);
}

void Events::setFocus(DisplayObject* object, int touchId) {
    auto it = tracks_.find(touchId);
    if (it == tracks_.end()) return;
    it->second.focus = (object != nullptr && !object->isRemoved()) ? object : nullptr;
}

void Events::setModal(const Group* overlayView, const void* overlayOwner) {
    modalView_ = overlayView;
    modalOwner_ = overlayOwner;
}

void Events::objectRemoved(DisplayObject& object) {
    for (auto& [id, track] : tracks_) {
        if (track.focus == &object) {
            track.focus = nullptr;
            track.lost = true;
        }
    }
    if (modalView_ == &object) {
        modalView_ = nullptr;
        modalOwner_ = nullptr;
    }
}

bool Events::collectHits(const DisplayObject& o, Vec2 p, bool taps, bool ancestorsShown,
                         std::vector<DisplayObject*>& out) const {
    if (o.isRemoved()) return false;
    const bool shown = ancestorsShown && o.isVisible && o.alpha > 0;
    const bool wants = taps ? o.hasTapListeners() : o.hasTouchListeners();
    if (o.kind() == DisplayKind::Group || o.kind() == DisplayKind::Button) {
        if (!shown) return false;
        const auto& g = static_cast<const Group&>(o);
        bool any = false;
        for (int i = g.numChildren() - 1; i >= 0; --i) {
            const DisplayObject* c = g.child(i);
            // The modal overlay hides every scene beneath it from touches.
            if (modalView_ != nullptr && c == &display_.sceneLayer()) continue;
            any = collectHits(*c, p, taps, true, out) || any;
        }
        // A group is hit where one of its shown children is, listener or not; it comes after
        // them, so the topmost object is offered the touch first.
        if (any && wants) out.push_back(const_cast<DisplayObject*>(&o));
        return any;
    }
    Vec2 local;
    if (!o.contentToLocal(p, local) || !o.localBounds().contains(local)) return false;
    if (wants && (shown || (o.isHitTestable && ancestorsShown))) {
        out.push_back(const_cast<DisplayObject*>(&o));
    }
    return shown;
}

std::vector<DisplayObject*> Events::objectsAt(float x, float y, bool taps) const {
    std::vector<DisplayObject*> out;
    collectHits(display_.root(), {x, y}, taps, true, out);
    return out;
}

namespace {

// Offers an event to an object's listeners of one kind until one takes it. Listeners may add or
// remove listeners, or remove the object, while they run: each is looked up again before it is
// called, and none is called once the object has gone.
template <class Event, class Listener>
bool offerToListeners(DisplayObject* object,
                      const std::vector<std::pair<ListenerId, Listener>>& listeners, Event& event) {
    std::vector<ListenerId> ids;
    for (auto& [id, fn] : listeners) ids.push_back(id);
    for (ListenerId id : ids) {
        if (object->isRemoved()) return false;
        Listener fn;
        for (auto& [lid, f] : listeners) {
            if (lid == id) fn = f;
        }
        if (!fn) continue;
        event.target = object;
        if (fn(event)) return true;
    }
    return false;
}

}  // namespace

bool Events::deliverToObject(DisplayObject* object, const TouchEvent& base) {
    if (object->isRemoved()) return false;
    TouchEvent e = base;
    return offerToListeners(object, object->touchListeners_, e);
}

bool Events::routeTouch(const TouchEvent& base, bool offerObjects) {
    Track* track = nullptr;
    if (auto it = tracks_.find(base.id); it != tracks_.end()) track = &it->second;
    if (offerObjects) {
        for (DisplayObject* o : objectsAt(base.x, base.y)) {
            if (deliverToObject(o, base)) {
                if (base.phase == TouchPhase::Began && track != nullptr && !o->isRemoved()) {
                    // The listener may have ended the touch meanwhile; look the track up again.
                    if (auto it = tracks_.find(base.id); it != tracks_.end()) {
                        it->second.focus = o;
                    }
                }
                return true;
            }
        }
    }
    return callInOrder(touch_, [&](auto& entry) {
        if (modalView_ != nullptr && entry.owner != modalOwner_) return false;
        return entry.fn(base);
    });
}

bool Events::offerTap(DisplayObject* o, TapEvent& tap) {
    return offerToListeners(o, o->tapListeners_, tap);
}

void Events::dispatchTouch(TouchPhase phase, float x, float y, int touchId) {
    TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.id = touchId;
    if (phase == TouchPhase::Began) {
        tracks_[touchId] = Track{x, y, nullptr, false};
    } else if (tracks_.find(touchId) == tracks_.end()) {
        // A touch we never saw begin (it began before a window took focus): ignore it.
        return;
    }
    const Track track = tracks_[touchId];
    e.xStart = track.xStart;
    e.yStart = track.yStart;
    const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

    if (phase == TouchPhase::Began) {
        routeTouch(e, true);
    } else if (track.lost) {
        // Its object went away: the rest of the touch goes nowhere.
    } else if (track.focus != nullptr) {
        deliverToObject(track.focus, e);
    } else {
        routeTouch(e, true);
    }

    if (phase == TouchPhase::Ended) {
        const float dx = x - track.xStart, dy = y - track.yStart;
        const bool isTap = std::sqrt(dx * dx + dy * dy) <= kTapDistance;
        auto it = tracks_.find(touchId);
        const Track now = it != tracks_.end() ? it->second : track;
        if (isTap && !now.lost) {
            TapEvent tap{x, y, 1, nullptr};
            if (now.focus != nullptr) {
                if (!now.focus->isRemoved() && now.focus->hasTapListeners()) {
                    offerTap(now.focus, tap);
                }
            } else {
                for (DisplayObject* o : objectsAt(x, y, true)) {
                    if (offerTap(o, tap)) break;
                }
            }
        }
    }
    if (ends) tracks_.erase(touchId);
}

bool Events::dispatchKey(const KeyEvent& event) {
    return callInOrder(
        key_, [&](auto& entry) { return entry.fn(event); }, true);
}

void Events::dispatchOrientation(const OrientationEvent& event) {
    callInOrder(orientation_, [&](auto& entry) {
        entry.fn(event);
        return false;
    });
}

bool Events::dispatchSystem(const SystemEvent& event) {
    bool handled = false;
    callInOrder(system_, [&](auto& entry) {
        handled = entry.fn(event) || handled;
        return false;
    });
    return handled;
}

void Events::dispatchEnterFrame(const FrameEvent& event) {
    callInOrder(frame_, [&](auto& entry) {
        entry.fn(event);
        return false;
    });
}

void Events::dispatchHover(const HoverEvent& event) {
    callInOrder(hover_, [&](auto& entry) {
        entry.fn(event);
        return false;
    });
}

bool Events::dispatchWheel(const WheelEvent& event) {
    return callInOrder(
        wheel_, [&](auto& entry) { return entry.fn(event); }, true);
}

void Events::pressObject(DisplayObject& object, Vec2 at) {
    // A touch of its own, so that a finger or the mouse on the screen meanwhile is not disturbed.
    constexpr int keyboardTouch = -1;
    tracks_[keyboardTouch] = Track{at.x, at.y, &object, false};
    TouchEvent e;
    e.x = e.xStart = at.x;
    e.y = e.yStart = at.y;
    e.id = keyboardTouch;
    e.phase = TouchPhase::Began;
    deliverToObject(&object, e);
    auto it = tracks_.find(keyboardTouch);
    const bool lost = it == tracks_.end() || it->second.lost;
    if (!lost) {
        e.phase = TouchPhase::Ended;
        deliverToObject(&object, e);
    }
    tracks_.erase(keyboardTouch);
    if (!lost && !object.isRemoved() && object.hasTapListeners()) {
        TapEvent tap{at.x, at.y, 1, nullptr};
        offerTap(&object, tap);
    }
}

}  // namespace hb
