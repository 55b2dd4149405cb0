// The language rule and the desktop's locale readers.
#include "app/language_choice.h"

#include <cstdlib>

#include "app/debug_log.h"

namespace hb {

namespace {

// Turns locale settings into one of three text languages. The environment's values are split into
// language and country, and the first entry of LANGUAGE becomes an interface language tagged with
// its script. chooseLanguage compares these texts in upper case, script names first and the
// country last. Bytes outside a to z pass through unchanged, so the Chinese name can be compared
// as it stands.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& ch : out) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return out;
}

bool contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

// "zh_TW.UTF-8@euro" -> language "zh", country "TW".
void splitLocale(std::string_view locale, std::string& language, std::string& country) {
    // The encoding goes first: in "C.UTF-8" the '-' would otherwise be taken for the separator and
    // leave "C.UTF" as the language.
    const size_t end = locale.find_first_of(".@");
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    const size_t sep = locale.find_first_of("_-");
    language = std::string(locale.substr(0, sep));
    country = sep == std::string_view::npos ? std::string() : std::string(locale.substr(sep + 1));
    // These two name no language, so they count as no preference.
    if (language == "C" || language == "POSIX") language.clear();
}

std::string_view env(const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr ? std::string_view{} : std::string_view{v};
}

}  // namespace

Language chooseLanguage(const LocalePreferences& prefs) {
    const std::string lang = upper(prefs.language);
    const std::string country = upper(prefs.country);
    const std::string ui = upper(prefs.interfaceLanguage);
    Language chosen = Language::en;
    // HANT is tested first, so it wins when the locale and the interface language name different
    // scripts.
    if (contains(lang, "HANT") || contains(ui, "HANT")) {
        chosen = Language::zhHant;
    } else if (contains(lang, "HANS") || contains(ui, "HANS")) {
        chosen = Language::zhHans;
    } else if (lang == "ZH" || lang == "中文" || ui == "ZH" || ui == "中文") {
        chosen = country == "TW" ? Language::zhHant : Language::zhHans;
    }
    debugLog("language:" + std::string(languageCode(chosen)));
    return chosen;
}

LocalePreferences localePreferencesFrom(std::string_view lcAll, std::string_view lcMessages,
                                        std::string_view lang, std::string_view languageList) {
    LocalePreferences prefs;
    const std::string_view locale = !lcAll.empty()        ? lcAll
                                    : !lcMessages.empty() ? lcMessages
                                                          : lang;
    splitLocale(locale, prefs.language, prefs.country);

    std::string_view first = languageList.substr(0, languageList.find(':'));
    std::string uiLanguage, uiCountry;
    splitLocale(first, uiLanguage, uiCountry);
    if (!uiLanguage.empty()) {
        prefs.interfaceLanguage = uiLanguage;
        const std::string region = upper(uiCountry);
        // "zh-Hant-TW" splits into "zh" and "Hant-TW", which already holds a script and gets no
        // second one. A bare "zh" stays without a script, so chooseLanguage falls back to the
        // locale's country.
        if (uiLanguage == "zh" && !region.empty() && !contains(region, "HAN")) {
            const bool traditional = region == "TW" || region == "HK" || region == "MO";
            prefs.interfaceLanguage += traditional ? "-Hant" : "-Hans";
        }
        if (!uiCountry.empty()) prefs.interfaceLanguage += "-" + uiCountry;
    }
    return prefs;
}

LocalePreferences readLocalePreferences() {
    return localePreferencesFrom(env("LC_ALL"), env("LC_MESSAGES"), env("LANG"), env("LANGUAGE"));
}

}  // namespace hb
