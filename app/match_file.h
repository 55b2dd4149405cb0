// The saved match: the match in progress in a file of its own in the documents folder, written
// after every completed action and read back when the player comes back to the city's match.
//
// The file is JSON with a checksum over its body, so that a damaged or edited file is refused:
//
//     {"format": "halfboard saved match", "version": 1, "checksum": N, "body": {...}}
//
// N is the sum, over the bytes of the body written compactly with its members in name order
// (as the JSON library writes an object), of byte + 13 + position (counted from 1). The body:
// - "city": the city played (1..100); "campaign": the campaign record the match was started
//   from ("finishedCityIndex", "becomeKingCount", "bestOfThree") and the best-of-three state
//   ("round" 1..3, "roundWinner": three winner codes);
// - "styles": "piecesType" and "boardType"; "covers": the cover frame of each piece (red 1..16,
//   then black 1..16);
// - "random": the program generator's four state words as 16-digit hexadecimal texts;
// - "match": null between two rounds of a best-of-three match (the next round is dealt anew),
//   else the match between two actions: "rules" (who first, no-progress option, chasing limit),
//   "position" (the text notation, a readable copy that must agree with the cells), "cells" (32
//   lists [colour, pieceIndex, kind, rank, value, area] in row-major order; an empty cell keeps
//   its last occupant's fields), the table fields, the flow of the turn (frame counts, the
//   no-progress count, the chasing records, the banners, the endgame flags, the offer button);
// - "computers": one object per side the computer plays: search depth and level, its turn state
//   between turns, its last move, its recent-position cache and the threat records and uncover
//   fields of its board.
// The dead, uncovered and face-down counts and the colours to act are derived from the cells and
// the turn on reading; everything else is checked to be in range and in step with the cells.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opponent/computer_side.h"
#include "opponent/cpu_player.h"
#include "opponent/position_cache.h"
#include "rules/match.h"
#include "rules/random.h"

namespace hb {

constexpr std::string_view matchFileName = "savedmatch.json";
constexpr int matchFileVersion = 1;
constexpr std::string_view matchFileFormat = "halfboard saved match";

// What a computer side carries from one turn to the next.
struct ComputerRecord {
    int side = 2;
    int searchDepth = 2;
    int difficultyLevel = 2;
    CpuPlayer::CarriedState carried;
    RecentPositionCache::Slot slots[RecentPositionCache::slotCount];
    int order[RecentPositionCache::slotCount] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Of the computer's own board only the threat records and the uncover fields are kept; the
    // rest is the match's board.
    BoardTable board;
};

ComputerRecord recordComputer(const ComputerOpponent& computer);
// The computer as recorded; `live` is the match's board restored from the same file.
void restoreComputer(ComputerOpponent& computer, const ComputerRecord& record,
                     const BoardTable& live);

struct SavedMatch {
    int cityNo = 1;
    int finishedCityIndex = 0;
    int becomeKingCount = 0;
    bool bestOfThree = false;
    int currentRound = 1;
    std::array<Winner, 3> roundWinner = {winnerNone, winnerNone, winnerNone};
    int piecesType = 3;
    int boardType = 4;
    // Cover frame (1..7) of each piece by colour and pieceIndex; 0 where unused.
    std::array<std::array<int, piecesPerSide + 1>, 3> coverFrames{};
    Random::State random{1, 0, 0, 0};
    std::optional<MatchRecord> match;  // none between two rounds
    std::vector<ComputerRecord> computers;
};

// The checksum of a body's compact text (see above).
int64_t matchBodyChecksum(std::string_view bodyText);

std::string encodeMatchText(const SavedMatch& saved);
// The saved match of a file's text, or nothing with the reason in `error` (not JSON, another
// format or version, a checksum mismatch, a member missing or out of range, a match the rules
// cannot go on from).
std::optional<SavedMatch> decodeMatchText(std::string_view text, std::string& error);

// Why the saved match cannot be this campaign's next match, or "" when it is: another city, or a
// campaign record or best-of-three mode that has changed since it was saved.
std::string matchMisfit(const SavedMatch& saved, int finishedCityIndex, int becomeKingCount,
                        bool bestOfThree);

// Writes the match file in the folder, replacing the old one whole. False (logged) on failure.
bool saveMatch(const SavedMatch& saved, const std::filesystem::path& folder);

enum class SavedMatchStatus : int8_t { none, loaded, refused };

struct LoadedMatch {
    SavedMatchStatus status = SavedMatchStatus::none;
    SavedMatch match;
    std::string reason;  // why it was refused
};

// Reads the folder's match file. A file that is damaged, of another version or does not fit
// (`misfit`, when given, says why not) is logged and kept aside as the settings file's damaged
// copies are; one that cannot be read is left alone (see documents.h). Both give `refused`.
LoadedMatch loadMatch(const std::filesystem::path& folder,
                      const std::function<std::string(const SavedMatch&)>& misfit = {});

// Removes the saved match (a match that ended, or one that is no longer wanted), logging why.
bool discardMatch(const std::filesystem::path& folder, std::string_view why);

}  // namespace hb
