// The line-breaking and fitting rules shared by every back end.
#include "platform/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace hb {

namespace {

// The code point at s[i], advancing i past it; malformed bytes count as one character each.
char32_t nextCodePoint(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + static_cast<std::size_t>(len) > s.size()) len = 1;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cc >> 6) != 2) {
            len = 1;
            cp = c;
            break;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

// Characters between which a line may break even without a blank (Chinese and Japanese).
bool breaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Marks that may not start a line, as they close what stands before them, and marks that may not
// end one, as they open what follows.
constexpr std::u32string_view closingMarks =
    U")]},.;:!?%\u00B7\u2014\u2015\u2019\u201D\u2025\u2026"
    U"、。〉》」』】〕〗〙〛〞〟・！％），．：；？］｝～｡｣､";
constexpr std::u32string_view openingMarks = U"([{\u2018\u201C〈《「『【〔〖〘〚〝（［｛｢";

bool isClosingMark(char32_t cp) {
    return closingMarks.find(cp) != std::u32string_view::npos;
}
bool isOpeningMark(char32_t cp) {
    return openingMarks.find(cp) != std::u32string_view::npos;
}

constexpr char32_t wordJoiner = 0x2060;
constexpr char32_t zeroWidthNoBreakSpace = 0xFEFF;

// The text without its no-break marks.
std::string withoutMarks(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const char32_t cp = nextCodePoint(s, i);
        if (cp != wordJoiner && cp != zeroWidthNoBreakSpace) out.append(s, at, i - at);
    }
    return out;
}

// The units a line is filled with, in order: single blanks, and runs of characters between which
// no line may break (a word, a Chinese character with the marks that cling to it, characters
// joined by no-break marks). The marks themselves are left out.
std::vector<std::string> tokens(const std::string& s) {
    std::vector<std::string> out;
    std::string unit;
    char32_t previous = 0;  // the unit's last character; 0 at the unit's start
    bool joined = false;    // a no-break mark stands since that character
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const char32_t cp = nextCodePoint(s, i);
        if (cp == wordJoiner || cp == zeroWidthNoBreakSpace) {
            joined = true;
            continue;
        }
        if (cp == ' ' || cp == '\t') {
            if (!unit.empty()) out.push_back(std::move(unit));
            unit.clear();
            out.emplace_back(" ");
            previous = 0;
            joined = false;
            continue;
        }
        const bool mayBreak = previous != 0 && !joined && !isOpeningMark(previous) &&
                              !isClosingMark(cp) &&
                              (breaksAnywhere(previous) || breaksAnywhere(cp));
        if (mayBreak) {
            out.push_back(std::move(unit));
            unit.clear();
        }
        unit.append(s, at, i - at);
        previous = cp;
        joined = false;
    }
    if (!unit.empty()) out.push_back(std::move(unit));
    return out;
}

std::string rtrimBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

TextLayout wrapText(const std::string& text, float wrapWidth, float lineHeight,
                    const TextMeasure& measure) {
    TextLayout out;
    out.lineHeight = lineHeight;
    std::vector<std::string> paragraphs;
    {
        std::string cur;
        for (char ch : text) {
            if (ch == '\n') {
                paragraphs.push_back(rtrimBlanks(cur));
                cur.clear();
            } else if (ch != '\r') {
                cur += ch;
            }
        }
        paragraphs.push_back(cur);
    }
    for (const std::string& para : paragraphs) {
        if (wrapWidth <= 0) {
            out.lines.push_back(withoutMarks(para));
            continue;
        }
        std::string current;
        auto pushCurrent = [&] {
            out.lines.push_back(rtrimBlanks(current));
            current.clear();
        };
        for (const std::string& tok : tokens(para)) {
            const bool blank = tok == " ";
            if (current.empty() && blank && !out.lines.empty()) continue;
            if (measure(current + tok) <= wrapWidth) {
                current += tok;
                continue;
            }
            if (blank) {
                pushCurrent();
                continue;
            }
            if (!rtrimBlanks(current).empty()) pushCurrent();
            current.clear();
            if (measure(tok) <= wrapWidth) {
                current = tok;
                continue;
            }
            // A word wider than the line: break it between characters.
            for (std::size_t i = 0; i < tok.size();) {
                const std::size_t at = i;
                nextCodePoint(tok, i);
                const std::string ch = tok.substr(at, i - at);
                if (!current.empty() && measure(current + ch) > wrapWidth) pushCurrent();
                current += ch;
            }
        }
        pushCurrent();
    }
    for (const std::string& line : out.lines) {
        const float w = measure(line);
        out.lineWidths.push_back(w);
        out.width = std::max(out.width, w);
    }
    if (wrapWidth > 0) out.width = wrapWidth;
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

std::string withoutNoBreakMarks(const std::string& text) {
    return withoutMarks(text);
}

float plateTextWidth(float plateWidth) {
    return std::max(0.0f, plateWidth - 2 * std::max(10.0f, 0.08f * plateWidth));
}

float fittingFontSize(float size, float width, const std::function<float(float)>& widthAt) {
    const float smallest = size * kSmallestFitShare;
    const float wide = widthAt(size);
    if (size <= 0 || wide <= width) return size;
    // Widths grow about in proportion to the size: start there, then step down to a fit.
    float s = std::floor(size * std::max(width, 0.0f) / wide * 2) / 2;
    s = std::clamp(s, smallest, size - 0.5f);
    while (s + 1 <= size && widthAt(s + 0.5f) <= width) s += 0.5f;
    while (s - 0.5f >= smallest && widthAt(s) > width) s -= 0.5f;
    return std::max(s, smallest);
}

}  // namespace hb
