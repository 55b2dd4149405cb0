// The recent-position cache of the computer opponent.
#include "opponent/position_cache.h"

#include "opponent/move_gen.h"

namespace hb {

// Recognises a position that comes round again, judged by side to move and face-up pieces. Slots
// keep their place in slots_; lookups and recording go through order_, which lists slot numbers,
// one more than the array index, from front to back.
RecentPositionCache::RecentPositionCache() {
    for (int i = 0; i < slotCount; ++i) order_[i] = i + 1;
}

bool RecentPositionCache::checkRecentPosition(const BoardTable& board, bool lookUpOnly) {
    const int working = board.uncoveredPieceCount - board.deadPiecesCount[pieceColorRed] -
                        board.deadPiecesCount[pieceColorBlack];
    int matchAt = -1;
    for (int pos = 0; pos < slotCount && matchAt < 0; ++pos) {
        const Slot& s = slots_[order_[pos] - 1];
        // An empty slot is ruled out here, since with no pieces to compare the loop below would
        // call it a match.
        if (s.workingPiecesCount != working ||
            s.currentPlayerPieceColor != board.currentPlayerPieceColor || s.piecesInfoCount == 0) {
            continue;
        }
        bool same = true;
        // Only recorded pieces are compared; the equal working count stands for the board having
        // no further face-up ones.
        for (int i = 0; i < s.piecesInfoCount && same; ++i) {
            const PieceInfo& p = s.piecesInfo[i];
            const Cell& c = board.at(p.row, p.col);
            same = c.pieceColor == p.pieceColor && c.pieceIndex == p.pieceIndex;
        }
        if (same) matchAt = pos;
    }

    if (matchAt != 0) {
        // The back slot comes to the front, where a recording miss overwrites it: 1..8 becomes 8,
        // 1, 2..7 and slot 8 is refilled.
        const int back = order_[slotCount - 1];
        for (int i = slotCount - 1; i > 0; --i) order_[i] = order_[i - 1];
        order_[0] = back;
    }
    if (matchAt >= 0) return true;
    if (!lookUpOnly) {
        Slot& s = slots_[order_[0] - 1];
        s.workingPiecesCount = working;
        s.currentPlayerPieceColor = board.currentPlayerPieceColor;
        s.piecesInfoCount = 0;
        for (int r = 1; r <= boardRows; ++r) {
            for (int c = 1; c <= boardColumns; ++c) {
                const Cell& x = board.at(r, c);
                if (!fast::isFaceUp(x.pieceColor)) continue;
                s.piecesInfo[s.piecesInfoCount++] = {static_cast<int8_t>(r), static_cast<int8_t>(c),
                                                     x.pieceColor, x.pieceIndex};
            }
        }
    }
    return false;
}

}  // namespace hb
