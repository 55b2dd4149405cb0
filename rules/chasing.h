// The chasing rule: per-side chasing records, their updates, and the predicted chasing count.
#pragma once

#include "rules/types.h"

namespace hb {

// What one side knows about being chased, indexed by that side's colour in ChasingState.
struct ChasingRecord {
    int8_t row = 0;  // destination of this side's last move; row 0 while unset
    int8_t col = 0;
    int8_t beChasedIndex = 0;  // pieceIndex of the opposite piece chasing this side, 0 for none
    int8_t beChasedCount = 0;  // consecutive chasing steps of that piece against this side
    int8_t myPieceIndex = 0;   // pieceIndex of this side's piece that fled, 0 while unset

    bool hasDestination() const { return row != 0; }
    bool operator==(const ChasingRecord&) const = default;
};

struct ChasingState {
    ChasingRecord byColor[3];  // by colour code: pieceColorRed, pieceColorBlack

    ChasingRecord& of(PieceColor color) { return byColor[isUncoveredColor(color) ? color : 0]; }
    const ChasingRecord& of(PieceColor color) const {
        return byColor[isUncoveredColor(color) ? color : 0];
    }
    bool operator==(const ChasingState&) const = default;
};

// One update for the side to act, picked by which cells are set: `from` only when its move
// starts, `to` only when the move has landed, neither to clear both sides' chase counts.
void updateChasingState(const BoardTable& board, ChasingState& state, CellPos from, CellPos to);

// The chasing count the side to act would reach by moving its piece from `from` to `to`; 0 when
// the move does not continue a chase by that piece. The board is changed for the test and
// restored exactly before returning.
int predictChasingCount(BoardTable& board, const ChasingState& state, CellPos from, CellPos to);

}  // namespace hb
