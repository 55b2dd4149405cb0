// Keyboard play over the objects a player can press, and the pointer's hover highlight on them.
//
// The targets are the objects with `focusable` set (every enabled button, and the pictures that act
// on a tap) that are shown and at least partly on screen, inside the scope: the open overlay, else
// the scene on screen; within it the topmost shown group with `focusTrap` set (a dialog box) keeps
// the focus among its own objects. They are ordered as a page is read: rows from the top (objects
// whose centres lie within half a height of each other share a row), left to right in a row.
//
// The keys come after the key listeners, in their down phase, when none took them:
//   tab, right         the next target (Shift+Tab, left: the previous one), wrapping around
//   down, up           the target nearest in x in the next (previous) row, wrapping around
//   enter, space       press the focused target as a click on its centre would (a button's
//                      onPress and onRelease, then the object's tap listeners)
// The first of these keys focuses the first target (the last, going backwards). The focus ring
// shows only while the keyboard is used: a touch hides it. When the focused object goes (a
// selected tile taking the place of the one pressed, a closing box), the focus passes to a target
// at the same place, if there is one; otherwise the next key starts from the target nearest to it.
//
// The pointer (a mouse over the window) lights the topmost target under it.
#pragma once

#include "platform/display.h"
#include "platform/events.h"

#include <optional>
#include <string>
#include <vector>

namespace hb {

class Platform;

// The look of the keyboard's focus: a gold ring with a dark edge around a box. The play screen's
// cell cursor wears it too.
class FocusRing {
  public:
    // Units between the box and the ring.
    static constexpr float kMargin = 5;
    void build(Display& display, Group& parent, const std::string& name);
    // Around a box in the parent's coordinates.
    void show(const Bounds& box);
    void hide();
    bool isShown() const { return group_ != nullptr && group_->isVisible; }
    Group* group() const { return group_; }

  private:
    Group* group_ = nullptr;
    Rect* edge_ = nullptr;
    Rect* ring_ = nullptr;
};

class Focus {
  public:
    explicit Focus(Platform& platform);
    Focus(const Focus&) = delete;
    Focus& operator=(const Focus&) = delete;

    // A key no listener took; true when it moved or pressed the focus.
    bool handleKey(const KeyEvent& event);
    // A touch began: the ring hides (the next key starts from the object it was on).
    void touchBegan();
    // The keyboard is in use: the ring shows on the focused object, or on the first target as soon
    // as there is one.
    void showRing();
    void pointerMoved(Vec2 at);
    void pointerLeft();
    // The ring and the highlight follow their objects; the platform calls it after every frame
    // and every input.
    void update();

    // The focused object, or null; whether its ring shows; the one under the pointer, or null.
    DisplayObject* focused() const { return focused_; }
    bool ringShown() const { return ring_.isShown(); }
    DisplayObject* hovered() const { return hovered_; }
    // Focuses an object (null: none) and shows the ring on it.
    void setFocus(DisplayObject* object);
    // What can take the focus now, in reading order.
    std::vector<DisplayObject*> targets() const;
    // A target in words, as `expect focus` compares it: a button's label, else the object's name.
    static std::string describe(const DisplayObject& object);

  private:
    // The group the targets come from; the targets in drawing order.
    const Group* scope() const;
    std::vector<DisplayObject*> drawnTargets() const;
    void objectRemoved(DisplayObject& object);
    void step(int direction);
    void stepRow(int direction);
    // The target that takes over from `lastBox_` (the same place, or the nearest); null if none.
    DisplayObject* successor(const std::vector<DisplayObject*>& order, bool samePlaceOnly) const;

    Platform& platform_;
    DisplayObject* focused_ = nullptr;
    DisplayObject* hovered_ = nullptr;
    bool ringShown_ = false;         // the keyboard is in use; a touch hides the ring
    std::optional<Bounds> lastBox_;  // where the focus was last seen
    std::optional<Vec2> pointer_;
    FocusRing ring_;
    Rect* highlight_ = nullptr;
};

}  // namespace hb
