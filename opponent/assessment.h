// The verdicts on one assessed candidate: which discard rule takes it out, and which tie rule lets
// it past an equal best.
#pragma once

#include <cstdint>

#include "opponent/turn_state.h"
#include "rules/types.h"

namespace hb {

// What the assessment found out about a candidate.
struct Assessment {
    MoveKind kind = MoveKind::uncover;
    int64_t value = 0;
    int8_t rowBefore = 0;
    int8_t colBefore = 0;
    PieceKind movingKind = PieceKind::none;
    int movingScore = 0;
    PieceKind capturedKind = PieceKind::none;
    int chasingCount = 0;
    bool moveBackToPreviousPosition = false;
    bool beforeInFreeArea = false;
    bool afterInFreeArea = false;
    int protectionBefore = 0;
    int protectionAfter = 0;
    bool inDangerousPosition = false;
    bool isDangerousMove = false;
    bool ifChasedPieceInFreeArea = false;
    bool duplicated = false;
    // The moving piece's threat record as it stood on its origin.
    bool hasThreatRecord = false;
    int threatenedDepth = noThreatDepth;
    int threatenedScore = -1;
    int64_t connection = 0;
    int64_t mobility = 0;
};

// Discard rules for a candidate when some candidate has been valued (alpha not -infiniteScore).
// Returns the rule that discards it: 1 a step of a piece in danger that was already covered as
// well as it can be, 2 a chasing step towards a free area that gains nothing or goes back, 3 a
// repetition worth 0, 4 a dangerous step, 5 a dangerous capture of a minor piece from a free
// area; 0 when it stays.
int discardRuleFor(const Assessment& a, const CpuTurnState& best);

// The tie rule (1..8) that lets a candidate whose value equals alpha become the best; 0 for none.
int tieRuleFor(const Assessment& a, const CpuTurnState& best);

// Whether the turn is settled when a phase has finished (before the uncover phase, or after it):
// `captured` and `moving` are the kinds on the best capture's destination and origin.
bool turnIsSettled(const CpuTurnState& best, bool anyCovered, PieceKind moving, PieceKind captured);

// Whether the computer should rather uncover than step: the best is a step that is no good, goes
// after a piece in a free area, goes back where the piece came from, or the match is stalling.
// Raises noMoveScore to alpha in the last case.
bool mustReverseFor(CpuTurnState& best, bool movesBackToLastOrigin, int noProgressCount);

}  // namespace hb
