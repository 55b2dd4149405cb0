// The pieces of the settings file format, shared by the file code and the tests that forge files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/settings.h"

namespace hb::settingsformat {

// Constants of the save key and the checksum. Files of earlier builds are read with them, so they
// never change. keyMax stays below every byte of the compact, ASCII-only inner and decoy texts
// (the smallest is a blank inside deviceId, 32), so that every lowered byte stays positive.
constexpr int keyModulusB = 7;
constexpr int keyDivisorC = 97;
constexpr int keyModulusD = 5;
constexpr int keyWhenZero = 3;
constexpr int keyMax = 25;
constexpr int checksumTextAddend = 13;
constexpr int checksumNumberAddend = 29;

// The key from outer b, c and the first byte of d: whole part of
// b mod keyModulusB + c / keyDivisorC + firstOfD mod keyModulusD, then kept within 1..keyMax.
int saveKey(int64_t b, int64_t c, unsigned char firstOfD);

std::string lowerBytes(std::string_view text, int key);
// Nothing when a byte would pass 255.
std::optional<std::string> raiseBytes(std::string_view text, int key);

// The checksum's term for byte `byte` at `index` (from 0) of a text; the saved match's checksum
// uses the same term over its body.
constexpr int64_t textChecksumTerm(unsigned char byte, size_t index) {
    return byte + checksumTextAddend + static_cast<int64_t>(index) + 1;
}

// A JSON number holding a whole number that fits 64 bits, or nothing.
std::optional<int64_t> wholeNumber(const nlohmann::json& value);

// The checksum of an inner record, over every member but "a"; nothing when a member other than
// "d" is not a whole number, "d" is not a text, or the sum does not fit.
std::optional<int64_t> checksum(const nlohmann::json& inner);

}  // namespace hb::settingsformat
