// Writing and reading the scrambled settings file.
#include "app/settings_file.h"

#include <climits>
#include <cmath>

#include "app/debug_log.h"
#include "app/documents.h"
#include "app/settings_format.h"
#include "rules/random.h"

namespace hb {

using nlohmann::json;

namespace settingsformat {

// Writes the settings record as scrambled JSON and reads it back. The outer object carries the
// numbers and text from which saveKey rebuilds the key; its "e" holds the inner record, whose
// numbers and flags are shifted by the key times their multiplier and whose bytes are then lowered
// by the key. The writer adds a checksum once the inner record is complete, and the reader
// verifies it before undoing the shifts. takeOverSettings chooses between that record and the
// defaults and writes the outcome back.
int saveKey(int64_t b, int64_t c, unsigned char firstOfD) {
    // The remainder of a negative number is negative in C++, so the modulus is added and taken
    // again: b = -1 gives keyModulusB - 1.
    const int64_t bPart = ((b % keyModulusB) + keyModulusB) % keyModulusB;
    const int64_t dPart = firstOfD % keyModulusD;
    // Beyond this range c decides the key alone (cut to keyMax, or replaced when not positive),
    // so clamping it only keeps the sum from overflowing.
    constexpr int64_t cLimit = int64_t{keyDivisorC} * (keyMax + 2 * keyModulusB + keyModulusD);
    const int64_t cPart = c < -cLimit ? -cLimit : c > cLimit ? cLimit : c;
    // Scaling by the divisor keeps the sum in whole numbers; the key is bPart + dPart + c /
    // keyDivisorC, rounded down once at the end.
    const int64_t scaled = (bPart + dPart) * keyDivisorC + cPart;
    int64_t key = scaled / keyDivisorC;
    if (scaled % keyDivisorC < 0) --key;  // whole part rounds towards minus infinity
    if (key <= 0) return keyWhenZero;
    return key > keyMax ? keyMax : static_cast<int>(key);
}

// With a key of 10, 'A' (65) is stored as 55. A byte smaller than the key would wrap to a high
// value that raiseBytes then refuses, so the key must not exceed the smallest byte of the text.
std::string lowerBytes(std::string_view text, int key) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(static_cast<unsigned char>(ch) - key);
    return out;
}

std::optional<std::string> raiseBytes(std::string_view text, int key) {
    std::string out(text);
    for (char& ch : out) {
        const int raised = static_cast<unsigned char>(ch) + key;
        // A sum past 255 means the text was not lowered with this key, so the whole text is
        // refused rather than wrapped.
        if (raised > 255) return std::nullopt;
        ch = static_cast<char>(raised);
    }
    return out;
}

std::optional<int64_t> wholeNumber(const json& value) {
    // Must be tested before is_number_integer, which is also true for unsigned values; one above
    // INT64_MAX would otherwise turn negative.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // A float without a fraction is accepted, so 2.0 reads as 2 while 2.5 is refused.
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        // The upper bound is excluded because 2 to the power 63 is a valid double but does not fit
        // int64_t, and converting it would be undefined.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

// Gives nothing when "d" is not text, when another member except "a" is not a whole number, or
// when the sum overflows. decodeSettingsText relies on these type checks when it reads the fields
// afterwards.
std::optional<int64_t> checksum(const json& inner) {
    int64_t sum = 0;
    for (const auto& [name, value] : inner.items()) {
        // "a" holds the sum itself, so the writer can add it last and the reader gets the same
        // total.
        if (name == "a") continue;
        if (name == "d") {
            if (!value.is_string()) return std::nullopt;
            const std::string& text = value.get_ref<const std::string&>();
            for (size_t i = 0; i < text.size(); ++i) {
                const int64_t term = textChecksumTerm(static_cast<unsigned char>(text[i]), i);
                if (__builtin_add_overflow(sum, term, &sum)) return std::nullopt;
            }
            continue;
        }
        const std::optional<int64_t> n = wholeNumber(value);
        if (!n) return std::nullopt;
        if (__builtin_add_overflow(sum, *n, &sum)) return std::nullopt;
        if (__builtin_add_overflow(sum, int64_t{checksumNumberAddend}, &sum)) return std::nullopt;
    }
    return sum;
}

}  // namespace settingsformat

namespace sf = settingsformat;

namespace {

std::string memberName(char m) {
    return std::string(1, m);
}

// Whole numbers 1..n of the program's generator, as the file's random members.
int64_t draw(int n) {
    return random(n);
}

}  // namespace

// The random draws make two encodings of the same record differ, so compare decoded records, not
// texts.
std::string encodeSettingsText(const GameSettings& s) {
    const int64_t b = draw(128);
    const int64_t c = draw(1024);
    // At least 1, so d is never empty: its first character goes into the key, and the reader
    // refuses an empty d.
    const int count = random(128);
    std::string d;
    for (int i = 0; i < count; ++i) {
        d += std::to_string(draw(256));
        d += ',';
    }
    const int key = sf::saveKey(b, c, static_cast<unsigned char>(d[0]));

    json inner = json::object();
    for (const SettingsField& f : settingsFields) {
        const std::string name = memberName(f.member);
        // For difficultyLevelSetting 2 with multiplier 2 and a key of 10, the file holds 2 + 20 =
        // 22; the reader subtracts the same 20.
        const int64_t offset = int64_t{key} * f.multiplier;
        switch (f.type) {
            case SettingsFieldType::number:
                inner[name] = int64_t{s.*f.number} + offset;
                break;
            case SettingsFieldType::boolean:
                inner[name] = int64_t{s.*f.flag ? f.trueCode : f.falseCode} + offset;
                break;
            case SettingsFieldType::text:
                inner[name] = s.deviceId;
                break;
        }
    }
    // These two members belong to no settings field, but the checksum counts them, so they must be
    // set before it is taken.
    inner["e"] = draw(128);
    inner["j"] = draw(128);
    // The deviceId and the numbers are in range, so the sum always exists.
    inner["a"] = sf::checksum(inner).value_or(0);

    // ASCII only: every byte then stays a single character when lowered by the key.
    constexpr auto replace = json::error_handler_t::replace;
    const std::string innerText = inner.dump(-1, ' ', true, replace);

    json decoy = json::object();
    // Gives 6 to 25 members, so the names run from "a" to "y" at most.
    const int members = 5 + random(20);
    for (int i = 0; i < members; ++i) decoy[memberName(static_cast<char>('a' + i))] = draw(128);

    json outer = json::object();
    outer["a"] = currentSettingVersion;
    outer["b"] = b;
    outer["c"] = c;
    outer["d"] = d;
    outer["e"] = sf::lowerBytes(innerText, key);
    outer["f"] = sf::lowerBytes(decoy.dump(-1, ' ', true, replace), key);
    return outer.dump(-1, ' ', true, replace);
}

std::optional<LoadedSettings> decodeSettingsText(std::string_view text) {
    const json outer = parseDocumentJson(text);
    if (outer.is_discarded() || !outer.is_object()) return std::nullopt;
    // Indexing a const JSON object with a missing name is undefined, so presence is checked before
    // the reads below. "f" only has to exist; its content is not used.
    for (const char* m : {"a", "b", "c", "d", "e", "f"}) {
        if (!outer.contains(m)) return std::nullopt;
    }
    const std::optional<int64_t> version = sf::wholeNumber(outer["a"]);
    if (!version || *version != currentSettingVersion) return std::nullopt;
    const std::optional<int64_t> b = sf::wholeNumber(outer["b"]);
    const std::optional<int64_t> c = sf::wholeNumber(outer["c"]);
    const json& d = outer["d"];
    const json& e = outer["e"];
    if (!b || !c || !d.is_string() || !e.is_string()) return std::nullopt;
    const std::string& dText = d.get_ref<const std::string&>();
    if (dText.empty()) return std::nullopt;
    const int key = sf::saveKey(*b, *c, static_cast<unsigned char>(dText[0]));

    const std::optional<std::string> innerText =
        sf::raiseBytes(e.get_ref<const std::string&>(), key);
    if (!innerText) return std::nullopt;
    const json inner = parseDocumentJson(*innerText);
    if (inner.is_discarded() || !inner.is_object()) return std::nullopt;

    const std::optional<int64_t> sum = sf::checksum(inner);
    if (!sum) return std::nullopt;
    std::optional<int64_t> stored;
    if (inner.contains("a")) {
        stored = sf::wholeNumber(inner["a"]);
        if (!stored) return std::nullopt;
    }
    // A missing "a" leaves stored unset, which differs from the computed sum and so is refused
    // here too.
    if (stored != sum) {
        debugLog("loadData, checksum error");
        return std::nullopt;
    }

    LoadedSettings loaded;
    for (const SettingsField& f : settingsFields) {
        const auto member = inner.find(memberName(f.member));
        // A missing member is not an error; the field stays unset and setDefaultSettings fills it.
        if (member == inner.end()) continue;
        if (f.type == SettingsFieldType::text) {
            loaded.deviceId = member->get<std::string>();
            continue;
        }
        // The checksum has already required every other member to be a whole number.
        int64_t value = sf::wholeNumber(*member).value_or(0);
        // A huge negative number in the file could overflow the subtraction; that field is then
        // skipped and takes its default.
        if (__builtin_sub_overflow(value, int64_t{key} * f.multiplier, &value)) continue;
        if (f.type == SettingsFieldType::boolean) {
            // Any number other than the true code reads as false, not just the false code.
            loaded.*f.loadedFlag = value == f.trueCode;
        } else if (value >= f.minValue && value <= f.maxValue) {
            // A value the field cannot hold is left unset, like a missing member.
            loaded.*f.loadedNumber = static_cast<int>(value);
        }
    }
    return loaded;
}

bool saveData(const GameSettings& s, const std::filesystem::path& folder) {
    debugLog("saveData()...");
    if (writeDocumentFile(folder, settingsFileName, encodeSettingsText(s))) return true;
    debugLog("saveData, not written; the record stays in memory");
    return false;
}

bool saveData(const GameSettings& s) {
    return saveData(s, documentsFolder());
}

// Returns nothing alike for a missing, oversized or damaged file. The inner version and the device
// are not checked here; takeOverSettings does that.
std::optional<LoadedSettings> loadData(const std::filesystem::path& folder) {
    const DocumentRead file = readDocument(folder, settingsFileName);
    if (file.status != DocumentStatus::read) return std::nullopt;
    return decodeSettingsText(file.text);
}

GameSettings takeOverSettings(const std::filesystem::path& folder, std::string_view runningDeviceId,
                              bool* saved) {
    const DocumentRead file = readDocument(folder, settingsFileName);
    std::optional<LoadedSettings> loaded;
    if (file.status == DocumentStatus::read) loaded = decodeSettingsText(file.text);
    // This is the version inside the record, separate from the outer one already checked; a record
    // without it is not accepted either.
    const bool accepted = loaded && loaded->version == currentSettingVersion;
    if (!accepted) loaded = LoadedSettings{};
    GameSettings s = setDefaultSettings(*loaded, runningDeviceId);
    // A record without a device id has just been given the running one, so it does not count as
    // foreign.
    const bool foreign = s.deviceId != runningDeviceId;
    // Nothing of another device's record is kept, neither progress nor options.
    if (foreign) s = setDefaultSettings(LoadedSettings{}, runningDeviceId);
    // What was there and is not taken over stays beside the new file.
    if (file.status == DocumentStatus::tooLarge) {
        keepDamagedDocument(folder, settingsFileName, "too large for a settings file");
    } else if (file.status == DocumentStatus::read && !accepted) {
        keepDamagedDocument(folder, settingsFileName, "damaged or of another version");
    } else if (file.status == DocumentStatus::read && foreign) {
        keepDamagedDocument(folder, settingsFileName, "the record of another device");
    }
    // Has to follow the steps above, since it writes to the same file name. It also runs for an
    // accepted record, so fields that were missing reach the file with their defaults.
    const bool written = saveData(s, folder);
    if (saved != nullptr) *saved = written;
    return s;
}

}  // namespace hb
