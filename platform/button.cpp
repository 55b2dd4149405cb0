// Buttons: the pressed look follows a touch that began on the button; release fires on it.
#include "platform/button.h"

#include "platform/events.h"
#include "platform/text_layout.h"

namespace hb {

// Builds a push button from two looks stacked in one group, with the label added last, and turns
// touches into press and release callbacks. A touch that begins sets tracking_, moves switch the
// looks as the finger leaves and returns, and the end fires onRelease_ only inside the default
// look. During a touch, changes of look go through showPressed, which keeps pressed_, the two
// looks and the label colour in step.
std::string overImageName(const std::string& file) {
    const auto dot = file.rfind('.');
    const auto slash = file.rfind('/');
    // A dot before the last slash belongs to a folder, so "a.b/plate" becomes "a.b/plateOver".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return file + "Over";
    }
    return file.substr(0, dot) + "Over" + file.substr(dot);
}

Button::Button(Display& display, const ButtonOptions& o)
    : Group(display, DisplayKind::Button),
      labelColor_(o.labelColor),
      labelOverColor_(o.labelOverColor),
      onPress_(o.onPress),
      onRelease_(o.onRelease) {
    x = o.x;
    y = o.y;
    focusable = true;
    if (o.defaultFile.empty()) {
        Rect* normal = display.newRoundedRect(*this, 0, 0, o.width, o.height, o.cornerRadius);
        normal->setFillColor(o.fillColor);
        Rect* pressed = display.newRoundedRect(*this, 0, 0, o.width, o.height, o.cornerRadius);
        pressed->setFillColor(o.fillOverColor);
        default_ = normal;
        over_ = pressed;
    } else {
        default_ = display.newImage(*this, o.defaultFile);
        over_ =
            display.newImage(*this, o.overFile.empty() ? overImageName(o.defaultFile) : o.overFile);
    }
    over_->isVisible = false;
    TextOptions t;
    t.text = o.label;
    t.x = o.labelXOffset;
    t.y = o.labelYOffset;
    t.font = o.font;
    t.fontSize = o.fontSize;
    t.color = o.labelColor;
    t.align = TextAlign::Center;
    label_ = o.embossedLabel ? display.newEmbossedText(*this, t) : display.newText(*this, t);
    // Needs default_ in place, because a negative width is worked out from the button's own width,
    // which is that of default_.
    setLabelWidth(o.labelWidth);
    addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

const std::string& Button::label() const {
    return label_->text();
}
void Button::setLabel(std::string label) {
    label_->setText(std::move(label));
}

void Button::setLabelColors(Color normal, Color pressed) {
    labelColor_ = normal;
    labelOverColor_ = pressed;
    label_->setFillColor(pressed_ ? labelOverColor_ : labelColor_);
}

void Button::setLabelWidth(float width) {
    label_->setFitWidth(width < 0 ? plateTextWidth(this->width()) : width);
}

// Disabling in mid-touch drops the touch, so its end fires no release even if the button is
// enabled again before then.
void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        tracking_ = false;
        showPressed(false);
    }
}

void Button::showPressed(bool pressed) {
    pressed_ = pressed;
    default_->isVisible = !pressed;
    over_->isVisible = pressed;
    label_->setFillColor(pressed ? labelOverColor_ : labelColor_);
}

// Tests default_ even while it is hidden, so both looks share one touch area. A transform that
// cannot be inverted, such as a zero scale, counts as outside.
bool Button::isInside(float px, float py) const {
    Vec2 local;
    if (!default_->contentToLocal({px, py}, local)) return false;
    return default_->localBounds().contains(local);
}

bool Button::onTouch(const TouchEvent& e) {
    if (!enabled_) return false;
    switch (e.phase) {
        case TouchPhase::Began:
            tracking_ = true;
            showPressed(true);
            if (onPress_) onPress_(*this);
            return true;
        case TouchPhase::Moved:
            if (tracking_) showPressed(isInside(e.x, e.y));
            return tracking_;
        case TouchPhase::Ended: {
            if (!tracking_) return false;
            tracking_ = false;
            const bool inside = isInside(e.x, e.y);
            showPressed(false);
            // The callback may remove the button; nothing of it is touched afterwards.
            if (inside && onRelease_) {
                // The copy keeps the running function alive if it calls setOnRelease on this
                // button.
                auto release = onRelease_;
                release(*this);
            }
            return true;
        }
        case TouchPhase::Cancelled:
            // A cancelled touch ends like a release outside the button: no callback.
            tracking_ = false;
            showPressed(false);
            return true;
    }
    return false;
}

}  // namespace hb
