// Buttons: a default and a pressed ("Over") image with a label, and press and release callbacks.
#pragma once

#include "platform/display.h"

#include <functional>
#include <string>

namespace hb {

class Button;

struct ButtonOptions {
    float x = 0, y = 0;
    std::string defaultFile;  // e.g. "buttonM.png"
    std::string overFile;     // the pressed look; empty: "buttonMOver.png" for "buttonM.png"
    // Without a default file the button is a rounded rectangle of this size and these colours.
    float width = 200, height = 64, cornerRadius = 12;
    Color fillColor{0.66f, 0.14f, 0.11f, 1};
    Color fillOverColor{0.49f, 0.10f, 0.08f, 1};
    std::string label;  // may be empty
    Font font = Font::systemBold();
    float fontSize = 28;
    Color labelColor{1, 1, 1, 1};
    Color labelOverColor{0.8f, 0.8f, 0.8f, 1};
    // Offset of the label from the button's centre; icon buttons put it in a band at the bottom.
    float labelXOffset = 0, labelYOffset = 0;
    bool embossedLabel = false;
    // The widest the label may be; a longer label is set smaller (Text::setFitWidth). Below 0:
    // the button's width less its margins (plateTextWidth); 0: no limit.
    float labelWidth = -1;
    // onPress when a touch begins on the button; onRelease when it ends on it.
    std::function<void(Button&)> onPress;
    std::function<void(Button&)> onRelease;
};

// "buttonM.png" -> "buttonMOver.png": the pressed look of a button image.
std::string overImageName(const std::string& file);

// A group of the two images and the label, centred on its position. While a touch that began on
// it stays on it, the button shows its pressed look. Its size is the size of its default image.
// The label keeps clear of the plate's edges: a label too long for it is set in a smaller font.
class Button : public Group {
  public:
    Button(Display& display, const ButtonOptions& options);

    const std::string& label() const;
    void setLabel(std::string label);
    Text* labelText() const { return label_; }
    // The two looks: images, or rounded rectangles for a button without pictures.
    DisplayObject* defaultLook() const { return default_; }
    DisplayObject* overLook() const { return over_; }

    bool isPressed() const { return pressed_; }
    // A disabled button ignores touches (and lets them through to what lies beneath).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setOnPress(std::function<void(Button&)> f) { onPress_ = std::move(f); }
    void setOnRelease(std::function<void(Button&)> f) { onRelease_ = std::move(f); }
    void setLabelColors(Color normal, Color pressed);
    // As ButtonOptions::labelWidth: for a label that shares the plate with a picture.
    void setLabelWidth(float width);

    float width() const override { return default_->width(); }
    float height() const override { return default_->height(); }

  private:
    bool onTouch(const TouchEvent& event);
    bool isInside(float x, float y) const;
    void showPressed(bool pressed);

    DisplayObject* default_ = nullptr;
    DisplayObject* over_ = nullptr;
    Text* label_ = nullptr;
    Color labelColor_, labelOverColor_;
    bool pressed_ = false;
    bool enabled_ = true;
    bool tracking_ = false;
    std::function<void(Button&)> onPress_, onRelease_;
};

}  // namespace hb
