// Tests of the computer as a side of a match: its own board gives the actions the match's board
// would, side 1 plays as side 2 does, and whole matches keep to the rules.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures.h"
#include "opponent/computer_side.h"
#include "opponent/selfplay.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace hb {
namespace {

using test::actionText;

// The computer working straight on the match's live board, as the turn flow describes it.
class LiveBoardComputer : public ComputerSide {
  public:
    // Only stores the depth, because the player is not created until a match supplies its board.
    explicit LiveBoardComputer(int depth) : depth_(depth) {}

    // The player is created on the first turn and kept, so its record of recent positions lasts
    // through the match. It stays bound to the board of that first match, so each match needs a
    // new object.
    void beginTurn(Match& match) override {
        if (!cpu_) {
            cpu_ = std::make_unique<CpuPlayer>(match.liveBoard());
            cpu_->setSearchDepth(depth_);
        }
        cpu_->beginTurn();
    }
    void thinkStep(Match& match) override {
        // The side is fixed at 2, so this class cannot be placed on side 1.
        const MatchComputerView view(match, 2);
        const ThinkResult r = cpu_->cpuThinkStep(view);
        // One slice of thinking per call; until a result is there, the match is left alone and the
        // next call goes on.
        if (r == ThinkResult::thinking) return;
        if (r == ThinkResult::giveUp) {
            match.giveUp();
            return;
        }
        const CpuAction& a = cpu_->action();
        const CellPos from =
            a.kind == MoveKind::uncover ? CellPos{} : CellPos{a.rowBefore, a.colBefore};
        // The action must be accepted by the match. ASSERT leaves only this method on failure, so
        // the match loop goes on running.
        ASSERT_TRUE(match.startAction(from, {a.rowAfter, a.colAfter}));
    }
    void onOwnMoveLanded(Match& match) override {
        cpu_->recentPositions().checkRecentPosition(match.board(), false);
    }

  private:
    int depth_;
    std::unique_ptr<CpuPlayer> cpu_;
};

// Side 1 moves at random among steps, captures and uncovers; every action of both sides is
// written down.
class RandomMover : public ComputerSide {
  public:
    // Collects the candidate actions first and then draws one, so each entry in the list is
    // equally likely.
    void thinkStep(Match& match) override {
        const BoardTable& b = match.board();
        PossibleMoveList moves;
        listPossibleMoves(b, moves);
        std::vector<BoardAction> actions;
        for (int k = 1; k <= moves.totalCount; ++k) {
            const PossibleMove& m = moves.at(k);
            // Steps predicted to bring the chasing count to 4 or more are left out; captures are
            // not tested against the limit.
            if (m.isNoProgressMove &&
                match.predictChasingCount({m.rowBefore, m.colBefore}, {m.rowAfter, m.colAfter},
                                          false) >= 4) {
                continue;
            }
            actions.push_back({{m.rowBefore, m.colBefore}, {m.rowAfter, m.colAfter}, false});
        }
        for (int r = 1; r <= boardRows; ++r) {
            for (int c = 1; c <= boardColumns; ++c) {
                // An uncover has no origin, so its first cell stays empty and only the target is
                // given.
                if (isCoveredColor(b.at(r, c).pieceColor)) actions.push_back({{}, {r, c}, false});
            }
        }
        // Besides resigning, this keeps the draw below from being made on an empty list.
        if (actions.empty()) {
            match.giveUp();
            return;
        }
        // random counts from 1, hence the subtraction to get an index.
        match.startAction(
            actions[static_cast<size_t>(random(static_cast<int>(actions.size())) - 1)]);
    }
};

class Recorder : public MatchObserver {
  public:
    // The trail of marked cells followed by the result, kept as text so that two matches can be
    // compared as a whole.
    std::vector<std::string> events;
    void lastMoveMarkerMoved(CellPos cell) override {
        events.push_back(formatCell(cell.row, cell.col));
    }
    void matchEnded(HuntingModeResult whoWins, MatchEnd how, bool, int) override {
        events.push_back(std::to_string(whoWins) + matchEndName(how));
    }
};

// Plays a match with `computer` on side 2 against a random mover, or against the computer at
// depth 2 on side 1 (long matches that reach the endgame); returns what happened, in order.
std::vector<std::string> playMatch(ComputerSide& computer, uint64_t seed, bool computerOpponent) {
    // Seeded before the deal, so two calls with the same seed start from the same generator state
    // and their event lists can be compared.
    programRandom().seed(seed);
    MatchSettings settings;
    settings.whoFirstSetting = seed % 2 == 0 ? whoFirstCpu : whoFirstPlayer;
    Match match(settings);
    match.setAnimated(false);
    RandomMover mover;
    ComputerOpponent other(1);
    other.player().setSearchDepth(2);
    Recorder recorder;
    match.setObserver(&recorder);
    // The two pointers have unrelated class types, so one is cast to the shared base for the
    // conditional to compile.
    match.setComputerSide(1, computerOpponent ? static_cast<ComputerSide*>(&other) : &mover);
    match.setComputerSide(2, &computer);
    match.deal();
    match.start();
    // The frame limit turns a match that never ends into a failed check instead of a hanging test.
    for (int frame = 0; frame < 400000 && !match.matchOver(); ++frame) match.step();
    EXPECT_TRUE(match.matchOver());
    return recorder.events;
}

TEST(ComputerSide, ItsOwnBoardGivesTheActionsOfTheMatchsBoard) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        const bool longMatch = seed % 2 == 1;
        // Odd seeds play at depth 2 against the computer. Even seeds meet the random mover at
        // varying depth: seed 2 gives 4, seed 4 gives 3 and seed 6 gives 2.
        const int depth = longMatch ? 2 : 2 + seed % 3;
        ComputerOpponent own(2);
        own.player().setSearchDepth(depth);
        LiveBoardComputer live(depth);
        const std::vector<std::string> a = playMatch(own, seed, longMatch);
        const std::vector<std::string> b = playMatch(live, seed, longMatch);
        // Without this, two matches that recorded next to nothing would count as equal.
        EXPECT_GT(a.size(), 10u);
        EXPECT_EQ(a, b) << "seed " << seed;
    }
}

TEST(ComputerSide, RefreshKeepsTheComputersOwnRecords) {
    BoardTable own = test::position("K?P....../......../......../.......k r");
    own.at(1, 1).threatenedRow = 4;
    own.at(1, 1).threatenedDepth = 2;
    own.at(1, 1).threatenedScore = 63000;
    own.at(2, 2).unsafePosition = true;
    own.at(2, 2).unsafeRatio = 40;
    own.at(3, 3).hasSelected = true;
    // The king has moved from column 1 to column 2. The records set on cell (1,1) must still be
    // found there although that cell is now empty: they belong to the cell and do not follow the
    // piece.
    const BoardTable live = test::position(".K?P...../......../......../......k. r");
    refreshComputerBoard(live, own, false);
    BoardTable expected = live;
    expected.at(1, 1).threatenedRow = 4;
    expected.at(1, 1).threatenedDepth = 2;
    expected.at(1, 1).threatenedScore = 63000;
    expected.at(2, 2).unsafePosition = true;
    expected.at(2, 2).unsafeRatio = 40;
    expected.at(3, 3).hasSelected = true;
    // Compares the whole table, so a field that was not taken over from the live board fails the
    // test too.
    EXPECT_TRUE(own == expected);
}

TEST(ComputerSide, OnSide1ItPlaysAsOnSide2) {
    // The same position with the computer to act as side 1 (p= names its colour as the
    // player's) and as side 2: the same action from the same generator state.
    Random rng(404);
    for (int round = 0; round < 60; ++round) {
        const std::string text = test::randomPositionText(rng, 10 + round % 30, 30);
        // Repeating the final colour letter after p= makes the colour to move that of player 1;
        // the two turn checks below confirm it.
        const std::string asSide1 = text + (text.back() == 'r' ? " p=r" : " p=b");
        BoardTable b2 = test::position(text);
        BoardTable b1 = test::position(asSide1);
        ASSERT_EQ(b1.currentPlayTurn, 1);
        ASSERT_EQ(b2.currentPlayTurn, 2);
        std::string actions[2];
        uint64_t nodes[2];
        for (int side = 1; side <= 2; ++side) {
            ComputerOpponent cpu(side);
            cpu.player().setSearchDepth(2 + round % 3);
            FreshPositionView view;
            // Seeded again for each side, otherwise the second run would draw different numbers
            // and could choose differently.
            programRandom().seed(static_cast<uint64_t>(round));
            cpu.beginTurn(side == 1 ? b1 : b2);
            ThinkResult r;
            do {
                r = cpu.thinkStep(view);
            } while (r == ThinkResult::thinking);
            actions[side - 1] =
                r == ThinkResult::giveUp ? "resign" : actionText(cpu.player().action());
            nodes[side - 1] = cpu.player().nodes();
        }
        EXPECT_EQ(actions[0], actions[1]) << text;
        // Equal node counts show that both sides did the same amount of searching, not just that
        // they arrived at the same action.
        EXPECT_EQ(nodes[0], nodes[1]) << text;
    }
}

TEST(ComputerSide, MirroringSwapsTheSidesOnly) {
    BoardTable b = test::position("K?P....../......../......../.......k r p=r");
    // Unequal counts and a single king flag, so that a swap that did not happen cannot go
    // unnoticed.
    b.player1AreaCount[1] = 3;
    b.player2AreaCount[1] = 5;
    b.playe1KingIsDead = true;
    BoardTable m = b;
    mirrorSides(m);
    EXPECT_EQ(m.player1PieceColor, b.player2PieceColor);
    EXPECT_EQ(m.player2PieceColor, b.player1PieceColor);
    EXPECT_EQ(m.currentPlayTurn, 2);
    // The colour to move stays the same; only the number of the side that owns it changes.
    EXPECT_EQ(m.currentPlayerPieceColor, b.currentPlayerPieceColor);
    EXPECT_TRUE(m.playe2KingIsDead);
    EXPECT_FALSE(m.playe1KingIsDead);
    EXPECT_EQ(m.player1AreaCount[1], 5);
    EXPECT_EQ(m.player2AreaCount[1], 3);
    // Mirroring twice must restore every field that the comparison covers.
    mirrorSides(m);
    EXPECT_TRUE(m == b);
}

TEST(ComputerSide, WholeMatchesKeepToTheRules) {
    // Shallow depths over a few hundred matches: every action legal, no step at the chasing
    // limit, every turn ended by an action or a resignation, no match endless.
    struct Series {
        const char* a;
        const char* b;
        int games;
    } series[] = {{"ai:2", "random", 120},
                  {"ai:2", "greedy", 60},
                  {"ai:2", "ai:2", 60},
                  {"ai:3", "random", 10}};
    for (const Series& s : series) {
        SelfPlaySide a, b;
        std::string error;
        ASSERT_TRUE(SelfPlaySide::parse(s.a, a, error));
        ASSERT_TRUE(SelfPlaySide::parse(s.b, b, error));
        int decided = 0;
        for (int i = 0; i < s.games; ++i) {
            const SelfPlayResult r = playSelfPlayMatch(a, b, 77, i, false);
            EXPECT_EQ(r.refusedActions, 0) << s.a << " v " << s.b << " match " << i;
            EXPECT_EQ(r.chasingViolations, 0) << s.a << " v " << s.b << " match " << i;
            EXPECT_FALSE(r.tooLong) << s.a << " v " << s.b << " match " << i;
            EXPECT_FALSE(r.stuckTurn) << s.a << " v " << s.b << " match " << i;
            EXPECT_NE(r.end, MatchEnd::none);
            // Adds 1 for a match with a winner and 0 for one without.
            decided += r.winner != 0;
        }
        // The conversion to std::string compares the text instead of the pointers. Only the series
        // against the random mover need nine tenths decided: 108 of 120, and 9 of 10.
        if (std::string(s.b) == "random") {
            EXPECT_GE(decided, s.games * 9 / 10);
        }
    }
}

TEST(ComputerSide, SelfPlaySidesParse) {
    SelfPlaySide choice;
    std::string error;
    EXPECT_TRUE(SelfPlaySide::parse("ai:4", choice, error));
    EXPECT_EQ(choice.depth, 4);
    // Depths just outside 2 to 4, a missing or overlong number, a capital letter and an empty text
    // must each be refused.
    for (const char* bad : {"ai:1", "ai:5", "ai:", "ai:44", "Random", ""}) {
        EXPECT_FALSE(SelfPlaySide::parse(bad, choice, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace hb
