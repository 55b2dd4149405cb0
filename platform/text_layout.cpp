// The line-breaking rules shared by every back end.
#include "platform/text_layout.h"

#include <algorithm>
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

// Words, single blanks and single Chinese characters, in order.
std::vector<std::string> tokens(const std::string& s) {
    std::vector<std::string> out;
    std::string word;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const char32_t cp = nextCodePoint(s, i);
        const std::string ch = s.substr(at, i - at);
        if (cp == ' ' || cp == '\t' || breaksAnywhere(cp)) {
            if (!word.empty()) out.push_back(std::move(word));
            word.clear();
            out.push_back(cp == '\t' ? " " : ch);
        } else {
            word += ch;
        }
    }
    if (!word.empty()) out.push_back(word);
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
            out.lines.push_back(para);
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

}  // namespace hb
