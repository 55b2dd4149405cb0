// The documents folder, where the game keeps its two small files, and the safe way to write them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

// $XDG_DATA_HOME/halfboard, or ~/.local/share/halfboard when XDG_DATA_HOME is unset or relative.
std::filesystem::path defaultDocumentsFolder();

// The --documents option of both executables; an empty path goes back to the default.
void setDocumentsFolder(const std::filesystem::path& folder);

// The folder in force, created when missing. A folder that cannot be created is still returned
// (and logged): the game then keeps its records in memory only.
std::filesystem::path documentsFolder();

// Replaces folder/name with text so that the old file stays whole until the new one is complete:
// the text goes to a temporary file in the same folder, is flushed to the disk and then renamed
// over the old file. False (and a log line) when anything fails; the old file is then untouched.
bool writeDocumentFile(const std::filesystem::path& folder, std::string_view name,
                       std::string_view text);

// Called after every file written whole by writeDocumentFile (a page copies its folder to the
// browser's storage then).
void setDocumentWrittenHook(std::function<void()> hook);

// The whole content of folder/name, or nothing when it does not exist or cannot be read.
std::optional<std::string> readDocumentFile(const std::filesystem::path& folder,
                                            std::string_view name);

}  // namespace hb
