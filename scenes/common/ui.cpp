// Shared pieces of the scenes' screens.
#include "scenes/common/ui.h"

#include "app/scale_mode.h"
#include "data/translations.h"

#include <algorithm>

namespace hb::ui {

// Makes the pictures, buttons and texts that the scenes lay out, in most cases by filling an
// options record and handing it to the scene's display. Each maker returns a pointer to the new
// object, so the caller can still move or restyle it. The back button is built from the general
// image button and then placed with the insets, so it follows the screen as it is held when the
// button is made.
Image* background(Scene& scene, const char* landscapeFile, const char* portraitFile) {
    const ScreenMetrics& m = scene.screen();
    Image* bg =
        scene.display().newImageRect(scene.view(), m.landscape ? landscapeFile : portraitFile,
                                     m.actualContentWidth, m.actualContentHeight);
    bg->setPosition(m.centerX, m.centerY);
    return bg;
}

Insets insets(const GameScene& scene) {
    const SafeAreaInsets& i = scene.platform().device().insets();
    // One ratio serves all four sides: a top inset of 40 at ratio 0.5 gives 20. The braces must
    // keep the field order top, left, bottom, right.
    const auto r = static_cast<float>(scene.session().insetAspectRatio);
    return {i.top * r, i.left * r, i.bottom * r, i.right * r};
}

Button* imageButton(Scene& scene, Group& parent, const std::string& file, float x, float y,
                    const std::string& label, float labelSize, std::function<void()> onRelease) {
    ButtonOptions o;
    o.defaultFile = file;
    o.x = x;
    o.y = y;
    o.label = label;
    o.fontSize = labelSize;
    o.font = Font::systemBold();
    o.labelColor = gold;
    o.labelOverColor = pressedBrown;
    o.onRelease = [f = std::move(onRelease)](Button&) {
        // Calling an empty std::function throws, so a button made without a handler has to be let
        // through here.
        if (f) f();
    };
    return scene.display().newButton(parent, o);
}

void fitLabel(Button* b, float margin) {
    b->setLabelWidth(std::min(plateTextWidth(b->width()), b->width() - margin));
}

Button* backButton(GameScene& scene, float margin, std::function<void()> onRelease,
                   float extraTop) {
    Button* b = imageButton(scene, scene.view(), "backIcon.png", 0, 0, "", 0, std::move(onRelease));
    b->name = "backButton";
    const Insets in = insets(scene);
    // The size is known only once the button exists, hence the 0, 0 above. With width 60, margin
    // 10 and left inset 20, the centre goes to x 60 and the left edge to 30.
    b->setPosition(b->width() / 2 + margin + in.left, b->height() / 2 + margin + in.top + extraTop);
    return b;
}

Text* label(Scene& scene, Group& parent, const std::string& s, float size, Color color, bool bold) {
    TextOptions o;
    o.text = s;
    o.fontSize = size;
    o.color = color;
    o.font = bold ? Font::systemBold() : Font::system();
    return scene.display().newText(parent, o);
}

Text* embossedLabel(Scene& scene, Group& parent, const std::string& s, float size, Color color,
                    Font font) {
    TextOptions o;
    o.text = s;
    o.fontSize = size;
    o.color = color;
    o.font = std::move(font);
    Text* t = scene.display().newEmbossedText(parent, o);
    t->setEmbossColor({1, 1, 1, 0.6f}, {0.2f, 0.15f, 0.05f, 0.6f});
    return t;
}

}  // namespace hb::ui
