// The three text languages of the game and the fifteen columns of the text table.
#pragma once

#include <cstdint>
#include <string_view>

namespace hb {

// The text language in force; its value is the column of the translations and the capital list.
enum class Language : int8_t {
    en = 0,
    zhHant = 1,
    zhHans = 2,
};

// Codes of every column of the text table, in column order; only the first three are ever chosen.
constexpr int translationColumnCount = 15;
constexpr std::string_view translationColumnCodes[translationColumnCount] = {
    "en", "zh-Hant", "zh-Hans", "pt", "es", "ja", "ko", "ru",
    "fr", "de",      "it",      "hi", "id", "th", "vi",
};

constexpr std::string_view languageCode(Language l) {
    return translationColumnCodes[static_cast<int>(l)];
}

constexpr bool isChinese(Language l) {
    return l == Language::zhHant || l == Language::zhHans;
}

// Per-language image files end in one of these before the extension ("appTitle2" + suffix).
constexpr std::string_view languageImageSuffix(Language l) {
    return l == Language::zhHant ? "_cht" : l == Language::zhHans ? "_chs" : "_en";
}

}  // namespace hb
