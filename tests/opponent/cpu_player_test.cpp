// Tests of the computer's turn: the phases over frames, the progress shown, settling and giving
// up, and that a turn leaves the pieces where they were.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "opponent/cpu_player.h"
#include "opponent/move_gen.h"
#include "rules/moves.h"

namespace hb {
namespace {

using test::actionText;
using test::position;
using test::runTurn;
using test::ScriptedView;

TEST(CpuPlayer, OpeningUncoversARandomCellWithoutValuingAnything) {
    BoardTable b =
        position("?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=2");
    CpuPlayer cpu(b);
    cpu.setSearchDepth(4);
    ScriptedView view;
    programRandom().seed(5);
    Random draws(5);
    const int row = draws.random(4), col = draws.random(8);
    ThinkResult result;
    // Set-up, the empty move phase, the decision, the one uncover candidate, the decision.
    EXPECT_EQ(runTurn(cpu, view, result), 5);
    ASSERT_EQ(result, ThinkResult::action);
    EXPECT_EQ(cpu.action().kind, MoveKind::uncover);
    EXPECT_EQ(cpu.action().rowAfter, row);
    EXPECT_EQ(cpu.action().colAfter, col);
    EXPECT_EQ(cpu.nodes(), 0u);
    EXPECT_EQ(cpu.movePieceHistoryCount(), 0);
}

TEST(CpuPlayer, WithoutAStepItUncoversASafeCell) {
    // The red pawn is walled in by black rooks; the only covered cell is safe.
    BoardTable b = position("Pr....../r......./......../.......?P r");
    CpuPlayer cpu(b);
    cpu.setSearchDepth(3);
    ScriptedView view;
    ThinkResult result;
    runTurn(cpu, view, result);
    ASSERT_EQ(result, ThinkResult::action);
    EXPECT_EQ(actionText(cpu.action()), "?h4");
}

TEST(CpuPlayer, ChasingLimitIsNeverReached) {
    ScriptedView view;
    view.chasing[{1, 1, 1, 2}] = 4;  // the rook's only step would chase a fourth time
    {
        BoardTable b = position("R.?P...../?P......./......../.......k r");
        CpuPlayer cpu(b);
        cpu.setSearchDepth(2);
        ThinkResult result;
        runTurn(cpu, view, result);
        ASSERT_EQ(result, ThinkResult::action);
        EXPECT_EQ(cpu.action().kind, MoveKind::uncover);
    }
    {
        // Nothing to uncover and every move at the limit: the computer has no action.
        view.otherChasing = 4;
        BoardTable b = position("K......./......../......../.......k r");
        CpuPlayer cpu(b);
        ThinkResult result;
        runTurn(cpu, view, result);
        EXPECT_EQ(result, ThinkResult::giveUp);
    }
}

TEST(CpuPlayer, AfterThePlayerIsDeclaredTheWinnerOnlyCapturesArePlayed) {
    ScriptedView view;
    view.hunting = inHuntingModeCheckResultPlayerWin;
    {
        BoardTable b = position("Rp....../......../......../.......k r");
        CpuPlayer cpu(b);
        ThinkResult result;
        runTurn(cpu, view, result);
        ASSERT_EQ(result, ThinkResult::action);
        EXPECT_EQ(actionText(cpu.action()), "a1xb1");
    }
    {
        BoardTable b = position("R......./......../......../.......k r");
        CpuPlayer cpu(b);
        ThinkResult result;
        runTurn(cpu, view, result);
        EXPECT_EQ(result, ThinkResult::giveUp);
    }
}

TEST(CpuPlayer, SpinnerFillsDuringTheMovePhase) {
    // The rook has four steps; nothing is covered, so the move phase settles the turn.
    BoardTable b = position("......../...R..../......../.......k r");
    CpuPlayer cpu(b);
    ScriptedView view;
    cpu.beginTurn();
    EXPECT_TRUE(cpu.progress().sandGlassVisible);
    const int expectedSegment[] = {1, 2, 4, 6};
    for (int slice = 0; slice < 4; ++slice) {
        EXPECT_EQ(cpu.cpuThinkStep(view), ThinkResult::thinking);
        EXPECT_TRUE(cpu.progress().spinnerVisible);
        EXPECT_EQ(cpu.progress().ringRotation, -10.0 * (slice + 1));
        EXPECT_TRUE(cpu.progress().segmentVisible[expectedSegment[slice]]) << slice;
    }
    EXPECT_FALSE(cpu.progress().segmentVisible[3]);
    EXPECT_EQ(cpu.cpuThinkStep(view), ThinkResult::thinking);  // the last candidate
    EXPECT_EQ(cpu.cpuThinkStep(view), ThinkResult::action);    // the decision
    EXPECT_FALSE(cpu.progress().spinnerVisible);
    EXPECT_FALSE(cpu.progress().sandGlassVisible);
    for (bool shown : cpu.progress().segmentVisible) EXPECT_FALSE(shown);
    // The settled step is remembered: where the rook came from, then where it went.
    ASSERT_EQ(cpu.movePieceHistoryCount(), 2);
    EXPECT_EQ(cpu.movePieceHistory(0).row, 2);
    EXPECT_EQ(cpu.movePieceHistory(0).col, 4);
    EXPECT_EQ(cpu.movePieceHistory(1).row, cpu.action().rowAfter);
    EXPECT_EQ(cpu.movePieceHistory(1).col, cpu.action().colAfter);
}

TEST(CpuPlayer, PawnTakingTheKingGainsThePlayersPawnMultiple) {
    // a1xb1 takes the king (63000); the rook retakes the pawn (-1000); the capture is dangerous.
    for (int multiple : {2000, 3600}) {
        BoardTable b = position("Pkr...../......../......../........ r");
        b.pawnMultiple[pieceColorBlack] = multiple;
        CpuPlayer cpu(b);
        std::vector<CandidateTrace> trace;
        cpu.setTrace(&trace);
        ScriptedView view;
        ThinkResult result;
        runTurn(cpu, view, result);
        ASSERT_EQ(trace.size(), 2u);
        EXPECT_EQ(actionText(cpu.action()), "a1xb1");
        EXPECT_TRUE(trace[1].assessment.isDangerousMove);
        EXPECT_EQ(trace[1].assessment.value, 62000 + multiple);
    }
}

TEST(CpuPlayer, ADiscardedCandidateIsNeverTaken) {
    // The rook on b2 is in a non-free area and an advisor can reach it in two moves. Its first
    // step (a2) walks into the advisor; its second (c2) reaches a free area but repeats a recent
    // position at value 0: discarded, it stays out even though a step into a free area earns 100.
    const char* text = ".?P....../.R....../a?P....../........ r";
    BoardTable b = position(text);
    CpuPlayer cpu(b);
    cpu.setSearchDepth(3);
    cpu.recentPositions().checkRecentPosition(position(".?P....../..R...../a?P....../........ r"),
                                              false);
    std::vector<CandidateTrace> trace;
    cpu.setTrace(&trace);
    ScriptedView view;
    cpu.beginTurn();
    for (int slice = 0; slice < 3; ++slice) cpu.cpuThinkStep(view);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].outcome, CandidateOutcome::taken);
    EXPECT_TRUE(trace[1].assessment.duplicated);
    EXPECT_EQ(trace[1].outcome, CandidateOutcome::discarded);
    EXPECT_EQ(trace[1].discardRule, 3);
    EXPECT_EQ(cpu.state().rowAfter, 2);
    EXPECT_EQ(cpu.state().colAfter, 1);
}

// The pieces and table fields a turn must leave alone (it may rewrite threat records and the
// uncover scratch fields).
BoardTable piecesOnly(BoardTable b) {
    for (auto& row : b.cells) {
        for (Cell& c : row) {
            c.threatenedRow = c.threatenedCol = 0;
            c.threatenedDepth = 0;
            c.threatenedName = PieceKind::none;
            c.threatenedPieceIndex = c.threatenedRank = 0;
            c.threatenedScore = 0;
            c.unsafeRatio = 0;
            c.unsafePosition = c.hasSelected = false;
        }
    }
    b.totalScore = 0;
    return b;
}

TEST(CpuPlayer, EveryTurnEndsInALegalActionAndLeavesThePiecesAlone) {
    Random rng(31);
    for (int round = 0; round < 150; ++round) {
        BoardTable b = position(test::randomPositionText(rng, 10 + round % 40, 30));
        const BoardTable before = b;
        CpuPlayer cpu(b);
        cpu.setSearchDepth(2 + round % 3);
        ScriptedView view;
        // Some moves at the chasing limit.
        fast::MoveList moves;
        fast::listPossibleMoves(b, moves);
        for (int i = 0; i < moves.totalCount; i += 3) {
            const fast::Move& m = moves.moves[i];
            view.chasing[{m.rowBefore, m.colBefore, m.rowAfter, m.colAfter}] = 4;
        }
        ThinkResult result;
        runTurn(cpu, view, result);
        ASSERT_NE(result, ThinkResult::thinking) << formatPosition(before);
        ASSERT_TRUE(piecesOnly(b) == piecesOnly(before)) << formatPosition(before);
        if (result == ThinkResult::giveUp) continue;
        const CpuAction& a = cpu.action();
        if (a.kind == MoveKind::uncover) {
            EXPECT_TRUE(isCoveredColor(b.at(a.rowAfter, a.colAfter).pieceColor))
                << formatPosition(before) << " " << actionText(a);
            continue;
        }
        bool listed = false;
        for (int i = 0; i < moves.totalCount; ++i) {
            const fast::Move& m = moves.moves[i];
            if (m.rowBefore == a.rowBefore && m.colBefore == a.colBefore &&
                m.rowAfter == a.rowAfter && m.colAfter == a.colAfter) {
                listed = true;
                EXPECT_NE(i % 3, 0) << "chose a move at the chasing limit: " << actionText(a);
                EXPECT_EQ(m.isNoProgressMove, a.kind == MoveKind::step);
            }
        }
        EXPECT_TRUE(listed) << formatPosition(before) << " " << actionText(a);
    }
}

}  // namespace
}  // namespace hb
