// Breaking a text into lines: the same rules for every back end, with the widths measured by
// the back end's own font machinery.
#pragma once

#include "platform/display.h"

#include <functional>
#include <string>

namespace hb {

// The width of a piece of text in content units at the size being laid out.
using TextMeasure = std::function<float(const std::string&)>;

// Breaks `text` at line breaks, and between words (and between any two Chinese characters) so
// that no line is wider than `wrapWidth` (0: only at line breaks); a word wider than a line is
// broken between characters. Lines carry no trailing blanks.
TextLayout wrapText(const std::string& text, float wrapWidth, float lineHeight,
                    const TextMeasure& measure);

}  // namespace hb
