// Chasing records: who is fleeing whom, counted step by step, and the count a move would reach.
#include "rules/chasing.h"

#include <initializer_list>

#include "rules/moves.h"

namespace hb {

// Works from the view of the side to act, so it has to run before the turn passes on. The other
// side's row and col locate its last moved piece: a start is compared with that piece to see
// whether the mover flees from it, a landing to see whether the mover now chases it.
void updateChasingState(const BoardTable& board, ChasingState& state, CellPos from, CellPos to) {
    if (!from.isSet() && !to.isSet()) {
        for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
            state.of(color).beChasedIndex = 0;
            state.of(color).beChasedCount = 0;
        }
        return;
    }
    const PieceColor self = board.currentPlayerPieceColor;
    if (!isUncoveredColor(self)) return;
    ChasingRecord& mine = state.of(self);
    ChasingRecord& theirs = state.of(otherColor(self));
    const bool hasD = theirs.hasDestination();
    const int dRow = theirs.row;
    const int dCol = theirs.col;

    if (from.isSet()) {
        if (!hasD) return;
        // Fleeing: their last mover could take this piece and this piece could not take it back.
        const bool fleeing = canMoveTo(board, dRow, dCol, from.row, from.col, false) &&
                             !canMoveTo(board, from.row, from.col, dRow, dCol, false);
        if (fleeing) {
            const int8_t chaser = board.at(dRow, dCol).pieceIndex;
            const int8_t fleeingPiece = board.at(from.row, from.col).pieceIndex;
            // The same pair fleeing again keeps its count, because the chaser's landing adds the
            // steps. A count of 3 stays 3 here and becomes 4 when that chaser lands in a chase
            // again.
            if (!(mine.myPieceIndex == fleeingPiece && mine.beChasedIndex == chaser)) {
                mine.beChasedIndex = chaser;
                mine.beChasedCount = 1;
                mine.myPieceIndex = fleeingPiece;
                theirs.beChasedIndex = 0;
                theirs.beChasedCount = 0;
            }
        } else {
            mine.beChasedIndex = 0;
            mine.beChasedCount = 0;
            mine.myPieceIndex = 0;
        }
        return;
    }

    if (hasD) {
        // The to cell must already hold the mover, as both its pieceIndex and chases() are read
        // from the board.
        const int8_t mover = board.at(to.row, to.col).pieceIndex;
        if (chases(board, to.row, to.col, dRow, dCol)) {
            if (theirs.beChasedIndex == mover) {
                ++theirs.beChasedCount;
            } else {
                theirs.beChasedIndex = mover;
                theirs.beChasedCount = 1;
                mine.beChasedIndex = 0;
                mine.beChasedCount = 0;
            }
        } else {
            theirs.beChasedIndex = 0;
            theirs.beChasedCount = 0;
        }
    }
    // Stored even when nothing is chased, since the other side's next update measures against it.
    mine.row = static_cast<int8_t>(to.row);
    mine.col = static_cast<int8_t>(to.col);
}

int predictChasingCount(BoardTable& board, const ChasingState& state, CellPos from, CellPos to) {
    const PieceColor opposite = board.currentOppositePieceColor;
    if (!isUncoveredColor(opposite)) return 0;
    const ChasingRecord& theirs = state.of(opposite);
    if (!theirs.hasDestination()) return 0;
    if (!isOnBoard(from.row, from.col) || !isOnBoard(to.row, to.col)) return 0;

    // chases() reads the board itself, so the move is played in place, with both cells saved whole
    // beforehand.
    Cell& f = board.at(from.row, from.col);
    Cell& t = board.at(to.row, to.col);
    const Cell savedFrom = f;
    const Cell savedTo = t;
    t.pieceColor = savedFrom.pieceColor;
    t.pieceIndex = savedFrom.pieceIndex;
    t.pieceName = savedFrom.pieceName;
    t.pieceRank = savedFrom.pieceRank;
    f.pieceColor = pieceColorNone;

    int count = 0;
    // A recorded count of 3 by the same piece gives 4; another piece gives 0 even if it would
    // chase.
    if (theirs.beChasedIndex == savedFrom.pieceIndex &&
        chases(board, to.row, to.col, theirs.row, theirs.col)) {
        count = theirs.beChasedCount + 1;
    }
    // From and to may be the same cell: restore the to cell first so the from cell wins.
    t = savedTo;
    f = savedFrom;
    return count;
}

}  // namespace hb
