// A side of a match played by the computer: its own board (mirrored when it plays side 1), the
// match as its turn reads it, and the hand-over of its decision to the match.
#pragma once

#include <cstdint>
#include <vector>

#include "opponent/cpu_player.h"
#include "rules/match.h"
#include "rules/types.h"

namespace hb {

// Swaps the two sides so that side 1 reads as side 2: player colours, turn, king-dead flags and
// per-side area counts. The side to move and its colours stay the same.
void mirrorSides(BoardTable& board);

// Brings the computer's board up to date with the match's: every piece and table field, while
// the threat records and the uncover scratch fields stay as the computer's last turn left them,
// as they would on the live board. Mirrored when the computer plays side 1.
void refreshComputerBoard(const BoardTable& live, BoardTable& own, bool mirror);

// The match as the computer on `side` reads it during its turn.
class MatchComputerView : public MatchView {
  public:
    MatchComputerView(const Match& match, int side) : match_(match), side_(side) {}

    HuntingModeResult huntingModeResult() const override;
    bool useConnectionScore() const override;
    bool chaseOppositeWeakPiecesFirst() const override;
    int noProgressCount() const override { return match_.noProgressCount(); }
    int forbidChasingSteps() const override { return match_.forbidChasingSteps(); }
    int predictChasingCount(BoardTable& board, int fr, int fc, int tr, int tc) const override;
    bool playerLastMoveCell(int& row, int& col) const override;
    HuntingModeResult checkHuntingMode(BoardTable& board, PieceColor computerColor,
                                       PieceColor playerColor) const override;

  private:
    const Match& match_;
    int side_;
};

// A position with no match behind it: no chasing records, no endgame verdict, the default
// chasing limit. What `think` and `bench` search from.
class FreshPositionView : public MatchView {
  public:
    HuntingModeResult huntingModeResult() const override { return inHuntingModeCheckResultNone; }
    bool useConnectionScore() const override { return false; }
    bool chaseOppositeWeakPiecesFirst() const override { return false; }
    int noProgressCount() const override { return 0; }
    int forbidChasingSteps() const override { return MatchSettings{}.forbidChasingSteps; }
    int predictChasingCount(BoardTable&, int, int, int, int) const override { return 0; }
    bool playerLastMoveCell(int&, int&) const override { return false; }
    HuntingModeResult checkHuntingMode(BoardTable& board, PieceColor computerColor,
                                       PieceColor playerColor) const override;
};

// The time of each slice (one cpuThinkStep) in milliseconds, by two clocks: the thread's own CPU
// time, which another program taking the core for a moment does not lengthen, and the wall time,
// which a frame's budget is spent in. Where the system keeps no CPU time per thread (a browser),
// cpuMs holds wall time too.
struct SliceTimes {
    std::vector<float> cpuMs;
    std::vector<float> wallMs;
};

// One computer side. In the game it plays side 2; the engine's self-play puts one on each side.
class ComputerOpponent : public ComputerSide {
  public:
    explicit ComputerOpponent(int side = 2);
    ComputerOpponent(const ComputerOpponent&) = delete;
    ComputerOpponent& operator=(const ComputerOpponent&) = delete;

    int side() const { return side_; }
    CpuPlayer& player() { return cpu_; }
    const CpuPlayer& player() const { return cpu_; }
    // The computer's own board: side 2 to move while it thinks.
    const BoardTable& board() const { return board_; }

    // The computer's board as a saved match had it (threat records and uncover scratch fields are
    // all that the next turn keeps of it).
    void restoreBoard(const BoardTable& own) { board_ = own; }

    // ComputerSide: the match's turn flow calls these.
    void beginTurn(Match& match) override;
    void thinkStep(Match& match) override;
    void onOwnMoveLanded(Match& match) override;

    // The same turn without a match, from a position in which this side is to act.
    void beginTurn(const BoardTable& position);
    ThinkResult thinkStep(const MatchView& view);

    // Slices thought so far, and two faults never expected: decisions the match refused, and
    // steps handed over whose chasing count reaches the limit.
    long slices() const { return slices_; }
    long refusedActions() const { return refused_; }
    long chasingViolations() const { return chasingViolations_; }
    // Nodes of the largest slice so far: the cost of the longest frame, free of timing noise.
    uint64_t maxSliceNodes() const { return maxSliceNodes_; }
    // When set, the times of every slice are appended (see SliceTimes).
    void setSliceTimes(SliceTimes* times) { sliceTimes_ = times; }

  private:
    int side_;
    BoardTable board_;
    CpuPlayer cpu_;
    long slices_ = 0;
    long refused_ = 0;
    long chasingViolations_ = 0;
    uint64_t maxSliceNodes_ = 0;
    SliceTimes* sliceTimes_ = nullptr;
};

}  // namespace hb
