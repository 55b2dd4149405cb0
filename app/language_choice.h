// Choosing the text language from the device's locale and interface language.
#pragma once

#include <string>
#include <string_view>

#include "data/language.h"

namespace hb {

struct LocalePreferences {
    std::string language;           // locale language, e.g. "zh"
    std::string country;            // locale country, e.g. "TW"
    std::string interfaceLanguage;  // e.g. "zh-Hant-HK"
};

// zh-Hant when the locale or interface language names the Traditional script, zh-Hans when it
// names the Simplified one, for plain Chinese by the country (TW Traditional, else Simplified),
// English otherwise. A missing preference is an empty text. Logs "language:" and the code.
Language chooseLanguage(const LocalePreferences& prefs);

// The preferences of this desktop, from the environment: the locale from LC_ALL, LC_MESSAGES or
// LANG (the first that is set and not empty), the interface language from the first entry of
// LANGUAGE, written as a language tag with the script that a Chinese region implies
// ("zh_TW" gives "zh-Hant-TW").
LocalePreferences readLocalePreferences();

// The same from given values (a variable that is unset is passed as empty).
LocalePreferences localePreferencesFrom(std::string_view lcAll, std::string_view lcMessages,
                                        std::string_view lang, std::string_view languageList);

}  // namespace hb
