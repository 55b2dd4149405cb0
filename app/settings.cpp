// The settings record's field table, its defaults and its editing by name.
#include "app/settings.h"

#include <charconv>
#include <climits>

#include <nlohmann/json.hpp>

namespace hb {

namespace {

using T = SettingsFieldType;
using G = GameSettings;
using L = LoadedSettings;

// Binds each stored field's name, file member, scrambling numbers and range to its places in
// GameSettings and LoadedSettings, in one table that the functions here walk. setDefaultSettings
// lays loaded values over the defaults, an assignment is parsed against a row before it is
// applied, and settingsAsJson prints the record. The row builders leave the pointers of the other
// kind null, and the loops rely on that to tell numbers from flags. The deviceId row has no
// pointers at all, so that field is handled by name.
constexpr SettingsField num(std::string_view name, char member, int multiplier, int G::*number,
                            std::optional<int> L::*loaded, int lo = INT_MIN, int hi = INT_MAX) {
    return {name, member, T::number, multiplier, 0, 0, lo, hi, number, nullptr, loaded, nullptr};
}

// The two codes stand for the flag in the file, true first, before the key's share is added. For
// musicOn (multiplier 5, codes 5 and 11) and a key of 10, true is stored as 5 + 50 = 55 and false
// as 11 + 50 = 61. Swapping the codes would invert the flag in existing files.
constexpr SettingsField flag(std::string_view name, char member, int multiplier, int trueCode,
                             int falseCode, bool G::*value, std::optional<bool> L::*loaded) {
    return {name, member, T::boolean, multiplier, trueCode, falseCode,
            0,    1,      nullptr,    value,      nullptr,  loaded};
}

}  // namespace

// The multipliers and boolean codes are part of the file format: files written by earlier
// builds are read with them, so they never change.
constexpr SettingsField settingsFields[settingsFieldCount] = {
    num("version", 'b', 3, &G::version, &L::version),
    num("playTimeCount", 'c', 5, &G::playTimeCount, &L::playTimeCount),
    {"deviceId", 'd', T::text, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr},
    num("whoFirstSetting", 'f', 7, &G::whoFirstSetting, &L::whoFirstSetting, whoFirstPlayer,
        whoFirstRandom),
    // The deeper search runs to this plus 4; more would stall a frame for minutes.
    num("difficultyLevelSetting", 'g', 2, &G::difficultyLevelSetting, &L::difficultyLevelSetting, 0,
        4),
    num("adsType", 'h', 4, &G::adsType, &L::adsType),
    flag("hasBeenShownInstruction", 'i', 6, 7, 2, &G::hasBeenShownInstruction,
         &L::hasBeenShownInstruction),
    num("highestScore", 'k', 9, &G::highestScore, &L::highestScore),
    num("highestWinRate", 'l', 8, &G::highestWinRate, &L::highestWinRate),
    flag("musicOn", 'n', 5, 5, 11, &G::musicOn, &L::musicOn),
    flag("gameCerterHasEverLoggedIn", 'o', 3, 3, 8, &G::gameCerterHasEverLoggedIn,
         &L::gameCerterHasEverLoggedIn),
    num("currentScore", 'p', 7, &G::currentScore, &L::currentScore),
    num("adsErrorCount", 'q', 2, &G::adsErrorCount, &L::adsErrorCount),
    num("piecesType", 'r', 4, &G::piecesType, &L::piecesType, 1, 3),
    num("boardType", 's', 6, &G::boardType, &L::boardType, 1, 4),
    num("forbidChasingSteps", 't', 3, &G::forbidChasingSteps, &L::forbidChasingSteps, 3, 7),
    num("noProgressSetting", 'u', 5, &G::noProgressSetting, &L::noProgressSetting, 1,
        maxNoProgressOption),
    num("becomeKingCount", 'v', 8, &G::becomeKingCount, &L::becomeKingCount),
    num("finishedCityIndex", 'w', 2, &G::finishedCityIndex, &L::finishedCityIndex, 0, 100),
    num("continuousLoseRounds", 'x', 9, &G::continuousLoseRounds, &L::continuousLoseRounds),
    flag("enableTheBestOfThree", 'y', 4, 9, 4, &G::enableTheBestOfThree, &L::enableTheBestOfThree),
};

// Values are copied without a range check, so the caller must have dropped bad ones already, as
// decodeSettingsText does. An empty LoadedSettings gives the plain defaults. The round fields are
// not in the table and therefore always start fresh.
GameSettings setDefaultSettings(const LoadedSettings& loaded, std::string_view runningDeviceId) {
    GameSettings s;  // the initialisers are the defaults
    // An id from the file wins over the running one; takeOverSettings compares the two afterwards
    // to notice a record from another device.
    s.deviceId = loaded.deviceId ? *loaded.deviceId : std::string(runningDeviceId);
    for (const SettingsField& f : settingsFields) {
        // The null test has to come first: reading through a null member pointer is undefined, and
        // each row lacks at least one of the two.
        if (f.loadedNumber != nullptr && loaded.*f.loadedNumber)
            s.*f.number = *(loaded.*f.loadedNumber);
        if (f.loadedFlag != nullptr && loaded.*f.loadedFlag) s.*f.flag = *(loaded.*f.loadedFlag);
    }
    return s;
}

// The match is exact, including case. The result points into the constant table, so it stays valid
// and must not be freed; null means no such field.
const SettingsField* findSettingsField(std::string_view name) {
    for (const SettingsField& f : settingsFields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// Sets out only on success and error only on failure. The split is at the first equals sign, so
// "musicOn=true=x" has the value "true=x" and is refused.
bool parseSettingsAssignment(std::string_view assignment, SettingsAssignment& out,
                             std::string& error) {
    const size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) {
        error = "expected FIELD=VALUE, got \"" + std::string(assignment) + "\"";
        return false;
    }
    const std::string_view name = assignment.substr(0, eq);
    const std::string_view value = assignment.substr(eq + 1);
    const SettingsField* f = findSettingsField(name);
    if (f == nullptr) {
        error = "unknown settings field \"" + std::string(name) + "\"";
        return false;
    }
    // The assignment carries only an int, which cannot hold the device id. A changed version would
    // be saved with the record, and takeOverSettings would then reject that file at the next
    // launch.
    if (f->type == SettingsFieldType::text || f->name == "version") {
        error = "settings field \"" + std::string(name) + "\" cannot be set";
        return false;
    }
    if (f->type == SettingsFieldType::boolean) {
        if (value != "true" && value != "false") {
            error = "settings field \"" + std::string(name) + "\" takes true or false, got \"" +
                    std::string(value) + "\"";
            return false;
        }
        out = {f, value == "true" ? 1 : 0};
        return true;
    }
    int n = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, n);
    // from_chars skips no spaces and takes no plus sign, and comparing ptr with end refuses
    // trailing characters such as "3x". A number too large for int is reported through ec. The
    // range is the row's own: difficultyLevelSetting=5 fails because its limit is 4.
    if (value.empty() || ec != std::errc() || ptr != end || n < f->minValue || n > f->maxValue) {
        error = "settings field \"" + std::string(name) + "\" takes a whole number";
        // Fields without limits of their own, such as playTimeCount, get the message without a
        // range.
        if (f->minValue != INT_MIN || f->maxValue != INT_MAX) {
            error += " from " + std::to_string(f->minValue) + " to " + std::to_string(f->maxValue);
        }
        error += ", got \"" + std::string(value) + "\"";
        return false;
    }
    out = {f, n};
    return true;
}

// Expects an assignment filled by a successful parse: a default one has a null field, and the
// value is not checked again here.
void applySettingsAssignment(GameSettings& s, const SettingsAssignment& a) {
    if (a.field->type == SettingsFieldType::boolean) {
        s.*a.field->flag = a.value != 0;
    } else {
        s.*a.field->number = a.value;
    }
}

bool assignSettingsField(GameSettings& s, std::string_view assignment, std::string& error) {
    SettingsAssignment a;
    if (!parseSettingsAssignment(assignment, a, error)) return false;
    applySettingsAssignment(s, a);
    return true;
}

// The ordered JSON type keeps insertion order, so members appear in table order, followed by the
// two round fields.
std::string settingsAsJson(const GameSettings& s) {
    nlohmann::ordered_json j;
    for (const SettingsField& f : settingsFields) {
        const std::string key(f.name);
        switch (f.type) {
            case SettingsFieldType::number:
                j[key] = s.*f.number;
                break;
            case SettingsFieldType::boolean:
                j[key] = s.*f.flag;
                break;
            case SettingsFieldType::text:
                j[key] = s.deviceId;
                break;
        }
    }
    j["currentRound"] = s.currentRound;
    nlohmann::ordered_json winners = nlohmann::ordered_json::array();
    for (Winner w : s.roundWinner) winners.push_back(static_cast<int>(w));
    j["roundWinner"] = winners;
    // Without the replace handler, dump would throw on a device id that is not valid UTF-8; with
    // it, the bad bytes become replacement characters.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace hb
