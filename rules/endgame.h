// The endgame (hunting-mode) verdict of a thinned-out position, and the marking of piece values.
#pragma once

#include "rules/types.h"

namespace hb {

// Sets pieceScore of the pieces on `cells` (positions numbered from 1): the kind's value for
// positions first..last, for kings when keepKings and for pawns when keepPawns, else 0.
void markPieceScores(BoardTable& board, const CellPos* cells, int count, int first, int last,
                     bool keepKings, bool keepPawns);

// Judges the face-up pieces of the computer colour against those of the player colour and
// returns a hunting-mode code (inHuntingModeCheckResultNone .. CpuWin, "cpu" meaning
// computerColor). A settled computer win also marks the computer's pieces that should finish the
// hunt. Outside a look-ahead, `chaseOppositeWeakPiecesFirst` (when given) is cleared, and set
// for the one case that asks the computer to go after weak pieces first.
HuntingModeResult checkHuntingMode(BoardTable& board, PieceColor computerColor,
                                   PieceColor playerColor, bool forLookAhead,
                                   bool* chaseOppositeWeakPiecesFirst = nullptr);

}  // namespace hb
