// The focus ring, its order over the targets, the keys that move and press it, and the pointer's
// highlight.
#include "platform/focus.h"

#include "platform/button.h"
#include "platform/keys.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace hb {

namespace {

constexpr Color ringGold{0.95f, 0.67f, 0, 1};
constexpr Color ringEdge{0.17f, 0.13f, 0.09f, 0.75f};
// Both strokes follow the same rectangle, so the edge has to be the wider one to show as a dark
// rim beside the gold.
constexpr float ringWidth = 3.5f, edgeWidth = 7.5f;
// Two boxes whose centres are this close are at the same place.
constexpr float samePlace = 4;

// Corners rounded to the box's shape: plates stay plates, round icons get a soft square.
float cornerRadius(const Bounds& b) {
    // The shorter side decides, so the arcs never meet: a 100 by 40 box gets a radius of 12, a 60
    // by 60 one gets 18.
    return 0.3f * std::min(b.width(), b.height());
}

// The box a target shows: a button's plate (its label may stick out), else the object itself.
Bounds boxOf(const DisplayObject& o) {
    if (o.kind() == DisplayKind::Button) {
        return static_cast<const Button&>(o).defaultLook()->contentBounds();
    }
    return o.contentBounds();
}

Bounds grown(const Bounds& b, float d) {
    return {b.xMin - d, b.yMin - d, b.xMax + d, b.yMax + d};
}

// Boxes that only touch count as overlapping. An empty box overlaps nothing, which keeps objects
// without any extent out of the targets.
bool overlaps(const Bounds& a, const Bounds& b) {
    return !a.empty() && !b.empty() && a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax &&
           b.yMin <= a.yMax;
}

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Calls f on every object of the tree that would be drawn, in drawing order.
template <class F>
void walkShown(const DisplayObject& o, F& f) {
    // Returning here skips the whole subtree, so a hidden or fully transparent group hides its
    // children too. The ancestors of the starting object are not looked at; drawnTargets asks
    // isShown() for those.
    if (o.isRemoved() || !o.isVisible || o.alpha <= 0) return;
    f(o);
    if (o.kind() != DisplayKind::Group && o.kind() != DisplayKind::Button) return;
    const auto& g = static_cast<const Group&>(o);
    for (int i = 0; i < g.numChildren(); ++i) walkShown(*g.child(i), f);
}

// The object counts as inside itself. A null group gives false, so when there is no scope update()
// lets go of the focus.
bool isInside(const DisplayObject& o, const Group* group) {
    for (const DisplayObject* p = &o; p != nullptr; p = p->parent()) {
        if (p == group) return true;
    }
    return false;
}

bool takesFocus(const DisplayObject& o) {
    if (!o.focusable) return false;
    return o.kind() != DisplayKind::Button || static_cast<const Button&>(o).isEnabled();
}

// The centre and height are measured once per object, so the sorts and the row test below work on
// fixed values.
struct Placed {
    DisplayObject* object;
    Vec2 centre;
    float height;
};
using Rows = std::vector<std::vector<Placed>>;

// Rows from the top, each left to right.
Rows readingRows(const std::vector<DisplayObject*>& objects) {
    std::vector<Placed> placed;
    placed.reserve(objects.size());
    for (DisplayObject* o : objects) {
        const Bounds b = boxOf(*o);
        placed.push_back({o, b.centre(), b.height()});
    }
    // Rows are built in one pass that looks only at the last row, so the objects must come sorted
    // by height on the screen. The stable sort keeps drawing order among equals.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.centre.y < b.centre.y; });
    Rows rows;
    for (const Placed& p : placed) {
        if (!rows.empty()) {
            const Placed& first = rows.back().front();
            // Each object is compared with the first of the row, not with its neighbour, so a
            // slanting line of objects cannot drift into one row. With heights of 40 and centres
            // at y 100, 115 and 130, the second joins the first (15 is within 20) and the third,
            // 30 away, starts a new row.
            if (std::fabs(p.centre.y - first.centre.y) <= std::min(p.height, first.height) / 2) {
                rows.back().push_back(p);
                continue;
            }
        }
        rows.push_back({p});
    }
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const Placed& a, const Placed& b) { return a.centre.x < b.centre.x; });
    }
    return rows;
}

std::vector<DisplayObject*> inReadingOrder(const std::vector<DisplayObject*>& objects) {
    std::vector<DisplayObject*> order;
    order.reserve(objects.size());
    for (const auto& row : readingRows(objects)) {
        for (const Placed& p : row) order.push_back(p.object);
    }
    return order;
}

}  // namespace

// ---- FocusRing ----

void FocusRing::build(Display& display, Group& parent, const std::string& name) {
    group_ = display.newGroup(parent);
    group_->name = name;
    group_->isVisible = false;
    // The size is a placeholder: show() sets size, corners and position each time. The edge is
    // made before the ring so that the gold is drawn over it.
    edge_ = display.newRoundedRect(*group_, 0, 0, 10, 10, 0);
    edge_->setNoFill();
    edge_->setStrokeColor(ringEdge);
    edge_->setStrokeWidth(edgeWidth);
    ring_ = display.newRoundedRect(*group_, 0, 0, 10, 10, 0);
    ring_->setNoFill();
    ring_->setStrokeColor(ringGold);
    ring_->setStrokeWidth(ringWidth);
}

void FocusRing::show(const Bounds& box) {
    if (group_ == nullptr || group_->isRemoved()) return;
    const Bounds b = grown(box, kMargin);
    // Rectangles are placed by their centre. A box from 0,0 to 100,40 grows by the margin to 110
    // by 50, still centred on 50,20.
    const Vec2 c = b.centre();
    for (Rect* r : {edge_, ring_}) {
        r->setSize(b.width(), b.height());
        r->setCornerRadius(cornerRadius(b));
        r->setPosition(c.x, c.y);
    }
    group_->isVisible = true;
}

void FocusRing::hide() {
    if (group_ != nullptr) group_->isVisible = false;
}

// ---- Focus ----

Focus::Focus(Platform& platform) : platform_(platform) {
    Display& d = platform.display();
    Group& layer = d.focusLayer();
    highlight_ = d.newRoundedRect(layer, 0, 0, 10, 10, 10);
    highlight_->name = "hoverHighlight";
    highlight_->setFillColor(1, 1, 1, 0.12f);
    highlight_->setStrokeColor(1, 1, 1, 0.8f);
    highlight_->setStrokeWidth(2.5f);
    highlight_->isVisible = false;
    ring_.build(d, layer, "focusRing");
    // Removal is reported here so that focused_ and hovered_ never point to an object that has
    // gone.
    d.addRemovalObserver([this](DisplayObject& o) { objectRemoved(o); });
}

// Only the pointers are cleared. lastBox_ stays, because successor() needs it to find what has
// taken the removed object's place.
void Focus::objectRemoved(DisplayObject& object) {
    if (focused_ == &object) focused_ = nullptr;
    if (hovered_ == &object) hovered_ = nullptr;
}

const Group* Focus::scope() const {
    SceneManager& scenes = platform_.scenes();
    Scene* scene = scenes.overlay() != nullptr ? scenes.overlay() : scenes.current();
    if (scene == nullptr) return nullptr;
    const Group* scope = &scene->view();
    // The walk runs in drawing order and each match overwrites the one before, so the topmost trap
    // wins, and a trap nested in another wins over the outer one.
    auto findTrap = [&scope](const DisplayObject& o) {
        if (o.focusTrap && (o.kind() == DisplayKind::Group || o.kind() == DisplayKind::Button)) {
            scope = static_cast<const Group*>(&o);
        }
    };
    // The view is bound to the walk's parameter before the callback reassigns scope, so the walk
    // still covers the whole view.
    walkShown(*scope, findTrap);
    return scope;
}

std::vector<DisplayObject*> Focus::drawnTargets() const {
    const Group* scope = this->scope();
    if (scope == nullptr || !scope->isShown()) return {};

    const ScreenMetrics& m = platform_.screen();
    const Bounds screen{m.screenOriginX, m.screenOriginY, m.screenOriginX + m.actualContentWidth,
                        m.screenOriginY + m.actualContentHeight};
    std::vector<DisplayObject*> found;
    auto take = [&](const DisplayObject& o) {
        if (takesFocus(o) && overlaps(boxOf(o), screen)) {
            // The walk is read-only, but the focus must later press these objects, hence the cast.
            found.push_back(const_cast<DisplayObject*>(&o));
        }
    };
    walkShown(*scope, take);
    return found;
}

std::vector<DisplayObject*> Focus::targets() const {
    return inReadingOrder(drawnTargets());
}

std::string Focus::describe(const DisplayObject& o) {
    if (o.kind() == DisplayKind::Button) {
        const std::string& label = static_cast<const Button&>(o).label();
        if (!label.empty()) return label;
    }
    return o.name;
}

// Picks the target whose centre is nearest to that of lastBox_; on a tie the earlier in the order
// wins. With samePlaceOnly, a centre 3 units right and 2 down (about 3.6 away) is accepted, one 3
// right and 3 down (about 4.2) is not. An empty order gives null.
DisplayObject* Focus::successor(const std::vector<DisplayObject*>& order,
                                bool samePlaceOnly) const {
    if (!lastBox_) return nullptr;
    const Vec2 was = lastBox_->centre();
    DisplayObject* best = nullptr;
    float bestDistance = 0;
    for (DisplayObject* o : order) {
        const float d = distance(boxOf(*o).centre(), was);
        if (best == nullptr || d < bestDistance) {
            best = o;
            bestDistance = d;
        }
    }
    if (samePlaceOnly && bestDistance > samePlace) return nullptr;
    return best;
}

void Focus::setFocus(DisplayObject* object) {
    focused_ = object;
    ringShown_ = object != nullptr;
    // Stored before update(), which looks for a target at this place if the object cannot take the
    // focus itself.
    if (object != nullptr) lastBox_ = boxOf(*object);
    update();
}

void Focus::step(int direction) {
    const std::vector<DisplayObject*> order = targets();
    if (order.empty()) return;
    const auto it = std::find(order.begin(), order.end(), focused_);
    // When the focused object is not among the targets, the key lands on the nearest one and does
    // not step past it. The direction matters only if there has been no focus yet.
    if (it == order.end()) {
        DisplayObject* next = successor(order, false);
        if (next == nullptr) next = direction > 0 ? order.front() : order.back();
        setFocus(next);
        return;
    }
    const auto n = static_cast<long>(order.size());
    // Adding n keeps the remainder from going negative: of 5 targets, going back from 0 gives (0 -
    // 1 + 5) % 5 = 4, and going on from 4 gives 10 % 5 = 0.
    const long at = (it - order.begin() + direction + n) % n;
    setFocus(order[static_cast<std::size_t>(at)]);
}

void Focus::stepRow(int direction) {
    const std::vector<DisplayObject*> order = targets();
    if (order.empty()) return;
    if (std::find(order.begin(), order.end(), focused_) == order.end()) {
        step(direction);
        return;
    }
    const Rows rows = readingRows(order);
    const auto n = static_cast<long>(rows.size());
    long row = 0;
    float x = 0;
    for (long r = 0; r < n; ++r) {
        for (const Placed& p : rows[static_cast<std::size_t>(r)]) {
            if (p.object == focused_) {
                row = r;
                x = p.centre.x;
            }
        }
    }
    const auto& next = rows[static_cast<std::size_t>((row + direction + n) % n)];
    const Placed* best = &next.front();
    // The strict comparison keeps the left one of two equally near targets. With a single row the
    // wrap leads back to that same row.
    for (const Placed& p : next) {
        if (std::fabs(p.centre.x - x) < std::fabs(best->centre.x - x)) best = &p;
    }
    setFocus(best->object);
}

bool Focus::handleKey(const KeyEvent& e) {
    if (e.phase != KeyPhase::Down) return false;
    const std::string& k = e.keyName;
    if (keys::isPress(k)) {
        // Without a visible ring the player cannot see what would be pressed, so the key is left
        // unhandled.
        if (focused_ == nullptr || !ringShown_) return false;
        // The targets are collected afresh, since the focused object may have been hidden or
        // disabled since the last update.
        const std::vector<DisplayObject*> order = targets();
        if (std::find(order.begin(), order.end(), focused_) == order.end()) return false;
        DisplayObject& o = *focused_;
        const Vec2 at = boxOf(o).centre();
        // The listeners may remove the object, which clears focused_, so nothing reads either of
        // them after this call.
        platform_.events().pressObject(o, at);
        return true;
    }
    if (k != keys::tab && !keys::isArrow(k)) return false;
    // With nothing to focus the key counts as not taken.
    if (targets().empty()) return false;
    if (k == keys::tab) {
        step(e.shift ? -1 : 1);
    } else if (k == keys::right || k == keys::left) {
        step(k == keys::right ? 1 : -1);
    } else {
        stepRow(k == keys::down ? 1 : -1);
    }
    return true;
}

void Focus::showRing() {
    ringShown_ = true;
    update();
}

void Focus::touchBegan() {
    // focused_ and lastBox_ are kept, so the next arrow or tab moves on from the same object.
    ringShown_ = false;
    ring_.hide();
}

void Focus::pointerMoved(Vec2 at) {
    // The position is remembered so that later updates can change the highlight when objects move
    // under a resting pointer.
    pointer_ = at;
    update();
}

void Focus::pointerLeft() {
    pointer_.reset();
    update();
}

void Focus::update() {
    // Spares the walk over the tree when neither keyboard nor pointer is in use. The two
    // visibility tests let one more pass through to hide what is still showing.
    if (focused_ == nullptr && !ringShown_ && !pointer_ && !highlight_->isVisible &&
        !ring_.isShown()) {
        return;
    }
    // Both orders are needed: drawing order tells which target is topmost under the pointer,
    // reading order which one is first for the keyboard.
    const std::vector<DisplayObject*> drawn = drawnTargets();
    const std::vector<DisplayObject*> order = inReadingOrder(drawn);
    const auto isTarget = [&order](const DisplayObject* o) {
        return o != nullptr && std::find(order.begin(), order.end(), o) != order.end();
    };
    if (!isTarget(focused_)) {
        // Out of the targets: a target at its place takes over (a tile's selected look); one that
        // is only hidden for a while in the same scope keeps the focus (a button fading out and
        // in again); anything else has gone (removed, behind a box that opened, in the scene
        // left), and while the keyboard is in use the first target takes it.
        if (DisplayObject* same = successor(order, true)) {
            focused_ = same;
        } else if (focused_ != nullptr && !isInside(*focused_, scope())) {
            focused_ = nullptr;
        }
        // (Not while scenes slide or fade: the first target is the one of the screen at rest.)
        SceneManager& scenes = platform_.scenes();
        if (focused_ == nullptr && ringShown_ && !order.empty() && !scenes.isChanging() &&
            !scenes.isOverlayChanging()) {
            focused_ = order.front();
        }
    }
    // Tested again because the block above may have changed focused_. Refreshing lastBox_ on each
    // pass lets the ring and the remembered place follow a moving target.
    if (isTarget(focused_)) {
        lastBox_ = boxOf(*focused_);
        if (ringShown_) {
            ring_.show(*lastBox_);
        } else {
            ring_.hide();
        }
    } else {
        ring_.hide();
    }

    // Worked out anew each time, so a target that was hidden or moved away loses the highlight
    // without a pointer event.
    hovered_ = nullptr;
    if (pointer_) {
        // The topmost: the last in drawing order of those under the pointer.
        for (DisplayObject* o : drawn) {
            if (boxOf(*o).contains(*pointer_)) hovered_ = o;
        }
    }
    if (hovered_ != nullptr) {
        // Grown by less than the ring's margin, so on a target that is both focused and hovered
        // the highlight's box lies inside the ring's.
        const Bounds b = grown(boxOf(*hovered_), 2);
        const Vec2 c = b.centre();
        highlight_->setSize(b.width(), b.height());
        highlight_->setCornerRadius(cornerRadius(b));
        highlight_->setPosition(c.x, c.y);
        highlight_->isVisible = true;
    } else {
        highlight_->isVisible = false;
    }
}

}  // namespace hb
