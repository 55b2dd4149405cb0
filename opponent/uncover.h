// Scoring of the cells worth uncovering, from the odds of what still lies face down.
#pragma once

#include <cstdint>

#include "opponent/turn_state.h"
#include "rules/types.h"

namespace hb {

// Chance that the next uncovered piece is of the colour and (can-capture) could take a piece of
// the kind next to it, or (neither flag) could be taken by it, or (anyPiece) is of the colour.
double getCaptureProbability(const BoardTable& board, PieceColor color, PieceKind kind,
                             bool canCapture, bool anyPiece);

// Value that uncovering a random cell brings to the colour.
int64_t getCoveredPiecesExpectedValue(const BoardTable& board, PieceColor color);

// Is uncovering the covered cell safe for the side to move? Sets the cell's unsafeRatio.
bool checkUncoverSafety(BoardTable& board, int row, int col, int ownKingCovered, bool pawnCheck,
                        int oppositePawnsAndKingCovered, int excludedRow = 0, int excludedCol = 0,
                        bool ignoreOwnNeighbours = false, bool withBaseRisk = false);

// Fills list with uncover candidates and their possibleScore, leaving its index at 1. Reads the
// best move, alpha and noMoveScore of the turn. Returns whether any candidate was added.
bool checkPossibleReversedPieces(BoardTable& board, const CpuTurnState& turn, CandidateList& list,
                                 bool mustReverse);

}  // namespace hb
