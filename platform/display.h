// Display objects: a tree of groups, images, sprites, shapes and texts, drawn in creation order.
//
// Every object lives in a group; the tree owns it. Factories on `Display` create an object inside
// a parent group and return a plain pointer that stays valid until the object (or a group above
// it) is removed with `removeSelf()`, or its scene is destroyed. Removal is safe at any moment,
// also from the object's own listener: the object leaves the screen at once and is deleted at the
// end of the current event or frame. Tweens running on a removed object stop (their onComplete is
// not called) and its listeners go with it.
//
// Coordinates are content units (see ScreenMetrics). `x`, `y` place the object's anchor point in
// its parent's coordinates; the anchor is a fraction of the object's own box (0.5, 0.5 is the
// centre, the default; 0, 0 the top-left corner). Groups have no box of their own: their children
// are placed relative to the group's origin, and a group's anchor is not used. Rotation is in
// degrees, clockwise.
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hb {

class AssetSource;
class Display;
class Group;
struct TouchEvent;
struct TapEvent;

using ListenerId = std::uint64_t;
// A listener returns true when it has handled the event; routing then stops.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

enum class DisplayKind : std::uint8_t { Group, Image, Sprite, Rect, Text, Button };

class DisplayObject {
  public:
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject();

    // Plain properties: tweens animate them, the renderer reads them each frame.
    float x = 0, y = 0;
    float xScale = 1, yScale = 1;
    float rotation = 0;  // degrees, clockwise
    float alpha = 1;     // 0..1, multiplied down the tree
    bool isVisible = true;
    float anchorX = 0.5f, anchorY = 0.5f;
    // Receives touches and taps also while invisible or at alpha 0 (its parents must be visible).
    bool isHitTestable = false;
    // Takes the keyboard focus and the pointer's hover highlight (see platform/focus.h). Buttons
    // start with it set; a picture that acts on a tap sets it to be pressed by the keyboard too.
    bool focusable = false;
    // A group that keeps the keyboard focus among its own objects while it is shown: a dialog box.
    bool focusTrap = false;
    // A free tag for tests and debugging.
    std::string name;

    DisplayKind kind() const { return kind_; }
    Group* parent() const { return parent_; }
    Display& display() const { return *display_; }
    bool isRemoved() const { return removed_; }

    void setPosition(float px, float py) {
        x = px;
        y = py;
    }
    void setScale(float sx, float sy) {
        xScale = sx;
        yScale = sy;
    }
    void setScale(float s) { setScale(s, s); }
    void setAnchor(float ax, float ay) {
        anchorX = ax;
        anchorY = ay;
    }

    // Takes the object (and everything inside it) off the screen for good. Calling it again, or
    // on an object inside a removed group, does nothing.
    void removeSelf();
    // Draws the object last (first) among its siblings.
    void toFront();
    void toBack();

    // Size of the object's own box, before scaling (for a text: after layout). A group's size is
    // the size of the box around its children.
    virtual float width() const { return 0; }
    virtual float height() const { return 0; }
    // The box in the object's own coordinates (the anchor point is the origin).
    virtual Bounds localBounds() const;
    // Size of the object on screen in content units, scales and rotations included.
    float contentWidth() const { return contentBounds().width(); }
    float contentHeight() const { return contentBounds().height(); }
    virtual Bounds contentBounds() const;

    // From the object's coordinates to its parent's, and to content coordinates.
    Affine localTransform() const;
    Affine contentTransform() const;
    Vec2 localToContent(Vec2 p) const { return contentTransform().apply(p); }
    // False when the object is scaled to nothing.
    bool contentToLocal(Vec2 p, Vec2& out) const;

    // True when the object would be drawn: not removed, inside the display, visible and with
    // alpha above 0 together with every group above it.
    bool isShown() const;

    // The desaturate fill effect: 0 leaves the colours, 1 turns them fully grey (images only).
    void setDesaturate(float intensity);
    float desaturate() const { return desaturate_; }

    // Touch listeners receive the touches that hit the object; tap listeners its taps.
    ListenerId addTouchListener(TouchListener listener);
    ListenerId addTapListener(TapListener listener);
    bool removeListener(ListenerId id);
    bool hasTouchListeners() const { return !touchListeners_.empty(); }
    bool hasTapListeners() const { return !tapListeners_.empty(); }

  protected:
    DisplayObject(Display& display, DisplayKind kind) : display_(&display), kind_(kind) {}
    // The box of a leaf of the given size around its anchor.
    Bounds anchoredBox(float w, float h) const;

  private:
    friend class Group;
    friend class Display;
    friend class Events;
    void markRemoved();

    Display* display_;
    DisplayKind kind_;
    Group* parent_ = nullptr;
    bool removed_ = false;
    float desaturate_ = 0;
    std::vector<std::pair<ListenerId, TouchListener>> touchListeners_;
    std::vector<std::pair<ListenerId, TapListener>> tapListeners_;
};

class Group : public DisplayObject {
  public:
    explicit Group(Display& display) : DisplayObject(display, DisplayKind::Group) {}
    ~Group() override;

    int numChildren() const { return static_cast<int>(children_.size()); }
    // Children in drawing order, 0-based: the last is drawn on top.
    DisplayObject* child(int index) const;
    // Moves an object of the same display into this group, on top (or at `index`). Its
    // coordinates are kept as they are, now relative to this group. An object cannot be put
    // inside itself or its own children.
    bool insert(DisplayObject* object);
    bool insert(int index, DisplayObject* object);
    // Removes every child.
    void removeChildren();

    float width() const override { return localBounds().width(); }
    float height() const override { return localBounds().height(); }
    Bounds localBounds() const override;
    Bounds contentBounds() const override;

  protected:
    Group(Display& display, DisplayKind kind) : DisplayObject(display, kind) {}

  private:
    friend class Display;
    friend class DisplayObject;
    DisplayObject* adopt(std::unique_ptr<DisplayObject> object, int index = -1);
    std::unique_ptr<DisplayObject> detach(DisplayObject* object);
    int indexOf(const DisplayObject* object) const;

    std::vector<std::unique_ptr<DisplayObject>> children_;
};

// An image sheet: frames of a fixed size cut from one image, left to right, top to bottom.
struct ImageSheet {
    std::string file;
    int frameWidth = 0, frameHeight = 0;
    int frameCount = 0;
    bool loaded = false;  // false when the image is missing; frames then draw as placeholders
};

// A picture from `pic/`, or one frame of an image sheet. A missing file draws as a magenta box.
class Image : public DisplayObject {
  public:
    const std::string& file() const { return file_; }
    bool loaded() const { return loaded_; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    Bounds localBounds() const override { return anchoredBox(width_, height_); }
    // Draws the picture at another size (scales stay as they are).
    void setSize(float w, float h) {
        width_ = w;
        height_ = h;
    }

    // For sheet frames: the frame shown, 1-based, and how many the sheet has; 0 for plain images.
    int sheetFrame() const { return sheetFrame_; }
    int sheetFrameCount() const { return sheet_.frameCount; }
    void setSheetFrame(int frame);
    const ImageSheet& sheet() const { return sheet_; }

    Image(Display& display, DisplayKind kind, std::string file, bool loaded, float w, float h)
        : DisplayObject(display, kind),
          file_(std::move(file)),
          loaded_(loaded),
          width_(w),
          height_(h) {}

  private:
    friend class Display;
    std::string file_;
    bool loaded_;
    float width_, height_;
    ImageSheet sheet_;
    int sheetFrame_ = 0;
};

// How a sprite runs through the frames of its sheet.
struct SpriteSequence {
    int start = 1;      // first sheet frame, 1-based
    int count = 0;      // frames in the sequence; 0 = from start to the end of the sheet
    int timeMs = 1000;  // time of one cycle through all frames
    int loopCount = 0;  // cycles before it stops on the last frame; 0 = forever
};

// A frame animation over an image sheet. It starts paused on its first frame.
class Sprite : public Image {
  public:
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    // The frame within the sequence, 1-based; setting it keeps the sprite playing or paused.
    int frame() const { return frame_; }
    void setFrame(int frame);
    int frameCount() const { return sequence_.count; }
    const SpriteSequence& sequence() const { return sequence_; }
    // Speed factor of the animation, held within 0.05 .. 20.
    void setTimeScale(float scale);
    float timeScale() const { return timeScale_; }

    Sprite(Display& display, std::string file, bool loaded, float w, float h)
        : Image(display, DisplayKind::Sprite, std::move(file), loaded, w, h) {}

  private:
    friend class Display;
    void advance(std::int64_t us);
    SpriteSequence sequence_;
    int frame_ = 1;
    bool playing_ = false;
    std::int64_t elapsedUs_ = 0;
    float timeScale_ = 1;
};

// A rectangle, with rounded corners when its corner radius is above 0. The stroke is centred on
// the edge.
class Rect : public DisplayObject {
  public:
    float width() const override { return width_; }
    float height() const override { return height_; }
    Bounds localBounds() const override { return anchoredBox(width_, height_); }
    void setSize(float w, float h) {
        width_ = w;
        height_ = h;
    }
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float r) { cornerRadius_ = r < 0 ? 0 : r; }

    void setFillColor(Color c) {
        fill_ = c;
        hasFill_ = true;
    }
    void setFillColor(float r, float g, float b, float a = 1) { setFillColor(Color{r, g, b, a}); }
    void setNoFill() { hasFill_ = false; }
    bool hasFill() const { return hasFill_; }
    Color fillColor() const { return fill_; }
    void setStrokeColor(Color c) { stroke_ = c; }
    void setStrokeColor(float r, float g, float b, float a = 1) { stroke_ = {r, g, b, a}; }
    Color strokeColor() const { return stroke_; }
    void setStrokeWidth(float w) { strokeWidth_ = w < 0 ? 0 : w; }
    float strokeWidth() const { return strokeWidth_; }

    Rect(Display& display, float w, float h, float radius)
        : DisplayObject(display, DisplayKind::Rect),
          width_(w),
          height_(h),
          cornerRadius_(radius < 0 ? 0 : radius) {}

  private:
    float width_, height_, cornerRadius_;
    Color fill_{1, 1, 1, 1};
    bool hasFill_ = true;
    Color stroke_{0, 0, 0, 1};
    float strokeWidth_ = 0;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

// A font: the default font of the system (one that covers both Chinese scripts), bold or not, or
// a font file from `pic/` (e.g. "title.dat"), which falls back to the default font when missing.
struct Font {
    std::string file;  // empty: the system font
    bool bold = false;
    static Font system() { return {}; }
    static Font systemBold() { return {"", true}; }
    static Font fromFile(std::string file, bool bold = false) { return {std::move(file), bold}; }
    bool operator==(const Font&) const = default;
};

// The lines of a text after wrapping, in content units.
struct TextLayout {
    std::vector<std::string> lines;
    std::vector<float> lineWidths;
    float lineHeight = 0;
    float width = 0;   // the widest line, or the wrap width for wrapped text
    float height = 0;  // lines x lineHeight
};

struct TextOptions {
    std::string text;
    float x = 0, y = 0;
    float width = 0;  // wrap width; 0 keeps the text on one line (line breaks still break)
    Font font = Font::system();
    float fontSize = 24;  // points = content units
    TextAlign align = TextAlign::Left;
    Color color{1, 1, 1, 1};
};

// A text. Embossed texts carry a highlight one unit below-right and a shadow one unit above-left.
class Text : public DisplayObject {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    // The size the text is drawn at: the size set, or less where the text is fitted to a width.
    float fontSize() const;
    void setFontSize(float size);
    // Keeps the widest line within `width` units, as on a plate: where the text is wider at its
    // size, it is set in a smaller font (down to 60 % of the size; see fittingFontSize in
    // platform/text_layout.h), also after every later change of text or size. 0: never.
    void setFitWidth(float width);
    float fitWidth() const { return fitWidth_; }
    const Font& font() const { return font_; }
    void setFont(Font font);
    float wrapWidth() const { return wrapWidth_; }
    void setWrapWidth(float width);
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align) { align_ = align; }

    Color fillColor() const { return color_; }
    void setFillColor(Color c) { color_ = c; }
    void setFillColor(float r, float g, float b, float a = 1) { color_ = {r, g, b, a}; }

    bool embossed() const { return embossed_; }
    Color highlightColor() const { return highlight_; }
    Color shadowColor() const { return shadow_; }
    void setEmbossColor(Color highlight, Color shadow) {
        highlight_ = highlight;
        shadow_ = shadow;
    }

    const TextLayout& layout() const;
    float width() const override { return layout().width; }
    float height() const override { return layout().height; }
    Bounds localBounds() const override { return anchoredBox(width(), height()); }

    Text(Display& display, const TextOptions& options, bool embossed);

  private:
    std::string text_;
    Font font_;
    float fontSize_;
    float wrapWidth_;
    float fitWidth_ = 0;
    mutable float drawnSize_ = 0;
    TextAlign align_;
    Color color_;
    bool embossed_;
    Color highlight_{1, 1, 1, 0.8f};
    Color shadow_{0.2f, 0.2f, 0.2f, 0.8f};
    mutable TextLayout layout_;
    mutable bool layoutDirty_ = true;
};

class Button;
struct ButtonOptions;

// Creates display objects and owns the tree. Objects created on `stage()` belong to no scene and
// are drawn above every scene (a splash screen that stays over the first scene's fade-in).
class Display {
  public:
    explicit Display(AssetSource& assets);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Group& stage() { return *stage_; }
    Group& root() { return *root_; }
    const Group& root() const { return *root_; }
    // The layers the scene manager puts its views in; scenes do not use them directly.
    Group& sceneLayer() { return *sceneLayer_; }
    Group& overlayLayer() { return *overlayLayer_; }
    // Above the stage: the keyboard's focus ring and the pointer's highlight (platform/focus.h).
    Group& focusLayer() { return *focusLayer_; }

    Group* newGroup(Group& parent);
    // An image at its size in the file, with its centre at (x, y).
    Image* newImage(Group& parent, const std::string& file, float x = 0, float y = 0);
    // An image drawn at the given size.
    Image* newImageRect(Group& parent, const std::string& file, float w, float h);
    // A sheet with frames of the given size; frameCount 0 takes every whole frame of the image.
    ImageSheet newImageSheet(const std::string& file, int frameWidth, int frameHeight,
                             int frameCount = 0);
    // One frame (1-based) of a sheet, at the frame's size.
    Image* newImage(Group& parent, const ImageSheet& sheet, int frame);
    Sprite* newSprite(Group& parent, const ImageSheet& sheet, const SpriteSequence& sequence);
    // A rectangle of the given size centred on (x, y).
    Rect* newRect(Group& parent, float x, float y, float w, float h);
    Rect* newRoundedRect(Group& parent, float x, float y, float w, float h, float radius);
    Text* newText(Group& parent, const TextOptions& options);
    Text* newEmbossedText(Group& parent, const TextOptions& options);
    Button* newButton(Group& parent, const ButtonOptions& options);

    // Whether `pic/` holds a picture, asked without loading it (no message when it does not).
    bool hasImage(const std::string& file);
    AssetSource& assets() { return assets_; }
    // Observers told about every object as it is removed (tweens and touch focus let go of it).
    void addRemovalObserver(std::function<void(DisplayObject&)> observer);
    // Deletes the objects removed since the last call. The platform calls it between events.
    void collectGarbage();
    // Advances the playing sprites by one frame step of `us` microseconds.
    void advanceSprites(std::int64_t us);

    ListenerId nextListenerId() { return ++lastListenerId_; }

  private:
    friend class DisplayObject;
    friend class Sprite;
    template <class T>
    T* add(Group& parent, std::unique_ptr<T> object);
    void retire(std::unique_ptr<DisplayObject> object);
    void notifyRemoved(DisplayObject& object);

    AssetSource& assets_;
    std::unique_ptr<Group> root_;
    Group* sceneLayer_ = nullptr;
    Group* overlayLayer_ = nullptr;
    Group* stage_ = nullptr;
    Group* focusLayer_ = nullptr;
    std::vector<std::unique_ptr<DisplayObject>> graveyard_;
    std::vector<std::function<void(DisplayObject&)>> removalObservers_;
    std::vector<Sprite*> playingSprites_;
    ListenerId lastListenerId_ = 0;
};

// Finds the objects in a tree, in drawing order, for which `pred` holds.
std::vector<DisplayObject*> findObjects(const Group& root,
                                        const std::function<bool(const DisplayObject&)>& pred);

}  // namespace hb
