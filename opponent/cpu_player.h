// The computer's turn as a resumable object: one slice of thinking per display frame, ending in an
// action or in giving up.
#pragma once

#include <cstdint>
#include <vector>

#include "opponent/assessment.h"
#include "opponent/position_cache.h"
#include "opponent/search.h"
#include "opponent/turn_state.h"
#include "rules/types.h"

namespace hb {

// What the computer reads from the match during its turn. The board handed to the two calls is
// the computer's own, with the computer as side 2 and to move; the rules behind them go by colour,
// so they read it as they would the match's board.
class MatchView {
  public:
    virtual ~MatchView() = default;

    virtual HuntingModeResult huntingModeResult() const = 0;
    virtual bool useConnectionScore() const = 0;
    virtual bool chaseOppositeWeakPiecesFirst() const = 0;
    virtual int noProgressCount() const = 0;
    virtual int forbidChasingSteps() const = 0;

    // The chasing count the step or capture from (fr, fc) to (tr, tc) would reach; no warning.
    virtual int predictChasingCount(BoardTable& board, int fr, int fc, int tr, int tc) const = 0;
    // Where the player's last moved piece stands (the destination in the player's chasing
    // record); false when the record has none.
    virtual bool playerLastMoveCell(int& row, int& col) const = 0;
    // The endgame verdict of a look-ahead position.
    virtual HuntingModeResult checkHuntingMode(BoardTable& board, PieceColor computerColor,
                                               PieceColor playerColor) const = 0;
};

// The computer's decision once its turn is settled.
struct CpuAction {
    int8_t rowBefore = 0;  // 0 for an uncover
    int8_t colBefore = 0;
    int8_t rowAfter = 0;
    int8_t colAfter = 0;
    MoveKind kind = MoveKind::uncover;
};

enum class ThinkResult : int8_t {
    thinking,  // call again next frame
    action,    // hand action() to startAction
    giveUp,    // the computer resigns: whoWins = inHuntingModeCheckResultPlayerWin
};

// What the play screen shows of the thinking: thinkingSpinner (ring and 8 segments) and sandGlass.
struct ThinkingProgress {
    bool spinnerVisible = false;
    double ringRotation = 0;      // degrees; turned by -10 on every frame it shows
    bool segmentVisible[9] = {};  // by segment number 1..8
    bool sandGlassVisible = false;
};

// Why a candidate ended where it did, for `think --explain`.
enum class CandidateOutcome : int8_t {
    taken,         // became the best (value above alpha, or a tie rule let it in)
    notBetter,     // valued, but the best stayed
    discarded,     // a discard rule took it out
    chasingLimit,  // its chasing count reaches the limit: never valued
};

struct CandidateTrace {
    Candidate candidate;
    bool uncoverPhase = false;
    int64_t alphaBefore = 0;
    Assessment assessment;
    CandidateOutcome outcome = CandidateOutcome::notBetter;
    int tieRule = 0;      // 1..8 when a tie rule let it in
    int discardRule = 0;  // 1..6 when a discard rule took it out
};

// One computer side: its board, search state, history and recent-position cache. All of its code
// reads "computer = player 2": the board it works on has the computer as side 2.
class CpuPlayer {
  public:
    // Works on `board` for its whole life: the computer's own board, or a match's live board.
    explicit CpuPlayer(BoardTable& board);
    CpuPlayer(const CpuPlayer&) = delete;
    CpuPlayer& operator=(const CpuPlayer&) = delete;

    void setSearchDepth(int depth) { searchDepth_ = depth; }
    int searchDepth() const { return searchDepth_; }
    void setDifficultyLevel(int level) { difficultyLevelSetting_ = level; }
    int difficultyLevel() const { return difficultyLevelSetting_; }

    // Start of the computer's turn (the turn flow's actionCheckPossiblePosition): a fresh search.
    void beginTurn();

    // One display frame of the computer's work.
    ThinkResult cpuThinkStep(const MatchView& view);

    const CpuAction& action() const { return action_; }
    const ThinkingProgress& progress() const { return progress_; }
    const CpuTurnState& state() const { return state_; }
    RecentPositionCache& recentPositions() { return cache_; }
    const RecentPositionCache& recentPositions() const { return cache_; }

    // The computer's last step or capture: where the piece came from, then where it went.
    struct HistoryEntry {
        int8_t pieceIndex = 0;
        int8_t row = 0;
        int8_t col = 0;
    };
    int movePieceHistoryCount() const { return historyCount_; }
    const HistoryEntry& movePieceHistory(int i) const { return history_[i]; }

    // What of the computer outlives its turn besides the board's threat records, the recent
    // positions, the depth and the level: carried over a restart of the game by a saved match.
    struct CarriedState {
        CpuTurnState turn;
        HistoryEntry history[2];
        int historyCount = 0;
        bool useConnectionScore = false;
        bool chaseOppositeWeakPiecesFirst = false;
        int64_t childConnectionScore = 0;
        double ringRotation = 0;
    };
    CarriedState carriedState() const;
    // Between turns only: the next beginTurn() goes on as it would have from the saved state.
    void restoreCarriedState(const CarriedState& carried);

    uint64_t nodes() const { return search_.nodes; }
    void setTrace(std::vector<CandidateTrace>* trace) { trace_ = trace; }

    // evaluateNextCandidate of the turn: the set-up on its first call, then one candidate per call.
    int64_t evaluateNextCandidate(const MatchView& view);

  private:
    void setUpTurn(const MatchView& view);
    // The assessment of one candidate, by its steps.
    struct CandidateWork;
    void assessCandidate(const MatchView& view);
    bool preliminaries(const MatchView& view, CandidateWork& w);
    void applyAndSearch(const MatchView& view, CandidateWork& w);
    void correct(const MatchView& view, CandidateWork& w);
    void takeBack(CandidateWork& w);
    void writeOffExposedCapture(CandidateWork& w);
    bool compareWithBest(CandidateWork& w);
    void record(CandidateWork& w, CandidateOutcome outcome);
    void decide(const MatchView& view);
    void enterUncoverPhase(const MatchView& view);
    void showProgress();
    bool movesBackToLastOrigin(int rb, int cb, int ra, int ca) const;

    BoardTable& board_;
    BoardTable scratch_;
    SearchContext search_;
    CpuTurnState state_;
    RecentPositionCache cache_;
    ThinkingProgress progress_;
    CpuAction action_;
    ThinkResult settled_ = ThinkResult::thinking;
    int searchDepth_ = 2;
    int difficultyLevelSetting_ = 2;
    HistoryEntry history_[2];
    int historyCount_ = 0;
    std::vector<CandidateTrace>* trace_ = nullptr;
};

}  // namespace hb
