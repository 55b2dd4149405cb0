// Breaking a text into lines and fitting it to its plate: the same rules for every back end, with
// the widths measured by the back end's own font machinery.
#pragma once

#include "platform/display.h"

#include <functional>
#include <string>

namespace hb {

// The width of a piece of text in content units at the size being laid out.
using TextMeasure = std::function<float(const std::string&)>;

// Marks a place between two characters where a line must not break, inside a word such as
// "稱\u2060王". It is never drawn: laid-out lines come without it.
inline constexpr const char* kNoBreak = "\u2060";
// A text as it reads on screen: without its no-break marks.
std::string withoutNoBreakMarks(const std::string& text);

// Breaks `text` at line breaks, and between words and between Chinese characters so that no line
// is wider than `wrapWidth` (0: only at line breaks). Lines carry no trailing blanks. Chinese
// typography is kept: no line starts with a closing mark ("。", "，", "！", "）", "」", ...), none
// ends with an opening one ("（", "「", ...), and characters joined by kNoBreak stay on one line;
// a closing mark moves to the next line together with the character before it. Only a unit wider
// than a whole line is broken between any two characters.
TextLayout wrapText(const std::string& text, float wrapWidth, float lineHeight,
                    const TextMeasure& measure);

// The widest a text may be on a plate (a button, a banner, a header) of the given width: the plate
// less a margin on each side of 8 % of its width, and at least 10 units.
float plateTextWidth(float plateWidth);

// The smallest share of its size a text is shrunk to when it must fit a width.
inline constexpr float kSmallestFitShare = 0.6f;

// The font size at which a text fits `width`, given `widthAt(size)`, the width of its widest line
// laid out at a size: `size` itself when the text fits, else the largest smaller size in steps of
// half a point that fits, but never below `size` × kSmallestFitShare.
float fittingFontSize(float size, float width, const std::function<float(float)>& widthAt);

}  // namespace hb
