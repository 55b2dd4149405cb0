// The text table: every text a scene shows, by key and language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/language.h"

namespace hb {

struct TranslationRow {
    std::string_view key;
    std::string_view texts[translationColumnCount];  // indexed like translationColumnCodes
};

// The whole table, one row per key.
struct TranslationTable {
    const TranslationRow* rows;
    int count;
};
TranslationTable translations();

// Text of a key in a column given by its code ("pt", "zh-Hant", ...), or nothing when the key or
// the column does not exist.
std::optional<std::string_view> findTranslation(std::string_view key, std::string_view code);

// Text of a key in a language. There is no fallback to another language: an unknown key gives an
// empty text, which the key table test keeps from happening.
std::string_view tr(std::string_view key, Language l);

// Texts joined with numbers and separators. After Chinese text the separators are the full-width
// ones, which carry their own space.
// "Winning Rounds: 27", "勝局數：27".
std::string withColon(std::string_view label, std::string_view value, Language l);
// "(Linzi)", "（臨淄）".
std::string inBrackets(std::string_view text, Language l);
// A bracketed lead before a text: "(Linzi) Match Result", "（臨淄）對局結果".
std::string beforeText(std::string_view lead, std::string_view text, Language l);
// A text that trails off: "Pause ...", "暫停……".
std::string trailingOff(std::string_view text, Language l);

}  // namespace hb
