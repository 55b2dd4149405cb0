// Reading the more-games catalogue, choosing a page, and opening a store page safely.
#include "app/more_games.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/debug_log.h"

#ifndef HB_STORE_WEB_ADDRESS
// The fallback applies only when the build has not defined the macro already. Its text is the
// template storeWebAddress fills in, with {key}, {android} and {ios} as placeholders.
#define HB_STORE_WEB_ADDRESS ""
#endif

extern char** environ;

namespace hb {

namespace {

// An empty text fails, so callers with an optional field must test for emptiness first.
bool allOf(std::string_view s, bool (*ok)(char)) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!ok(c)) return false;
    }
    return true;
}
bool alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// A key goes into an icon file name and a store address, so slashes, dots and braces are kept out.
bool keyChar(char c) {
    return alnum(c) || c == '_' || c == '-';
}
bool packageChar(char c) {
    return alnum(c) || c == '_' || c == '.';
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}

// An absent list is allowed and leaves `out` as it was. Keys are looked up in `c`, so the apps
// must have been read before any order.
bool readOrder(const nlohmann::json& orders, const char* name, const MoreGamesCatalogue& c,
               std::vector<std::string>& out, std::string& error) {
    if (!orders.contains(name)) return true;
    const nlohmann::json& list = orders[name];
    if (!list.is_array()) {
        error = std::string("orders.") + name + " is not a list";
        return false;
    }
    for (const auto& k : list) {
        // The type test must come first, because get throws on a value that is not a string.
        if (!k.is_string() || c.find(k.get<std::string>()) == nullptr) {
            error =
                std::string("orders.") + name + " names an app the catalogue lacks: " + k.dump();
            return false;
        }
        out.push_back(k.get<std::string>());
    }
    return true;
}

}  // namespace

// The codes must match exactly. The pointer refers into `titles` and lasts only while that list is
// unchanged.
const std::string* MoreGamesApp::title(std::string_view code) const {
    for (const auto& [c, t] : titles) {
        if (c == code) return &t;
    }
    return nullptr;
}

// The pointer refers into `apps`, so adding an app may invalidate it.
const MoreGamesApp* MoreGamesCatalogue::find(std::string_view key) const {
    for (const MoreGamesApp& a : apps) {
        if (a.key == key) return &a;
    }
    return nullptr;
}

const std::vector<std::string>& MoreGamesCatalogue::order(Language l) const {
    return l == Language::zhHant ? orderHant : l == Language::zhHans ? orderHans : orderOther;
}

// The first problem ends the reading with its reason in `error`; a half-read catalogue is never
// returned.
std::optional<MoreGamesCatalogue> parseMoreGamesCatalogue(std::string_view text,
                                                          std::string& error) {
    // The last argument turns off parse exceptions, so malformed text comes back as a discarded
    // value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    MoreGamesCatalogue c;
    if (doc.contains("apps")) {
        const nlohmann::json& apps = doc["apps"];
        if (!apps.is_array()) {
            error = "apps is not a list";
            return std::nullopt;
        }
        for (const auto& a : apps) {
            // A member that is missing or not a string reads as empty. For the key that means
            // refusal just below, which also stops an entry that is not an object before its
            // titles are touched; the two store ids may be empty.
            auto text = [&](const char* member) -> std::string {
                return a.is_object() && a.contains(member) && a[member].is_string()
                           ? a[member].get<std::string>()
                           : std::string();
            };
            MoreGamesApp app{text("key"), text("android"), text("ios"), {}};
            if (!allOf(app.key, keyChar) || app.key.size() > 64) {
                error = "an app's key must be letters, digits, '_' or '-': " + a.dump();
                return std::nullopt;
            }
            // The app is not in the list yet, so this compares it with the earlier ones only.
            if (c.find(app.key) != nullptr) {
                error = "the key " + app.key + " appears twice";
                return std::nullopt;
            }
            if (!app.androidPackage.empty() && !allOf(app.androidPackage, packageChar)) {
                error = "the Android package of " + app.key + " is malformed";
                return std::nullopt;
            }
            if (!app.iosAppId.empty() && !allOf(app.iosAppId, digit)) {
                error = "the iOS app id of " + app.key + " is not digits";
                return std::nullopt;
            }
            if (a.contains("titles")) {
                if (!a["titles"].is_object()) {
                    error = "the titles of " + app.key + " are not an object";
                    return std::nullopt;
                }
                for (const auto& [code, title] : a["titles"].items()) {
                    if (!title.is_string()) {
                        error = "a title of " + app.key + " is not a text";
                        return std::nullopt;
                    }
                    app.titles.emplace_back(code, title.get<std::string>());
                }
            }
            c.apps.push_back(std::move(app));
        }
    }
    if (doc.contains("orders")) {
        const nlohmann::json& orders = doc["orders"];
        if (!orders.is_object()) {
            error = "orders is not an object";
            return std::nullopt;
        }
        // Evaluation stops at the first bad list, so `error` keeps that list's reason.
        if (!readOrder(orders, "zh-Hant", c, c.orderHant, error) ||
            !readOrder(orders, "zh-Hans", c, c.orderHans, error) ||
            !readOrder(orders, "other", c, c.orderOther, error)) {
            return std::nullopt;
        }
    }
    return c;
}

std::optional<MoreGamesCatalogue> loadMoreGamesCatalogue(const std::filesystem::path& file,
                                                         std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto c = parseMoreGamesCatalogue(text.str(), error);
    if (!c) error = file.string() + ": " + error;
    return c;
}

// The page holds pointers into the catalogue, which must outlive it unchanged. The first entry
// without a title in this language or without an icon ends the page instead of being skipped: with
// the order A, B, C and no icon for B, the page is A alone. A capacity of zero or less gives an
// empty page.
std::vector<const MoreGamesApp*> moreGamesPage(
    const MoreGamesCatalogue& catalogue, Language l, int capacity,
    const std::function<bool(const std::string&)>& hasIcon) {
    std::vector<const MoreGamesApp*> page;
    for (const std::string& key : catalogue.order(l)) {
        if (static_cast<int>(page.size()) >= capacity) break;
        const MoreGamesApp* app = catalogue.find(key);
        if (app == nullptr || app->title(languageCode(l)) == nullptr ||
            !hasIcon(moreGamesIconFile(*app))) {
            break;
        }
        page.push_back(app);
    }
    return page;
}

std::string moreGamesIconFile(const MoreGamesApp& app) {
    return "moreGames_" + app.key + ".png";
}

// One pass over the template, which never rescans inserted values. With the key "x", "a/{key}/b"
// becomes "a/x/b" before the final check. An id the app lacks is replaced by nothing.
std::optional<std::string> storeWebAddress(std::string_view addressTemplate,
                                           const MoreGamesApp& app) {
    std::string out;
    for (std::size_t i = 0; i < addressTemplate.size();) {
        const std::string_view rest = addressTemplate.substr(i);
        // On a match this appends the value and moves `i` past the placeholder; otherwise it
        // changes nothing, so the calls can be chained with ||.
        auto take = [&](std::string_view name, const std::string& value) {
            if (rest.substr(0, name.size()) != name) return false;
            out += value;
            i += name.size();
            return true;
        };
        if (take("{key}", app.key) || take("{android}", app.androidPackage) ||
            take("{ios}", app.iosAppId)) {
            continue;
        }
        out += addressTemplate[i++];
    }
    // An unknown placeholder is copied with its braces, which this check refuses.
    if (!isSafeWebAddress(out)) return std::nullopt;
    return out;
}

// Accepts 9 to 2048 bytes: the 8 of the lower-case scheme and at least one more.
bool isSafeWebAddress(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (address.size() <= scheme.size() || address.size() > 2048 ||
        address.substr(0, scheme.size()) != scheme) {
        return false;
    }
    // Unsigned, so that bytes from 0x80 up compare as large values and are refused even where char
    // is signed.
    for (unsigned char c : address) {
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' ||
            c == '>' || c == '{' || c == '}') {
            return false;
        }
    }
    return true;
}

// The address is checked again here because a caller may pass one that storeWebAddress did not
// build. A given opener decides the result; without one, true means only that the launcher process
// started.
bool openWebAddress(const std::string& address, const WebAddressOpener& opener) {
    if (!isSafeWebAddress(address)) {
        debugLog("openWebAddress:refused");
        return false;
    }
    if (opener) {
        const bool opened = opener(address);
        debugLog(std::string(opened ? "openWebAddress:" : "openWebAddress:not opened:") + address);
        return opened;
    }
#ifdef __EMSCRIPTEN__
    // A page starts no programs: its opener is set at launch.
    return false;
#else
    // argv takes pointers to writable characters, hence the local string copies. The address is
    // passed as a single argument, with no shell to interpret it.
    std::string program = "xdg-open";
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value itself, not errno.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        debugLog("openWebAddress:xdg-open did not start");
        return false;
    }
    // The browser may take its time; its launcher is reaped aside from the game's thread.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    debugLog("openWebAddress:" + address);
    return true;
#endif
}

// The returned opener owns `webOpener`, which may be empty; openWebAddress then uses its own way
// of opening.
StorePageOpener configuredStorePageOpener(WebAddressOpener webOpener) {
    return [webOpener = std::move(webOpener)](const MoreGamesApp& app) {
        const std::optional<std::string> address = storeWebAddress(HB_STORE_WEB_ADDRESS, app);
        if (!address) return false;
        return openWebAddress(*address, webOpener);
    };
}

bool openStorePage(const StorePageOpener& opener, const MoreGamesApp& app) {
    // The first test keeps an empty opener from being called, which would throw.
    return opener && opener(app);
}

}  // namespace hb
