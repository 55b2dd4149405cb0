// The checks of a match record.
#include "rules/match_record.h"

#include <initializer_list>

#include "rules/board.h"
#include "rules/notation.h"

namespace hb {

namespace {

// Both ends are inclusive. The wide parameters let counts, codes and scores of narrower types be
// compared without being cut down first.
bool within(long long value, long long low, long long high) {
    return value >= low && value <= high;
}

// Sets `error` and answers false, for one-line refusals.
bool refuse(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// Upper bounds on counts that grow with play; far beyond any match, they only keep sums small.
constexpr long long maxFrames = 1000000;
constexpr long long maxActions = 1000000;
constexpr long long maxPieceScore = 100000000;

// Runs before the other checks because checkFlow builds on two of these values: noProgressSetting
// gives the no-progress limit and forbidChasingSteps bounds the chasing counts.
bool checkSettings(const MatchSettings& s, std::string& error) {
    if (!within(s.whoFirstSetting, whoFirstPlayer, whoFirstRandom)) {
        return refuse(error, "who-first setting out of range");
    }
    if (!within(s.noProgressSetting, 1, maxNoProgressOption)) {
        return refuse(error, "no-progress setting out of range");
    }
    if (!within(s.forbidChasingSteps, 3, 7)) return refuse(error, "chasing limit out of range");
    return true;
}

// Walks the cells once, tallying what stands on them, then holds the table's stored counts and
// flags against those tallies. Within a cell the range tests come first, since colour, kind and
// index are used as array subscripts further down.
bool checkCells(const BoardTable& b, std::string& error) {
    // Indexed by army colour and then by piece index; the extra slot is there because piece
    // indices start at 1.
    bool seen[3][piecesPerSide + 1] = {};
    int onBoard[3] = {0, 0, 0};
    int covered = 0;
    int coveredKinds[3][pieceKindCount + 1] = {};
    bool hasKing[3] = {false, false, false};
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& cell = b.at(r, c);
            const std::string where = "cell " + formatCell(r, c);
            const PieceColor color = cell.pieceColor;
            // Must precede armyOf below, whose answer picks a slot in the three-element tallies.
            if (color != pieceColorNone && !isUncoveredColor(color) && !isCoveredColor(color)) {
                return refuse(error, where + ": unknown colour code");
            }
            if (!within(cell.areaIndex, 0, maxAreas - 1)) {
                return refuse(error, where + ": area out of range");
            }
            if (!within(cell.pieceScore, -maxPieceScore, maxPieceScore)) {
                return refuse(error, where + ": piece value out of range");
            }
            // An empty cell keeps its last occupant's fields; they only have to be in range.
            const int kind = static_cast<int>(cell.pieceName);
            // The kind has to be in range before pieceSet[kind] is read below. Zero passes here
            // because an empty cell may hold it; an occupied one is held to more in the next test.
            if (!within(cell.pieceIndex, 0, piecesPerSide) || !within(kind, 0, pieceKindCount) ||
                !within(cell.pieceRank, 0, pieceKindCount)) {
                return refuse(error, where + ": piece fields out of range");
            }
            // Past this point fields must agree with each other, which an empty cell's leftovers
            // need not do.
            if (color == pieceColorNone) continue;
            // The index decides: it must be at least 1, its kind must be the stored kind, and the
            // stored rank must be that kind's rank. Testing for 1 first keeps index 0 away from
            // kindOfPieceIndex.
            if (cell.pieceIndex < 1 || cell.pieceName != kindOfPieceIndex(cell.pieceIndex) ||
                cell.pieceRank != pieceSet[kind].rank) {
                return refuse(error, where + ": the piece's kind, rank and index disagree");
            }
            const PieceColor army = armyOf(color);
            // As no index can repeat within an army, onBoard stays at piecesPerSide or below and
            // the captured count expected later cannot turn negative.
            if (seen[army][cell.pieceIndex]) {
                return refuse(error, where + ": a piece stands on two cells");
            }
            seen[army][cell.pieceIndex] = true;
            ++onBoard[army];
            // A face-down king counts too: it is still on the board, so its side's king-dead flag
            // must be unset.
            if (cell.pieceName == PieceKind::king) hasKing[army] = true;
            if (isCoveredColor(color)) {
                ++covered;
                ++coveredKinds[army][kind];
            }
        }
    }
    for (PieceColor army : {pieceColorRed, pieceColorBlack}) {
        // With 16 pieces a side and 13 of them found on the cells, the stored captured count must
        // be 3.
        if (b.deadPiecesCount[army] != piecesPerSide - onBoard[army]) {
            return refuse(error, "captured count does not match the board");
        }
        for (int k = 1; k <= pieceKindCount; ++k) {
            if (b.coveredPieceCounts[army][k] != coveredKinds[army][k]) {
                return refuse(error, "face-down counts do not match the board");
            }
        }
        if (!within(b.pawnMultiple[army], 0, maxPieceScore)) {
            return refuse(error, "pawn value out of range");
        }
    }
    // Empty cells count as uncovered along with face-up pieces. With 32 cells and 20 face-down
    // pieces the count must be 12, however those 12 split. parsePosition arrives at the same
    // number from the other side.
    if (b.uncoveredPieceCount != boardCells - covered) {
        return refuse(error, "uncovered count does not match the board");
    }
    const bool coloursSet = b.player1PieceColor != pieceColorUnset;
    // Refuses a mismatch either way: colours with everything still face down, or an uncovered cell
    // while the colours are unset.
    if (coloursSet != (b.uncoveredPieceCount > 0)) {
        return refuse(error, "the sides have colours exactly once a piece has been uncovered");
    }
    if (coloursSet) {
        if (!isUncoveredColor(b.player1PieceColor) ||
            b.player2PieceColor != otherColor(b.player1PieceColor)) {
            return refuse(error, "the players' colours are not red and black");
        }
        // Each flag must be the exact opposite of the king having been found in the pass above,
        // face up or face down.
        if (b.playe1KingIsDead != !hasKing[b.player1PieceColor] ||
            b.playe2KingIsDead != !hasKing[b.player2PieceColor]) {
            return refuse(error, "king-dead flags do not match the board");
        }
    } else if (b.player2PieceColor != pieceColorUnset || b.playe1KingIsDead || b.playe2KingIsDead) {
        return refuse(error, "colours and king flags set before the first uncover");
    }
    return true;
}

bool checkTable(const BoardTable& b, std::string& error) {
    if (b.currentPlayTurn != 1 && b.currentPlayTurn != 2)
        return refuse(error, "turn is not 1 or 2");
    // Replays the turn on a copy and compares the colours to act, so the rule stays in switchTurn
    // and the record is not changed. The turn number is tested first because it is handed on here.
    BoardTable turned = b;
    switchTurn(turned, b.currentPlayTurn);
    if (turned.currentPlayerPieceColor != b.currentPlayerPieceColor ||
        turned.currentOppositePieceColor != b.currentOppositePieceColor) {
        return refuse(error, "the colours to act do not follow the turn");
    }
    // The unset code is accepted separately from the range of real results; checkFlow later ties
    // it to the match still running.
    if (b.whoWins != inHuntingModeCheckResultUnset &&
        !within(b.whoWins, inHuntingModeCheckResultDraw, inHuntingModeCheckResultCpuWin)) {
        return refuse(error, "result code out of range");
    }
    if (!within(b.actionColor, pieceColorUnset, pieceColorBlackCovered) ||
        !within(b.actionIndex, 0, piecesPerSide)) {
        return refuse(error, "last action's piece out of range");
    }
    if (!within(b.areaTotal, 0, maxAreas - 1)) return refuse(error, "area count out of range");
    // Area counts are held to ranges, not counted again from the cells as the captured and
    // face-down counts are.
    for (int a = 0; a < maxAreas; ++a) {
        if (!within(b.areaCount[a], 0, boardCells) ||
            !within(b.player1AreaCount[a], 0, boardCells) ||
            !within(b.player2AreaCount[a], 0, boardCells)) {
            return refuse(error, "pieces per area out of range");
        }
    }
    if (!within(b.totalScore, -infiniteScore, infiniteScore)) {
        return refuse(error, "material balance out of range");
    }
    return true;
}

bool checkFlow(const MatchRecord& r, std::string& error) {
    const BoardTable& b = r.board;
    // Accepts just the states that lie between two actions; an action in progress falls to the
    // default and is refused.
    switch (b.action) {
        case actionIdle:
        case actionCheckIfFinished:
        case actionCheckPossiblePosition:
            break;
        case actionDecideWhoFirst:
            if (b.uncoveredPieceCount != 0) {
                return refuse(error, "who acts first is decided after the first uncover");
            }
            break;
        default:
            return refuse(error, "an uncover or a move is running: not a record between actions");
    }
    if (r.stopReason != 0 && r.stopReason != stopReasonFinished) {
        return refuse(error, "stop reason out of range");
    }
    // Compared as a number, since a record can carry a value that matches none of the enumerators.
    const int end = static_cast<int>(r.endReason);
    if (!within(end, static_cast<int>(MatchEnd::none), static_cast<int>(MatchEnd::surrendered))) {
        return refuse(error, "end reason out of range");
    }
    // Three fields must tell the same story. While stopReason is 0, endReason is none and whoWins
    // is unset; once it is set, both others must be set too. A surrendered match with no result
    // fails on the second comparison.
    if ((r.stopReason == 0) != (r.endReason == MatchEnd::none) ||
        (r.stopReason == 0) != (b.whoWins == inHuntingModeCheckResultUnset)) {
        return refuse(error, "an ended match needs a result and an end, a running one neither");
    }
    if (r.matchOver && r.stopReason == 0) return refuse(error, "over without an end");
    if (!within(r.frameCount, 0, maxFrames) || !within(r.whoFirstFlips, 0, whoFirstTicks) ||
        !within(r.actionsCompleted, 0, maxActions)) {
        return refuse(error, "frame or action counts out of range");
    }
    // Setting 1 gives a limit of 20, and each further step adds 10. The count may equal the limit.
    const int limit = 10 + 10 * r.settings.noProgressSetting;
    if (!within(r.noProgressCount, 0, limit))
        return refuse(error, "no-progress count out of range");
    for (PieceColor army : {pieceColorRed, pieceColorBlack}) {
        const ChasingRecord& c = r.chasing.of(army);
        // Row 0 with column 0 stands for no cell. A half-set pair such as row 0, column 3 is not
        // excused and fails isOnBoard.
        if (!(c.row == 0 && c.col == 0) && !isOnBoard(c.row, c.col)) {
            return refuse(error, "chasing record's cell out of range");
        }
        if (!within(c.beChasedIndex, 0, piecesPerSide) ||
            !within(c.myPieceIndex, 0, piecesPerSide) ||
            !within(c.beChasedCount, 0, r.settings.forbidChasingSteps)) {
            return refuse(error, "chasing record out of range");
        }
    }
    // The slot belongs to neither army, so it must still equal a default record.
    const ChasingRecord& unused = r.chasing.byColor[0];
    if (!(unused == ChasingRecord{})) return refuse(error, "chasing record of no colour");
    const BannerState& n = r.banners;
    // The chasing banner is held to 7, the highest setting allowed, not to this match's own
    // setting. The two banners may not be visible together.
    if (!within(n.noProgressCount, 0, limit) || !within(n.noProgressLimit, 0, limit) ||
        !within(n.chasingCount, 0, 7) || !within(n.chasingLimit, 0, 7) ||
        (n.noProgressVisible && n.chasingVisible)) {
        return refuse(error, "banners out of range");
    }
    for (int side = 1; side <= 2; ++side) {
        const EndgameFlags& f = r.endgame[side];
        if (!within(f.huntingModeResult, inHuntingModeCheckResultNone,
                    inHuntingModeCheckResultCpuWin)) {
            return refuse(error, "endgame verdict out of range");
        }
    }
    const int offer = static_cast<int>(r.offerButton);
    if (!within(offer, static_cast<int>(OfferButton::hidden),
                static_cast<int>(OfferButton::surrender))) {
        return refuse(error, "offer button out of range");
    }
    return true;
}

}  // namespace

// The order matters: checkTable relies on player colours that checkCells has passed, and checkFlow
// on checked settings. The chain stops at the first refusal, so `error` names that one; on success
// it is left as it was.
bool checkMatchRecord(const MatchRecord& record, std::string& error) {
    return checkSettings(record.settings, error) && checkCells(record.board, error) &&
           checkTable(record.board, error) && checkFlow(record, error);
}

}  // namespace hb
