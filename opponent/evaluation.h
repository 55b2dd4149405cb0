// Position measures of the computer opponent: material, free areas, protection, mobility and the
// connection score. Every score is from the computer's (player 2's) point of view.
#pragma once

#include <cmath>
#include <cstdint>

#include "rules/types.h"

namespace hb {

// The protection of a piece that an own cannon, or an own pawn next to the opposite king, guards.
constexpr int fullProtectionScore = 99000;

// Whole-number rounding of the computer's measures: halves go up.
inline int64_t roundHalfUp(double x) {
    return static_cast<int64_t>(std::floor(x + 0.5));
}

int64_t getBoardScore(const BoardTable& board);

// The cell is a corner of a 2 x 2 block whose other three cells are not covered.
bool isInFreeArea(const BoardTable& board, int row, int col);

// For the own piece on the cell: the best guard among own neighbours, unless an opposite neighbour
// threatens more.
int getNeighbourProtection(const BoardTable& board, int row, int col);

// For the own piece on the cell: 0, 1000, a guard's pieceScore or fullProtectionScore.
int getProtectionScore(const BoardTable& board, int row, int col, bool beforeMove);

int getAllPiecesMobilityScore(const BoardTable& board);

// Sum of getPieceConnectionScore over the computer's face-up pieces worth more than 0, over 10,
// rounded. (row, col) is the candidate's destination: the landing of a capture when
// isNoProgressMove is false.
int64_t getAllPiecesConnectionScore(const BoardTable& board, int row, int col,
                                    bool isNoProgressMove, int capturedScore, bool isDangerous,
                                    bool chaseOppositeWeakPiecesFirst);

double getPieceConnectionScore(const BoardTable& board, int row, int col, bool captureLanding,
                               int capturedScore, bool isDangerous,
                               bool chaseOppositeWeakPiecesFirst);

}  // namespace hb
