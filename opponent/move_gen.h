// The move rules as the computer's search needs them: inline, allocation-free, on fixed-size lists.
#pragma once

#include <cstdint>

#include "rules/moves.h"
#include "rules/types.h"

namespace hb::fast {

constexpr bool onBoard(int row, int col) {
    return row >= 1 && row <= boardRows && col >= 1 && col <= boardColumns;
}
constexpr bool isFaceUp(PieceColor c) {
    return c == pieceColorRed || c == pieceColorBlack;
}

// The four orthogonal directions in the order the rules scan them: row - 1, row + 1, column - 1,
// column + 1.
constexpr int dirRow[4] = {-1, 1, 0, 0};
constexpr int dirCol[4] = {0, 0, -1, 1};

// Left uninitialised on purpose: every node builds a list of them.
struct Move {
    int8_t rowBefore;
    int8_t colBefore;
    int8_t rowAfter;
    int8_t colAfter;
    bool isNoProgressMove;
};

// A side has at most 16 pieces; a cannon has up to 8 moves (a step and a capture per direction),
// any other piece 4.
constexpr int maxMoves = 72;

struct MoveList {
    Move moves[maxMoves];
    int totalCount = 0;

    void add(int rb, int cb, int ra, int ca, bool step) {
        moves[totalCount++] = {static_cast<int8_t>(rb), static_cast<int8_t>(cb),
                               static_cast<int8_t>(ra), static_cast<int8_t>(ca), step};
    }
};

// The capture and move rules themselves are the rules library's; the search calls them as its own.
using hb::canCaptureByRank;
using hb::canMoveTo;
using hb::isNextToOppositeKing;

// The cell beyond the screen along one direction from (row, col): walks past empty cells, takes
// the first occupied cell as the screen and stops at the next occupied one. Returns false when the
// line runs off the board first.
inline bool cellBeyondScreen(const BoardTable& b, int row, int col, int dr, int dc, int& outRow,
                             int& outCol) {
    int r = row + dr, c = col + dc;
    bool screen = false;
    for (; onBoard(r, c); r += dr, c += dc) {
        if (b.at(r, c).pieceColor == pieceColorNone) continue;
        if (screen) {
            outRow = r;
            outCol = c;
            return true;
        }
        screen = true;
    }
    return false;
}

// Cells along each direction from each cell, nearest first, ended by -1; cells numbered
// (row - 1) x 8 + column - 1.
struct Rays {
    int8_t cells[boardCells][4][boardColumns];

    constexpr Rays() : cells() {
        for (int i = 0; i < boardCells; ++i) {
            for (int d = 0; d < 4; ++d) {
                int n = 0;
                for (int r = i / boardColumns + 1 + dirRow[d], c = i % boardColumns + 1 + dirCol[d];
                     onBoard(r, c); r += dirRow[d], c += dirCol[d]) {
                    cells[i][d][n++] = static_cast<int8_t>((r - 1) * boardColumns + c - 1);
                }
                while (n < boardColumns) cells[i][d][n++] = -1;
            }
        }
    }
};
inline constexpr Rays rays{};

// An opposite piece that could capture the piece on the cell, or PieceKind::none: a cannon beyond
// one screen along the column and then the row, else a neighbour. This is canMoveTo (covered
// targets skipped) from every such cell, spelt out for the two shapes it is asked about.
// `oppositeCannons` false promises that the opposite side has no face-up cannon.
inline PieceKind findThreateningPiece(const BoardTable& b, int row, int col,
                                      bool oppositeCannons = true) {
    const Cell* flat = &b.cells[0][0];
    const int at = (row - 1) * boardColumns + col - 1;
    const Cell& target = flat[at];
    const PieceColor opposite = b.currentOppositePieceColor;
    // A face-down cell is never a target, and a piece never takes its own colour.
    if (isCoveredColor(target.pieceColor) || target.pieceColor == opposite) return PieceKind::none;
    const bool empty = target.pieceColor == pieceColorNone;
    // From beyond a screen only a cannon hits, and only an occupied cell.
    if (!empty && oppositeCannons) {
        for (int d = 0; d < 4; ++d) {
            const int8_t* ray = rays.cells[at][d];
            int k = 0;
            while (ray[k] >= 0 && flat[ray[k]].pieceColor == pieceColorNone) ++k;
            if (ray[k] < 0) continue;
            ++k;
            while (ray[k] >= 0 && flat[ray[k]].pieceColor == pieceColorNone) ++k;
            if (ray[k] < 0) continue;
            const Cell& x = flat[ray[k]];
            if (x.pieceColor == opposite && x.pieceName == PieceKind::cannon) return x.pieceName;
        }
    }
    // A neighbour steps onto an empty cell; onto a piece it captures by rank, never as a cannon.
    for (int d = 0; d < 4; ++d) {
        const int8_t n = rays.cells[at][d][0];
        if (n < 0) continue;
        const Cell& x = flat[n];
        if (x.pieceColor != opposite) continue;
        if (empty) return x.pieceName;
        if (x.pieceName != PieceKind::cannon && canCaptureByRank(x, target)) return x.pieceName;
    }
    return PieceKind::none;
}

// Every legal step and capture of the side to act, cells in row-major order and within a piece the
// directions row - 1, row + 1, column - 1, column + 1.
inline void listPossibleMoves(const BoardTable& b, MoveList& list) {
    list.totalCount = 0;
    const PieceColor own = b.currentPlayerPieceColor;
    const PieceColor opposite = b.currentOppositePieceColor;
    for (int row = 1; row <= boardRows; ++row) {
        for (int col = 1; col <= boardColumns; ++col) {
            const Cell& piece = b.at(row, col);
            if (piece.pieceColor != own) continue;
            if (piece.pieceName == PieceKind::cannon) {
                for (int d = 0; d < 4; ++d) {
                    const int r = row + dirRow[d], c = col + dirCol[d];
                    if (!onBoard(r, c)) continue;
                    if (b.at(r, c).pieceColor == pieceColorNone) list.add(row, col, r, c, true);
                    int tr, tc;
                    if (cellBeyondScreen(b, row, col, dirRow[d], dirCol[d], tr, tc) &&
                        b.at(tr, tc).pieceColor == opposite) {
                        list.add(row, col, tr, tc, false);
                    }
                }
            } else {
                for (int d = 0; d < 4; ++d) {
                    const int r = row + dirRow[d], c = col + dirCol[d];
                    if (!onBoard(r, c)) continue;
                    const Cell& target = b.at(r, c);
                    if (target.pieceColor == pieceColorNone) {
                        list.add(row, col, r, c, true);
                    } else if (target.pieceColor == opposite && canCaptureByRank(piece, target)) {
                        list.add(row, col, r, c, false);
                    }
                }
            }
        }
    }
}

// The five piece fields a move carries and a take-back restores.
struct PieceFields {
    PieceColor pieceColor;
    int8_t pieceIndex;
    int32_t pieceScore;
    PieceKind pieceName;
    int8_t pieceRank;
};

inline PieceFields savePiece(const Cell& c) {
    return {c.pieceColor, c.pieceIndex, c.pieceScore, c.pieceName, c.pieceRank};
}
inline void restorePiece(Cell& c, const PieceFields& f) {
    c.pieceColor = f.pieceColor;
    c.pieceIndex = f.pieceIndex;
    c.pieceScore = f.pieceScore;
    c.pieceName = f.pieceName;
    c.pieceRank = f.pieceRank;
}
inline void copyPiece(Cell& to, const Cell& from) {
    to.pieceColor = from.pieceColor;
    to.pieceIndex = from.pieceIndex;
    to.pieceScore = from.pieceScore;
    to.pieceName = from.pieceName;
    to.pieceRank = from.pieceRank;
}

// switchTurn of the board: with turn 0 toggles, else sets the given turn; then derives the colours.
inline void switchTurn(BoardTable& b, int turn = 0) {
    b.currentPlayTurn = static_cast<int8_t>(turn == 0 ? 3 - b.currentPlayTurn : turn);
    if (b.currentPlayTurn == 1) {
        b.currentPlayerPieceColor = b.player1PieceColor;
        b.currentOppositePieceColor = b.player2PieceColor;
    } else {
        b.currentPlayerPieceColor = b.player2PieceColor;
        b.currentOppositePieceColor = b.player1PieceColor;
    }
}

}  // namespace hb::fast
