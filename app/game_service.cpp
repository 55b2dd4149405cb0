// The local game service: the account's user, signed in at once, and two boards in one file.
#include "app/game_service.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "app/debug_log.h"
#include "app/documents.h"

namespace hb {

namespace {

// Both limits count bytes, not characters. load() refuses a board id over maxIdBytes but shortens
// player ids and names.
constexpr std::size_t maxAliasBytes = 48;
constexpr std::size_t maxIdBytes = 96;

// Printable text of at most `limit` bytes, cut at a character boundary: account fields and file
// contents are shown on screen and written back, so control bytes and broken UTF-8 stay out.
std::string cleanText(std::string_view in, std::size_t limit) {
    std::string out;
    std::size_t i = 0;
    while (i < in.size()) {
        const auto c = static_cast<unsigned char>(in[i]);
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes; 0xE2
        // >> 4 is 14, so three. A stray continuation byte such as 0x80 matches no case and gives
        // 0.
        std::size_t len = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
        // The length test comes first, so a sequence cut off by the end of the input is refused
        // before the loop could read past it.
        bool ok = len != 0 && i + len <= in.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            ok = (static_cast<unsigned char>(in[i + k]) >> 6) == 2;
        }
        if (!ok) {
            // Only the one byte is skipped, so a valid character right after a broken lead byte is
            // still kept.
            ++i;
            continue;
        }
        if (len == 1 && (c < 0x20 || c == 0x7f)) {
            ++i;
            continue;
        }
        // Stops rather than skips, so no shorter character from further on slips in. With a limit
        // of 48 and 47 bytes kept, a two-byte character ends the text at 47.
        if (out.size() + len > limit) break;
        out.append(in.substr(i, len));
        i += len;
    }
    // Trimming follows the cut because the cut itself can leave a space at the end.
    const auto end = out.find_last_not_of(' ');
    out.erase(end == std::string::npos ? 0 : end + 1);
    const auto start = out.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : out.substr(start);
}

}  // namespace

GameServicePlayer localAccountPlayer() {
    std::string account, fullName;
    if (const passwd* pw = getpwuid(getuid())) {
        if (pw->pw_name != nullptr) account = pw->pw_name;
        if (pw->pw_gecos != nullptr) {
            const std::string gecos = pw->pw_gecos;
            // The full name ends at the first comma: "Full Name,Room 5" gives "Full Name". Without
            // a comma, find gives npos and substr takes the whole field.
            fullName = gecos.substr(0, gecos.find(','));
        }
    }
    if (account.empty()) {
        if (const char* user = std::getenv("USER")) account = user;
    }
    account = cleanText(account, maxIdBytes);
    fullName = cleanText(fullName, maxAliasBytes);
    // Tested after cleaning, so an account name with nothing printable in it also falls back and
    // the id is never a bare "local:".
    if (account.empty()) account = "player";
    GameServicePlayer p;
    p.playerId = "local:" + account;
    p.alias = fullName.empty() ? cleanText(account, maxAliasBytes) : fullName;
    return p;
}

LocalGameService::LocalGameService(std::filesystem::path folder, GameServicePlayer user, Post post)
    : folder_(std::move(folder)), user_(std::move(user)), post_(std::move(post)) {}

void LocalGameService::init() {
    load();
}

// Loads as well, so login works without init. signedIn_ is set before the callback is posted, so a
// call made straight after login already counts as signed in. Like the other posted tasks here,
// this one holds copies and not the service itself.
void LocalGameService::login(std::function<void(bool)> callback) {
    load();
    signedIn_ = !user_.playerId.empty();
    post_([callback = std::move(callback), ok = signedIn_] {
        if (callback) callback(ok);
    });
}

void LocalGameService::loadLocalPlayer(
    std::function<void(std::optional<GameServicePlayer>)> callback) {
    std::optional<GameServicePlayer> player;
    if (signedIn_) player = user_;
    post_([callback = std::move(callback), player] {
        if (callback) callback(player);
    });
}

// Hands over at most one score, and an empty list when not signed in, when the board is unknown or
// when the player has no entry on it.
void LocalGameService::loadPlayerScore(
    std::string_view id, std::function<void(std::vector<GameServiceScore>)> callback) {
    std::vector<GameServiceScore> scores;
    if (const Board* b = signedIn_ ? find(id) : nullptr) {
        for (const Entry& e : b->entries) {
            if (e.playerId == user_.playerId) {
                scores.push_back({e.playerId, e.alias, b->id, e.score});
                // Entries are kept best first, so if a file lists the player twice, the first
                // match is the higher score.
                break;
            }
        }
    }
    post_([callback = std::move(callback), scores = std::move(scores)] {
        if (callback) callback(scores);
    });
}

// Keeps one entry per player, holding the best score. The order matters: update, sort, cut to
// maxEntries, then save.
void LocalGameService::submitScore(std::string_view id, int64_t value,
                                   std::function<void(std::optional<std::string>)> callback) {
    std::optional<std::string> error;
    if (!signedIn_) {
        error = "not signed in";
    } else if (value < 0) {
        error = "a score must not be negative";
    } else {
        Board* b = find(id);
        if (b == nullptr) {
            // push_back may move the boards in memory, so the pointer is taken again afterwards.
            boards_.push_back({std::string(id), {}});
            b = &boards_.back();
        }
        auto mine = std::find_if(b->entries.begin(), b->entries.end(),
                                 [&](const Entry& e) { return e.playerId == user_.playerId; });
        if (mine == b->entries.end()) {
            b->entries.push_back({user_.playerId, user_.alias, value});
        } else {
            mine->alias = user_.alias;
            // A lower score changes nothing but the alias: 120 followed by 90 stays 120.
            mine->score = std::max(mine->score, value);
        }
        // The sort is stable and a new entry starts at the end, so on a tie it ranks below those
        // who had the score before.
        std::stable_sort(b->entries.begin(), b->entries.end(),
                         [](const Entry& x, const Entry& y) { return x.score > y.score; });
        // Must follow the sort, so that the lowest scores are the ones dropped, possibly the entry
        // just added.
        if (b->entries.size() > maxEntries) b->entries.resize(maxEntries);
        // On failure the score stays in memory, and the next save that succeeds writes it too.
        if (!store()) error = "the boards could not be written";
    }
    post_([callback = std::move(callback), error] {
        if (callback) callback(error);
    });
}

void LocalGameService::showLeaderboards() {
    if (onShowLeaderboards) onShowLeaderboards();
}

std::vector<LocalGameService::Entry> LocalGameService::board(std::string_view id) const {
    const Board* b = find(id);
    return b ? b->entries : std::vector<Entry>{};
}

// The pointer leads into boards_ and holds only until a board is added or load() replaces the
// list.
LocalGameService::Board* LocalGameService::find(std::string_view id) {
    for (Board& b : boards_) {
        if (b.id == id) return &b;
    }
    return nullptr;
}

const LocalGameService::Board* LocalGameService::find(std::string_view id) const {
    for (const Board& b : boards_) {
        if (b.id == id) return &b;
    }
    return nullptr;
}

// Runs once per service. The flag is set before reading, so a failed read is not repeated and a
// later call cannot replace scores submitted since.
void LocalGameService::load() {
    if (loaded_) return;
    loaded_ = true;
    const DocumentRead file = readDocument(folder_, fileName);
    // Both cases start with empty boards. After an unreadable file writeDocumentFile refuses to
    // save, so submitScore reports an error while the scores live on in memory.
    if (file.status == DocumentStatus::absent || file.status == DocumentStatus::unreadable) return;
    // {"boards": {"<board id>": [{"player": id, "name": alias, "score": n}, ...], ...}}
    std::vector<Board> boards;
    bool ok = false;
    // A file that was too large arrives without text, so this yields no object, ok stays false and
    // the file is kept aside below.
    const nlohmann::json doc = parseDocumentJson(file.text);
    if (doc.is_object() && doc.contains("boards") && doc["boards"].is_object()) {
        ok = true;
        for (const auto& [id, list] : doc["boards"].items()) {
            // One bad board or entry rejects the whole file; boards_ is assigned only after
            // everything has passed.
            if (!list.is_array() || id.empty() || id.size() > maxIdBytes) {
                ok = false;
                break;
            }
            Board b{id, {}};
            for (const auto& e : list) {
                // The type checks must come before get, which throws on a wrong type. An integer
                // of 2^63 or more turns negative as int64_t and is refused by the last test.
                if (!e.is_object() || !e.contains("player") || !e["player"].is_string() ||
                    !e.contains("name") || !e["name"].is_string() || !e.contains("score") ||
                    !e["score"].is_number_integer() || e["score"].get<int64_t>() < 0) {
                    ok = false;
                    break;
                }
                b.entries.push_back({cleanText(e["player"].get<std::string>(), maxIdBytes),
                                     cleanText(e["name"].get<std::string>(), maxAliasBytes),
                                     e["score"].get<int64_t>()});
            }
            if (!ok) break;
            // The order in the file is not relied on; ranking and cutting are done again as in
            // submitScore.
            std::stable_sort(b.entries.begin(), b.entries.end(),
                             [](const Entry& x, const Entry& y) { return x.score > y.score; });
            if (b.entries.size() > maxEntries) b.entries.resize(maxEntries);
            boards.push_back(std::move(b));
        }
    }
    if (ok) {
        boards_ = std::move(boards);
        return;
    }
    // A damaged file is kept aside rather than overwritten by the next score.
    keepDamagedDocument(folder_, fileName,
                        file.status == DocumentStatus::tooLarge ? "too large" : "damaged");
}

// Writes every board each time, in the shape load() accepts. Starting from an explicit object and
// explicit arrays makes empty ones come out as {} and [], where a default json value would be null
// and be rejected on the next load.
bool LocalGameService::store() const {
    nlohmann::json boards = nlohmann::json::object();
    for (const Board& b : boards_) {
        nlohmann::json list = nlohmann::json::array();
        for (const Entry& e : b.entries) {
            // The library turns a braced list of pairs that each start with a string into an
            // object, so this appends one object per entry.
            list.push_back({{"player", e.playerId}, {"name", e.alias}, {"score", e.score}});
        }
        boards[b.id] = std::move(list);
    }
    const nlohmann::json doc = {{"boards", boards}};
    return writeDocumentFile(folder_, fileName, doc.dump(1));
}

}  // namespace hb
