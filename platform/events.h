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
// Escape arrives as the key "back". Orientation and system listeners are all called.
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

// The keys the game listens to, by the names a window delivers them under: Escape and the Android
// back key are "back", Return and the keypad's Enter are "enter". Scripts may press only these.
inline constexpr std::string_view knownKeyNames[] = {"back", "tab",  "left",  "right",
                                                     "up",   "down", "enter", "space"};
bool isKnownKeyName(std::string_view name);

enum class KeyPhase : std::uint8_t { Down, Up };
struct KeyEvent {
    std::string keyName;  // "back" for Escape (the Android back key); otherwise e.g. "a", "f1"
    KeyPhase phase = KeyPhase::Down;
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
    bool routeTouch(const TouchEvent& base, bool offerObjects);
    bool deliverToObject(DisplayObject* object, const TouchEvent& base);
    void objectRemoved(DisplayObject& object);
    bool collectHits(const DisplayObject& object, Vec2 p, bool taps, bool ancestorsShown,
                     std::vector<DisplayObject*>& out) const;

    Display& display_;
    std::map<ListenerId, Entry<TouchListener>> touch_;
    std::map<ListenerId, Entry<KeyListener>> key_;
    std::map<ListenerId, Entry<OrientationListener>> orientation_;
    std::map<ListenerId, Entry<SystemListener>> system_;
    std::map<ListenerId, Entry<FrameListener>> frame_;
    std::map<int, Track> tracks_;
    const Group* modalView_ = nullptr;
    const void* modalOwner_ = nullptr;
};

}  // namespace hb
