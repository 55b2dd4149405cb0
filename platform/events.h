// Touch, tap, key, orientation, system and frame events, and the listeners that receive them.
//
// Touch routing: a touch's "began" goes to the objects under the point from the topmost down
// (only objects with a touch listener, shown or hit-testable); the first listener that returns
// true takes the touch, and its "moved" and "ended" phases go to that object alone (the focus).
// A touch no object takes goes to the screen's touch listeners, in the order they were added,
// and each of its later phases is routed the same way again. A touch that ends within 12 units of
// where it began is also a tap: it goes to the object that took the touch if that object has a
// tap listener, and otherwise (when no object took it) to the tap listeners under the point, from
// the topmost down. While a modal overlay is open only its objects (and the stage above it) and
// the screen listeners the overlay added see touches.
//
// Keys: the newest key listener hears a key first; the first that returns true ends the routing.
// Key names are those of platform/keys.h (Escape arrives as "back"). Orientation and system
// listeners are all called.
//
// The pointer (a mouse over the window, no button needed) reaches the hover listeners each time it
// moves or leaves the screen; the wheel reaches the wheel listeners, newest first, until one
// returns true. Touch screens have neither.
//
// Every listener may be added with an owner (a scene adds itself): removeListenersOf(owner)
// removes them together, and the scene manager does so when a scene is destroyed.
#pragma once

#include "platform/device.h"
#include "platform/display.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

enum class TouchPhase : std::uint8_t { Began, Moved, Ended, Cancelled };
const char* touchPhaseName(TouchPhase phase);  // "began", "moved", "ended", "cancelled"

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;            // content units
    float xStart = 0, yStart = 0;  // where the touch began
    int id = 0;
    // The object whose listener is called; nullptr for the screen's listeners.
    DisplayObject* target = nullptr;
};

struct TapEvent {
    float x = 0, y = 0;
    int numTaps = 1;
    DisplayObject* target = nullptr;
};

enum class KeyPhase : std::uint8_t { Down, Up };
struct KeyEvent {
    std::string keyName;  // a name of platform/keys.h; otherwise the back end's, e.g. "a", "f1"
    KeyPhase phase = KeyPhase::Down;
    bool shift = false;  // Shift held: Shift+Tab is "tab" with shift
};

struct HoverEvent {
    float x = 0, y = 0;  // content units
    bool inside = true;  // false: the pointer has left the screen
};

struct WheelEvent {
    float x = 0, y = 0;    // where the pointer is, content units
    float dx = 0, dy = 0;  // notches: dx > 0 to the right, dy > 0 away from the player (up)
};

struct OrientationEvent {
    DeviceOrientation type = DeviceOrientation::Portrait;
};

enum class SystemEventType : std::uint8_t {
    ApplicationStart,
    ApplicationSuspend,
    ApplicationResume,
    ApplicationExit,
};
const char* systemEventName(SystemEventType type);  // "applicationStart", ...
struct SystemEvent {
    SystemEventType type = SystemEventType::ApplicationStart;
};

struct FrameEvent {
    std::int64_t frame = 0;  // frames since start
    double timeMs = 0;       // virtual time of this frame since start
};

using KeyListener = std::function<bool(const KeyEvent&)>;
using OrientationListener = std::function<void(const OrientationEvent&)>;
using SystemListener = std::function<bool(const SystemEvent&)>;
using HoverListener = std::function<void(const HoverEvent&)>;
using WheelListener = std::function<bool(const WheelEvent&)>;
using FrameListener = std::function<void(const FrameEvent&)>;

class Events {
  public:
    // Distance within which a touch that ends counts as a tap.
    static constexpr float kTapDistance = 12;

    explicit Events(Display& display);

    ListenerId addTouchListener(TouchListener listener, const void* owner = nullptr);
    ListenerId addKeyListener(KeyListener listener, const void* owner = nullptr);
    ListenerId addOrientationListener(OrientationListener listener, const void* owner = nullptr);
    ListenerId addSystemListener(SystemListener listener, const void* owner = nullptr);
    ListenerId addEnterFrameListener(FrameListener listener, const void* owner = nullptr);
    ListenerId addHoverListener(HoverListener listener, const void* owner = nullptr);
    ListenerId addWheelListener(WheelListener listener, const void* owner = nullptr);
    // Removes a listener of any kind (also one added on a display object). False if unknown.
    bool removeListener(ListenerId id);
    void removeListenersOf(const void* owner);

    // Sends the rest of touch `touchId` to `object` (nullptr lets go of it).
    void setFocus(DisplayObject* object, int touchId = 0);

    // Delivery, used by the back ends, the script runner and tests.
    void dispatchTouch(TouchPhase phase, float x, float y, int touchId = 0);
    bool dispatchKey(const KeyEvent& event);
    void dispatchOrientation(const OrientationEvent& event);
    bool dispatchSystem(const SystemEvent& event);
    void dispatchEnterFrame(const FrameEvent& event);
    void dispatchHover(const HoverEvent& event);
    bool dispatchWheel(const WheelEvent& event);

    // A click on exactly this object at `at` (content units), as the keyboard presses it: its touch
    // listeners get "began" and "ended" there, then its tap listeners a tap, whatever lies above.
    void pressObject(DisplayObject& object, Vec2 at);

    // Objects under a point that take touches, topmost first (only those with touch listeners,
    // or with tap listeners when `taps` is set).
    std::vector<DisplayObject*> objectsAt(float x, float y, bool taps = false) const;

    // Set by the scene manager while a modal overlay is open; nullptr clears it.
    void setModal(const Group* overlayView, const void* overlayOwner);

  private:
    template <class F>
    struct Entry {
        const void* owner;
        F fn;
    };
    struct Track {
        float xStart = 0, yStart = 0;
        DisplayObject* focus = nullptr;
        bool lost = false;  // the focused object went away: the rest of the touch is dropped
    };
    template <class F>
    ListenerId addTo(std::map<ListenerId, Entry<F>>& listeners, F fn, const void* owner);
    bool routeTouch(const TouchEvent& base, bool offerObjects);
    bool deliverToObject(DisplayObject* object, const TouchEvent& base);
    void objectRemoved(DisplayObject& object);
    bool offerTap(DisplayObject* object, TapEvent& tap);
    bool collectHits(const DisplayObject& object, Vec2 p, bool taps, bool ancestorsShown,
                     std::vector<DisplayObject*>& out) const;

    Display& display_;
    std::map<ListenerId, Entry<TouchListener>> touch_;
    std::map<ListenerId, Entry<KeyListener>> key_;
    std::map<ListenerId, Entry<OrientationListener>> orientation_;
    std::map<ListenerId, Entry<SystemListener>> system_;
    std::map<ListenerId, Entry<FrameListener>> frame_;
    std::map<ListenerId, Entry<HoverListener>> hover_;
    std::map<ListenerId, Entry<WheelListener>> wheel_;
    std::map<int, Track> tracks_;
    const Group* modalView_ = nullptr;
    const void* modalOwner_ = nullptr;
};

}  // namespace hb
