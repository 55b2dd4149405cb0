// Discard and tie rules of the candidate assessment.
#include "opponent/assessment.h"

#include <algorithm>

#include "opponent/evaluation.h"

namespace hb {

// Judges candidates and the best move so far by fixed rules tried in order, where the first match
// decides. Two functions work per candidate: one names the rule that drops it, the other the rule
// that lets it replace a best of equal value. The other two look at the turn as a whole, to tell
// whether it is settled and whether uncovering should be preferred to the best step. Only
// mustReverseFor changes the turn state; the rest just read it.
int discardRuleFor(const Assessment& a, const CpuTurnState& best) {
    const bool isStep = a.kind == MoveKind::step;
    const bool isCapture = a.kind == MoveKind::capture;
    // A piece in danger leaves through this branch either way, so rules 2 to 5 never touch it: its
    // dangerous step is not dropped by rule 4.
    if (a.inDangerousPosition) {
        // Only this rule: the piece cannot be helped by stepping when its guard already matches
        // the threat and the step does not connect better than the best.
        if (isStep && a.movingKind != PieceKind::king && a.movingKind != PieceKind::cannon &&
            a.hasThreatRecord && a.threatenedDepth == 2 &&
            (a.protectionBefore == fullProtectionScore ||
             a.protectionBefore == a.threatenedScore) &&
            (best.connectionScore == -infiniteScore || best.connectionScore >= a.connection)) {
            return 1;
        }
        return 0;
    }
    if (isStep) {
        // Equal value counts as no gain: with alpha 30, a value of 30 is dropped, while 31 stays
        // unless the step goes back.
        if (a.ifChasedPieceInFreeArea && a.chasingCount > 0 &&
            (a.value <= best.alpha || a.moveBackToPreviousPosition)) {
            return 2;
        }
        if (a.duplicated && a.value == 0) return 3;
        if (a.isDangerousMove) return 4;
        return 0;
    }
    if (isCapture && a.isDangerousMove && a.beforeInFreeArea && a.movingKind != a.capturedKind &&
        a.capturedKind != PieceKind::king && a.capturedKind != PieceKind::advisor &&
        a.capturedKind != PieceKind::cannon) {
        return 5;
    }
    return 0;
}

// Equality of value and alpha is the caller's precondition and is not checked here.
int tieRuleFor(const Assessment& a, const CpuTurnState& best) {
    const bool isCapture = a.kind == MoveKind::capture;
    // Despite its name, isNoProgressMove holds the MoveKind of the best move.
    const bool sameKind = a.kind == best.isNoProgressMove;
    const bool sameDanger = a.inDangerousPosition == best.inDangerousPosition;
    // A capture passes this test even when it is dangerous.
    const bool captureOrSafe = isCapture || !a.isDangerousMove;
    const bool sameOrigin = a.rowBefore == best.rowBefore && a.colBefore == best.colBefore;
    if (isCapture && best.isNoProgressMove == MoveKind::step) return 1;
    if (a.inDangerousPosition && !best.inDangerousPosition && a.movingScore > 0 && captureOrSafe) {
        return 2;
    }
    if (sameKind && sameDanger && !a.isDangerousMove && best.isDangerousMove) return 3;
    // Protection is compared only between two moves of the same piece, hence the origin test.
    if (sameKind && sameDanger && a.isDangerousMove == best.isDangerousMove && sameOrigin &&
        best.protectionScore < a.protectionAfter) {
        return 4;
    }
    // Mobility counts only at equal connection. Against a best with connection 4 and mobility 6, a
    // candidate with 4 and 9 gets rule 7; one with 3 and 9 falls through to rule 8.
    if (sameKind && sameDanger && captureOrSafe) {
        if (!a.beforeInFreeArea && a.afterInFreeArea) return 5;
        if (best.connectionScore < a.connection) return 6;
        if (a.connection == best.connectionScore && best.mobilityScore < a.mobility) return 7;
    }
    if (!a.isDangerousMove && a.chasingCount < best.chasingCount) return 8;
    return 0;
}

bool turnIsSettled(const CpuTurnState& best, bool anyCovered, PieceKind moving,
                   PieceKind captured) {
    if (best.forCoveredPieces || !anyCovered) return true;
    const bool isCapture = best.isNoProgressMove == MoveKind::capture;
    if (isCapture && best.hasBestDestination()) {
        const bool bigPrize = (captured == PieceKind::cannon || captured == PieceKind::king ||
                               captured == PieceKind::advisor) &&
                              moving != PieceKind::king && moving != PieceKind::advisor &&
                              moving != PieceKind::elephant;
        if (best.inDangerousPosition || best.alpha >= best.noMoveScore || bigPrize) return true;
    }
    // Steps get here too, but unlike captures they must not be dangerous.
    if (best.inDangerousPosition && best.alpha >= best.noMoveScore &&
        (isCapture || !best.isDangerousMove)) {
        return true;
    }
    return !best.isDangerousMove && best.isLeavingNonFreeArea;
}

bool mustReverseFor(CpuTurnState& best, bool movesBackToLastOrigin, int noProgressCount) {
    // Tested first, so a best capture or uncovering is never reversed and leaves noMoveScore
    // alone.
    if (best.isNoProgressMove != MoveKind::step) return false;
    if (!best.hasBestDestination() || best.alpha < 0) return true;
    if (!best.inDangerousPosition && best.alpha == 0 && best.noMoveScore == 0) return true;
    if (best.chasingCount > 0 && best.ifChasedPieceInFreeArea) return true;
    if (movesBackToLastOrigin) return true;
    // Negative alphas have already returned above, so the raised score is at least 0: noMoveScore
    // 5 and alpha 12 give 12.
    if (noProgressCount >= 8) {
        best.noMoveScore = std::max(best.noMoveScore, best.alpha);
        return true;
    }
    return false;
}

}  // namespace hb
