// What the game's scenes share on screen: colours, font sizes by language, backgrounds, buttons,
// and the distances that keep edge elements clear of the safe-area insets.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/platform/session.h"
#include "platform/button.h"
#include "platform/platform.h"
#include "platform/text_layout.h"

namespace hb::ui {

inline constexpr Color gold{0.95f, 0.67f, 0, 1};
inline constexpr Color pressedBrown{0.4f, 0.2f, 0, 1};
inline constexpr Color olive{0.45f, 0.45f, 0.1f, 1};
inline constexpr Color ink{0.17f, 0.13f, 0.09f, 1};
inline constexpr Color paper{0.95f, 0.91f, 0.81f, 1};
inline constexpr Color white{1, 1, 1, 1};

// A picture stretched over the whole visible screen, centred: the landscape or portrait file.
Image* background(Scene& scene, const char* landscapeFile, const char* portraitFile);

// The safe-area insets of the screen as held now, in content units.
struct Insets {
    float top = 0, left = 0, bottom = 0, right = 0;
};
Insets insets(const GameScene& scene);

// A button with a default image and its "Over" image; an empty label for icon buttons.
Button* imageButton(Scene& scene, Group& parent, const std::string& file, float x, float y,
                    const std::string& label, float labelSize, std::function<void()> onRelease);

// Keeps a button's label within the plate less `margin` units (and never nearer its edges than
// the plate's own margins), for a label that shares its plate with a picture.
void fitLabel(Button* button, float margin = 24);

// The round back icon in the top-left corner, `margin` units in from the insets.
Button* backButton(GameScene& scene, float margin, std::function<void()> onRelease,
                   float extraTop = 0);

// A plain text; anchors default to the centre.
Text* label(Scene& scene, Group& parent, const std::string& text, float size, Color color,
            bool bold = false);
Text* embossedLabel(Scene& scene, Group& parent, const std::string& text, float size, Color color,
                    Font font = Font::systemBold());

}  // namespace hb::ui
