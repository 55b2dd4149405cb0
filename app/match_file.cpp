// Writing and reading the saved match.
#include "app/match_file.h"

#include <cinttypes>
#include <cstdio>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "app/debug_log.h"
#include "app/documents.h"
#include "app/settings_format.h"
#include "rules/board.h"
#include "rules/match_record.h"
#include "rules/notation.h"

namespace hb {

using nlohmann::json;

namespace {

// Converts a saved match to JSON text and back, and moves that text in and out of the documents
// folder. Writing builds a body from the campaign, match and computer records and wraps it with a
// format name, a version and a checksum. Reading checks the wrapper first, then takes the body
// apart through a Reader that remembers the first fault, so a faulty text gives a reason and no
// match. Both halves rely on the same member names and list positions, so a change to one needs
// the same change in the other.
std::string hexWord(uint64_t word) {
    char text[17];
    // The zero padding matters: readBody demands exactly 16 digits, so the word 255 must be
    // written as "00000000000000ff". The buffer holds these and the closing zero.
    std::snprintf(text, sizeof text, "%016" PRIx64, word);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Writing.

json cellsJson(const BoardTable& b) {
    // Cells go out row by row without their coordinates, so the place in the list is what tells
    // readMatch which cell an entry belongs to. The six values are likewise known by their place
    // alone.
    json cells = json::array();
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& x = b.at(r, c);
            cells.push_back({x.pieceColor, x.pieceIndex, static_cast<int>(x.pieceName), x.pieceRank,
                             x.pieceScore, x.areaIndex});
        }
    }
    return cells;
}

template <typename T>
json listOf(const T* values, int count) {
    // The caller vouches that values has at least count entries; a count of 0 gives an empty list,
    // not null.
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back(values[i]);
    return list;
}

// Enumerators are stored as their numbers here and in the records below, so renumbering one
// changes the meaning of files already written.
json codesOf(const std::array<Winner, 3>& winners) {
    json list = json::array();
    for (Winner w : winners) list.push_back(static_cast<int>(w));
    return list;
}

// The covered, uncovered and dead piece counts of the board are not written, because readMatch
// works them out again from the cells. A new field of the record must be added here and in
// readMatch.
json matchJson(const MatchRecord& m) {
    const BoardTable& b = m.board;
    json j;
    j["rules"] = {{"whoFirst", static_cast<int>(m.settings.whoFirstSetting)},
                  {"noProgress", m.settings.noProgressSetting},
                  {"forbidChasing", m.settings.forbidChasingSteps}};
    // Repeats what the cells say, on purpose: readMatch formats the position again from the cells
    // it read and refuses the file when the two texts differ.
    j["position"] = formatPosition(b);
    j["cells"] = cellsJson(b);
    j["turn"] = b.currentPlayTurn;
    j["player1"] = b.player1PieceColor;
    j["player2"] = b.player2PieceColor;
    j["king1Dead"] = b.playe1KingIsDead;
    j["king2Dead"] = b.playe2KingIsDead;
    j["whoWins"] = static_cast<int>(b.whoWins);
    j["action"] = static_cast<int>(b.action);
    j["actionPiece"] = {b.actionColor, b.actionIndex};
    // Red comes first and black second, and the reader puts them back by this order.
    j["pawnMultiple"] = {b.pawnMultiple[pieceColorRed], b.pawnMultiple[pieceColorBlack]};
    j["areaTotal"] = b.areaTotal;
    j["areaCount"] = listOf(b.areaCount, maxAreas);
    j["player1AreaCount"] = listOf(b.player1AreaCount, maxAreas);
    j["player2AreaCount"] = listOf(b.player2AreaCount, maxAreas);
    j["totalScore"] = b.totalScore;
    j["over"] = m.matchOver;
    j["stopReason"] = m.stopReason;
    j["end"] = static_cast<int>(m.endReason);
    j["frameCount"] = m.frameCount;
    j["whoFirstFlips"] = m.whoFirstFlips;
    j["actions"] = m.actionsCompleted;
    j["noProgressCount"] = m.noProgressCount;
    json chasing = json::array();
    // The same fixed order of colours as in readMatch, since the entries do not name their colour.
    for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
        const ChasingRecord& c = m.chasing.of(color);
        chasing.push_back({c.row, c.col, c.beChasedIndex, c.beChasedCount, c.myPieceIndex});
    }
    j["chasing"] = chasing;
    const BannerState& n = m.banners;
    j["banners"] = {n.noProgressVisible, n.noProgressCount, n.noProgressLimit,
                    n.chasingVisible,    n.chasingCount,    n.chasingLimit};
    json endgame = json::array();
    // Sides are numbered from 1, so entry 0 of the list in the file belongs to side 1, and
    // m.endgame[0] is not stored.
    for (int side = 1; side <= 2; ++side) {
        const EndgameFlags& f = m.endgame[side];
        endgame.push_back({static_cast<int>(f.huntingModeResult), f.materialChanged,
                           f.useConnectionScore, f.chaseOppositeWeakPiecesFirst,
                           f.lastActionWasPlainStep});
    }
    j["endgame"] = endgame;
    j["offer"] = static_cast<int>(m.offerButton);
    return j;
}

// Writes what the computer carries from turn to turn. The turn's positions are left out, and
// readComputer clears them on the way back.
json computerJson(const ComputerRecord& c) {
    const CpuTurnState& t = c.carried.turn;
    json j;
    j["side"] = c.side;
    j["depth"] = c.searchDepth;
    j["level"] = c.difficultyLevel;
    j["turn"] = {{"finished", t.finished},
                 {"need2Update", t.need2Update},
                 {"forCoveredPieces", t.forCoveredPieces},
                 {"alpha", t.alpha},
                 {"beta", t.beta},
                 {"noMoveScore", t.noMoveScore},
                 {"best", {t.rowBefore, t.colBefore, t.rowAfter, t.colAfter}},
                 {"kind", static_cast<int>(t.isNoProgressMove)},
                 {"flags",
                  {t.inDangerousPosition, t.isDangerousMove, t.isLeavingNonFreeArea,
                   t.ifChasedPieceInFreeArea}},
                 {"chasingCount", t.chasingCount},
                 {"scores", {t.connectionScore, t.mobilityScore, t.protectionScore}},
                 {"childConnectionScore", t.childConnectionScore}};
    json history = json::array();
    // Just the first historyCount entries are written, so the length of the list serves as the
    // count when it is read.
    for (int i = 0; i < c.carried.historyCount; ++i) {
        const CpuPlayer::HistoryEntry& h = c.carried.history[i];
        history.push_back({h.pieceIndex, h.row, h.col});
    }
    j["history"] = history;
    j["search"] = {c.carried.useConnectionScore, c.carried.chaseOppositeWeakPiecesFirst,
                   c.carried.childConnectionScore};
    json slots = json::array();
    for (const RecentPositionCache::Slot& s : c.slots) {
        json pieces = json::array();
        // A slot's list of pieces has its own length, which the reader takes as piecesInfoCount;
        // entries beyond the count are not stored.
        for (int i = 0; i < s.piecesInfoCount; ++i) {
            const RecentPositionCache::PieceInfo& p = s.piecesInfo[i];
            pieces.push_back({p.row, p.col, p.pieceColor, p.pieceIndex});
        }
        slots.push_back({s.workingPiecesCount, s.currentPlayerPieceColor, pieces});
    }
    // The order holds slot numbers that start at 1, while the slots themselves are listed by
    // position from 0.
    j["cache"] = {{"order", listOf(c.order, RecentPositionCache::slotCount)}, {"slots", slots}};
    json threats = json::array();
    json scratch = json::array();
    for (int r = 1; r <= boardRows; ++r) {
        for (int col = 1; col <= boardColumns; ++col) {
            // From the computer's own board just the threat and uncover fields are kept. The
            // pieces are not, as restoreComputer refreshes that board against the live one.
            const Cell& x = c.board.at(r, col);
            threats.push_back({x.threatenedRow, x.threatenedCol, x.threatenedDepth,
                               static_cast<int>(x.threatenedName), x.threatenedPieceIndex,
                               x.threatenedRank, x.threatenedScore});
            scratch.push_back({x.unsafeRatio, x.unsafePosition, x.hasSelected});
        }
    }
    j["threats"] = threats;
    j["scratch"] = scratch;
    return j;
}

// ---------------------------------------------------------------------------------------------
// Reading: every value is looked up with its range, and the first fault is the error.

class Reader {
  public:
    // The reader writes into the caller's text, which must therefore outlive it. That text is left
    // alone until the first fault, so it stays as the caller set it when all goes well.
    explicit Reader(std::string& error) : error_(error) {}

    bool ok() const { return ok_; }
    // Later faults keep the first reason, since they may be mere consequences of it. The result is
    // false in each case, which lets a caller fail and return in one statement.
    bool fail(const std::string& why) {
        if (ok_) error_ = why;
        ok_ = false;
        return false;
    }

    // The pointer leads into the caller's JSON value and is valid as long as that value is
    // unchanged. After any fault the result is null, so callers check ok() before they follow it.
    const json* member(const json& object, const char* name) {
        if (!ok_) return nullptr;
        if (!object.is_object()) {
            fail(std::string("not an object where '") + name + "' belongs");
            return nullptr;
        }
        const auto it = object.find(name);
        if (it == object.end()) {
            fail(std::string("member '") + name + "' is missing");
            return nullptr;
        }
        return &*it;
    }

    // After an earlier fault, or for a null value, this returns low without a new reason. A run of
    // reads can thus go on and be checked once at the end, and the casts of the callers still get
    // a number within their range.
    int64_t number(const json* value, const std::string& what, int64_t low, int64_t high) {
        if (!ok_ || value == nullptr) return low;
        // True for signed and unsigned whole numbers, but not for a number written as 3.0, which
        // is refused.
        if (!value->is_number_integer()) {
            fail(what + " is not a whole number");
            return low;
        }
        // An unsigned value above INT64_MAX would turn negative in the cast and might slip into a
        // range. It is cut to INT64_MAX instead, which the next test refuses wherever high is
        // lower.
        const int64_t n = value->is_number_unsigned()
                              ? (value->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                                     ? INT64_MAX
                                     : static_cast<int64_t>(value->get<uint64_t>()))
                              : value->get<int64_t>();
        if (n < low || n > high) {
            fail(what + " out of range");
            return low;
        }
        return n;
    }
    // The member's name serves both for the lookup and as the subject of the error text.
    int64_t number(const json& object, const char* name, int64_t low, int64_t high) {
        return number(member(object, name), name, low, high);
    }

    // Numbers do not pass for flags: 0 or 1 is a fault. After a fault the answer is false, which
    // means nothing until ok() has been checked.
    bool flag(const json* value, const std::string& what) {
        if (!ok_ || value == nullptr) return false;
        if (!value->is_boolean()) {
            fail(what + " is not true or false");
            return false;
        }
        return value->get<bool>();
    }
    bool flag(const json& object, const char* name) { return flag(member(object, name), name); }

    // A list of exactly `size` entries (any size when size < 0).
    const json* list(const json* value, const std::string& what, int size) {
        if (!ok_ || value == nullptr) return nullptr;
        // A result that is not null has the size asked for, so callers index it up to that size
        // without a check of their own. With size -1 they must look at the size themselves.
        if (!value->is_array() || (size >= 0 && value->size() != static_cast<size_t>(size))) {
            fail(what +
                 (size >= 0 ? " is not a list of " + std::to_string(size) : " is not a list"));
            return nullptr;
        }
        return value;
    }
    const json* list(const json& object, const char* name, int size) {
        return list(member(object, name), name, size);
    }

    // An empty result may be a real empty text or a fault, and ok() tells which.
    std::string text(const json& object, const char* name) {
        const json* value = member(object, name);
        if (!ok_ || value == nullptr) return {};
        if (!value->is_string()) {
            fail(std::string(name) + " is not a text");
            return {};
        }
        return value->get<std::string>();
    }

  private:
    std::string& error_;
    bool ok_ = true;
};

// Used with both signs for 32-bit scores, so the range is symmetric and INT32_MIN itself is
// refused there.
constexpr int64_t maxInt32 = INT32_MAX;

// Fills the record value by value, derives the counts that are not in the file, and checks the
// whole at the end. On false the record may be half filled, and readBody drops it.
bool readMatch(Reader& in, const json& j, MatchRecord& m) {
    const json* rules = in.member(j, "rules");
    // The pointer is null after a fault, so this test must stand before it is followed below. The
    // same holds for the other tests of this kind.
    if (!in.ok()) return false;
    m.settings.whoFirstSetting =
        static_cast<WhoFirst>(in.number(*rules, "whoFirst", whoFirstPlayer, whoFirstRandom));
    m.settings.noProgressSetting = static_cast<int>(in.number(*rules, "noProgress", 1, 6));
    m.settings.forbidChasingSteps = static_cast<int>(in.number(*rules, "forbidChasing", 3, 7));

    BoardTable& b = m.board;
    // The covered counts below are added up piece by piece, so the board has to start fresh and
    // not from what the record held.
    b = BoardTable{};
    const json* cells = in.list(j, "cells", boardCells);
    if (!in.ok()) return false;
    int covered = 0;
    int onBoard[3] = {0, 0, 0};
    for (int i = 0; i < boardCells && in.ok(); ++i) {
        const json* cell = in.list(&(*cells)[i], "cell " + std::to_string(i + 1), 6);
        if (!in.ok()) return false;
        // The inverse of the order in cellsJson. If a row had 8 columns, i = 10 would give
        // cells[1][2], which the messages call row 2, column 3.
        Cell& x = b.cells[i / boardColumns][i % boardColumns];
        const std::string what = "cell " + formatCell(i / boardColumns + 1, i % boardColumns + 1);
        x.pieceColor = static_cast<PieceColor>(in.number(&(*cell)[0], what, 1, 6));
        x.pieceIndex = static_cast<int8_t>(in.number(&(*cell)[1], what, 0, piecesPerSide));
        x.pieceName = static_cast<PieceKind>(in.number(&(*cell)[2], what, 0, pieceKindCount));
        x.pieceRank = static_cast<int8_t>(in.number(&(*cell)[3], what, 0, pieceKindCount));
        x.pieceScore = static_cast<int32_t>(in.number(&(*cell)[4], what, -maxInt32, maxInt32));
        x.areaIndex = static_cast<int8_t>(in.number(&(*cell)[5], what, 0, maxAreas - 1));
        if (!in.ok()) return false;
        // The range 1 to 6 is just a first sieve. The code must also stand for an empty cell or
        // for a covered or uncovered piece, because armyOf of it is used as an index below.
        if (x.pieceColor != pieceColorNone && !isUncoveredColor(x.pieceColor) &&
            !isCoveredColor(x.pieceColor)) {
            return in.fail(what + ": unknown colour code");
        }
        if (isCoveredColor(x.pieceColor)) {
            ++covered;
            const int kind = static_cast<int>(x.pieceName);
            ++b.coveredPieceCounts[armyOf(x.pieceColor)][kind];
        }
        if (x.pieceColor != pieceColorNone) ++onBoard[armyOf(x.pieceColor)];
    }
    // Empty cells count as uncovered too: if 20 of 32 cells were covered, the count would be 12
    // however many pieces lay open.
    b.uncoveredPieceCount = boardCells - covered;
    for (PieceColor army : {pieceColorRed, pieceColorBlack}) {
        // A piece that is on no cell is dead, covered ones being still on the board: 13 left of 16
        // would give 3.
        b.deadPiecesCount[army] = piecesPerSide - onBoard[army];
    }
    b.player1PieceColor = static_cast<PieceColor>(in.number(j, "player1", 0, 2));
    b.player2PieceColor = static_cast<PieceColor>(in.number(j, "player2", 0, 2));
    b.currentPlayTurn = static_cast<int8_t>(in.number(j, "turn", 1, 2));
    if (!in.ok()) return false;
    switchTurn(b, b.currentPlayTurn);
    b.playe1KingIsDead = in.flag(j, "king1Dead");
    b.playe2KingIsDead = in.flag(j, "king2Dead");
    // The bounds rest on the order of the enumerators: a value added outside them would be refused
    // until the bound is moved.
    b.whoWins = static_cast<HuntingModeResult>(
        in.number(j, "whoWins", inHuntingModeCheckResultUnset, inHuntingModeCheckResultCpuWin));
    b.action =
        static_cast<ActionCode>(in.number(j, "action", actionIdle, actionCheckPossiblePosition));
    // A null list skips the block without returning. The fault stays in the reader, and a later
    // ok() test ends the reading.
    if (const json* piece = in.list(j, "actionPiece", 2)) {
        b.actionColor = static_cast<PieceColor>(in.number(&(*piece)[0], "actionPiece", 0, 6));
        b.actionIndex = static_cast<int>(in.number(&(*piece)[1], "actionPiece", 0, piecesPerSide));
    }
    if (const json* pawns = in.list(j, "pawnMultiple", 2)) {
        b.pawnMultiple[pieceColorRed] =
            static_cast<int32_t>(in.number(&(*pawns)[0], "pawnMultiple", 0, maxInt32));
        b.pawnMultiple[pieceColorBlack] =
            static_cast<int32_t>(in.number(&(*pawns)[1], "pawnMultiple", 0, maxInt32));
    }
    b.areaTotal = static_cast<int>(in.number(j, "areaTotal", 0, maxAreas - 1));
    // Three arrays of the same shape share one loop. Each name is paired with a pointer to the
    // board's own array, so writing to counts fills the board directly.
    for (auto [name, counts] : {std::pair<const char*, int*>{"areaCount", b.areaCount},
                                {"player1AreaCount", b.player1AreaCount},
                                {"player2AreaCount", b.player2AreaCount}}) {
        const json* list = in.list(j, name, maxAreas);
        if (!in.ok()) return false;
        for (int a = 0; a < maxAreas; ++a) {
            counts[a] = static_cast<int>(in.number(&(*list)[a], name, 0, boardCells));
        }
    }
    b.totalScore = in.number(j, "totalScore", -infiniteScore, infiniteScore);

    m.matchOver = in.flag(j, "over");
    m.stopReason = static_cast<int>(in.number(j, "stopReason", 0, stopReasonFinished));
    m.endReason =
        static_cast<MatchEnd>(in.number(j, "end", 0, static_cast<int>(MatchEnd::surrendered)));
    m.frameCount = static_cast<int>(in.number(j, "frameCount", 0, 1000000));
    m.whoFirstFlips = static_cast<int>(in.number(j, "whoFirstFlips", 0, whoFirstTicks));
    m.actionsCompleted = static_cast<int>(in.number(j, "actions", 0, 1000000));
    m.noProgressCount = static_cast<int>(in.number(j, "noProgressCount", 0, 100));
    if (const json* chasing = in.list(j, "chasing", 2)) {
        int k = 0;
        for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
            // k steps through the entries in the order red, black, the order in which matchJson
            // wrote them.
            const json* c = in.list(&(*chasing)[k++], "chasing", 5);
            if (!in.ok()) return false;
            ChasingRecord& r = m.chasing.of(color);
            r.row = static_cast<int8_t>(in.number(&(*c)[0], "chasing", 0, boardRows));
            r.col = static_cast<int8_t>(in.number(&(*c)[1], "chasing", 0, boardColumns));
            r.beChasedIndex = static_cast<int8_t>(in.number(&(*c)[2], "chasing", 0, piecesPerSide));
            // The upper end is the same 7 as for the forbidChasing setting above, and the chasing
            // numbers of the banners share it. Raising that limit means raising all of them.
            r.beChasedCount = static_cast<int8_t>(in.number(&(*c)[3], "chasing", 0, 7));
            r.myPieceIndex = static_cast<int8_t>(in.number(&(*c)[4], "chasing", 0, piecesPerSide));
        }
    }
    if (const json* n = in.list(j, "banners", 6)) {
        BannerState& s = m.banners;
        s.noProgressVisible = in.flag(&(*n)[0], "banners");
        s.noProgressCount = static_cast<int>(in.number(&(*n)[1], "banners", 0, 100));
        s.noProgressLimit = static_cast<int>(in.number(&(*n)[2], "banners", 0, 100));
        s.chasingVisible = in.flag(&(*n)[3], "banners");
        s.chasingCount = static_cast<int>(in.number(&(*n)[4], "banners", 0, 7));
        s.chasingLimit = static_cast<int>(in.number(&(*n)[5], "banners", 0, 7));
    }
    if (const json* endgame = in.list(j, "endgame", 2)) {
        for (int side = 1; side <= 2; ++side) {
            const json* f = in.list(&(*endgame)[side - 1], "endgame", 5);
            if (!in.ok()) return false;
            EndgameFlags& e = m.endgame[side];
            e.huntingModeResult = static_cast<HuntingModeResult>(in.number(
                &(*f)[0], "endgame", inHuntingModeCheckResultNone, inHuntingModeCheckResultCpuWin));
            e.materialChanged = in.flag(&(*f)[1], "endgame");
            e.useConnectionScore = in.flag(&(*f)[2], "endgame");
            e.chaseOppositeWeakPiecesFirst = in.flag(&(*f)[3], "endgame");
            e.lastActionWasPlainStep = in.flag(&(*f)[4], "endgame");
        }
    }
    m.offerButton = static_cast<OfferButton>(
        in.number(j, "offer", 0, static_cast<int>(OfferButton::surrender)));
    const std::string position = in.text(j, "position");
    if (!in.ok()) return false;

    std::string error;
    // Values that are each in range can still contradict one another, so the record is judged as a
    // whole once it is filled. The separate error text lets the reason get a prefix, as the
    // reader's own text is set through fail.
    if (!checkMatchRecord(m, error)) return in.fail("the match cannot go on: " + error);
    // The stored text is compared, not parsed, so the cells remain the one source of the board and
    // the text is a cross-check on them.
    if (position != formatPosition(b)) return in.fail("the position text disagrees with the cells");
    return true;
}

// Fills one computer's record. Of its board just the threat and uncover fields are set, which is
// enough for restoreComputer but does not make it a board to play on.
bool readComputer(Reader& in, const json& j, ComputerRecord& c) {
    // Held to 1 or 2 because readBody uses the side as an index.
    c.side = static_cast<int>(in.number(j, "side", 1, 2));
    c.searchDepth = static_cast<int>(in.number(j, "depth", 2, 4));
    c.difficultyLevel = static_cast<int>(in.number(j, "level", 0, 4));
    const json* turn = in.member(j, "turn");
    if (!in.ok()) return false;
    CpuTurnState& t = c.carried.turn;
    t.finished = in.flag(*turn, "finished");
    t.need2Update = in.flag(*turn, "need2Update");
    t.forCoveredPieces = in.flag(*turn, "forCoveredPieces");
    t.alpha = in.number(*turn, "alpha", -infiniteScore, infiniteScore);
    t.beta = in.number(*turn, "beta", -infiniteScore, infiniteScore);
    t.noMoveScore = in.number(*turn, "noMoveScore", -infiniteScore, infiniteScore);
    if (const json* best = in.list(*turn, "best", 4)) {
        // Zero is accepted here although rows and columns start at 1, so a best move may lie off
        // the board. The history below is stricter and must name real cells.
        t.rowBefore = static_cast<int8_t>(in.number(&(*best)[0], "best", 0, boardRows));
        t.colBefore = static_cast<int8_t>(in.number(&(*best)[1], "best", 0, boardColumns));
        t.rowAfter = static_cast<int8_t>(in.number(&(*best)[2], "best", 0, boardRows));
        t.colAfter = static_cast<int8_t>(in.number(&(*best)[3], "best", 0, boardColumns));
    }
    t.isNoProgressMove = static_cast<MoveKind>(in.number(*turn, "kind", 0, 2));
    if (const json* f = in.list(*turn, "flags", 4)) {
        t.inDangerousPosition = in.flag(&(*f)[0], "flags");
        t.isDangerousMove = in.flag(&(*f)[1], "flags");
        t.isLeavingNonFreeArea = in.flag(&(*f)[2], "flags");
        t.ifChasedPieceInFreeArea = in.flag(&(*f)[3], "flags");
    }
    t.chasingCount = static_cast<int>(in.number(*turn, "chasingCount", 0, 100));
    if (const json* s = in.list(*turn, "scores", 3)) {
        t.connectionScore = in.number(&(*s)[0], "scores", -infiniteScore, infiniteScore);
        t.mobilityScore = in.number(&(*s)[1], "scores", -infiniteScore, infiniteScore);
        t.protectionScore = in.number(&(*s)[2], "scores", -infiniteScore, infiniteScore);
    }
    t.childConnectionScore =
        in.number(*turn, "childConnectionScore", -infiniteScore, infiniteScore);
    // The positions are not in the file, so the list starts empty.
    t.positions.clear();

    const json* history = in.list(j, "history", -1);
    if (!in.ok()) return false;
    // The size is tested before it becomes historyCount, since the loop below writes that many
    // entries into the history.
    if (history->size() != 0 && history->size() != 2) return in.fail("history is not 0 or 2 cells");
    c.carried.historyCount = static_cast<int>(history->size());
    for (int i = 0; i < c.carried.historyCount; ++i) {
        const json* h = in.list(&(*history)[i], "history", 3);
        if (!in.ok()) return false;
        CpuPlayer::HistoryEntry& e = c.carried.history[i];
        e.pieceIndex = static_cast<int8_t>(in.number(&(*h)[0], "history", 1, piecesPerSide));
        e.row = static_cast<int8_t>(in.number(&(*h)[1], "history", 1, boardRows));
        e.col = static_cast<int8_t>(in.number(&(*h)[2], "history", 1, boardColumns));
    }
    if (const json* s = in.list(j, "search", 3)) {
        c.carried.useConnectionScore = in.flag(&(*s)[0], "search");
        c.carried.chaseOppositeWeakPiecesFirst = in.flag(&(*s)[1], "search");
        c.carried.childConnectionScore =
            in.number(&(*s)[2], "search", -infiniteScore, infiniteScore);
    }

    const json* cache = in.member(j, "cache");
    if (!in.ok()) return false;
    constexpr int slotCount = RecentPositionCache::slotCount;
    const json* order = in.list(*cache, "order", slotCount);
    const json* slots = in.list(*cache, "slots", slotCount);
    if (!in.ok()) return false;
    // Slot numbers start at 1, hence the extra entry. As many numbers as there are slots, all in
    // range and none repeated, must name each slot once: with three slots 2, 3, 1 would pass and
    // 2, 2, 1 would be refused.
    bool used[slotCount + 1] = {};
    for (int i = 0; i < slotCount; ++i) {
        c.order[i] = static_cast<int>(in.number(&(*order)[i], "cache order", 1, slotCount));
        if (!in.ok()) return false;
        if (used[c.order[i]]) return in.fail("cache order repeats a slot");
        used[c.order[i]] = true;
    }
    for (int i = 0; i < slotCount; ++i) {
        const json* s = in.list(&(*slots)[i], "cache slot", 3);
        if (!in.ok()) return false;
        RecentPositionCache::Slot& slot = c.slots[i];
        slot.workingPiecesCount =
            static_cast<int>(in.number(&(*s)[0], "cache slot", 0, boardCells));
        slot.currentPlayerPieceColor =
            static_cast<PieceColor>(in.number(&(*s)[1], "cache slot", 0, 6));
        const json* pieces = in.list(&(*s)[2], "cache slot", -1);
        if (!in.ok()) return false;
        // Tested before the copy, because the loop fills piecesInfo by index and the file decides
        // how long the list is.
        if (pieces->size() > static_cast<size_t>(boardCells)) return in.fail("cache slot too long");
        slot.piecesInfoCount = static_cast<int>(pieces->size());
        for (int k = 0; k < slot.piecesInfoCount; ++k) {
            const json* p = in.list(&(*pieces)[k], "cache piece", 4);
            if (!in.ok()) return false;
            RecentPositionCache::PieceInfo& info = slot.piecesInfo[k];
            info.row = static_cast<int8_t>(in.number(&(*p)[0], "cache piece", 1, boardRows));
            info.col = static_cast<int8_t>(in.number(&(*p)[1], "cache piece", 1, boardColumns));
            info.pieceColor = static_cast<PieceColor>(in.number(&(*p)[2], "cache piece", 1, 6));
            info.pieceIndex =
                static_cast<int8_t>(in.number(&(*p)[3], "cache piece", 1, piecesPerSide));
        }
    }

    const json* threats = in.list(j, "threats", boardCells);
    const json* scratch = in.list(j, "scratch", boardCells);
    if (!in.ok()) return false;
    // Both lists run over the cells in the row-by-row order of computerJson, so one index serves
    // for the two of them and for the board.
    for (int i = 0; i < boardCells; ++i) {
        Cell& x = c.board.cells[i / boardColumns][i % boardColumns];
        const json* t = in.list(&(*threats)[i], "threat record", 7);
        const json* u = in.list(&(*scratch)[i], "uncover fields", 3);
        if (!in.ok()) return false;
        x.threatenedRow = static_cast<int8_t>(in.number(&(*t)[0], "threat record", 0, boardRows));
        x.threatenedCol =
            static_cast<int8_t>(in.number(&(*t)[1], "threat record", 0, boardColumns));
        x.threatenedDepth =
            static_cast<int8_t>(in.number(&(*t)[2], "threat record", 0, noThreatDepth));
        x.threatenedName =
            static_cast<PieceKind>(in.number(&(*t)[3], "threat record", 0, pieceKindCount));
        x.threatenedPieceIndex =
            static_cast<int8_t>(in.number(&(*t)[4], "threat record", 0, piecesPerSide));
        x.threatenedRank =
            static_cast<int8_t>(in.number(&(*t)[5], "threat record", 0, pieceKindCount));
        x.threatenedScore =
            static_cast<int32_t>(in.number(&(*t)[6], "threat record", -maxInt32, maxInt32));
        x.unsafeRatio = static_cast<int8_t>(in.number(&(*u)[0], "uncover fields", 0, 100));
        x.unsafePosition = in.flag(&(*u)[1], "uncover fields");
        x.hasSelected = in.flag(&(*u)[2], "uncover fields");
    }
    return in.ok();
}

// Reads the body in the order campaign, styles, covers, random state, match, computers, and stops
// at a fault. What is in the record by then is dropped by decodeMatchText.
bool readBody(Reader& in, const json& body, SavedMatch& s) {
    s.cityNo = static_cast<int>(in.number(body, "city", 1, 100));
    const json* campaign = in.member(body, "campaign");
    if (!in.ok()) return false;
    s.finishedCityIndex = static_cast<int>(in.number(*campaign, "finishedCityIndex", 0, 100));
    // Any int will do at this point; matchMisfit later compares it with the count of the running
    // campaign.
    s.becomeKingCount =
        static_cast<int>(in.number(*campaign, "becomeKingCount", INT32_MIN, INT32_MAX));
    s.bestOfThree = in.flag(*campaign, "bestOfThree");
    s.currentRound = static_cast<int>(in.number(*campaign, "round", 1, 3));
    if (const json* winners = in.list(*campaign, "roundWinner", 3)) {
        for (int i = 0; i < 3; ++i) {
            s.roundWinner[i] = static_cast<Winner>(
                in.number(&(*winners)[i], "roundWinner", winnerPlayer, winnerNone));
        }
    }
    if (!in.ok()) return false;
    for (int i = 0; i < 3; ++i) {
        // The rounds before the current one have their winners; the rest have none yet.
        if ((i + 1 < s.currentRound) != (s.roundWinner[i] != winnerNone)) {
            return in.fail("round winners do not match the round");
        }
    }
    if (!s.bestOfThree && s.currentRound != 1) return in.fail("a single match has one round");
    const json* styles = in.member(body, "styles");
    if (!in.ok()) return false;
    s.piecesType = static_cast<int>(in.number(*styles, "piecesType", 1, 4));
    s.boardType = static_cast<int>(in.number(*styles, "boardType", 1, 4));
    if (const json* covers = in.list(body, "covers", 2 * piecesPerSide)) {
        int k = 0;
        for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
            for (int i = 1; i <= piecesPerSide; ++i) {
                // Red's frames come first and then black's, both from piece 1 on, so k runs
                // through the whole list without a break.
                s.coverFrames[c][i] = static_cast<int>(in.number(&(*covers)[k++], "covers", 1, 7));
            }
        }
    }
    if (const json* words = in.list(body, "random", 4)) {
        for (int i = 0; i < 4 && in.ok(); ++i) {
            const json& w = (*words)[i];
            // Something other than a text becomes an empty one and fails the length test below, so
            // it needs no message of its own.
            const std::string text = w.is_string() ? w.get<std::string>() : std::string();
            if (text.size() != 16 ||
                text.find_first_not_of("0123456789abcdef") != std::string::npos) {
                return in.fail("random state is not four 16-digit hexadecimal texts");
            }
            // Cannot throw after the test above: 16 hexadecimal digits are a number and fit into
            // 64 bits. Without that test stoull would throw on a text with no digits, and would
            // accept a sign or leading blanks.
            s.random[i] = std::stoull(text, nullptr, 16);
        }
        if (in.ok() && !Random::isValidState(s.random)) return in.fail("random state is all zero");
    }
    const json* match = in.member(body, "match");
    if (!in.ok()) return false;
    // Null is a valid value and means that no match is under way, as between two rounds. A missing
    // member is a fault, already caught by member.
    if (!match->is_null()) {
        MatchRecord record;
        if (!readMatch(in, *match, record)) return false;
        s.match = record;
    }
    const json* computers = in.list(body, "computers", -1);
    if (!in.ok()) return false;
    if (computers->size() > 2) return in.fail("more than two computer sides");
    // Indexed by the side itself, 1 or 2, so entry 0 is unused.
    bool sideTaken[3] = {};
    for (const json& c : *computers) {
        ComputerRecord record;
        if (!readComputer(in, c, record)) return false;
        if (sideTaken[record.side]) return in.fail("two computers on one side");
        sideTaken[record.side] = true;
        s.computers.push_back(record);
    }
    return in.ok();
}

}  // namespace

// Adds up one term per byte, made from the byte and its place in the text. The writer and the
// reader both call this, so a change to it makes files already written fail their check.
int64_t matchBodyChecksum(std::string_view text) {
    // A body is at most maxDocumentBytes long, so the sum cannot overflow.
    int64_t sum = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast gives bytes above 127 the same value whether char is signed or not, so the sum
        // does not depend on the platform.
        sum += settingsformat::textChecksumTerm(static_cast<unsigned char>(text[i]), i);
    }
    return sum;
}

// Takes a copy of the opponent's state and leaves the opponent unchanged. Its counterpart is
// restoreComputer, which must put back whatever is added here.
ComputerRecord recordComputer(const ComputerOpponent& computer) {
    ComputerRecord c;
    const CpuPlayer& cpu = computer.player();
    c.side = computer.side();
    c.searchDepth = cpu.searchDepth();
    c.difficultyLevel = cpu.difficultyLevel();
    c.carried = cpu.carriedState();
    const RecentPositionCache& cache = cpu.recentPositions();
    for (int i = 0; i < RecentPositionCache::slotCount; ++i) {
        // slot() counts from 1, but the record's array and order() count from 0, so slots[0] holds
        // slot 1.
        c.slots[i] = cache.slot(i + 1);
        c.order[i] = cache.order()[i];
    }
    c.board = computer.board();
    return c;
}

void restoreComputer(ComputerOpponent& computer, const ComputerRecord& record,
                     const BoardTable& live) {
    CpuPlayer& cpu = computer.player();
    cpu.setSearchDepth(record.searchDepth);
    cpu.setDifficultyLevel(record.difficultyLevel);
    cpu.restoreCarriedState(record.carried);
    cpu.recentPositions().restore(record.slots, record.order);
    // The record is constant, so its board is copied before the refresh. Coming from a file it
    // holds no pieces of its own, which is why the live board is needed, and the opponent gets the
    // result last.
    BoardTable own = record.board;
    refreshComputerBoard(live, own, computer.side() == 1);
    computer.restoreBoard(own);
}

std::string encodeMatchText(const SavedMatch& s) {
    json body;
    body["city"] = s.cityNo;
    body["campaign"] = {{"finishedCityIndex", s.finishedCityIndex},
                        {"becomeKingCount", s.becomeKingCount},
                        {"bestOfThree", s.bestOfThree},
                        {"round", s.currentRound},
                        {"roundWinner", codesOf(s.roundWinner)}};
    body["styles"] = {{"piecesType", s.piecesType}, {"boardType", s.boardType}};
    json covers = json::array();
    for (PieceColor c : {pieceColorRed, pieceColorBlack}) {
        for (int i = 1; i <= piecesPerSide; ++i) {
            // A frame below 1 is written as 1, because readBody accepts 1 to 7 and would refuse
            // the whole file for a 0.
            covers.push_back(s.coverFrames[c][i] >= 1 ? s.coverFrames[c][i] : 1);
        }
    }
    body["covers"] = covers;
    json words = json::array();
    for (uint64_t w : s.random) words.push_back(hexWord(w));
    body["random"] = words;
    // An absent match is written as null and not left out, since readBody insists on the member.
    body["match"] = s.match ? matchJson(*s.match) : json(nullptr);
    json computers = json::array();
    for (const ComputerRecord& c : s.computers) computers.push_back(computerJson(c));
    body["computers"] = computers;

    // The checksum covers the body's compact text alone, so it can stand beside the body in the
    // file. The JSON library keeps an object's members sorted by name, so the reader gets the same
    // text when it dumps the parsed body again.
    const std::string bodyText = body.dump();
    json file;
    file["format"] = matchFileFormat;
    file["version"] = matchFileVersion;
    file["checksum"] = matchBodyChecksum(bodyText);
    file["body"] = body;
    return file.dump();
}

std::optional<SavedMatch> decodeMatchText(std::string_view text, std::string& error) {
    const json file = parseDocumentJson(text);
    if (file.is_discarded() || !file.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    // Shares the error text with the direct assignments below, which are made while the reader has
    // no fault of its own.
    Reader in(error);
    const std::string format = in.text(file, "format");
    // Format and version are tested before the checksum and the body, so a foreign file or one of
    // another version gets its own reason and not a complaint about its contents.
    if (in.ok() && format != matchFileFormat) {
        error = "not a saved match";
        return std::nullopt;
    }
    const int64_t version = in.number(file, "version", INT32_MIN, INT32_MAX);
    if (in.ok() && version != matchFileVersion) {
        error = "saved by another version (" + std::to_string(version) + ")";
        return std::nullopt;
    }
    const int64_t stored = in.number(file, "checksum", INT64_MIN, INT64_MAX);
    const json* body = in.member(file, "body");
    if (!in.ok()) return std::nullopt;
    if (!body->is_object()) {
        error = "the body is not an object";
        return std::nullopt;
    }
    // Since the parsed body is dumped anew, the blanks and the order of members in the file do not
    // affect the sum.
    if (matchBodyChecksum(body->dump()) != stored) {
        error = "checksum mismatch";
        return std::nullopt;
    }
    SavedMatch saved;
    if (!readBody(in, *body, saved)) return std::nullopt;
    return saved;
}

// Tells why a well-formed match does not belong to the campaign as it stands now, or gives an
// empty text when it fits. loadMatch takes a misfit function of this form.
std::string matchMisfit(const SavedMatch& s, int finishedCityIndex, int becomeKingCount,
                        bool bestOfThree) {
    // The city being played is the one after the last finished: with a finishedCityIndex of 4 the
    // match must be of city 5.
    if (s.cityNo != finishedCityIndex + 1) {
        return "a match of city " + std::to_string(s.cityNo) + " while city " +
               std::to_string(finishedCityIndex + 1) + " is next";
    }
    if (s.finishedCityIndex != finishedCityIndex || s.becomeKingCount != becomeKingCount) {
        return "the campaign has changed since it was saved";
    }
    if (s.bestOfThree != bestOfThree) return "the best-of-three mode has changed";
    for (const ComputerRecord& c : s.computers) {
        if (c.side != 2) return "the computer plays the player's side";
    }
    // The computer plays side 2 of a match; between two rounds nothing is played.
    if (s.computers.size() != (s.match ? 1u : 0u)) return "not the game's computer side";
    return "";
}

// A failed write is logged and reported by the result, so the caller can decide what to do about
// it.
bool saveMatch(const SavedMatch& saved, const std::filesystem::path& folder) {
    if (writeDocumentFile(folder, matchFileName, encodeMatchText(saved))) return true;
    debugLog("saveMatch, not written");
    return false;
}

LoadedMatch loadMatch(const std::filesystem::path& folder,
                      const std::function<std::string(const SavedMatch&)>& misfit) {
    LoadedMatch out;
    const DocumentRead file = readDocument(folder, matchFileName);
    switch (file.status) {
        case DocumentStatus::absent:
            // Having no file is no fault: the result goes back with its initial status, without a
            // reason or a log line.
            return out;
        case DocumentStatus::unreadable:
            out.status = SavedMatchStatus::refused;
            out.reason = "unreadable: " + file.reason;
            debugLog("loadMatch, " + out.reason);
            // Returns here, so an unreadable file is not handed to keepDamagedDocument as the
            // refused ones below are.
            return out;
        case DocumentStatus::tooLarge:
            out.status = SavedMatchStatus::refused;
            out.reason = "too large for a saved match";
            break;
        case DocumentStatus::read: {
            std::string error;
            std::optional<SavedMatch> saved = decodeMatchText(file.text, error);
            // misfit gets to see just a match that was decoded. Its text takes the place of the
            // error, so an empty answer means that the match fits; without a misfit function the
            // match is accepted as decoded.
            if (saved && misfit) error = misfit(*saved);
            if (saved && error.empty()) {
                out.status = SavedMatchStatus::loaded;
                out.match = std::move(*saved);
                return out;
            }
            out.status = SavedMatchStatus::refused;
            out.reason = error;
            break;
        }
    }
    debugLog("loadMatch, refused:" + out.reason);
    // Reached for a file that is too large, cannot be decoded or does not fit, with the reason
    // passed along.
    keepDamagedDocument(folder, matchFileName, "not a match to go on with (" + out.reason + ")");
    return out;
}

// The reason goes to the log and has no effect on the removal, whose outcome is the result.
bool discardMatch(const std::filesystem::path& folder, std::string_view why) {
    debugLog("discardMatch:" + std::string(why));
    return removeDocumentFile(folder, matchFileName);
}

}  // namespace hb
