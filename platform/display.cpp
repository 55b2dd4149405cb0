// The display tree: object transforms and bounds, groups, removal, and the object factories.
#include "platform/display.h"

#include "platform/assets.h"
#include "platform/button.h"
#include "platform/text_layout.h"

#include <algorithm>
#include <cmath>

namespace hb {

// ---- DisplayObject ----

DisplayObject::~DisplayObject() = default;

// Keeps a tree of display objects, in which each group owns its children, and works out
// transforms, bounds, text layouts and sprite frames. The factories of Display build an object and
// hand it to a parent group. Removal detaches an object, marks it and its descendants, tells the
// observers and parks it in graveyard_, so pointers to it hold until collectGarbage runs. Playing
// sprites are also listed in playingSprites_, which advanceSprites steps and prunes. Text is laid
// out on demand, after a setter has marked its layout stale.
Bounds DisplayObject::localBounds() const {
    return anchoredBox(width(), height());
}

// The box lies around the object's origin: with a width of 100, an anchorX of 0.5 spans -50 to 50
// and an anchorX of 0 spans 0 to 100.
Bounds DisplayObject::anchoredBox(float w, float h) const {
    Bounds b;
    b.xMin = -anchorX * w;
    b.xMax = (1 - anchorX) * w;
    b.yMin = -anchorY * h;
    b.yMax = (1 - anchorY) * h;
    return b;
}

// The rightmost factor acts first: the object is scaled, then rotated about its own origin, then
// moved to its place in the parent. Another order would turn or scale the offset as well.
Affine DisplayObject::localTransform() const {
    return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale);
}

Affine DisplayObject::contentTransform() const {
    Affine t = localTransform();
    for (const Group* g = parent_; g != nullptr; g = g->parent_) t = g->localTransform() * t;
    return t;
}

bool DisplayObject::contentToLocal(Vec2 p, Vec2& out) const {
    Affine inv;
    if (!contentTransform().invert(inv)) return false;
    out = inv.apply(p);
    return true;
}

Bounds DisplayObject::contentBounds() const {
    const Bounds local = localBounds();
    Bounds b;
    if (local.empty()) return b;
    const Affine t = contentTransform();
    // All four corners are needed, since a rotation can make any of them the outermost.
    b.add(t.apply({local.xMin, local.yMin}));
    b.add(t.apply({local.xMax, local.yMin}));
    b.add(t.apply({local.xMin, local.yMax}));
    b.add(t.apply({local.xMax, local.yMax}));
    return b;
}

// An object is shown when its chain of parents ends at the display's root and nothing on that
// chain is hidden or fully transparent.
bool DisplayObject::isShown() const {
    if (removed_) return false;
    const DisplayObject* o = this;
    for (; o != nullptr; o = o->parent_) {
        if (!o->isVisible || o->alpha <= 0) return false;
        if (o->parent_ == nullptr) return o == &display_->root();
    }
    return false;
}

void DisplayObject::setDesaturate(float intensity) {
    desaturate_ = std::clamp(intensity, 0.0f, 1.0f);
}

ListenerId DisplayObject::addTouchListener(TouchListener listener) {
    const ListenerId id = display_->nextListenerId();
    touchListeners_.emplace_back(id, std::move(listener));
    return id;
}

ListenerId DisplayObject::addTapListener(TapListener listener) {
    const ListenerId id = display_->nextListenerId();
    tapListeners_.emplace_back(id, std::move(listener));
    return id;
}

bool DisplayObject::removeListener(ListenerId id) {
    auto drop = [id](auto& list) {
        auto it = std::find_if(list.begin(), list.end(), [id](auto& e) { return e.first == id; });
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    };
    return drop(touchListeners_) || drop(tapListeners_);
}

// The root has no parent and cannot be removed. Detaching first gives this function ownership, so
// the object is alive while the observers hear of it; retire then keeps it until collectGarbage,
// which lets a listener remove its own object.
void DisplayObject::removeSelf() {
    if (removed_ || parent_ == nullptr) return;
    std::unique_ptr<DisplayObject> self = parent_->detach(this);
    markRemoved();
    display_->retire(std::move(self));
}

// Marks from the top down, so observers hear of a group before its children. The children stay
// attached and are freed with their group.
void DisplayObject::markRemoved() {
    removed_ = true;
    display_->notifyRemoved(*this);
    // A button is a Group too. A new kind of group must be added here and in findObjects, or its
    // children would be passed over.
    if (kind_ == DisplayKind::Group || kind_ == DisplayKind::Button) {
        for (auto& c : static_cast<Group*>(this)->children_) c->markRemoved();
    }
}

// Moves the object within its parent without the removal path: no observer hears of it and
// removed_ stays false.
void DisplayObject::toFront() {
    if (parent_ == nullptr || removed_) return;
    Group* p = parent_;
    p->adopt(p->detach(this));
}

void DisplayObject::toBack() {
    if (parent_ == nullptr || removed_) return;
    Group* p = parent_;
    p->adopt(p->detach(this), 0);
}

// ---- Group ----

Group::~Group() = default;

DisplayObject* Group::child(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

int Group::indexOf(const DisplayObject* object) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == object) return static_cast<int>(i);
    }
    return -1;
}

// Takes ownership. An index below 0 or past the last child appends. The object must not be null
// and must already be out of its old group.
DisplayObject* Group::adopt(std::unique_ptr<DisplayObject> object, int index) {
    DisplayObject* raw = object.get();
    raw->parent_ = this;
    if (index < 0 || index >= numChildren()) {
        children_.push_back(std::move(object));
    } else {
        children_.insert(children_.begin() + index, std::move(object));
    }
    return raw;
}

std::unique_ptr<DisplayObject> Group::detach(DisplayObject* object) {
    const int i = indexOf(object);
    if (i < 0) return nullptr;
    std::unique_ptr<DisplayObject> owned = std::move(children_[static_cast<std::size_t>(i)]);
    children_.erase(children_.begin() + i);
    owned->parent_ = nullptr;
    return owned;
}

bool Group::insert(DisplayObject* object) {
    return insert(-1, object);
}

// Moves an object that already hangs in a tree of the same display. When the move is refused, the
// object stays where it was.
bool Group::insert(int index, DisplayObject* object) {
    if (object == nullptr || object->removed_ || isRemoved() || object->parent_ == nullptr ||
        &object->display() != &display()) {
        return false;
    }
    // A group must not go into itself or one of its descendants, or the chain of parents would
    // become a ring cut off from the root.
    for (const DisplayObject* g = this; g != nullptr; g = g->parent_) {
        if (g == object) return false;
    }
    Group* old = object->parent_;
    // Taking the object out shifts the later children down by one. With A, B, C, insert(2, A)
    // becomes index 1 and gives B, A, C, so A lands just before the child that was at 2.
    if (old == this && index >= 0 && indexOf(object) < index) --index;
    adopt(old->detach(object), index);
    return true;
}

void Group::removeChildren() {
    while (!children_.empty()) children_.back()->removeSelf();
}

Bounds Group::localBounds() const {
    Bounds b;
    for (const auto& c : children_) {
        const Bounds cb = c->localBounds();
        if (cb.empty()) continue;
        const Affine t = c->localTransform();
        b.add(t.apply({cb.xMin, cb.yMin}));
        b.add(t.apply({cb.xMax, cb.yMin}));
        b.add(t.apply({cb.xMin, cb.yMax}));
        b.add(t.apply({cb.xMax, cb.yMax}));
    }
    return b;
}

// Joins the children's own boxes rather than transforming the group's local box, which could give
// too large a result under rotation.
Bounds Group::contentBounds() const {
    Bounds b;
    for (const auto& c : children_) b.add(c->contentBounds());
    return b;
}

// ---- Image and Sprite ----

void Image::setSheetFrame(int frame) {
    if (sheet_.frameCount <= 0) return;
    sheetFrame_ = std::clamp(frame, 1, sheet_.frameCount);
}

void Sprite::play() {
    if (playing_ || isRemoved()) return;
    playing_ = true;
    auto& list = display().playingSprites_;
    // A paused sprite stays listed until the next advanceSprites. Without this check, pausing and
    // playing in between would list it twice and run it at double speed.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Sprite::pause() {
    playing_ = false;
}

// Also sets the clock to the start of that frame in the first cycle. With 4 frames in 400 ms,
// frame 3 gives 200000 us, from which advance gets 1 + 200000 * 4 / 400000 = 3.
void Sprite::setFrame(int frame) {
    frame_ = std::clamp(frame, 1, std::max(sequence_.count, 1));
    elapsedUs_ = sequence_.count > 0 ? static_cast<std::int64_t>(frame_ - 1) * sequence_.timeMs *
                                           1000 / sequence_.count
                                     : 0;
    setSheetFrame(sequence_.start + frame_ - 1);
}

void Sprite::setTimeScale(float scale) {
    timeScale_ = std::clamp(scale, 0.05f, 20.0f);
}

void Sprite::advance(std::int64_t us) {
    if (!playing_ || sequence_.count <= 0) return;
    const std::int64_t cycle = static_cast<std::int64_t>(std::max(sequence_.timeMs, 1)) * 1000;
    elapsedUs_ +=
        timeScale_ == 1.0f ? us : static_cast<std::int64_t>(std::llround(us * timeScale_));
    // With 4 frames in 400 ms, 950000 us makes 2 full cycles and 150000 us more, hence frame 1 +
    // 150000 * 4 / 400000 = 2. A loopCount of 2 would stop on frame 4 instead; 0 or less repeats
    // without end.
    const std::int64_t cycles = elapsedUs_ / cycle;
    if (sequence_.loopCount > 0 && cycles >= sequence_.loopCount) {
        playing_ = false;
        frame_ = sequence_.count;
    } else {
        frame_ = 1 + static_cast<int>((elapsedUs_ % cycle) * sequence_.count / cycle);
    }
    setSheetFrame(sequence_.start + frame_ - 1);
}

// ---- Text ----

Text::Text(Display& display, const TextOptions& o, bool embossed)
    : DisplayObject(display, DisplayKind::Text),
      text_(o.text),
      font_(o.font),
      fontSize_(o.fontSize),
      wrapWidth_(std::max(o.width, 0.0f)),
      align_(o.align),
      color_(o.color),
      embossed_(embossed) {
    x = o.x;
    y = o.y;
}

// An unchanged text keeps the cached layout, so setting it again costs no new measuring.
void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    layoutDirty_ = true;
}

void Text::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    layoutDirty_ = true;
}

void Text::setFont(Font font) {
    if (font == font_) return;
    font_ = std::move(font);
    layoutDirty_ = true;
}

void Text::setWrapWidth(float width) {
    width = std::max(width, 0.0f);
    if (width == wrapWidth_) return;
    wrapWidth_ = width;
    layoutDirty_ = true;
}

void Text::setFitWidth(float width) {
    width = std::max(width, 0.0f);
    if (width == fitWidth_) return;
    fitWidth_ = width;
    layoutDirty_ = true;
}

float Text::fontSize() const {
    layout();
    return drawnSize_;
}

// Computes the layout only when it is stale. The reference is to the cached copy, which the next
// recomputation overwrites.
const TextLayout& Text::layout() const {
    if (layoutDirty_) {
        AssetSource& assets = display().assets();
        layout_ = assets.layoutText(text_, font_, fontSize_, wrapWidth_);
        drawnSize_ = fontSize_;
        auto widest = [](const TextLayout& l) {
            float w = 0;
            for (float lw : l.lineWidths) w = std::max(w, lw);
            return w;
        };
        // Only a text wider than the limit is shrunk. The search measures trial sizes without
        // keeping their layouts, so the text is laid out once more at the size found.
        if (fitWidth_ > 0 && widest(layout_) > fitWidth_) {
            drawnSize_ = fittingFontSize(fontSize_, fitWidth_, [&](float size) {
                return widest(assets.layoutText(text_, font_, size, wrapWidth_));
            });
            layout_ = assets.layoutText(text_, font_, drawnSize_, wrapWidth_);
        }
        layoutDirty_ = false;
    }
    return layout_;
}

// ---- Display ----

Display::Display(AssetSource& assets) : assets_(assets), root_(std::make_unique<Group>(*this)) {
    // The layers are created from back to front, so this order decides what covers what.
    sceneLayer_ = newGroup(*root_);
    overlayLayer_ = newGroup(*root_);
    stage_ = newGroup(*root_);
    focusLayer_ = newGroup(*root_);
    sceneLayer_->name = "scenes";
    overlayLayer_->name = "overlays";
    stage_->name = "stage";
    focusLayer_->name = "focus";
}

Display::~Display() {
    // Teardown: nobody is told about the objects that go now.
    removalObservers_.clear();
    graveyard_.clear();
    root_.reset();
}

// A child added to a removed group is marked removed from the start: the caller still gets a valid
// pointer, owned by that group, but isShown stays false.
template <class T>
T* Display::add(Group& parent, std::unique_ptr<T> object) {
    T* raw = object.get();
    if (parent.isRemoved()) raw->removed_ = true;
    parent.adopt(std::move(object));
    return raw;
}

void Display::retire(std::unique_ptr<DisplayObject> object) {
    if (object) graveyard_.push_back(std::move(object));
}

// Observers run first, while the object still exists. A sprite must then leave playingSprites_, or
// advanceSprites would use it after it is freed.
void Display::notifyRemoved(DisplayObject& object) {
    for (auto& o : removalObservers_) o(object);
    if (object.kind() == DisplayKind::Sprite) {
        auto& list = playingSprites_;
        list.erase(std::remove(list.begin(), list.end(), static_cast<Sprite*>(&object)),
                   list.end());
    }
}

void Display::addRemovalObserver(std::function<void(DisplayObject&)> observer) {
    removalObservers_.push_back(std::move(observer));
}

// The loop also takes in what is retired while objects are being deleted. No listener of a removed
// object may still be running, as its object is deleted here.
void Display::collectGarbage() {
    // Deleting a group may run nothing of ours, but move the list out first all the same.
    while (!graveyard_.empty()) {
        auto doomed = std::move(graveyard_);
        graveyard_.clear();
        doomed.clear();
    }
}

void Display::advanceSprites(std::int64_t us) {
    const auto sprites = playingSprites_;
    for (Sprite* s : sprites) s->advance(us);
    playingSprites_.erase(std::remove_if(playingSprites_.begin(), playingSprites_.end(),
                                         [](Sprite* s) { return !s->isPlaying(); }),
                          playingSprites_.end());
}

bool Display::hasImage(const std::string& file) {
    return assets_.hasImage(file);
}

Group* Display::newGroup(Group& parent) {
    return add(parent, std::make_unique<Group>(*this));
}

// A picture that does not load still gives an object, 64 by 64 units in size.
Image* Display::newImage(Group& parent, const std::string& file, float x, float y) {
    const auto info = assets_.imageInfo(file);
    const float w = info ? static_cast<float>(info->width) : 64.0f;
    const float h = info ? static_cast<float>(info->height) : 64.0f;
    Image* img = add(
        parent, std::make_unique<Image>(*this, DisplayKind::Image, file, info.has_value(), w, h));
    img->setPosition(x, y);
    return img;
}

Image* Display::newImageRect(Group& parent, const std::string& file, float w, float h) {
    const auto info = assets_.imageInfo(file);
    return add(parent,
               std::make_unique<Image>(*this, DisplayKind::Image, file, info.has_value(), w, h));
}

ImageSheet Display::newImageSheet(const std::string& file, int frameWidth, int frameHeight,
                                  int frameCount) {
    ImageSheet sheet;
    sheet.file = file;
    sheet.frameWidth = std::max(frameWidth, 1);
    sheet.frameHeight = std::max(frameHeight, 1);
    const auto info = assets_.imageInfo(file);
    sheet.loaded = info.has_value();
    // A count of 0 or less means as many whole frames as fit: 200 x 100 pixels with frames of 64 x
    // 50 give 3 * 2 = 6. A positive count is taken as it is.
    int fit = 0;
    if (info) fit = (info->width / sheet.frameWidth) * (info->height / sheet.frameHeight);
    if (frameCount <= 0) {
        sheet.frameCount = std::max(fit, 1);
    } else {
        sheet.frameCount = frameCount;
    }
    return sheet;
}

Image* Display::newImage(Group& parent, const ImageSheet& sheet, int frame) {
    auto img = std::make_unique<Image>(*this, DisplayKind::Image, sheet.file, sheet.loaded,
                                       static_cast<float>(sheet.frameWidth),
                                       static_cast<float>(sheet.frameHeight));
    img->sheet_ = sheet;
    // The sheet must be set first, because setSheetFrame limits the frame by its frameCount.
    img->setSheetFrame(frame);
    return add(parent, std::move(img));
}

Sprite* Display::newSprite(Group& parent, const ImageSheet& sheet, const SpriteSequence& seq) {
    auto s = std::make_unique<Sprite>(*this, sheet.file, sheet.loaded,
                                      static_cast<float>(sheet.frameWidth),
                                      static_cast<float>(sheet.frameHeight));
    s->sheet_ = sheet;
    s->sequence_ = seq;
    // The sequence is cut to the sheet: of 10 frames, start 8 with count 5 leaves frames 8 to 10,
    // and a count of 0 or less means the same three.
    s->sequence_.start = std::clamp(seq.start, 1, std::max(sheet.frameCount, 1));
    const int left = std::max(sheet.frameCount, 1) - s->sequence_.start + 1;
    s->sequence_.count = seq.count <= 0 ? left : std::min(seq.count, left);
    s->sequence_.timeMs = std::max(seq.timeMs, 1);
    s->setFrame(1);
    return add(parent, std::move(s));
}

Rect* Display::newRect(Group& parent, float x, float y, float w, float h) {
    Rect* r = add(parent, std::make_unique<Rect>(*this, w, h, 0.0f));
    r->setPosition(x, y);
    return r;
}

Rect* Display::newRoundedRect(Group& parent, float x, float y, float w, float h, float radius) {
    Rect* r = add(parent, std::make_unique<Rect>(*this, w, h, radius));
    r->setPosition(x, y);
    return r;
}

Text* Display::newText(Group& parent, const TextOptions& options) {
    return add(parent, std::make_unique<Text>(*this, options, false));
}

Text* Display::newEmbossedText(Group& parent, const TextOptions& options) {
    return add(parent, std::make_unique<Text>(*this, options, true));
}

Button* Display::newButton(Group& parent, const ButtonOptions& options) {
    return add(parent, std::make_unique<Button>(*this, options));
}

// Lists matches depth first, a group before its children. The root itself is not tested, while the
// looks and label inside a button are.
std::vector<DisplayObject*> findObjects(const Group& root,
                                        const std::function<bool(const DisplayObject&)>& pred) {
    std::vector<DisplayObject*> out;
    std::function<void(const Group&)> walk = [&](const Group& g) {
        for (int i = 0; i < g.numChildren(); ++i) {
            DisplayObject* c = g.child(i);
            if (pred(*c)) out.push_back(c);
            if (c->kind() == DisplayKind::Group || c->kind() == DisplayKind::Button) {
                walk(*static_cast<const Group*>(c));
            }
        }
    };
    walk(root);
    return out;
}

}  // namespace hb
