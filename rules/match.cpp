// The turn flow of a match: who acts first, actions and their ends, the end tests, the
// no-progress and chasing counts with their banners, and the endgame check.
#include "rules/match.h"

#include <cstdlib>
#include <initializer_list>

#include "rules/board.h"
#include "rules/endgame.h"
#include "rules/moves.h"
#include "rules/random.h"

namespace hb {

namespace {

// The end test, telling which rule ended the match.
MatchEnd gameOverReason(BoardTable& board) {
    const PieceColor player1 = board.player1PieceColor;
    const PieceColor player2 = board.player2PieceColor;
    // Colours are unset until the first uncover, and the guard keeps an unset colour from being
    // used as an index. In whoWins side 1 is the player and side 2 is cpu, whoever plays them.
    if (isUncoveredColor(player1) && board.deadPiecesCount[player1] >= piecesPerSide) {
        board.whoWins = inHuntingModeCheckResultCpuWin;
        return MatchEnd::allPiecesCaptured;
    }
    if (isUncoveredColor(player2) && board.deadPiecesCount[player2] >= piecesPerSide) {
        board.whoWins = inHuntingModeCheckResultPlayerWin;
        return MatchEnd::allPiecesCaptured;
    }
    // The count grows by one with each completed uncover, so at boardCells nothing is face down
    // any more. A single legal move of the side to act keeps the match going; without one that
    // side loses.
    if (board.uncoveredPieceCount >= boardCells) {
        const PieceColor own = board.currentPlayerPieceColor;
        for (int r = 1; r <= boardRows; ++r) {
            for (int c = 1; c <= boardColumns; ++c) {
                if (board.at(r, c).pieceColor == own && hasLegalMove(board, r, c)) {
                    return MatchEnd::none;
                }
            }
        }
        board.whoWins = board.currentPlayTurn == 1 ? inHuntingModeCheckResultCpuWin
                                                   : inHuntingModeCheckResultPlayerWin;
        return MatchEnd::noLegalMove;
    }
    // While any piece lies face down the side to act can always uncover.
    return MatchEnd::none;
}

}  // namespace

const char* matchEndName(MatchEnd end) {
    switch (end) {
        case MatchEnd::none:
            return "none";
        case MatchEnd::allPiecesCaptured:
            return "all pieces captured";
        case MatchEnd::noLegalMove:
            return "no legal move";
        case MatchEnd::noProgress:
            return "no progress";
        case MatchEnd::gaveUp:
            return "gave up";
        case MatchEnd::drawRequested:
            return "draw requested";
        case MatchEnd::surrendered:
            return "surrendered";
    }
    return "none";
}

// Besides answering, this writes board.whoWins when an end is found.
bool checkGameOver(BoardTable& board) {
    return gameOverReason(board) != MatchEnd::none;
}

Match::Match(const MatchSettings& settings) : settings_(settings) {
    // Setting 3 gives a limit of 40 plain steps and a first warning at 20.
    noProgressLimit_ = 10 + 10 * settings_.noProgressSetting;
    noProgressWarnAt_ = (noProgressLimit_ + 1) / 2;
}

void Match::setObserver(MatchObserver* observer) {
    observer_ = observer;
}

void Match::setComputerSide(int turn, ComputerSide* side) {
    sides_[turn == 1 ? 1 : 2] = side;
}

// Leaves matchOver_ true, so step() and requests for actions do nothing until start() clears it.
// Settings, board, computer sides and observer are kept.
void Match::resetMatchState() {
    matchOver_ = true;
    paused_ = false;
    stopReason_ = 0;
    endReason_ = MatchEnd::none;
    frameCount_ = 0;
    whoFirstFlips_ = 0;
    actionsCompleted_ = 0;
    running_ = {};
    noProgressCount_ = 0;
    chasing_ = {};
    banners_ = {};
    for (EndgameFlags& flags : endgame_) flags = {};
    offerButton_ = OfferButton::hidden;
}

void Match::deal() {
    resetMatchState();
    dealPieces(board_, settings_.whoFirstSetting);
}

// An action or result in the given table is dropped. switchTurn() with the table's own turn
// refreshes the two current colours without passing the turn.
void Match::setPosition(const BoardTable& board) {
    resetMatchState();
    board_ = board;
    board_.action = actionIdle;
    board_.whoWins = inHuntingModeCheckResultUnset;
    switchTurn(board_, board_.currentPlayTurn);
}

// running_ and paused_ are not part of the record, so after a restore both hold their reset
// values. The computer sides and the observer stay with the Match.
MatchRecord Match::record() const {
    MatchRecord r;
    r.settings = settings_;
    r.board = board_;
    r.matchOver = matchOver_;
    r.stopReason = stopReason_;
    r.endReason = endReason_;
    r.frameCount = frameCount_;
    r.whoFirstFlips = whoFirstFlips_;
    r.actionsCompleted = actionsCompleted_;
    r.noProgressCount = noProgressCount_;
    r.chasing = chasing_;
    r.banners = banners_;
    for (int side = 0; side < 3; ++side) r.endgame[side] = endgame_[side];
    r.offerButton = offerButton_;
    return r;
}

// The two no-progress limits derive from the settings and are worked out again for the restored
// ones. The reset has to come before the copies, or it would wipe them. Fields are written
// directly, so the observer is not told.
void Match::restore(const MatchRecord& r) {
    settings_ = r.settings;
    noProgressLimit_ = 10 + 10 * settings_.noProgressSetting;
    noProgressWarnAt_ = (noProgressLimit_ + 1) / 2;
    resetMatchState();
    board_ = r.board;
    matchOver_ = r.matchOver;
    stopReason_ = r.stopReason;
    endReason_ = r.endReason;
    frameCount_ = r.frameCount;
    whoFirstFlips_ = r.whoFirstFlips;
    actionsCompleted_ = r.actionsCompleted;
    noProgressCount_ = r.noProgressCount;
    chasing_ = r.chasing;
    banners_ = r.banners;
    for (int side = 0; side < 3; ++side) endgame_[side] = r.endgame[side];
    offerButton_ = r.offerButton;
}

void Match::start() {
    matchOver_ = false;
    // A side played by the program that is to act without the who-first display sets up its turn.
    if (board_.action == actionIdle && isComputerSide(board_.currentPlayTurn)) {
        board_.action = actionCheckPossiblePosition;
    }
    if (observer_) observer_->turnHighlightChanged(board_.currentPlayTurn);
}

// One call is one frame and handles one action state. An end is recorded first and handed over by
// a later call, ahead of the action switch, so a match stopped by the no-progress count does not
// go through checkIfFinished() any more.
void Match::step() {
    if (matchOver_ || paused_) return;

    // The match has ended: hand the result over.
    if (stopReason_ > 0) {
        board_.action = actionIdle;
        // Side 2's verdict sets the flag and the wait. Ends found by checkIfFinished() have reset
        // it to None, which gives no flag and 1000 ms; a pressed offer button leaves Draw or
        // CpuWin, which gives 100 ms.
        const HuntingModeResult verdict = endgame_[2].huntingModeResult;
        const bool wavingFlag = verdict == inHuntingModeCheckResultPlayerWin;
        const int waitMs =
            verdict == inHuntingModeCheckResultDraw || verdict == inHuntingModeCheckResultCpuWin
                ? 100
                : 1000;
        matchOver_ = true;
        if (observer_) observer_->matchEnded(board_.whoWins, endReason_, wavingFlag, waitMs);
        return;
    }

    ++frameCount_;
    const int turn = board_.currentPlayTurn;
    switch (board_.action) {
        case actionIdle:
            // frameCount_ restarts when the turn is set up, so thinking begins
            // computerThinkDelayFrames frames after that.
            if (ComputerSide* side = computer(turn);
                side && frameCount_ >= computerThinkDelayFrames) {
                side->thinkStep(*this);
            }
            break;
        case actionDecideWhoFirst:
            // A tick lasts framesPerTick frames. Ticks before the last only toggle the side; the
            // last one draws it: 37 gives 37 % 2 + 1 = 2, and 40 gives 1.
            if (frameCount_ >= framesPerTick) {
                frameCount_ = 0;
                ++whoFirstFlips_;
                if (whoFirstFlips_ < whoFirstTicks) {
                    switchTurn(board_);
                } else {
                    board_.action = actionIdle;
                    const int r = random(100);
                    switchTurn(board_, r % 2 + 1);  // an odd draw gives side 2 the first turn
                    if (isComputerSide(board_.currentPlayTurn)) {
                        board_.action = actionCheckPossiblePosition;
                    }
                }
                if (observer_) observer_->turnHighlightChanged(board_.currentPlayTurn);
            }
            break;
        case actionCheckPossiblePosition:
            // Set before beginTurn(), because startAction() accepts a request only while the
            // action is idle.
            board_.action = actionIdle;
            if (ComputerSide* side = computer(turn)) {
                board_.totalScore = 0;
                frameCount_ = 0;
                if (observer_) observer_->computerThinkingChanged(turn, true);
                side->beginTurn(*this);
            }
            break;
        case actionUncoveringPiece:
        case actionMovePiece:
            stepAction();
            break;
        case actionCheckIfFinished:
            checkIfFinished();
            break;
        default:
            break;
    }
}

// An unset from asks for an uncover, a set one for a step or capture. Everything is checked before
// anything changes, so a false return leaves the match as it was. Success only prepares the
// action: later step() calls carry it out, and no second action is accepted until the finish check
// has run.
bool Match::startAction(CellPos from, CellPos to) {
    if (matchOver_ || stopReason_ != 0 || board_.action != actionIdle) return false;
    if (!isOnBoard(to.row, to.col)) return false;
    const int turn = board_.currentPlayTurn;
    Cell& target = board_.at(to.row, to.col);

    if (!from.isSet()) {
        if (!isCoveredColor(target.pieceColor)) return false;
        endgame_[turn].lastActionWasPlainStep = false;
        // The cell turns face up at once; the counts and areas follow in finishUncover().
        target.pieceColor = uncoveredColorOf(target.pieceColor);
        running_ = {target.pieceColor, target.pieceIndex, actionUncoverPiecePrepare, {}, to};
        board_.action = actionUncoveringPiece;
        board_.actionColor = target.pieceColor;
        board_.actionIndex = target.pieceIndex;
        if (isComputerSide(turn) && observer_) observer_->computerThinkingChanged(turn, false);
        return true;
    }

    if (!isOnBoard(from.row, from.col)) return false;
    const Cell& mover = board_.at(from.row, from.col);
    if (mover.pieceColor != board_.currentPlayerPieceColor ||
        !canMoveTo(board_, from.row, from.col, to.row, to.col, true)) {
        return false;
    }
    // Read now, because finishMove() overwrites the target. runEndgameCheck() waits for this flag.
    endgame_[turn].lastActionWasPlainStep = target.pieceColor == pieceColorNone;
    running_ = {mover.pieceColor, mover.pieceIndex, actionMovePiecePrepare, from, to};
    board_.action = actionMovePiece;
    board_.actionColor = mover.pieceColor;
    board_.actionIndex = mover.pieceIndex;
    if (observer_) observer_->selectionMarkerHidden();
    // The fleeing test needs the piece still on its old cell, so it runs before the move is
    // carried out.
    updateChasing(from, {});
    if (isComputerSide(turn) && observer_) observer_->computerThinkingChanged(turn, false);
    return true;
}

bool Match::canPlayerAct() const {
    return !matchOver_ && !paused_ && stopReason_ == 0 && board_.action == actionIdle &&
           !isComputerSide(board_.currentPlayTurn);
}

// Legality is tested before the prediction, which may show a warning, so an illegal request raises
// no banner. A capture is not refused for chasing.
PlayerMoveResult Match::requestPlayerMove(CellPos from, CellPos to) {
    if (!canPlayerAct()) return PlayerMoveResult::notAllowed;
    if (!isOnBoard(from.row, from.col) || !isOnBoard(to.row, to.col) ||
        board_.at(from.row, from.col).pieceColor != board_.currentPlayerPieceColor ||
        !canMoveTo(board_, from.row, from.col, to.row, to.col, true)) {
        return PlayerMoveResult::notLegal;
    }
    // With forbidChasingSteps at 6 and a recorded count of 5, a step that keeps up the chase
    // predicts 6 and is refused; the turn stays with the player.
    const int count = predictChasingCount(from, to, true);
    if (board_.at(to.row, to.col).pieceColor == pieceColorNone &&
        count >= settings_.forbidChasingSteps) {
        sound(MatchSound::forbidChasing);
        return PlayerMoveResult::refusedChasing;
    }
    return startAction(from, to) ? PlayerMoveResult::started : PlayerMoveResult::notLegal;
}

bool Match::playerUncover(CellPos cell) {
    if (!canPlayerAct()) return false;
    return startAction({}, cell);
}

// The side to act loses. Only the result is noted here; the next step() that is not paused reports
// it.
void Match::giveUp() {
    if (matchOver_ || stopReason_ != 0) return;
    const int turn = board_.currentPlayTurn;
    if (isComputerSide(turn) && observer_) observer_->computerThinkingChanged(turn, false);
    endMatch(turn == 2 ? inHuntingModeCheckResultPlayerWin : inHuntingModeCheckResultCpuWin,
             MatchEnd::gaveUp);
}

bool Match::pressOfferButton() {
    if (matchOver_ || stopReason_ != 0 || offerButton_ == OfferButton::hidden) return false;
    // Kept aside because hiding the button overwrites offerButton_, and the kind pressed decides
    // the end reason.
    const OfferButton pressed = offerButton_;
    setOfferButton(OfferButton::hidden);
    if (observer_) observer_->pauseButtonHidden();
    sound(MatchSound::selectItem);
    endMatch(endgame_[2].huntingModeResult,
             pressed == OfferButton::requestDraw ? MatchEnd::drawRequested : MatchEnd::surrendered);
    return true;
}

int Match::predictChasingCount(CellPos from, CellPos to, bool showWarning) {
    const int count = hb::predictChasingCount(board_, chasing_, from, to);
    if (showWarning && count > 0) {
        // The warning carries the count already reached, not the predicted one: with a limit of 6
        // it starts at 5, while the returned count is 6. Only the banner's numbers change here;
        // refreshChasingBanner() decides whether it is visible.
        const ChasingRecord& chased = chasing_.of(board_.currentOppositePieceColor);
        if (chased.beChasedCount >= settings_.forbidChasingSteps - 1) {
            BannerState banners = banners_;
            banners.chasingCount = chased.beChasedCount;
            banners.chasingLimit = settings_.forbidChasingSteps;
            setBanners(banners);
            if (observer_) {
                observer_->chasingWarningFlashed(chased.beChasedCount,
                                                 settings_.forbidChasingSteps);
            }
        }
    }
    return count;
}

// Accepted only while the animation of the current action runs. In the prepare stage, or when the
// same end is reported twice, the two states do not match and nothing happens.
bool Match::actionEnded() {
    if (!animated_) return false;
    if (board_.action == actionUncoveringPiece && running_.pieceAction == actionUncoveringPiece) {
        finishUncover();
        return true;
    }
    if (board_.action == actionMovePiece && running_.pieceAction == actionMovePiece) {
        finishMove();
        return true;
    }
    return false;
}

void Match::stepAction() {
    switch (running_.pieceAction) {
        case actionUncoverPiecePrepare:
            // Advanced before the observer is told, so actionEnded() is accepted from that moment
            // on. Without animation the action finishes in this same frame.
            running_.pieceAction = actionUncoveringPiece;
            if (observer_) observer_->selectionMarkerHidden();
            if (animated_) {
                if (observer_) observer_->uncoverAnimationStarted(running_);
                return;
            }
            finishUncover();
            return;
        case actionMovePiecePrepare:
            running_.pieceAction = actionMovePiece;
            if (animated_) {
                if (observer_) observer_->moveAnimationStarted(running_);
                return;
            }
            finishMove();
            return;
        default:
            // An animation is running; the screen ends it through actionEnded().
            return;
    }
}

// running_ is needed throughout, as endAction() clears it, and the chase records have to be
// cleared while the acting side is still the current one.
void Match::finishUncover() {
    const CellPos at = running_.to;
    const Cell& cell = board_.at(at.row, at.col);
    running_.pieceAction = actionIdle;
    decreaseCoveredCount(board_, running_.color, cell.pieceName);
    if (observer_) observer_->lastMoveMarkerMoved(at);
    updateNoProgressCount(false);
    updateAreas(board_);
    if (isUncoveredColor(board_.currentPlayerPieceColor)) {
        // Row 0 means this side has no last mover, so the opponent's next move finds nothing to
        // chase or flee from.
        ChasingRecord& mine = chasing_.of(board_.currentPlayerPieceColor);
        mine.row = 0;
        mine.col = 0;
        updateChasing({}, {});
    }
    sound(MatchSound::eatPiece);
    for (EndgameFlags& flags : endgame_) flags.materialChanged = true;
    ++board_.uncoveredPieceCount;
    if (!isUncoveredColor(board_.currentPlayerPieceColor)) {
        // The first uncover of the match: the side that made it plays that colour.
        if (board_.currentPlayTurn == 1) {
            board_.player1PieceColor = running_.color;
            board_.player2PieceColor = otherColor(running_.color);
        } else {
            board_.player2PieceColor = running_.color;
            board_.player1PieceColor = otherColor(running_.color);
        }
        // The turn stays the same here; only the current colours are refreshed, and endAction()
        // passes the turn.
        switchTurn(board_, board_.currentPlayTurn);
        if (observer_) {
            observer_->coloursChosen(board_.player1PieceColor, board_.player2PieceColor);
        }
    }
    if (observer_) observer_->pieceShownInSidePanel(running_.color, running_.pieceIndex);
    endAction();
}

void Match::finishMove() {
    const CellPos from = running_.from;
    const CellPos to = running_.to;
    Cell& source = board_.at(from.row, from.col);
    Cell& target = board_.at(to.row, to.col);
    // Taken before the target is overwritten; the capture branch and the score update both depend
    // on the captured piece.
    const bool capture = target.pieceColor != pieceColorNone;
    const PieceKind capturedKind = target.pieceName;
    if (capture) {
        updateChasing({}, {});
        sound(MatchSound::eatPiece);
        if (observer_) observer_->pieceCaptured(to, target.pieceColor, target.pieceIndex);
        markPieceDead(board_, target.pieceColor, target.pieceIndex);
        updateNoProgressCount(false);
        for (EndgameFlags& flags : endgame_) flags.materialChanged = true;
    } else {
        sound(MatchSound::movePiece);
        updateNoProgressCount(true);
    }
    const PieceColor moverColor = source.pieceColor;
    target.pieceColor = source.pieceColor;
    target.pieceIndex = source.pieceIndex;
    // The score travels with the piece, so values set by the endgame marking follow it.
    target.pieceScore = source.pieceScore;
    target.pieceName = source.pieceName;
    target.pieceRank = source.pieceRank;
    source.pieceColor = pieceColorNone;
    if (observer_) observer_->lastMoveMarkerMoved(to);
    running_.pieceAction = actionIdle;
    // Needs the mover on its new cell and the turn not yet switched, since it reads both.
    updateChasing({}, to);
    if (capture) updatePieceScoresAfterCapture(board_, moverColor, capturedKind);
    // Comes before endAction(), while currentPlayTurn still names the side that moved.
    if (ComputerSide* side = computer(board_.currentPlayTurn)) side->onOwnMoveLanded(*this);
    endAction();
}

// The other side is current from here on, so the check in the next step() judges whether that side
// can go on.
void Match::endAction() {
    switchTurn(board_);
    if (observer_) observer_->turnHighlightChanged(board_.currentPlayTurn);
    board_.action = actionCheckIfFinished;
    running_ = {};
    ++actionsCompleted_;
}

// Looks for an end first and only then for an endgame verdict. The action is idle afterwards, so a
// person can act, unless a computer side is next and gets its set-up step.
void Match::checkIfFinished() {
    board_.action = actionIdle;
    const MatchEnd end = gameOverReason(board_);
    if (end != MatchEnd::none) {
        for (EndgameFlags& flags : endgame_) flags.huntingModeResult = inHuntingModeCheckResultNone;
        stopReason_ = stopReasonFinished;
        endReason_ = end;
        return;
    }
    if (personHasOnlyRefusedSteps()) {
        // Nothing is face down and every step left would break the chasing limit: a person
        // could never act again, so the side loses as if it could not move (a program-played
        // side in the same spot gives up on its turn).
        for (EndgameFlags& flags : endgame_) flags.huntingModeResult = inHuntingModeCheckResultNone;
        board_.whoWins = board_.currentPlayTurn == 1 ? inHuntingModeCheckResultCpuWin
                                                     : inHuntingModeCheckResultPlayerWin;
        stopReason_ = stopReasonFinished;
        endReason_ = MatchEnd::noLegalMove;
        return;
    }
    // The check is defined for the program on side 2; a program on side 1 gets its own run.
    runEndgameCheck(2);
    if (isComputerSide(1)) runEndgameCheck(1);
    if (isComputerSide(board_.currentPlayTurn)) board_.action = actionCheckPossiblePosition;
}

// True only when every listed step would reach the limit. It calls the free function in hb, which
// touches no banner, because these moves are only tried out.
bool Match::personHasOnlyRefusedSteps() {
    if (isComputerSide(board_.currentPlayTurn) || board_.uncoveredPieceCount < boardCells) {
        return false;
    }
    PossibleMoveList moves;
    listPossibleMoves(board_, moves);
    if (moves.totalCount == 0) return false;  // the end test above has judged this case
    for (int k = 1; k <= moves.totalCount; ++k) {
        const PossibleMove& m = moves.at(k);
        if (!m.isNoProgressMove) return false;  // a capture is never refused
        const int count = hb::predictChasingCount(board_, chasing_, {m.rowBefore, m.colBefore},
                                                  {m.rowAfter, m.colAfter});
        if (count < settings_.forbidChasingSteps) return false;
    }
    return true;
}

// Judges the position from the given side: for turn 1 computerColor is side 1's colour, so CpuWin
// then means that side 1 wins. The offer button therefore follows the run for turn 2 only.
void Match::runEndgameCheck(int turn) {
    EndgameFlags& flags = endgame_[turn];
    const PieceColor computerColor = playerColorOfTurn(board_, turn);
    const PieceColor playerColor = playerColorOfTurn(board_, turn == 1 ? 2 : 1);
    const bool allUncovered = board_.uncoveredPieceCount >= boardCells;
    const int redDead = board_.deadPiecesCount[pieceColorRed];
    const int blackDead = board_.deadPiecesCount[pieceColorBlack];
    // Needs one colour down to 5 pieces or fewer. A capture sets materialChanged for both sides;
    // after one by side 2, its verdict falls to None until side 2 makes a plain step, is then
    // computed once and is kept while the material stays the same.
    if (allUncovered && (redDead >= 11 || blackDead >= 11) && flags.materialChanged) {
        flags.huntingModeResult = inHuntingModeCheckResultNone;
        // Until this side's latest action is a plain step the verdict stays open and the
        // changed material waits for a later check.
        if (flags.lastActionWasPlainStep) {
            flags.materialChanged = false;
            flags.huntingModeResult = checkHuntingMode(board_, computerColor, playerColor, false,
                                                       &flags.chaseOppositeWeakPiecesFirst);
        }
    }
    OfferButton button = OfferButton::hidden;
    switch (flags.huntingModeResult) {
        case inHuntingModeCheckResultDraw:
            button = OfferButton::requestDraw;
            flags.useConnectionScore = false;
            break;
        case inHuntingModeCheckResultCpuWin:
            button = OfferButton::surrender;
            flags.useConnectionScore = true;
            break;
        default:
            flags.useConnectionScore = false;
            break;
    }
    // With at most 4 pieces left on each side this overrides the choice above, whatever the
    // verdict.
    if (allUncovered && redDead >= 12 && blackDead >= 12) flags.useConnectionScore = true;
    if (turn == 2) setOfferButton(button);
}

// With setting 3 the 20th plain step in a row shows the banner and the 40th ends the match as a
// draw; a capture or uncover starts again from 0. From maxNoProgressOption up nothing is counted.
void Match::updateNoProgressCount(bool plainStep) {
    if (settings_.noProgressSetting >= maxNoProgressOption) return;
    noProgressCount_ = plainStep ? noProgressCount_ + 1 : 0;
    BannerState banners = banners_;
    if (noProgressCount_ >= noProgressWarnAt_) {
        if (noProgressCount_ >= noProgressLimit_) {
            noProgressCount_ = noProgressLimit_;
            endMatch(inHuntingModeCheckResultDraw, MatchEnd::noProgress);
        }
        banners.noProgressCount = noProgressCount_;
        banners.noProgressLimit = noProgressLimit_;
        // A visible chasing banner goes first here; refreshChasingBanner() weighs the two against
        // each other.
        if (!banners.chasingVisible) banners.noProgressVisible = true;
    } else {
        banners.noProgressVisible = false;
    }
    setBanners(banners);
}

void Match::updateChasing(CellPos from, CellPos to) {
    updateChasingState(board_, chasing_, from, to);
    refreshChasingBanner();
}

// Shows the count that is nearer to its limit. Chasing at 4 of 6 has 2 left and no progress at 25
// of 40 has 15, so chasing is shown; on a tie it is hidden. Red is looked at first, and only the
// first colour at chasingWarnAt or more is weighed.
void Match::refreshChasingBanner() {
    BannerState banners = banners_;
    const int limit = settings_.forbidChasingSteps;
    for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
        ChasingRecord& record = chasing_.of(color);
        if (record.beChasedCount < chasingWarnAt) continue;
        // Capped in the record itself, so later updates also count on from the limit.
        if (record.beChasedCount > limit) record.beChasedCount = static_cast<int8_t>(limit);
        banners.chasingCount = record.beChasedCount;
        banners.chasingLimit = limit;
        if (std::abs(record.beChasedCount - limit) <
            std::abs(noProgressCount_ - noProgressLimit_)) {
            banners.chasingVisible = true;
            banners.noProgressVisible = false;
            setBanners(banners);
            return;
        }
        break;
    }
    banners.chasingVisible = false;
    banners.noProgressVisible = noProgressCount_ >= noProgressWarnAt_;
    if (banners.noProgressVisible) {
        banners.noProgressCount = noProgressCount_;
        banners.noProgressLimit = noProgressLimit_;
    }
    setBanners(banners);
}

// Callers change a copy and pass it in. An equal state is dropped, so the observer hears only of
// real changes.
void Match::setBanners(const BannerState& banners) {
    if (banners == banners_) return;
    banners_ = banners;
    if (observer_) observer_->bannersChanged(banners_);
}

void Match::setOfferButton(OfferButton button) {
    if (button == offerButton_) return;
    offerButton_ = button;
    if (observer_) observer_->offerButtonChanged(button);
}

// Records the result without closing the match; step() sees stopReason_ and does that.
void Match::endMatch(HuntingModeResult whoWins, MatchEnd how) {
    // The first end reached stands; a later one in the same frame does not overwrite it.
    if (stopReason_ != 0) return;
    stopReason_ = stopReasonFinished;
    board_.whoWins = whoWins;
    endReason_ = how;
}

}  // namespace hb
