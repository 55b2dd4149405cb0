// The match object: one match's board, its turn flow stepped once per display frame, the draw,
// chasing and endgame rules, and the hooks through which the screen and the computer take part.
#pragma once

#include "rules/chasing.h"
#include "rules/notation.h"
#include "rules/types.h"

namespace hb {

// The rule options of a match, taken from the settings record when the match is created.
struct MatchSettings {
    WhoFirst whoFirstSetting = whoFirstRandom;
    int noProgressSetting = 4;   // 1..5: a draw after 10 + 10 x setting plain steps; 6: never
    int forbidChasingSteps = 4;  // 3..7: the chasing count at which a further chase is refused
};

// The turn flow counts display frames at the app's fixed rate, not measured time.
constexpr int framesPerSecond = 30;
constexpr int framesPerTick = (framesPerSecond + 9) / 10;  // one flip of the who-first display
constexpr int whoFirstTicks = 6;                           // five visible flips, then the choice
constexpr int computerThinkDelayFrames = framesPerSecond / 2;
constexpr int chasingWarnAt = 2;

// Translation keys of the texts the match asks the screen to show.
inline constexpr const char noProgressBannerKey[] = "No progress will be draw";
inline constexpr const char chasingBannerKey[] = "Forbid keeping chasing";
inline constexpr const char requestDrawKey[] = "Request DRAW";
inline constexpr const char surrenderKey[] = "Surrender";
inline constexpr const char playerKey[] = "Player";  // prefixes "Surrender" in Chinese

enum class MatchSound : int8_t { selectItem, movePiece, eatPiece, forbidChasing };

enum class OfferButton : int8_t { hidden, requestDraw, surrender };

// Which rule ended a match.
enum class MatchEnd : int8_t {
    none,
    allPiecesCaptured,  // a side has lost all 16 pieces
    noLegalMove,        // every piece face up and the side to act cannot move
    noProgress,         // the no-progress limit: a draw
    gaveUp,             // a computer side found no acceptable action or gave up a lost endgame
    drawRequested,      // the player took the offered draw
    surrendered,        // the player took the offered surrender
};

const char* matchEndName(MatchEnd end);

// The two banners above the board; at most one is visible. The text of each is its key, a blank,
// the count, "/" and the limit.
struct BannerState {
    bool noProgressVisible = false;
    int noProgressCount = 0;
    int noProgressLimit = 0;
    bool chasingVisible = false;
    int chasingCount = 0;
    int chasingLimit = 0;

    bool operator==(const BannerState&) const = default;
};

// The endgame check's results for one side played by the program ("cpu" in the verdict codes
// means that side), and what its computer reads from them.
struct EndgameFlags {
    HuntingModeResult huntingModeResult = inHuntingModeCheckResultNone;
    bool materialChanged = false;  // a capture or an uncover since this side's check last ran
    bool useConnectionScore = false;
    bool chaseOppositeWeakPiecesFirst = false;
    bool lastActionWasPlainStep = false;  // this side's most recently started action
};

// The uncover or move that is running, with the piece's own action code.
struct RunningAction {
    PieceColor color = pieceColorUnset;
    int pieceIndex = 0;
    ActionCode pieceAction = actionIdle;  // actionUncoverPiecePrepare .. actionMovePiece
    CellPos from;                         // unset for an uncover
    CellPos to;
};

class Match;

// A side played by the program. The match calls beginTurn when the side's turn is set up,
// thinkStep once per frame from half a second later while the board is idle and it is still
// this side's turn, and onOwnMoveLanded when its step or capture has landed (before the turn
// passes). The side ends its turn with Match::startAction or Match::giveUp.
class ComputerSide {
  public:
    virtual ~ComputerSide() = default;
    virtual void beginTurn(Match& /*match*/) {}
    virtual void thinkStep(Match& match) = 0;
    virtual void onOwnMoveLanded(Match& /*match*/) {}
};

// What the screen shows of a match. Every method has a do-nothing default.
class MatchObserver {
  public:
    virtual ~MatchObserver() = default;
    virtual void turnHighlightChanged(int /*turn*/) {}
    virtual void computerThinkingChanged(int /*turn*/, bool /*thinking*/) {}  // the sand glass
    virtual void selectionMarkerHidden() {}
    // Animated matches only: the piece's animation should start; call Match::actionEnded once
    // the face is full width (an uncover) or the piece has snapped onto its cell (a move).
    virtual void uncoverAnimationStarted(const RunningAction& /*action*/) {}
    virtual void moveAnimationStarted(const RunningAction& /*action*/) {}
    virtual void lastMoveMarkerMoved(CellPos /*cell*/) {}
    // The first uncover gave the sides their colours: colour icons and the side panels.
    virtual void coloursChosen(PieceColor /*player1*/, PieceColor /*player2*/) {}
    virtual void pieceShownInSidePanel(PieceColor /*color*/, int /*pieceIndex*/) {}
    // The piece on `cell` is captured and leaves the board for its side panel.
    virtual void pieceCaptured(CellPos /*cell*/, PieceColor /*color*/, int /*pieceIndex*/) {}
    virtual void soundPlayed(MatchSound /*sound*/) {}
    virtual void bannersChanged(const BannerState& /*banners*/) {}
    // The chasing banner fades in anew (over 200 ms) with this count and limit.
    virtual void chasingWarningFlashed(int /*count*/, int /*limit*/) {}
    virtual void offerButtonChanged(OfferButton /*button*/) {}
    virtual void pauseButtonHidden() {}
    // The frame that hands the result over: after `resultWaitMs` the result box is due.
    virtual void matchEnded(HuntingModeResult /*whoWins*/, MatchEnd /*how*/,
                            bool /*showWavingFlag*/, int /*resultWaitMs*/) {}
};

// The win test after an action, on the side now to act; sets whoWins when the match is over.
bool checkGameOver(BoardTable& board);

enum class PlayerMoveResult : int8_t { started, refusedChasing, notLegal, notAllowed };

// Everything of a match between two frames that its further course reads, apart from the sides
// that play it and the screen: what a saved match holds of the rules. A record is taken only
// between actions (checkMatchRecord in rules/match_record.h says what a usable one is).
struct MatchRecord {
    MatchSettings settings;
    BoardTable board;
    bool matchOver = false;
    int stopReason = 0;
    MatchEnd endReason = MatchEnd::none;
    int frameCount = 0;
    int whoFirstFlips = 0;
    int actionsCompleted = 0;
    int noProgressCount = 0;
    ChasingState chasing;
    BannerState banners;
    EndgameFlags endgame[3];  // by side 1, 2
    OfferButton offerButton = OfferButton::hidden;
};

class Match {
  public:
    explicit Match(const MatchSettings& settings = {});

    // Set-up, before start().
    void setObserver(MatchObserver* observer);
    void setComputerSide(int turn, ComputerSide* side);  // nullptr: a person plays that side
    // Animated: uncovers and moves wait for actionEnded(). Not animated (tests, self-play): an
    // action started in one frame ends in the next.
    void setAnimated(bool animated) { animated_ = animated; }
    // A new deal from the program's generator; who acts first follows the who-first setting.
    void deal();
    // Play on from a given position (tests and tools); the turn is the position's.
    void setPosition(const BoardTable& board);
    // Opens play: from now on step() advances the match.
    void start();

    // The match as it stands, and the match again from such a record: the next step() goes on
    // exactly as it would have from the recorded frame. restore() tells the observer nothing (the
    // screen rebuilds itself from board() and the getters) and opens play unless the record's
    // match was over. The caller passes a record that checkMatchRecord accepts, taken between
    // actions; the sides must be set up as they were.
    MatchRecord record() const;
    void restore(const MatchRecord& record);

    // One display frame of the turn flow. The orientation check and the pending touch stay with
    // the screen: it calls step() first and handles a pending touch after it.
    void step();
    // The running uncover or move has finished its animation; ends it now. False when no
    // animated action was waiting.
    bool actionEnded();
    void setPaused(bool paused) { paused_ = paused; }

    // Begins a move (both cells set) or an uncover (from unset, a face-down to cell) for the side
    // to act. False, changing nothing, when play is not open, an action is running, or the move
    // is not a legal step or capture of the side to act.
    bool startAction(CellPos from, CellPos to);
    bool startAction(const BoardAction& action) { return startAction(action.from, action.to); }
    // The same with plain numbers; fromRow 0 asks for an uncover of (toRow, toCol).
    bool startAction(int fromRow, int fromCol, int toRow, int toCol) {
        return startAction(CellPos{fromRow, fromRow == 0 ? 0 : fromCol}, CellPos{toRow, toCol});
    }
    // The checks of a person's tap on a target: the move rule, then the chasing limit for a plain
    // step (refused with the warning sound), then startAction.
    PlayerMoveResult requestPlayerMove(CellPos from, CellPos to);
    bool playerUncover(CellPos cell);
    // A person may act now: play open, not paused, the board idle, and the side to act not
    // played by the program.
    bool canPlayerAct() const;
    // The side to act gives up: the other side wins.
    void giveUp();
    // The offer button ("Request DRAW" or "Surrender"); false while it is hidden or play is over.
    bool pressOfferButton();

    // The chasing count a move of the side to act would reach; with showWarning, a move that
    // continues a chase near the limit makes the chasing banner flash.
    int predictChasingCount(CellPos from, CellPos to, bool showWarning);

    const BoardTable& board() const { return board_; }
    // The live board, for a computer side that searches it in place and restores it.
    BoardTable& liveBoard() { return board_; }
    const MatchSettings& settings() const { return settings_; }
    int noProgressCount() const { return noProgressCount_; }
    int noProgressLimit() const { return noProgressLimit_; }
    int noProgressWarnAt() const { return noProgressWarnAt_; }
    int forbidChasingSteps() const { return settings_.forbidChasingSteps; }
    const ChasingState& chasingState() const { return chasing_; }
    // The endgame flags of the side played by the program on `turn` (1 or 2).
    const EndgameFlags& endgameFlags(int turn) const { return endgame_[turn == 1 ? 1 : 2]; }
    // Side 2's verdict, which the offer button and the end of the match follow.
    HuntingModeResult huntingModeResult() const { return endgame_[2].huntingModeResult; }
    OfferButton offerButton() const { return offerButton_; }
    const BannerState& banners() const { return banners_; }
    bool isComputerSide(int turn) const { return computer(turn) != nullptr; }

    int stopReason() const { return stopReason_; }
    HuntingModeResult whoWins() const { return board_.whoWins; }
    MatchEnd endReason() const { return endReason_; }
    bool matchOver() const { return matchOver_; }
    bool isPaused() const { return paused_; }
    int frameCount() const { return frameCount_; }
    int whoFirstFlips() const { return whoFirstFlips_; }
    const RunningAction& runningAction() const { return running_; }
    int actionsCompleted() const { return actionsCompleted_; }

  private:
    ComputerSide* computer(int turn) const { return sides_[turn == 1 ? 1 : 2]; }
    void resetMatchState();
    void stepAction();
    void finishUncover();
    void finishMove();
    void endAction();
    void checkIfFinished();
    bool personHasOnlyRefusedSteps();
    void runEndgameCheck(int turn);
    void updateNoProgressCount(bool plainStep);
    void updateChasing(CellPos from, CellPos to);
    void refreshChasingBanner();
    void setBanners(const BannerState& banners);
    void setOfferButton(OfferButton button);
    void endMatch(HuntingModeResult whoWins, MatchEnd how);
    void sound(MatchSound s) {
        if (observer_) observer_->soundPlayed(s);
    }

    MatchSettings settings_;
    MatchObserver* observer_ = nullptr;
    ComputerSide* sides_[3] = {nullptr, nullptr, nullptr};
    bool animated_ = false;

    BoardTable board_;
    bool matchOver_ = true;
    bool paused_ = false;
    int stopReason_ = 0;
    MatchEnd endReason_ = MatchEnd::none;
    int frameCount_ = 0;
    int whoFirstFlips_ = 0;
    int actionsCompleted_ = 0;
    RunningAction running_;

    int noProgressLimit_ = 0;
    int noProgressWarnAt_ = 0;
    int noProgressCount_ = 0;
    ChasingState chasing_;
    BannerState banners_;
    EndgameFlags endgame_[3];
    OfferButton offerButton_ = OfferButton::hidden;
};

}  // namespace hb
