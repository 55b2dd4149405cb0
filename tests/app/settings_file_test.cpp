// The settings file: round trips, rejected files, the take-over at start-up, the stored format.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "app/debug_log.h"
#include "app/documents.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/settings_format.h"
#include "rules/random.h"
#include "tests/app/temp_folder.h"

namespace hb {
namespace {

using nlohmann::json;
namespace sf = settingsformat;

// Every stored field away from its default, so that a field lost on the way shows.
GameSettings richRecord() {
    // `currentRound` and `roundWinner` are left alone on purpose of the comparison: they are not
    // stored, and a changed value would not come back from the file.
    GameSettings s;
    s.playTimeCount = 12345;
    s.deviceId = "dev-ice 42!";
    s.whoFirstSetting = whoFirstPlayer;
    s.difficultyLevelSetting = 3;
    s.adsType = 2;
    s.hasBeenShownInstruction = true;
    s.highestScore = 987;
    s.highestWinRate = 55;
    s.musicOn = false;
    s.gameCerterHasEverLoggedIn = true;
    s.currentScore = -7;
    s.adsErrorCount = 4;
    s.piecesType = 1;
    s.boardType = 2;
    s.forbidChasingSteps = 7;
    s.noProgressSetting = 6;
    s.becomeKingCount = 3;
    s.finishedCityIndex = 100;
    s.continuousLoseRounds = 9;
    s.enableTheBestOfThree = false;
    return s;
}

GameSettings extremeRecord() {
    GameSettings s = richRecord();
    // Quotes, backslash, tab, a control character and letters outside ASCII: each has to survive
    // both the JSON escapes and the scrambling of the bytes.
    s.deviceId = "機器\"\\/\t\x01 ü";
    // The ends of the int range matter because a stored number is more than its value:
    // `highestScore`, for one, has nine times the key added.
    s.playTimeCount = INT_MAX;
    s.highestScore = INT_MIN;
    s.currentScore = INT_MAX;
    s.highestWinRate = INT_MIN;
    s.finishedCityIndex = 0;
    s.forbidChasingSteps = 3;
    return s;
}

// What a device gets when nothing was loaded, which is also what every rejected file has to lead
// to.
GameSettings defaultsFor(std::string_view device) {
    return setDefaultSettings({}, device);
}

// For texts that should be accepted. A rejected one is reported and then replaced by an empty
// record, so the test goes on without touching a missing value. The device name passed in would
// show up in the result if the file had lost its own.
GameSettings decodeComplete(const std::string& text) {
    const std::optional<LoadedSettings> loaded = decodeSettingsText(text);
    EXPECT_TRUE(loaded.has_value());
    return setDefaultSettings(loaded.value_or(LoadedSettings{}), "running device");
}

// The seed fixes the random parts of the text, and with them its key.
std::string encodeWithSeed(const GameSettings& s, uint64_t seed) {
    programRandom().seed(seed);
    return encodeSettingsText(s);
}

// Forging files: the outer record, its key, and the unscrambled inner record.
int keyOf(const json& outer) {
    // The key comes from the outer members b and c and the first character of d. The cast keeps a
    // character above 127 from turning negative.
    return sf::saveKey(outer["b"].get<int64_t>(), outer["c"].get<int64_t>(),
                       static_cast<unsigned char>(outer["d"].get<std::string>()[0]));
}

json innerOf(const std::string& text) {
    const json outer = json::parse(text);
    // Dereferenced unchecked, so this is only for texts whose scrambled part is known to be sound.
    return json::parse(*sf::raiseBytes(outer["e"].get<std::string>(), keyOf(outer)));
}

std::string withInner(const std::string& text, json inner, bool fixChecksum) {
    json outer = json::parse(text);
    // A member the checksum cannot count leaves the old checksum in place.
    if (fixChecksum) {
        // Computed over the changed record, so the file passes the checksum and the edited member
        // itself is what gets judged.
        if (const std::optional<int64_t> sum = sf::checksum(inner)) inner["a"] = *sum;
    }
    // The outer b, c and d are unchanged, so the key is too, and the reader will undo the
    // scrambling with it. Non-ASCII letters are written as escapes, so only ASCII bytes are
    // lowered.
    outer["e"] = sf::lowerBytes(inner.dump(-1, ' ', true), keyOf(outer));
    return outer.dump();
}

std::string withOuter(const std::string& text, const std::function<void(json&)>& edit) {
    json outer = json::parse(text);
    edit(outer);
    return outer.dump();
}

// The edit also receives the key, because a stored number includes a multiple of it. To store city
// 150, for example, a row writes 150 + 2 * key.
std::string withInnerEdit(const std::string& text, bool fixChecksum,
                          const std::function<void(json& inner, int key)>& edit) {
    json inner = innerOf(text);
    edit(inner, keyOf(json::parse(text)));
    return withInner(text, inner, fixChecksum);
}

using test::readFile;
using test::writeFile;

struct LogLines {
    std::vector<std::string> lines;
    // The callback holds `this`, so the object must stay where it was made. `lines` is declared
    // first: it exists before the first line arrives and outlives the capture.
    DebugLogCapture capture{[this](std::string_view l) { lines.emplace_back(l); }};
    bool has(std::string_view needle) const {
        for (const auto& l : lines) {
            if (l.find(needle) != std::string::npos) return true;
        }
        return false;
    }
};

TEST(SettingsFile, EveryFieldSurvivesTheRoundTripUnderEveryKey) {
    // Enough seeds to meet every save key and both ends of the field ranges.
    std::set<int> keys;
    for (const GameSettings& record : {richRecord(), extremeRecord()}) {
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            const std::string text = encodeWithSeed(record, seed);
            // The keys met are collected so that the checks after the loops can show that the 600
            // texts did not all use a few of them.
            keys.insert(keyOf(json::parse(text)));
            ASSERT_EQ(decodeComplete(text), record) << "seed " << seed;
        }
    }
    EXPECT_GE(keys.size(), 15u);
    // A set is sorted, so its last element is the largest key met and its first the smallest.
    EXPECT_LE(*keys.rbegin(), sf::keyMax);
    EXPECT_GE(*keys.begin(), 1);
}

TEST(SettingsFile, OuterRecordHasTheDocumentedShape) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        const json outer = json::parse(encodeWithSeed(richRecord(), seed));
        ASSERT_EQ(outer.size(), 6u);
        EXPECT_EQ(outer["a"], currentSettingVersion);
        EXPECT_GE(outer["b"].get<int>(), 1);
        EXPECT_LE(outer["b"].get<int>(), 128);
        EXPECT_GE(outer["c"].get<int>(), 1);
        EXPECT_LE(outer["c"].get<int>(), 1024);
        const std::string d = outer["d"];
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(d.back(), ',');
        std::stringstream numbers(d);
        std::string n;
        int count = 0;
        // The comma at the end adds no empty item: "12,7," gives two numbers, so std::stoi() never
        // gets an empty text here.
        while (std::getline(numbers, n, ',')) {
            EXPECT_GE(std::stoi(n), 1);
            EXPECT_LE(std::stoi(n), 256);
            ++count;
        }
        EXPECT_LE(count, 128);
        // Every lowered byte stays a positive byte.
        for (const char* m : {"e", "f"}) {
            for (unsigned char ch : outer[m].get<std::string>()) EXPECT_GT(ch, 0);
        }
        const int key = keyOf(outer);
        // The member f is unscrambled with the same key as e and must be a readable record too,
        // though the settings come from e.
        const json decoy = json::parse(*sf::raiseBytes(outer["f"].get<std::string>(), key));
        EXPECT_GE(decoy.size(), 6u);
        EXPECT_LE(decoy.size(), 25u);
        // The names run on from "a", so the size gives the last one: 6 members end at "f" and 25
        // at "y".
        EXPECT_TRUE(decoy.contains("a") && decoy.contains(std::string(1, 'a' + decoy.size() - 1)));
        const json inner = innerOf(outer.dump());
        for (const char* m : {"e", "j"}) {
            EXPECT_GE(inner[m].get<int>(), 1);
            EXPECT_LE(inner[m].get<int>(), 128);
        }
        // The device name stands in the inner record as it is, while the numbers are shifted by
        // the key.
        EXPECT_EQ(inner["d"], "dev-ice 42!");
        // With key 3 the stored number is 987 + 27 = 1014.
        EXPECT_EQ(inner["k"].get<int>(), 987 + 9 * key);  // the multiplier of highestScore
    }
}

TEST(SettingsFile, SaveKeyFollowsItsFormula) {
    struct Case {
        int64_t b, c;
        char d;
        int key;
    };
    // The rows agree with b modulo 7, c divided by 97 and the character code of d modulo 5. For
    // 13, 1024 and '6' that is 6 + 10.56 + 4 = 20.56, cut to 20. In the first row 96 / 97 is below
    // 1 and is cut to 0, which is replaced by 3. Very large sums stop at `keyMax`.
    const Case cases[] = {
        {14, 96, '2', 3},     // every part 0: replaced
        {6, 97, '1', 11},     // 6 + 1 + 4
        {13, 1024, '6', 20},  // 6 + 10.56 + 4
        {1, 194, '3', 4},     // 1 + 2 + 1
        {-1, 0, '2', 6},      // outside the written range: b taken modulo from below
        {0, -5000, '2', 3},   // a negative sum is replaced like 0
        {0, INT64_MAX, '2', sf::keyMax},
        {0, INT64_MIN, '2', 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sf::saveKey(c.b, c.c, static_cast<unsigned char>(c.d)), c.key)
            << c.b << " " << c.c << " " << c.d;
    }
}

TEST(SettingsFile, TwoSavesOfOneRecordDifferAndLoadTheSame) {
    test::TempFolder folder;
    const GameSettings s = richRecord();
    ASSERT_TRUE(saveData(s, folder.path()));
    const std::string first = readFile(folder.path() / "mygamesettings.json");
    ASSERT_TRUE(saveData(s, folder.path()));
    const std::string second = readFile(folder.path() / "mygamesettings.json");
    // Each save draws new random parts, so equal bytes would mean that the second save wrote
    // nothing new.
    EXPECT_NE(first, second);
    EXPECT_EQ(decodeComplete(first), s);
    EXPECT_EQ(decodeComplete(second), s);
}

TEST(SettingsFile, RejectedFilesGiveTheDefaultsAndOnlyAChecksumErrorIsLogged) {
    const std::string valid = encodeWithSeed(richRecord(), 11);
    struct Case {
        const char* what;
        std::string text;
        // True only where all members could be counted but the sum is missing or different. A
        // member of a wrong type is rejected without this line in the log.
        bool checksumLogged;
    };
    // In the row whose byte passes 255 the key is 18, from 6 + 10.56 + 2, and the first byte 0xf4
    // is 244, so raising it gives 262. Its four bytes are valid UTF-8, so the outer JSON still
    // parses and the file fails at the raising and not before.
    std::vector<Case> cases = {
        {"empty file", "", false},
        {"not JSON", "{\"a\":100,", false},
        {"outer not an object", "[100,1,2,\"3,\",\"\",\"\"]", false},
        {"version 99", withOuter(valid, [](json& o) { o["a"] = 99; }), false},
        {"version 101", withOuter(valid, [](json& o) { o["a"] = 101; }), false},
        {"version as text", withOuter(valid, [](json& o) { o["a"] = "100"; }), false},
        {"b not a number", withOuter(valid, [](json& o) { o["b"] = "7"; }), false},
        {"c fractional", withOuter(valid, [](json& o) { o["c"] = 7.5; }), false},
        {"empty d", withOuter(valid, [](json& o) { o["d"] = ""; }), false},
        {"e not a text", withOuter(valid, [](json& o) { o["e"] = 5; }), false},
        {"inner text does not decode",
         withOuter(valid, [](json& o) { o["e"] = sf::lowerBytes("{\"a\":", keyOf(o)); }), false},
        {"inner record not an object",
         withOuter(valid, [](json& o) { o["e"] = sf::lowerBytes("[1,2]", keyOf(o)); }), false},
        {"byte passes 255 when raised",
         "{\"a\":100,\"b\":6,\"c\":1024,\"d\":\"9,\",\"e\":\"\xf4\x8f\xbf\xbf\",\"f\":\"\"}",
         false},
        {"number changed, checksum kept",
         withInnerEdit(valid, false, [](json& in, int) { in["k"] = in["k"].get<int>() + 1; }),
         true},
        {"deviceId changed, checksum kept",
         withInnerEdit(valid, false, [](json& in, int) { in["d"] = "dev-ice 43!"; }), true},
        {"extra member, checksum kept",
         withInnerEdit(valid, false, [](json& in, int) { in["z"] = 1; }), true},
        {"checksum missing", withInnerEdit(valid, false, [](json& in, int) { in.erase("a"); }),
         true},
        {"member is text", withInnerEdit(valid, true, [](json& in, int) { in["k"] = "12"; }),
         false},
        {"member is boolean", withInnerEdit(valid, true, [](json& in, int) { in["n"] = true; }),
         false},
        {"member is fractional", withInnerEdit(valid, true, [](json& in, int) { in["r"] = 31.5; }),
         false},
        {"member is a list", withInnerEdit(valid, true, [](json& in, int) { in["q"] = {1}; }),
         false},
        {"deviceId not a text", withInnerEdit(valid, true, [](json& in, int) { in["d"] = 5; }),
         false},
        {"checksum not a number", withInnerEdit(valid, false, [](json& in, int) { in["a"] = "x"; }),
         false},
    };
    // Every outer member is required, even f, which holds none of the settings.
    for (const char* member : {"a", "b", "c", "d", "e", "f"}) {
        cases.push_back({member, withOuter(valid, [member](json& o) { o.erase(member); }), false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a checksum line logged for an earlier one cannot count
        // here.
        LogLines log;
        EXPECT_FALSE(decodeSettingsText(c.text).has_value());
        // Checked before takeOverSettings() loads the same text again and may add lines of its
        // own.
        EXPECT_EQ(log.has("loadData, checksum error"), c.checksumLogged);

        test::TempFolder folder;
        writeFile(folder.path() / "mygamesettings.json", c.text);
        // The device name is the one in the valid record, so the defaults can only come from the
        // rejection and not from a record of another device.
        EXPECT_EQ(takeOverSettings(folder.path(), "dev-ice 42!"), defaultsFor("dev-ice 42!"));
        // The defaults replace the rejected file at once; the rejected file is kept aside.
        EXPECT_EQ(decodeComplete(readFile(folder.path() / "mygamesettings.json")),
                  defaultsFor("dev-ice 42!"));
        EXPECT_EQ(readFile(folder.path() / "mygamesettings.json.damaged"), c.text);
    }
}

TEST(SettingsFile, AcceptedFilesWithMissingOrOddMembers) {
    const std::string valid = encodeWithSeed(richRecord(), 5);
    struct Case {
        const char* what;
        std::string text;
        std::function<void(GameSettings&)> expected;  // applied to the rich record
    };
    // The checksum is made good in every row, so the file is accepted and only the one field falls
    // back. A stored 100 + 6 * key reads as 100, which is neither code of a boolean, and gives the
    // default. A number with a fraction part of zero, such as 3.0 + 8 * key, still counts as
    // whole.
    const Case cases[] = {
        {"no member t", withInnerEdit(valid, true, [](json& in, int) { in.erase("t"); }),
         [](GameSettings& s) { s.forbidChasingSteps = 4; }},
        {"extra numeric member counted in the checksum",
         withInnerEdit(valid, true, [](json& in, int) { in["z"] = 77; }), [](GameSettings&) {}},
        {"boolean holding neither code",
         withInnerEdit(valid, true, [](json& in, int key) { in["i"] = 100 + 6 * key; }),
         [](GameSettings& s) { s.hasBeenShownInstruction = false; }},
        {"city beyond the last",
         withInnerEdit(valid, true, [](json& in, int key) { in["w"] = 150 + 2 * key; }),
         [](GameSettings& s) { s.finishedCityIndex = 0; }},
        {"search depth base beyond what a frame can take",
         withInnerEdit(valid, true, [](json& in, int key) { in["g"] = 100 + 2 * key; }),
         [](GameSettings& s) { s.difficultyLevelSetting = 2; }},
        {"piece style out of range",
         withInnerEdit(valid, true, [](json& in, int key) { in["r"] = 0 + 4 * key; }),
         [](GameSettings& s) { s.piecesType = 3; }},
        {"number beyond the field's width",
         withInnerEdit(valid, true, [](json& in, int) { in["k"] = int64_t{1} << 40; }),
         [](GameSettings& s) { s.highestScore = 0; }},
        {"whole number written with a fraction part",
         withInnerEdit(valid, true, [](json& in, int key) { in["v"] = 3.0 + 8 * key; }),
         [](GameSettings&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSettings expected = richRecord();
        // Only the named field is changed, so the comparison also shows that an odd member does
        // not spoil its neighbours.
        c.expected(expected);
        EXPECT_EQ(decodeComplete(c.text), expected);
    }
}

TEST(SettingsFile, TakeOverAtStartUp) {
    const std::string me = "3d1219c7c4c5404aaa1f6d2a48adfda4";
    {
        SCOPED_TRACE("first launch: defaults, written at once");
        test::TempFolder folder;
        const GameSettings s = takeOverSettings(folder.path(), me);
        EXPECT_EQ(s, defaultsFor(me));
        EXPECT_EQ(s.deviceId, me);
        // Loaded with another device name: the result still equals `s`, so the name was in the
        // file and not filled in afterwards.
        EXPECT_EQ(setDefaultSettings(loadData(folder.path()).value(), "x"), s);
    }
    {
        SCOPED_TRACE("this device's record is kept and written again");
        test::TempFolder folder;
        GameSettings mine = richRecord();
        mine.deviceId = me;
        // Set to show that the state of a running best-of-three match is not stored: it comes back
        // as round 1 without winners.
        mine.currentRound = 3;
        mine.roundWinner = {winnerPlayer, winnerCpu, winnerDraw};
        saveData(mine, folder.path());
        const std::string before = readFile(folder.path() / "mygamesettings.json");
        const GameSettings s = takeOverSettings(folder.path(), me);
        mine.currentRound = 1;
        mine.roundWinner = {winnerNone, winnerNone, winnerNone};
        EXPECT_EQ(s, mine);
        // The record is the same, but each save draws new random parts, so changed bytes are the
        // proof that the file was written again.
        EXPECT_NE(readFile(folder.path() / "mygamesettings.json"), before);
        EXPECT_EQ(setDefaultSettings(loadData(folder.path()).value(), "x"), mine);
    }
    {
        SCOPED_TRACE("another device's record is discarded whole, and kept aside");
        test::TempFolder folder;
        saveData(richRecord(), folder.path());
        const std::string theirs = readFile(folder.path() / "mygamesettings.json");
        // The record in the file is sound and names the device "dev-ice 42!". That difference
        // alone makes all its fields give way to the defaults.
        EXPECT_EQ(takeOverSettings(folder.path(), me), defaultsFor(me));
        EXPECT_EQ(readFile(folder.path() / "mygamesettings.json.damaged"), theirs);
    }
    {
        SCOPED_TRACE("another version inside a well-formed file");
        test::TempFolder folder;
        GameSettings mine = richRecord();
        mine.deviceId = me;
        // The outer version is untouched and the inner member b is made to read 101. Device and
        // checksum are right, so the inner version is the only reason to refuse the record.
        const std::string text = withInnerEdit(encodeWithSeed(mine, 3), true,
                                               [](json& in, int key) { in["b"] = 101 + 3 * key; });
        writeFile(folder.path() / "mygamesettings.json", text);
        EXPECT_EQ(takeOverSettings(folder.path(), me), defaultsFor(me));
    }
}

TEST(SettingsFile, AnUnwritableFolderKeepsTheRecordInMemory) {
    test::TempFolder folder;
    // A plain file where a folder is expected cannot hold the settings file, whatever rights the
    // test runs with, which removing write permission would not ensure.
    const std::filesystem::path notAFolder = folder.path() / "plain-file";
    writeFile(notAFolder, "x");
    LogLines log;
    // Starts as true, so the check below can only pass if takeOverSettings() has set it to false.
    bool saved = true;
    const GameSettings s = takeOverSettings(notAFolder, "dev", &saved);
    EXPECT_EQ(s, defaultsFor("dev"));
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saveData(richRecord(), notAFolder));
    EXPECT_TRUE(log.has("saveData, not written"));
    // The failed saves must leave alone what stands in the place of the folder.
    EXPECT_EQ(readFile(notAFolder), "x");
}

TEST(SettingsFile, AFileWrittenByThisVersionStaysReadable) {
    // Written once by this version and committed: the key, multipliers, codes and checksum
    // addends must read it for ever.
    const std::string text = readFile(std::filesystem::path(HB_TEST_SOURCE_DIR) /
                                      "tests/app/fixtures/mygamesettings.json");
    ASSERT_FALSE(text.empty());
    // The stored file holds the values of richRecord(), so changing a value there breaks this test
    // although the format is the same.
    EXPECT_EQ(decodeComplete(text), richRecord());
}

}  // namespace
}  // namespace hb
