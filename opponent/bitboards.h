// Occupancy bitboards that the search keeps beside the live board, so that its move generator
// and threat test read a few words instead of walking cells. The board's cells stay the truth:
// every move is still made and taken back on them.
#pragma once

#include <cstdint>

#include "opponent/move_gen.h"
#include "rules/types.h"

namespace hb {

// The search's innermost helpers: worth inlining whatever the compiler's estimate.
#define HB_ALWAYS_INLINE __attribute__((always_inline))

// Bit (row - 1) x 8 + column - 1 stands for a cell, so ascending bits run in row-major order.
using CellBits = uint32_t;

constexpr CellBits cellBit(int index) {
    return CellBits{1} << index;
}
constexpr int cellIndex(int row, int col) {
    return (row - 1) * boardColumns + col - 1;
}

// For each cell and direction (row - 1, row + 1, column - 1, column + 1): the cells beyond it on
// that line, and its neighbour there (-1 off the board).
struct LineMasks {
    CellBits ray[boardCells][4];
    int8_t neighbour[boardCells][4];
    CellBits neighbours[boardCells];  // the four neighbours together

    constexpr LineMasks() : ray(), neighbour(), neighbours() {
        for (int i = 0; i < boardCells; ++i) {
            neighbours[i] = 0;
            for (int d = 0; d < 4; ++d) {
                ray[i][d] = 0;
                neighbour[i][d] = fast::rays.cells[i][d][0];
                if (neighbour[i][d] >= 0) neighbours[i] |= cellBit(neighbour[i][d]);
                for (int k = 0; k < boardColumns && fast::rays.cells[i][d][k] >= 0; ++k) {
                    ray[i][d] |= cellBit(fast::rays.cells[i][d][k]);
                }
            }
        }
    }
};
inline constexpr LineMasks lineMasks{};

// The nearest of `bits` (all on one line from a cell) in direction d: towards lower rows and
// columns the highest bit, towards higher ones the lowest.
inline int nearestOnLine(CellBits bits, int d) {
    return d == 0 || d == 2 ? 31 - __builtin_clz(bits) : __builtin_ctz(bits);
}

struct BoardBits {
    CellBits occupied = 0;     // any piece, face up or down
    CellBits faceUp[3] = {};   // by colour code
    CellBits cannons[3] = {};  // face-up cannons by colour code

    void compute(const BoardTable& b) {
        *this = BoardBits{};
        const Cell* flat = &b.cells[0][0];
        for (int i = 0; i < boardCells; ++i) {
            const Cell& x = flat[i];
            if (x.pieceColor == pieceColorNone) continue;
            occupied |= cellBit(i);
            if (!fast::isFaceUp(x.pieceColor)) continue;
            faceUp[x.pieceColor] |= cellBit(i);
            if (x.pieceName == PieceKind::cannon) cannons[x.pieceColor] |= cellBit(i);
        }
    }

    // A step or capture by `mover` (colour, kind) from cell f to cell t, taking `victim` when it
    // is a capture. Applying it twice takes it back.
    void toggleMove(int f, int t, PieceColor moverColor, PieceKind moverKind, bool capture,
                    PieceColor victimColor, PieceKind victimKind) {
        const CellBits both = cellBit(f) | cellBit(t);
        occupied ^= capture ? cellBit(f) : both;
        faceUp[moverColor] ^= both;
        if (moverKind == PieceKind::cannon) cannons[moverColor] ^= both;
        if (capture) {
            faceUp[victimColor] ^= cellBit(t);
            if (victimKind == PieceKind::cannon) cannons[victimColor] ^= cellBit(t);
        }
    }

    // The cell beyond exactly one screen from `at` in direction d, or -1.
    int beyondScreen(int at, int d) const {
        CellBits line = occupied & lineMasks.ray[at][d];
        if (line == 0) return -1;
        line &= ~cellBit(nearestOnLine(line, d));
        return line == 0 ? -1 : nearestOnLine(line, d);
    }
};

// The trimmed search's rule for letting a step through, fixed for one node: a step is kept when
// its piece stands in the area of the previous move's destination and either within `reach` of
// it or steps next to an opposite piece; every step is kept when there is no previous cell or a
// cannon stands on it, and every move of a cannon. Captures are always kept. When the node has no
// pass, its first move is kept too: it is valued while the node has no value yet, and a valued
// move always gives it one.
struct TrimRule {
    bool keepAll = true;
    int prevRow = 0, prevCol = 0;
    int8_t prevArea = 0;
    int reach = 0;
    bool keepFirst = false;
};

// The side to act's steps and captures as fast::listPossibleMoves lists them, in the same order,
// less the steps the trim rule leaves out, each handed to visit(from, to, isNoProgressMove) with
// cells numbered as cellIndex. Returns whether the side has any step or capture at all.
template <bool trimmed, class Visit>
inline bool forEachMove(const BoardTable& b, const BoardBits& bits, const TrimRule& trim,
                        Visit&& visit) {
    const PieceColor own = b.currentPlayerPieceColor;
    const PieceColor opposite = b.currentOppositePieceColor;
    if (!fast::isFaceUp(own)) return false;
    const CellBits oppositeUp = fast::isFaceUp(opposite) ? bits.faceUp[opposite] : 0;
    const Cell* flat = &b.cells[0][0];
    bool any = false;
    bool first = trimmed && trim.keepFirst;
    for (CellBits pieces = bits.faceUp[own]; pieces != 0; pieces &= pieces - 1) {
        const int at = __builtin_ctz(pieces);
        const Cell& piece = flat[at];
        const bool cannon = piece.pieceName == PieceKind::cannon;
        // 0: every step kept; 1: steps next to an opposite piece; 2: no step.
        int stepRule = 0;
        if (trimmed && !trim.keepAll && !cannon) {
            if (piece.areaIndex != trim.prevArea) {
                stepRule = 2;
            } else {
                const int row = at / boardColumns + 1, col = at % boardColumns + 1;
                const int distance =
                    (row > trim.prevRow ? row - trim.prevRow : trim.prevRow - row) +
                    (col > trim.prevCol ? col - trim.prevCol : trim.prevCol - col);
                stepRule = distance <= trim.reach ? 0 : 1;
            }
        }
        for (int d = 0; d < 4; ++d) {
            const int n = lineMasks.neighbour[at][d];
            if (n < 0) continue;
            if (!(bits.occupied & cellBit(n))) {
                if (!trimmed || first || stepRule == 0 ||
                    (stepRule == 1 && (lineMasks.neighbours[n] & oppositeUp))) {
                    visit(at, n, true);
                }
                first = false;
                any = true;
            } else if (!cannon && (oppositeUp & cellBit(n)) &&
                       fast::canCaptureByRank(piece, flat[n])) {
                visit(at, n, false);
                first = false;
                any = true;
            }
            if (cannon) {
                const int t = bits.beyondScreen(at, d);
                if (t >= 0 && (oppositeUp & cellBit(t))) {
                    visit(at, t, false);
                    first = false;
                    any = true;
                }
            }
        }
    }
    return any;
}

template <bool trimmed>
inline bool listMoves(const BoardTable& b, const BoardBits& bits, fast::MoveList& list,
                      const TrimRule& trim = {}) {
    list.totalCount = 0;
    return forEachMove<trimmed>(b, bits, trim, [&list](int f, int t, bool step) {
        list.add(f / boardColumns + 1, f % boardColumns + 1, t / boardColumns + 1,
                 t % boardColumns + 1, step);
    });
}

inline void listPossibleMoves(const BoardTable& b, const BoardBits& bits, fast::MoveList& list) {
    listMoves<false>(b, bits, list);
}

// fast::findThreateningPiece read from the bitboards, with `target` standing on cell `at` (the
// search asks this of a move it has put on the bitboards only).
inline PieceKind findThreateningPiece(const BoardTable& b, const BoardBits& bits, int at,
                                      const Cell& target) {
    const Cell* flat = &b.cells[0][0];
    const PieceColor opposite = b.currentOppositePieceColor;
    if (!fast::isFaceUp(opposite)) return PieceKind::none;
    if (isCoveredColor(target.pieceColor) || target.pieceColor == opposite) return PieceKind::none;
    const bool empty = target.pieceColor == pieceColorNone;
    const CellBits cannons = bits.cannons[opposite];
    if (!empty && cannons != 0) {
        for (int d = 0; d < 4; ++d) {
            if (!(cannons & lineMasks.ray[at][d])) continue;
            const int t = bits.beyondScreen(at, d);
            if (t >= 0 && (cannons & cellBit(t))) return PieceKind::cannon;
        }
    }
    const CellBits oppositeUp = bits.faceUp[opposite];
    for (int d = 0; d < 4; ++d) {
        const int n = lineMasks.neighbour[at][d];
        if (n < 0 || !(oppositeUp & cellBit(n))) continue;
        const Cell& x = flat[n];
        if (empty) return x.pieceName;
        if (x.pieceName != PieceKind::cannon && fast::canCaptureByRank(x, target)) {
            return x.pieceName;
        }
    }
    return PieceKind::none;
}

inline PieceKind findThreateningPiece(const BoardTable& b, const BoardBits& bits, int at) {
    return findThreateningPiece(b, bits, at, (&b.cells[0][0])[at]);
}

}  // namespace hb
