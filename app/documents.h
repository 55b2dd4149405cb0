// The documents folder, where the game keeps its small files, and the one way to read and write
// them.
//
// Every file of the game in this folder (the settings, the scale mode, the local leaderboards and
// any later one) goes through these functions, which keep what a player had whatever the folder
// holds. The usual flow of a file with defaults:
//
//     const DocumentRead file = readDocument(folder, name);
//     switch (file.status) {
//         case DocumentStatus::absent:      // first launch: the defaults, written at once
//         case DocumentStatus::unreadable:  // the defaults in memory; writing it is refused
//             break;
//         case DocumentStatus::tooLarge:    // no file of ours: damaged
//             keepDamagedDocument(folder, name, "too large");
//             break;
//         case DocumentStatus::read:        // parse file.text (parseDocumentJson for JSON);
//             if (!accepted) keepDamagedDocument(folder, name, "damaged");
//             break;
//     }
//     ... writeDocumentFile(folder, name, defaults) ...
//
// The rules behind it:
// - A file that exists but could not be read (a folder in its place, no permission, an I/O error)
//   is never replaced while this program runs: readDocument says so once on standard error, and
//   writeDocumentFile refuses that file from then on. The caller plays on with its defaults.
// - A file larger than maxDocumentBytes is not read at all. parseDocumentJson refuses a text
//   nested deeper than maxDocumentJsonDepth before the parser sees it, so memory stays a small
//   multiple of maxDocumentBytes whatever a file holds.
// - A file that was read but is of no use is moved aside as NAME.damaged (one copy, the latest)
//   before the defaults are written; when it cannot be moved it is treated as unreadable.
// - A file that is a symbolic link stays one: saving and keeping aside act on the file it points
//   to, and a save's temporary file is made in that file's folder.
// - Reading a file (as start-up does) removes the hidden leftovers `.NAME.XXXXXX` of saves of it
//   that were interrupted (a killed process), but not one that a save running in another process
//   still holds: each save locks its temporary file until the rename, and a leftover younger
//   than two seconds is left for a later start.
// Nothing here throws. Each event is a line on the debug log; what the player must know (a file
// that cannot be read, kept aside or saved) also goes to standard error without --log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace hb {

// No file of the game comes near these; beyond them a file is damaged.
constexpr std::size_t maxDocumentBytes = std::size_t{1} << 20;
constexpr int maxDocumentJsonDepth = 64;

// $XDG_DATA_HOME/halfboard, or ~/.local/share/halfboard when XDG_DATA_HOME is unset or relative.
std::filesystem::path defaultDocumentsFolder();

// The --documents option of both executables; an empty path goes back to the default.
void setDocumentsFolder(const std::filesystem::path& folder);

// The folder in force, created when missing. A folder that cannot be created is still returned
// (and logged): the game then keeps its records in memory only.
std::filesystem::path documentsFolder();

// Why a --documents value cannot be used (empty, or something that is not a folder), or "".
std::string documentsFolderProblem(const std::string& value);

enum class DocumentStatus : std::uint8_t {
    absent,      // no file of that name
    read,        // `text` holds the whole file
    tooLarge,    // a file over maxDocumentBytes, not read: damaged
    unreadable,  // there but not readable (see `reason`); never written over in this run
};

struct DocumentRead {
    DocumentStatus status = DocumentStatus::absent;
    std::string text;    // the file, when read
    std::string reason;  // why it is unreadable, e.g. "Is a directory", "Permission denied"
};

// Reads folder/name (see the rules above).
DocumentRead readDocument(const std::filesystem::path& folder, std::string_view name);

// The JSON value of a document's text, or a discarded value (is_discarded()) when the text is not
// JSON, is longer than maxDocumentBytes or nests deeper than maxDocumentJsonDepth.
nlohmann::json parseDocumentJson(std::string_view text);

// Whether a text nests arrays and objects no deeper than maxDepth (strings are skipped as JSON
// reads them; the text need not be valid JSON).
bool jsonDepthWithin(std::string_view text, int maxDepth);

// Moves folder/name, which was read and rejected for `why`, aside as folder/name.damaged
// (replacing an older copy) and says so. False when it could not be moved: the file is then left
// as it is and writeDocumentFile refuses it for the rest of the run.
bool keepDamagedDocument(const std::filesystem::path& folder, std::string_view name,
                         std::string_view why);

// Replaces folder/name with text so that the old file stays whole until the new one is complete:
// the text goes to a temporary file in the same folder, is flushed to the disk and then renamed
// over the old file. False when the file may not be written in this run or anything fails; the
// old file is then untouched, the debug log says why, and the first failure of a file in a row
// also goes to standard error.
bool writeDocumentFile(const std::filesystem::path& folder, std::string_view name,
                       std::string_view text);

// Removes folder/name (the file a link points to; the link stays). True when it is gone or was
// never there; false, the file untouched, when it may not be written in this run or the removal
// fails.
bool removeDocumentFile(const std::filesystem::path& folder, std::string_view name);

// Called after every file written whole by writeDocumentFile, removed by removeDocumentFile or
// kept aside by keepDamagedDocument (a page copies its folder to the browser's storage then).
void setDocumentsChangedHook(std::function<void()> hook);

// True when folder/name could not be read or kept aside in this run, so it is never written.
bool documentLocked(const std::filesystem::path& folder, std::string_view name);

}  // namespace hb
