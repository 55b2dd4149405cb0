// The more-games catalogue (a data file) and the one way a store page is opened.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/language.h"

namespace hb {

struct MoreGamesApp {
    std::string key;             // names the icon "moreGames_<key>.png" and the titles
    std::string androidPackage;  // e.g. "com.example.game"
    std::string iosAppId;        // digits
    std::vector<std::pair<std::string, std::string>> titles;  // language code, title
    // The title for a language code, or nothing.
    const std::string* title(std::string_view code) const;
};

struct MoreGamesCatalogue {
    std::vector<MoreGamesApp> apps;
    // Keys in display order: for zh-Hant, for zh-Hans, and for every other language.
    std::vector<std::string> orderHant, orderHans, orderOther;

    const MoreGamesApp* find(std::string_view key) const;
    const std::vector<std::string>& order(Language l) const;
};

// Reads a catalogue:
//   {"apps": [{"key": "k", "android": "com.x.y", "ios": "123", "titles": {"en": "..", ...}}],
//    "orders": {"zh-Hant": ["k", ...], "zh-Hans": [...], "other": [...]}}
// Nothing, with the fault in `error`, for a text that is not such a catalogue (a key that is not
// letters, digits, '_' or '-', a malformed store identifier, an order naming an unknown app).
std::optional<MoreGamesCatalogue> parseMoreGamesCatalogue(std::string_view text,
                                                          std::string& error);
std::optional<MoreGamesCatalogue> loadMoreGamesCatalogue(const std::filesystem::path& file,
                                                         std::string& error);

// The entries a page shows: the display order of the language, at most `capacity`, stopping at
// the first entry without a title in the language or without an icon.
std::vector<const MoreGamesApp*> moreGamesPage(
    const MoreGamesCatalogue& catalogue, Language l, int capacity,
    const std::function<bool(const std::string&)>& hasIcon);

std::string moreGamesIconFile(const MoreGamesApp& app);

// The web address of an app's store page from a template of the build, in which "{key}",
// "{android}" and "{ios}" stand for the app's identifiers. Nothing unless the result is an
// https:// address without blanks, quotes or control characters.
std::optional<std::string> storeWebAddress(std::string_view addressTemplate,
                                           const MoreGamesApp& app);

// An https:// address of at most 2048 printable ASCII characters without blanks, quotes,
// backslashes, angle brackets or braces.
bool isSafeWebAddress(std::string_view address);

// Opens an https:// address with the desktop's browser: xdg-open is run directly with the address
// as its one argument, never through a shell. False for any other address or when it cannot run.
// With an opener given (a page: a new tab), the checked address goes to it instead.
using WebAddressOpener = std::function<bool(const std::string&)>;
bool openWebAddress(const std::string& address, const WebAddressOpener& opener = {});

// How a store page is opened; the session holds one, which tests replace.
using StorePageOpener = std::function<bool(const MoreGamesApp&)>;
// The way the build configures: the configured address template through openWebAddress (with
// the given opener), or nothing when no template is set.
StorePageOpener configuredStorePageOpener(WebAddressOpener webOpener = {});
// False when there is no opener or it opened nothing.
bool openStorePage(const StorePageOpener& opener, const MoreGamesApp& app);

}  // namespace hb
