// The settings file: the record written scrambled with a checksum, read back, taken over at start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings.h"

namespace hb {

constexpr std::string_view settingsFileName = "mygamesettings.json";

// The text of a settings file holding the record. The key and the decoys are drawn anew from the
// program's generator at every call, so two calls give different texts.
std::string encodeSettingsText(const GameSettings& s);

// The fields of a settings file text, or nothing when the text is rejected (not JSON, a member
// missing, another version, a damaged inner record, a checksum mismatch). Only the checksum
// mismatch is logged.
std::optional<LoadedSettings> decodeSettingsText(std::string_view text);

// Writes the record to the settings file in the folder, safely replacing the old one. False (the
// failure is logged) when the file could not be written; the game carries on with its record.
bool saveData(const GameSettings& s, const std::filesystem::path& folder);
bool saveData(const GameSettings& s);  // in documentsFolder()

// The fields of the folder's settings file, or nothing when it is missing, unreadable or rejected.
std::optional<LoadedSettings> loadData(const std::filesystem::path& folder);

// Start-up's take-over: load, start empty on a missing or rejected file or another version,
// fill in the defaults, discard a record of another device, and save at once. A file that was
// read but is not taken over is kept aside first; one that could not be read is left as it is and
// not written in this run (see documents.h). `saved`, when given, tells whether the record was
// written.
GameSettings takeOverSettings(const std::filesystem::path& folder, std::string_view runningDeviceId,
                              bool* saved = nullptr);

}  // namespace hb
