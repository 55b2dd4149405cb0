// The text table: every text a scene shows, by key and language.
#pragma once

#include <optional>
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

// The language texts are shown in; chosen once at start-up.
extern Language language;

// Text of a key in a column given by its code ("pt", "zh-Hant", ...), or nothing when the key or
// the column does not exist.
std::optional<std::string_view> findTranslation(std::string_view key, std::string_view code);

// Text of a key in a language. There is no fallback to another language: an unknown key gives an
// empty text, which the key table test keeps from happening.
std::string_view tr(std::string_view key, Language l);
inline std::string_view tr(std::string_view key) {
    return tr(key, language);
}

}  // namespace hb
