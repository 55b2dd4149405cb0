// The move and capture rules: legality of steps and captures, the possible-move list, threat tests.
#pragma once

#include <cstdlib>

#include "rules/types.h"

namespace hb {

// A side has at most two cannons (4 steps + 4 captures each) and 14 other pieces (4 each): 72
// moves. The same list type holds the computer's uncover candidates (at most 32).
constexpr int maxPossibleMoves = 80;

struct PossibleMove {
    int8_t rowBefore = 0;
    int8_t colBefore = 0;
    int8_t rowAfter = 0;
    int8_t colAfter = 0;
    bool isNoProgressMove = false;  // a step to an empty cell; false for a capture

    bool operator==(const PossibleMove&) const = default;
};

// Fixed-size list of moves; records are numbered from 1. `index` is the slot the next record goes
// to while filling, and the computer's cursor afterwards.
struct PossibleMoveList {
    PossibleMove moves[maxPossibleMoves];
    int index = 1;
    int totalCount = 0;

    const PossibleMove& at(int k) const { return moves[k - 1]; }
    PossibleMove& at(int k) { return moves[k - 1]; }
    void clear() {
        index = 1;
        totalCount = 0;
    }
};

// Appends at `index` and advances both counters; a record that would not fit is dropped.
inline void addPossibleMove(PossibleMoveList& list, int rowBefore, int colBefore, int rowAfter,
                            int colAfter, bool isNoProgressMove) {
    if (list.index < 1 || list.index > maxPossibleMoves) return;
    PossibleMove& m = list.moves[list.index - 1];
    m.rowBefore = static_cast<int8_t>(rowBefore);
    m.colBefore = static_cast<int8_t>(colBefore);
    m.rowAfter = static_cast<int8_t>(rowAfter);
    m.colAfter = static_cast<int8_t>(colAfter);
    m.isNoProgressMove = isNoProgressMove;
    ++list.index;
    ++list.totalCount;
}

// The rank part of the capture rule for a non-cannon mover; no geometry, no colour.
inline bool canCaptureByRank(const Cell& mover, const Cell& target) {
    if (mover.pieceName == PieceKind::cannon) return false;
    if (mover.pieceRank <= target.pieceRank) {
        return !(mover.pieceName == PieceKind::king && target.pieceName == PieceKind::pawn);
    }
    return mover.pieceName == PieceKind::pawn && target.pieceName == PieceKind::king;
}

inline bool canCaptureByRank(const BoardTable& board, int fromRow, int fromCol, int toRow,
                             int toCol) {
    return canCaptureByRank(board.at(fromRow, fromCol), board.at(toRow, toCol));
}

// May the piece on the from cell step to, or capture on, the to cell; ignores whose turn it is.
// With skipCoveredTarget unset a face-down target is judged by its hidden kind. Only a face-up
// piece moves: an empty or face-down from cell says no, since its other fields may be stale.
inline bool canMoveTo(const BoardTable& board, int fromRow, int fromCol, int toRow, int toCol,
                      bool skipCoveredTarget) {
    const Cell& from = board.at(fromRow, fromCol);
    const Cell& to = board.at(toRow, toCol);
    if (!isUncoveredColor(from.pieceColor)) return false;
    if (skipCoveredTarget && isCoveredColor(to.pieceColor)) return false;
    if (fromRow != toRow && fromCol != toCol) return false;
    if (from.pieceColor == to.pieceColor) return false;
    const bool adjacent = std::abs(fromRow - toRow) + std::abs(fromCol - toCol) == 1;
    if (to.pieceColor == pieceColorNone) return adjacent;
    if (from.pieceName == PieceKind::cannon) {
        // The cannon, exactly one screen and the target.
        int occupied = 0;
        if (fromRow == toRow) {
            const int lo = fromCol < toCol ? fromCol : toCol;
            const int hi = fromCol < toCol ? toCol : fromCol;
            for (int c = lo; c <= hi; ++c)
                occupied += board.at(fromRow, c).pieceColor != pieceColorNone;
        } else {
            const int lo = fromRow < toRow ? fromRow : toRow;
            const int hi = fromRow < toRow ? toRow : fromRow;
            for (int r = lo; r <= hi; ++r)
                occupied += board.at(r, fromCol).pieceColor != pieceColorNone;
        }
        return occupied == 3;
    }
    return adjacent && canCaptureByRank(from, to);
}

// X on A chases Y on B: X can capture Y and Y cannot capture X (face-down targets skipped).
inline bool chases(const BoardTable& board, int rowA, int colA, int rowB, int colB) {
    return canMoveTo(board, rowA, colA, rowB, colB, true) &&
           !canMoveTo(board, rowB, colB, rowA, colA, true);
}

// The piece on the cell has at least one step or capture (face-down targets skipped).
bool hasLegalMove(const BoardTable& board, int row, int col);

// Appends every legal step and capture of the side to act, cells in row-major order and, within a
// piece, the directions row - 1, row + 1, column - 1, column + 1 (a cannon's step before its
// capture in each direction); ends with `index` 1.
void listPossibleMoves(const BoardTable& board, PossibleMoveList& list);

// Kind of an opposite piece that could capture the piece on the cell (a cannon's lines first, then
// the neighbours), or PieceKind::none.
PieceKind findThreateningPiece(const BoardTable& board, int row, int col);

// An orthogonal neighbour holds the opposite king, face up.
inline bool isNextToOppositeKing(const BoardTable& board, int row, int col) {
    const PieceColor opposite = board.currentOppositePieceColor;
    auto isKing = [&](int r, int c) {
        if (!isOnBoard(r, c)) return false;
        const Cell& cell = board.at(r, c);
        return cell.pieceColor == opposite && cell.pieceName == PieceKind::king;
    };
    return isKing(row - 1, col) || isKing(row + 1, col) || isKing(row, col - 1) ||
           isKing(row, col + 1);
}

}  // namespace hb
