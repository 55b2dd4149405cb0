// Tests of the verdicts on a candidate: discard rules, tie rules, settling a turn, mustReverse.
#include <gtest/gtest.h>

#include "opponent/assessment.h"
#include "opponent/evaluation.h"

namespace hb {
namespace {

// Hand-built Assessment candidates and CpuTurnState bests go straight into discardRuleFor,
// tieRuleFor, turnIsSettled and mustReverseFor, with no board or search behind them. The three
// helpers give a neutral candidate or best, and each case copies one and changes a few fields, so
// a wrong result points at those fields. The first two functions return the number of the rule
// that applied, where 0 means that the candidate is kept or that the earlier best stays. The cases
// sit on the edges of the comparisons, so changing a default in a helper can shift several
// expectations at once.
Assessment step() {
    Assessment a;
    a.kind = MoveKind::step;
    a.rowBefore = 2;
    a.colBefore = 2;
    a.movingKind = PieceKind::rook;
    a.movingScore = 7000;
    return a;
}
// Built on step(), so the origin stays (2,2) and movingScore stays 7000 whichever kind is passed
// in.
Assessment capture(PieceKind moving, PieceKind captured) {
    Assessment a = step();
    a.kind = MoveKind::capture;
    a.movingKind = moving;
    a.capturedKind = captured;
    return a;
}
// The origin (1,1) differs from the (2,2) of step(), so a candidate shares the best's origin only
// where a test sets that. The kind of move is left for the caller to set in isNoProgressMove.
CpuTurnState valuedBest(int64_t alpha) {
    CpuTurnState best;
    best.alpha = alpha;
    best.rowBefore = 1;
    best.colBefore = 1;
    best.rowAfter = 1;
    best.colAfter = 2;
    best.connectionScore = 50;
    best.mobilityScore = 10;
    best.protectionScore = 0;
    return best;
}

TEST(Assessment, DiscardRules) {
    // Alpha 0 and connection 50 are the thresholds that the chase and cornered cases below sit on
    // or just above.
    const CpuTurnState best = valuedBest(0);
    struct Case {
        const char* why;
        Assessment a;
        int rule;
    };
    Assessment dangerousStep = step();
    dangerousStep.isDangerousMove = true;
    Assessment safeStep = step();
    safeStep.value = 100;
    Assessment repeat = step();
    // The value is left at its default, which the case below counts as exactly 0; the copy with
    // value 5 is kept although it repeats too.
    repeat.duplicated = true;
    Assessment repeatWorthSomething = repeat;
    repeatWorthSomething.value = 5;
    Assessment chase = step();
    chase.chasingCount = 1;
    chase.ifChasedPieceInFreeArea = true;
    chase.value = 0;  // no better than alpha
    Assessment chaseGaining = chase;
    chaseGaining.value = 1;
    // Copied from the gaining chase, so its value 1 is above alpha 0 and it is still dropped:
    // going back outweighs the gain.
    Assessment chaseBack = chaseGaining;
    chaseBack.moveBackToPreviousPosition = true;
    // A piece in danger whose guard equals the attacker's value: stepping does not help.
    Assessment cornered = step();
    // The variants below that expect 0 keep isDangerousMove set, so rule 4, which drops the plain
    // dangerous step, does not catch them once rule 1 lets them go.
    cornered.inDangerousPosition = true;
    cornered.isDangerousMove = true;
    cornered.hasThreatRecord = true;
    cornered.threatenedDepth = 2;
    cornered.threatenedScore = 7000;
    cornered.protectionBefore = 7000;
    cornered.connection = 50;
    Assessment corneredConnectsBetter = cornered;
    // One more than the 50 of the best; the equal 50 in cornered is not enough to keep the step.
    corneredConnectsBetter.connection = 51;
    Assessment corneredKing = cornered;
    corneredKing.movingKind = PieceKind::king;
    Assessment corneredFullyGuarded = cornered;
    corneredFullyGuarded.protectionBefore = fullProtectionScore;
    Assessment corneredDeeperThreat = cornered;
    // A threat at depth 2 triggers the rule and one at depth 3 does not, with everything else
    // equal.
    corneredDeeperThreat.threatenedDepth = 3;
    // Dangerous captures made from a free area.
    Assessment takesElephant = capture(PieceKind::advisor, PieceKind::elephant);
    // Rule 5 needs the danger, the free area and the right pair of kinds together; each of the
    // three copies or variants below breaks one condition and must give 0.
    takesElephant.isDangerousMove = true;
    takesElephant.beforeInFreeArea = true;
    Assessment takesCannon = takesElephant;
    takesCannon.capturedKind = PieceKind::cannon;
    Assessment takesLikeForLike = capture(PieceKind::elephant, PieceKind::elephant);
    takesLikeForLike.isDangerousMove = true;
    takesLikeForLike.beforeInFreeArea = true;
    Assessment takesFromNonFree = takesElephant;
    takesFromNonFree.beforeInFreeArea = false;

    const Case cases[] = {
        {"a safe step stays", safeStep, 0},
        {"a dangerous step goes", dangerousStep, 4},
        {"a repetition worth exactly 0 goes", repeat, 3},
        {"a repetition worth more stays", repeatWorthSomething, 0},
        {"a chase towards a free area gaining nothing goes", chase, 2},
        {"a chase towards a free area that gains stays", chaseGaining, 0},
        {"a chase back to where the piece came from goes", chaseBack, 2},
        {"a cornered piece's step goes", cornered, 1},
        {"...unless it connects better than the best", corneredConnectsBetter, 0},
        {"...or it is the king", corneredKing, 0},
        {"...a full guard counts as matching", corneredFullyGuarded, 1},
        {"...only an immediate threat counts", corneredDeeperThreat, 0},
        {"a dangerous capture of an elephant from a free area goes", takesElephant, 5},
        {"...of a cannon stays", takesCannon, 0},
        {"...of the same kind stays", takesLikeForLike, 0},
        {"...from a non-free area stays", takesFromNonFree, 0},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the text in why
    // names the one that failed.
    for (const Case& c : cases) EXPECT_EQ(discardRuleFor(c.a, best), c.rule) << c.why;

    // While the best has no connection score yet, the cornered step goes whatever it connects.
    CpuTurnState unconnected = valuedBest(0);
    // Compared as plain numbers, 51 would beat this value and the step would stay. Expecting rule
    // 1 shows that the unset score is treated as a case of its own.
    unconnected.connectionScore = -infiniteScore;
    EXPECT_EQ(discardRuleFor(corneredConnectsBetter, unconnected), 1);
}

TEST(Assessment, TieRules) {
    CpuTurnState stepBest = valuedBest(0);
    stepBest.isNoProgressMove = MoveKind::step;
    CpuTurnState dangerousBest = stepBest;
    dangerousBest.isDangerousMove = true;

    Assessment c = step();
    // Connection 50 and mobility 10 equal those of stepBest, so c itself wins no rule and each
    // variant tips the balance with its own change.
    c.connection = 50;
    c.mobility = 10;
    struct Case {
        const char* why;
        Assessment a;
        const CpuTurnState* best;
        int rule;
    };
    Assessment cap = capture(PieceKind::rook, PieceKind::pawn);
    cap.connection = 50;
    cap.mobility = 10;
    Assessment rescue = c;
    rescue.inDangerousPosition = true;
    Assessment rescueWorthless = rescue;
    // A score of 0 is the only difference from rescue, so rule 2 depends on the piece being worth
    // something.
    rescueWorthless.movingScore = 0;
    Assessment sameOriginBetterGuard = c;
    // Takes over the best's origin (1,1). Protection 1000 against the best's 0 then decides by
    // rule 4.
    sameOriginBetterGuard.rowBefore = 1;
    sameOriginBetterGuard.colBefore = 1;
    sameOriginBetterGuard.protectionAfter = 1000;
    Assessment intoFree = c;
    intoFree.afterInFreeArea = true;
    Assessment connects = c;
    connects.connection = 51;
    Assessment moves = c;
    // Mobility 11 against 10 counts only because the connections are equal at 50.
    moves.mobility = 11;
    Assessment lessChasing = c;
    CpuTurnState chasingBest = stepBest;
    chasingBest.chasingCount = 2;
    lessChasing.chasingCount = 1;
    // Connection 0 is worse than the best's 50, yet rule 8 still applies because chasing count 1
    // is below 2.
    lessChasing.connection = 0;
    Assessment nothing = c;
    Assessment uncover;
    // Starts from a default Assessment, not from step(). Its two cases differ only in the best's
    // chasing count of 2, which turns the result from 0 into 8.
    uncover.kind = MoveKind::uncover;

    // Each case carries a pointer to its best because three different ones are used; they are
    // locals declared above and outlive the table.
    const Case cases[] = {
        {"a capture beats a step", cap, &stepBest, 1},
        {"a step rescuing a piece in danger", rescue, &stepBest, 2},
        {"...not for a piece worth nothing", rescueWorthless, &stepBest, 0},
        {"a safe step beats a dangerous one", c, &dangerousBest, 3},
        {"same origin, better protected", sameOriginBetterGuard, &stepBest, 4},
        {"into a free area from a non-free one", intoFree, &stepBest, 5},
        {"larger connection", connects, &stepBest, 6},
        {"equal connection, larger mobility", moves, &stepBest, 7},
        {"a lower chasing count", lessChasing, &chasingBest, 8},
        {"nothing to choose: the earlier stays", nothing, &stepBest, 0},
        {"an uncover against a plain step", uncover, &stepBest, 0},
        {"an uncover against a chasing step", uncover, &chasingBest, 8},
    };
    for (const Case& k : cases) EXPECT_EQ(tieRuleFor(k.a, *k.best), k.rule) << k.why;
}

TEST(Assessment, SettlingTheTurn) {
    CpuTurnState rookTakesCannon = valuedBest(100);
    // Alpha 100 is below the 500 for passing, so the score alone does not settle this capture and
    // the kinds of the two pieces decide.
    rookTakesCannon.isNoProgressMove = MoveKind::capture;
    rookTakesCannon.noMoveScore = 500;
    // A rook taking a cannon is played at once, even below passing...
    EXPECT_TRUE(turnIsSettled(rookTakesCannon, true, PieceKind::rook, PieceKind::cannon));
    // ...the king taking it, not in danger and below passing, looks at uncovering first.
    EXPECT_FALSE(turnIsSettled(rookTakesCannon, true, PieceKind::king, PieceKind::cannon));
    // A capture at least as good as passing is played.
    CpuTurnState goodCapture = rookTakesCannon;
    // Exactly equal to noMoveScore, which is enough for a capture.
    goodCapture.alpha = 500;
    EXPECT_TRUE(turnIsSettled(goodCapture, true, PieceKind::king, PieceKind::cannon));
    // A capture by a piece in danger is played.
    CpuTurnState escape = rookTakesCannon;
    // Alpha is still 100 against 500, so only the danger can settle this one.
    escape.inDangerousPosition = true;
    EXPECT_TRUE(turnIsSettled(escape, true, PieceKind::king, PieceKind::pawn));

    CpuTurnState quietStep = valuedBest(0);
    quietStep.isNoProgressMove = MoveKind::step;
    // Alpha is 0 as well. Being level with passing settles a capture but not a quiet step, so each
    // variant below needs its own reason to settle.
    quietStep.noMoveScore = 0;
    EXPECT_FALSE(turnIsSettled(quietStep, true, PieceKind::none, PieceKind::none));
    // Nothing left to uncover, or the uncover phase already ran.
    EXPECT_TRUE(turnIsSettled(quietStep, false, PieceKind::none, PieceKind::none));
    CpuTurnState afterUncoverPhase = quietStep;
    afterUncoverPhase.forCoveredPieces = true;
    EXPECT_TRUE(turnIsSettled(afterUncoverPhase, true, PieceKind::none, PieceKind::none));
    // A step out of danger, as good as passing and not into danger.
    CpuTurnState rescue = quietStep;
    rescue.inDangerousPosition = true;
    EXPECT_TRUE(turnIsSettled(rescue, true, PieceKind::none, PieceKind::none));
    // The same rescue, now ending in danger, no longer settles the turn.
    rescue.isDangerousMove = true;
    EXPECT_FALSE(turnIsSettled(rescue, true, PieceKind::none, PieceKind::none));
    // A safe step from a non-free into a free area.
    CpuTurnState leaving = quietStep;
    leaving.isLeavingNonFreeArea = true;
    EXPECT_TRUE(turnIsSettled(leaving, true, PieceKind::none, PieceKind::none));
}

TEST(Assessment, MustReverse) {
    CpuTurnState noMove;  // the move phase found nothing: a step without a destination
    noMove.isNoProgressMove = MoveKind::step;
    // The bests at -1 and 0 must both reverse; the level one is excused only when its piece is in
    // danger.
    CpuTurnState losing = valuedBest(-1);
    losing.isNoProgressMove = MoveKind::step;
    CpuTurnState level = valuedBest(0);
    level.isNoProgressMove = MoveKind::step;
    CpuTurnState levelInDanger = level;
    levelInDanger.inDangerousPosition = true;
    // Alpha 300 would be good enough for a quiet step, so the reversal comes from the chase into a
    // free area.
    CpuTurnState chaseIntoFree = valuedBest(300);
    chaseIntoFree.isNoProgressMove = MoveKind::step;
    chaseIntoFree.chasingCount = 1;
    chaseIntoFree.ifChasedPieceInFreeArea = true;
    CpuTurnState quiet = valuedBest(300);
    quiet.isNoProgressMove = MoveKind::step;
    // Kept different from alpha 300 so that a write to noMoveScore shows up in the checks below.
    quiet.noMoveScore = 100;
    CpuTurnState losingCapture = losing;
    // A negative alpha and a count of 9 would each make a step reverse, so this shows that
    // captures are exempt from both.
    losingCapture.isNoProgressMove = MoveKind::capture;

    EXPECT_TRUE(mustReverseFor(noMove, false, 0));
    EXPECT_TRUE(mustReverseFor(losing, false, 0));
    EXPECT_TRUE(mustReverseFor(level, false, 0));
    EXPECT_FALSE(mustReverseFor(levelInDanger, false, 0));
    EXPECT_TRUE(mustReverseFor(chaseIntoFree, false, 0));
    EXPECT_FALSE(mustReverseFor(quiet, false, 7));
    EXPECT_TRUE(mustReverseFor(quiet, true, 0));
    // Neither the count of 7 nor the true flag has touched the score. This has to be checked
    // before the call with 8, which changes quiet itself.
    EXPECT_EQ(quiet.noMoveScore, 100);
    // A stalling match: uncover, and passing is now worth what the step is.
    EXPECT_TRUE(mustReverseFor(quiet, false, 8));
    // Raised from 100 to alpha, which is 300.
    EXPECT_EQ(quiet.noMoveScore, 300);
    // Only a step sets it.
    EXPECT_FALSE(mustReverseFor(losingCapture, false, 9));
}

}  // namespace
}  // namespace hb
