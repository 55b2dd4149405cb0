// The positions that followed the computer's recent moves, kept to spot repetitions.
#pragma once

#include <cstdint>

#include "rules/types.h"

namespace hb {

class RecentPositionCache {
  public:
    static constexpr int slotCount = 8;

    struct PieceInfo {
        int8_t row;
        int8_t col;
        PieceColor pieceColor;
        int8_t pieceIndex;
    };

    struct Slot {
        int workingPiecesCount = boardCells;
        PieceColor currentPlayerPieceColor = pieceColorNone;
        int piecesInfoCount = 0;
        PieceInfo piecesInfo[boardCells] = {};
    };

    RecentPositionCache();

    // Whether the board's position is in the cache; records it on a miss unless lookUpOnly.
    // Every miss and every match behind the front turns the order list by one place.
    bool checkRecentPosition(const BoardTable& board, bool lookUpOnly);

    // Slot numbers 1..8 from the front (position 1) to the back.
    const int* order() const { return order_; }
    const Slot& slot(int number) const { return slots_[number - 1]; }
    // The cache as a saved match had it: the slots by number and the order list.
    void restore(const Slot (&slots)[slotCount], const int (&order)[slotCount]) {
        for (int i = 0; i < slotCount; ++i) {
            slots_[i] = slots[i];
            order_[i] = order[i];
        }
    }

  private:
    Slot slots_[slotCount];
    int order_[slotCount];
};

}  // namespace hb
