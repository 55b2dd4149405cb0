// The settings record: options, campaign progress and best results kept between launches.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/types.h"

namespace hb {

constexpr int currentSettingVersion = 100;

// The record every scene reads and edits in place. The initialisers are the defaults, except
// deviceId, whose default is the identifier of the running device.
struct GameSettings {
    int version = currentSettingVersion;
    int playTimeCount = 0;
    std::string deviceId;
    int whoFirstSetting = whoFirstRandom;
    int difficultyLevelSetting = 2;
    int adsType = 1;
    bool hasBeenShownInstruction = false;
    int highestScore = 0;
    int highestWinRate = 0;
    bool musicOn = true;
    bool gameCerterHasEverLoggedIn = false;
    int currentScore = 0;
    int adsErrorCount = 0;
    int piecesType = 3;
    int boardType = 4;
    int forbidChasingSteps = 4;
    int noProgressSetting = 4;
    int becomeKingCount = 0;
    int finishedCityIndex = 0;
    int continuousLoseRounds = 0;
    bool enableTheBestOfThree = true;

    // Kept in memory only: every launch starts at round 1 with no round winners.
    int currentRound = 1;
    std::array<Winner, 3> roundWinner = {winnerNone, winnerNone, winnerNone};

    bool operator==(const GameSettings&) const = default;
};

// The record's who-first number as the rules take it. The record keeps it as a number like its
// other fields; one out of range (the loader and the field editing refuse those) is the random
// choice, as the deal treats any code but player and computer.
constexpr WhoFirst whoFirstOf(int setting) {
    return setting == whoFirstPlayer ? whoFirstPlayer
           : setting == whoFirstCpu  ? whoFirstCpu
                                     : whoFirstRandom;
}

// What the loader found in an accepted file: a field is unset when its member was absent.
struct LoadedSettings {
    std::optional<int> version;
    std::optional<int> playTimeCount;
    std::optional<std::string> deviceId;
    std::optional<int> whoFirstSetting;
    std::optional<int> difficultyLevelSetting;
    std::optional<int> adsType;
    std::optional<bool> hasBeenShownInstruction;
    std::optional<int> highestScore;
    std::optional<int> highestWinRate;
    std::optional<bool> musicOn;
    std::optional<bool> gameCerterHasEverLoggedIn;
    std::optional<int> currentScore;
    std::optional<int> adsErrorCount;
    std::optional<int> piecesType;
    std::optional<int> boardType;
    std::optional<int> forbidChasingSteps;
    std::optional<int> noProgressSetting;
    std::optional<int> becomeKingCount;
    std::optional<int> finishedCityIndex;
    std::optional<int> continuousLoseRounds;
    std::optional<bool> enableTheBestOfThree;
};

// The complete record: every unset field takes its default, deviceId the running device's.
GameSettings setDefaultSettings(const LoadedSettings& loaded, std::string_view runningDeviceId);

// The stored fields, one table for the file format, the defaults and the engine's --set.
enum class SettingsFieldType : int8_t { number, boolean, text };

struct SettingsField {
    std::string_view name;
    char member;  // name of the member in the file's inner record
    SettingsFieldType type;
    int multiplier;           // the save key counts this many times into the stored number
    int trueCode, falseCode;  // boolean fields only
    int minValue, maxValue;   // number fields: values outside are not taken from a file
    int GameSettings::*number;
    bool GameSettings::*flag;
    std::optional<int> LoadedSettings::*loadedNumber;
    std::optional<bool> LoadedSettings::*loadedFlag;
};

constexpr int settingsFieldCount = 21;
extern const SettingsField settingsFields[settingsFieldCount];

const SettingsField* findSettingsField(std::string_view name);

// One "field=value" assignment as read: the field and the value it takes (1 or 0 for a flag).
struct SettingsAssignment {
    const SettingsField* field = nullptr;
    int value = 0;
};

// Reads one "field=value" assignment (integers, true or false) to a stored field other than
// version and deviceId. False with a message naming the fault when the field is unknown or the
// value does not fit it.
bool parseSettingsAssignment(std::string_view assignment, SettingsAssignment& out,
                             std::string& error);
void applySettingsAssignment(GameSettings& s, const SettingsAssignment& a);
// Both: false with the message, and the record unchanged, when the assignment does not read.
bool assignSettingsField(GameSettings& s, std::string_view assignment, std::string& error);

// The record as one JSON object with the field names, for the engine and for logs.
std::string settingsAsJson(const GameSettings& s);

}  // namespace hb
