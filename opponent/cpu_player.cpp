// The computer's turn: set-up, the move phase, the decision, the uncover phase, and the assessment
// of each candidate.
#include "opponent/cpu_player.h"

#include <algorithm>
#include <cassert>

#include "opponent/assessment.h"
#include "opponent/evaluation.h"
#include "opponent/make_move.h"
#include "opponent/move_gen.h"
#include "opponent/uncover.h"
#include "rules/board.h"

namespace hb {

namespace {

// Works through the computer's turn one slice per call, with CpuTurnState holding the position in
// the work between calls. The first slice lists the steps and captures and may search a baseline;
// each later one assesses a single candidate against the best so far. When the list is used up,
// decide either settles the turn or fills the list with uncover candidates, which pass through the
// same loop. Candidates are played on the shared board and taken back within the same slice, so
// the pieces stand as before when the call returns. A settled result is repeated until beginTurn
// starts over.
constexpr bool isInfinite(int64_t v) {
    return v == infiniteScore || v == -infiniteScore;
}
constexpr int computerTurn = 2;

bool anyCovered(const BoardTable& b) {
    return b.uncoveredPieceCount < boardCells;
}
int faceUpCount(const BoardTable& b) {
    // Dead pieces still count as uncovered, so 10 uncovered with 2 red and 1 black dead leave 7
    // face up.
    return b.uncoveredPieceCount - b.deadPiecesCount[pieceColorRed] -
           b.deadPiecesCount[pieceColorBlack];
}

}  // namespace

CpuPlayer::CpuPlayer(BoardTable& board) : board_(board), search_(board) {}

CpuPlayer::CarriedState CpuPlayer::carriedState() const {
    CarriedState c;
    c.turn = state_;
    c.history[0] = history_[0];
    c.history[1] = history_[1];
    c.historyCount = historyCount_;
    c.useConnectionScore = search_.useConnectionScore;
    c.chaseOppositeWeakPiecesFirst = search_.chaseOppositeWeakPiecesFirst;
    // Carried because applyAndSearch replaces it only while connection scoring is on; otherwise
    // the old value is still copied into the turn state.
    c.childConnectionScore = search_.childConnectionScore;
    c.ringRotation = progress_.ringRotation;
    return c;
}

void CpuPlayer::restoreCarriedState(const CarriedState& c) {
    state_ = c.turn;
    history_[0] = c.history[0];
    history_[1] = c.history[1];
    historyCount_ = c.historyCount;
    search_.useConnectionScore = c.useConnectionScore;
    search_.chaseOppositeWeakPiecesFirst = c.chaseOppositeWeakPiecesFirst;
    search_.childConnectionScore = c.childConnectionScore;
    // Only the ring's angle survives; the spinner and segments start hidden and beginTurn shows
    // the sandglass.
    progress_ = {};
    progress_.ringRotation = c.ringRotation;
    settled_ = ThinkResult::thinking;
}

void CpuPlayer::beginTurn() {
    state_.finished = false;
    // Leaves the real reset of candidates, alpha and best move to setUpTurn, which this flag
    // triggers on the next slice. History and recent positions are kept, since they describe
    // earlier turns.
    state_.need2Update = true;
    state_.forCoveredPieces = false;
    board_.totalScore = 0;
    settled_ = ThinkResult::thinking;
    progress_.sandGlassVisible = true;
}

ThinkResult CpuPlayer::cpuThinkStep(const MatchView& view) {
    // Extra calls after the turn has settled do no work and cannot change the action.
    if (settled_ != ThinkResult::thinking) return settled_;
    if (!state_.finished) {
        evaluateNextCandidate(view);
    } else {
        decide(view);
        // decide clears finished when it opens an uncover phase with candidates; the indicators
        // then stay on because thinking continues.
        if (state_.finished) {
            progress_.spinnerVisible = false;
            for (bool& s : progress_.segmentVisible) s = false;
            progress_.sandGlassVisible = false;
        }
    }
    showProgress();
    return settled_;
}

void CpuPlayer::showProgress() {
    const CandidateList& list = state_.positions;
    if (state_.finished || state_.forCoveredPieces || list.totalCount < 3) return;
    progress_.spinnerVisible = true;
    progress_.ringRotation -= 10;
    // Index 0 shows segment 1; with 20 candidates, index 5 gives 40 / 20 = 2 and index 19 gives 7.
    const int k = std::max(1, list.index * 8 / list.totalCount);
    if (k < 8) progress_.segmentVisible[k] = true;
}

int64_t CpuPlayer::evaluateNextCandidate(const MatchView& view) {
    // Set-up takes a slice of its own, so the first candidate is assessed on the following call.
    if (state_.need2Update) {
        setUpTurn(view);
        return state_.alpha;
    }
    CandidateList& list = state_.positions;
    // The index is 1-based: set-up leaves it at 0 and the last candidate has index totalCount.
    ++list.index;
    // With nothing to assess the phase ends at once, and decide has to cope with a missing best
    // move.
    if (list.totalCount == 0) {
        state_.finished = true;
        return state_.alpha;
    }
    assessCandidate(view);
    if (list.index >= list.totalCount) state_.finished = true;
    return state_.alpha;
}

void CpuPlayer::setUpTurn(const MatchView& view) {
    BoardTable& b = board_;
    CpuTurnState& st = state_;
    st.finished = false;
    st.positions.clear();
    fast::MoveList moves;
    fast::listPossibleMoves(b, moves);
    for (int i = 0; i < moves.totalCount; ++i) {
        const fast::Move& m = moves.moves[i];
        Candidate& c = st.positions.records[i];
        // The records are reused between turns, so this wipes leftovers such as possibleScore from
        // an uncover phase.
        c = Candidate{};
        c.rowBefore = m.rowBefore;
        c.colBefore = m.colBefore;
        c.rowAfter = m.rowAfter;
        c.colAfter = m.colAfter;
        c.isNoProgressMove = m.isNoProgressMove ? MoveKind::step : MoveKind::capture;
    }
    st.positions.totalCount = moves.totalCount;
    st.positions.index = 0;
    st.need2Update = false;

    // Minus infinity means that no candidate has been valued yet; correct and compareWithBest both
    // depend on that.
    st.alpha = -infiniteScore;
    st.beta = infiniteScore;
    st.connectionScore = st.mobilityScore = st.protectionScore = -infiniteScore;
    st.rowBefore = st.colBefore = st.rowAfter = st.colAfter = 0;
    st.isNoProgressMove = MoveKind::step;
    st.inDangerousPosition = st.isDangerousMove = st.isLeavingNonFreeArea = false;
    st.chasingCount = 0;

    // The baseline needs a piece in play and a piece still covered. Where this fails, noMoveScore
    // keeps its old value, but correct reads it only for a step with covered pieces left, when
    // this block has run.
    if (faceUpCount(b) > 0 && anyCovered(b)) {
#ifndef NDEBUG
        const BoardTable before = b;
#endif
        // Old records must go first, or threats from an earlier turn would be read as current
        // ones.
        clearThreatRecords(b);
        search_.useConnectionScore = view.useConnectionScore();
        search_.chaseOppositeWeakPiecesFirst = view.chaseOppositeWeakPiecesFirst();
        // Passing the turn lets the player move as if the computer had left its pieces alone; the
        // search then gives the value of making no move.
        fast::switchTurn(b);
        propagateThreats(search_, searchDepth_, 2);
        st.noMoveScore = fullSearch(search_, searchDepth_, 2, true, 0, 0);
        fast::switchTurn(b, computerTurn);
#ifndef NDEBUG
        BoardTable check = b;
        // Threat records are meant to change here, so the old ones are put back into the copy
        // before comparing.
        copyThreatRecords(check, before);
        assert(check == before && "the set-up search must leave the pieces as it found them");
#endif
    }
}

bool CpuPlayer::movesBackToLastOrigin(int rb, int cb, int ra, int ca) const {
    // Row 0 marks an uncover, which has no origin. An uncover also empties the history, so a
    // return is recognised only directly after a step or capture. For example, if piece 7 last
    // went from (3,2) to (3,3), moving piece 7 to (3,2) again is a return.
    if (historyCount_ == 0 || rb == 0) return false;
    const HistoryEntry& from = history_[0];
    return board_.at(rb, cb).pieceIndex == from.pieceIndex && ra == from.row && ca == from.col;
}

// One candidate on its way through the assessment: what it is, what has been found out about it
// and what the steps hand each other.
struct CpuPlayer::CandidateWork {
    Candidate cand;
    MoveKind kind = MoveKind::uncover;
    bool isMove = false;
    bool isStep = false;
    bool isCapture = false;
    int orow = 0, ocol = 0, drow = 0, dcol = 0;
    Assessment a;
    CandidateTrace trace;
    // Step 1: which search and how deep.
    bool trimmed = false;
    int depth = 0;
    // Step 3.
    int capturedScore = 0;
    bool threatGuarded = true;
    bool enterNonFree = false;
    HuntingModeResult huntingResult = inHuntingModeCheckResultNone;
    fast::MoveUndo undo{};
    // Steps 4 and 5.
    int discardRule = 0;
    bool leaving = false;
    int tieRule = 0;
};

void CpuPlayer::assessCandidate(const MatchView& view) {
    CandidateWork w;
    w.cand = state_.positions.at(state_.positions.index);
    w.kind = w.cand.isNoProgressMove;
    w.isMove = w.kind != MoveKind::uncover;
    w.isStep = w.kind == MoveKind::step;
    w.isCapture = w.kind == MoveKind::capture;
    w.orow = w.cand.rowBefore;
    w.ocol = w.cand.colBefore;
    w.drow = w.cand.rowAfter;
    w.dcol = w.cand.colAfter;
    w.a.kind = w.kind;
    w.a.rowBefore = w.cand.rowBefore;
    w.a.colBefore = w.cand.colBefore;
    w.trace.candidate = w.cand;
    w.trace.uncoverPhase = state_.forCoveredPieces;
    w.trace.alphaBefore = state_.alpha;

    // A candidate at the chasing limit is dropped before it is valued and can never become the
    // best.
    if (!preliminaries(view, w)) {
        record(w, CandidateOutcome::chasingLimit);
        return;
    }
    if (!w.isMove) {
        // 2. An uncover candidate is worth its possibleScore.
        w.a.value = w.cand.possibleScore;
    } else {
        // The guard lives until the end of this block, so the moves made inside must be undone by
        // then. The order matters too: correct reads the position with the candidate applied,
        // while writeOffExposedCapture needs the piece back on its origin to try its other moves.
        const fast::BoardUnchanged guard(board_, "the assessment of a candidate");
        applyAndSearch(view, w);
        correct(view, w);
        takeBack(w);
        writeOffExposedCapture(w);
        // Puts the value just below the best for the trace; compareWithBest rejects the candidate
        // by its discardRule.
        if (w.discardRule != 0) w.a.value = state_.alpha - 1;
    }
    const bool take = compareWithBest(w);
    record(w,
           take ? CandidateOutcome::taken
                : (w.discardRule != 0 ? CandidateOutcome::discarded : CandidateOutcome::notBetter));
}

void CpuPlayer::record(CandidateWork& w, CandidateOutcome outcome) {
    // Both outcomes of preliminaries come through here, so an attached trace also shows candidates
    // that were never valued.
    if (!trace_) return;
    w.trace.assessment = w.a;
    w.trace.outcome = outcome;
    w.trace.tieRule = w.tieRule;
    w.trace.discardRule = w.discardRule;
    trace_->push_back(w.trace);
}

// 1. Preliminaries. False when the candidate's chasing count reaches the limit: it is not valued.
bool CpuPlayer::preliminaries(const MatchView& view, CandidateWork& w) {
    BoardTable& b = board_;
    CpuTurnState& st = state_;
    Assessment& a = w.a;
    b.totalScore = 0;
    if (w.isMove) {
        a.beforeInFreeArea = isInFreeArea(b, w.orow, w.ocol);
        a.afterInFreeArea = isInFreeArea(b, w.drow, w.dcol);
    }
    w.depth = searchDepth_;
    if (w.isMove && searchDepth_ == 4 && faceUpCount(b) > 0 && anyCovered(b)) {
        // The deeper search in small areas.
        const int area = b.at(w.orow, w.ocol).areaIndex;
        // Checks the index before it is used on the per-area arrays, and asks for a player piece
        // in the area. With a difficulty level of 2, an areaCount of up to 4 is searched to depth
        // 6 and one of 5 or 6 to depth 4, both trimmed; larger areas keep the full search at depth
        // 4.
        if (area >= 1 && area < maxAreas && b.player1AreaCount[area] >= 1) {
            if (b.areaCount[area] <= 4) {
                w.trimmed = true;
                w.depth = difficultyLevelSetting_ + 4;
            } else if (b.areaCount[area] <= 6) {
                w.trimmed = true;
                w.depth = difficultyLevelSetting_ + 2;
            }
        }
    }
    const int forbid = view.forbidChasingSteps();
    a.chasingCount = w.isMove ? view.predictChasingCount(b, w.orow, w.ocol, w.drow, w.dcol) : 0;
    a.moveBackToPreviousPosition =
        a.chasingCount > 0 && movesBackToLastOrigin(w.orow, w.ocol, w.drow, w.dcol);
    // Stores the first permitted candidate as a fallback without touching alpha, so the first
    // finite value replaces it. It stays only if the others are discarded or score infinite.
    if (!st.hasBestDestination() && a.chasingCount < forbid) {
        // Whatever follows, the turn ends with some action.
        st.rowBefore = w.cand.rowBefore;
        st.colBefore = w.cand.colBefore;
        st.rowAfter = w.cand.rowAfter;
        st.colAfter = w.cand.colAfter;
        st.isNoProgressMove = w.kind;
        st.chasingCount = a.chasingCount;
    }
    // With a limit of 6, a count of 5 goes on to be valued and a count of 6 does not.
    return a.chasingCount < forbid;
}

// 3. A step or capture on the live board: its measures before and after, then the search of the
// position after it, the player to move. The candidate stays applied.
void CpuPlayer::applyAndSearch(const MatchView& view, CandidateWork& w) {
    BoardTable& b = board_;
    Assessment& a = w.a;
    const int orow = w.orow, ocol = w.ocol, drow = w.drow, dcol = w.dcol;
    // These references follow the cells, not the pieces: after makeMove, d holds the moved piece.
    // Everything needed about the mover at its origin and about the victim must therefore be read
    // before that call.
    Cell& o = b.at(orow, ocol);
    Cell& d = b.at(drow, dcol);
    const PieceColor playerColor = b.player1PieceColor;

    // 3.1 to 3.3.
    a.protectionBefore = getProtectionScore(b, orow, ocol, true);
    a.movingKind = o.pieceName;
    a.movingScore = o.pieceScore;
    // A threatened king or cannon counts as in danger even when protected; other kinds only when
    // their protection is 0.
    a.inDangerousPosition = fast::findThreateningPiece(b, orow, ocol) != PieceKind::none &&
                            (a.protectionBefore == 0 || a.movingKind == PieceKind::king ||
                             a.movingKind == PieceKind::cannon);
    if (w.isStep && a.chasingCount > 0) {
        int r, c;
        if (view.playerLastMoveCell(r, c) && fast::onBoard(r, c)) {
            a.ifChasedPieceInFreeArea = isInFreeArea(b, r, c);
        }
    }
    a.capturedKind = w.isCapture ? d.pieceName : PieceKind::none;
    w.capturedScore = w.isCapture ? d.pieceScore : 0;
    // Row 0 stands for no record, the same mark decide writes when it clears one.
    a.hasThreatRecord = o.threatenedRow != 0;
    a.threatenedDepth = o.threatenedDepth;
    a.threatenedScore = o.threatenedScore;

    // 3.4 Is the moving piece's threat covered by another own piece?
    if (anyCovered(b) && a.hasThreatRecord && o.threatenedName != PieceKind::cannon &&
        (w.isStep || drow != o.threatenedRow || dcol != o.threatenedCol)) {
        // Assume no guard until a neighbour is found that could take the attacker by rank. At
        // record depth 2 the neighbours of the piece's own cell are tried, otherwise those of the
        // recorded cell. A capture on the recorded cell skips this test and keeps the threat as
        // guarded.
        w.threatGuarded = false;
        const int gr = o.threatenedDepth == 2 ? orow : o.threatenedRow;
        const int gc = o.threatenedDepth == 2 ? ocol : o.threatenedCol;
        const CellPos attacker = findPieceCell(b, playerColor, o.threatenedPieceIndex);
        for (int k : {2, 3, 0, 1}) {
            const int r = gr + fast::dirRow[k], c = gc + fast::dirCol[k];
            // The moving piece cannot guard itself, and an attacker that is not found on the board
            // leaves the threat unguarded.
            if (!attacker.isSet() || !fast::onBoard(r, c) || (r == orow && c == ocol)) continue;
            if (b.at(r, c).pieceColor == b.player2PieceColor &&
                fast::canCaptureByRank(b, r, c, attacker.row, attacker.col)) {
                w.threatGuarded = true;
                break;
            }
        }
    }
    // 3.5
    w.enterNonFree =
        !w.threatGuarded && !a.afterInFreeArea && o.threatenedDepth <= 3 && a.beforeInFreeArea;

    // 3.6 Apply the candidate; a capture counts the player's piece dead and its value gained.
    w.undo = fast::makeMove(b, orow, ocol, drow, dcol, fast::MoveBookkeeping::capture);

    // 3.7 to 3.9
    a.protectionAfter = getProtectionScore(b, drow, dcol, false);
    // Asked with the step already applied, because it is the resulting position that may repeat a
    // recent one.
    a.duplicated = w.isStep && cache_.checkRecentPosition(b, true);
    if (fast::findThreateningPiece(b, drow, dcol) != PieceKind::none) {
        // Only for a fully uncovered board on which one colour has lost at least 11 pieces: the
        // exchange is played out on scratch_ so that the real board stays intact. If it would
        // leave the player winning, the protection is taken as worthless.
        if (b.uncoveredPieceCount >= boardCells &&
            (b.deadPiecesCount[pieceColorRed] >= 11 || b.deadPiecesCount[pieceColorBlack] >= 11)) {
            // How would the exchange on the destination leave the endgame?
            copyBoardTable(b, scratch_, true, true, false);
            simulateCapturesOnSquare(scratch_, drow, dcol);
            w.huntingResult =
                view.checkHuntingMode(scratch_, b.player2PieceColor, b.player1PieceColor);
            if (w.huntingResult == inHuntingModeCheckResultPlayerWin) a.protectionAfter = 0;
        }
        // Equal protection is still dangerous: 0 before and 0 after counts, while 1 before and 3
        // after does not.
        a.isDangerousMove = a.protectionAfter <= a.protectionBefore;
    }

    // 3.10
    const bool chaseWeak = view.chaseOppositeWeakPiecesFirst();
    // Both measures are taken before the turn is switched, so they are the computer's own.
    a.connection = getAllPiecesConnectionScore(b, drow, dcol, w.isStep, w.capturedScore,
                                               a.isDangerousMove, chaseWeak);
    a.mobility = getAllPiecesMobilityScore(b);

    // 3.11 The player to move: the search.
    fast::switchTurn(b);
    search_.useConnectionScore = view.useConnectionScore();
    search_.chaseOppositeWeakPiecesFirst = chaseWeak;
    // Seeds the search with this candidate's connection score. For a step the search's result is
    // read back afterwards; a capture keeps the score measured above.
    if (search_.useConnectionScore) search_.childConnectionScore = a.connection;
    a.value = w.trimmed ? trimSearch(search_, w.depth, 2, false, drow, dcol)
                        : fullSearch(search_, w.depth, 2, false, drow, dcol);
    if (search_.useConnectionScore && w.isStep) a.connection = search_.childConnectionScore;
    state_.childConnectionScore = search_.childConnectionScore;
}

// 4.1 to 4.6. Corrections, the player still to move and the candidate applied.
void CpuPlayer::correct(const MatchView& view, CandidateWork& w) {
    BoardTable& b = board_;
    const CpuTurnState& st = state_;
    Assessment& a = w.a;
    const Cell& d = b.at(w.drow, w.dcol);  // the moved piece
    // A count of 3 costs 300, so a longer chase needs a better result to be chosen.
    a.value -= 100 * a.chasingCount;
    if (w.isCapture && a.movingKind == PieceKind::pawn && a.capturedKind == PieceKind::king &&
        a.isDangerousMove) {
        // The turn has been switched, so the current colour is the player's and this is the
        // player's pawnMultiple.
        a.value += b.pawnMultiple[b.currentPlayerPieceColor];
    }
    // The piece's score is charged when the step itself brings the danger. A piece already in
    // danger loses nothing more by moving, unless the exchange would hand the player the endgame.
    if (a.isDangerousMove && w.isStep &&
        (!a.inDangerousPosition || w.huntingResult == inHuntingModeCheckResultPlayerWin)) {
        a.value -= d.pieceScore;
    }
    if (view.huntingModeResult() == inHuntingModeCheckResultPlayerWin && w.isStep &&
        !a.isDangerousMove) {
        // Looks around the cell just left for the first player piece with a smaller pieceRank than
        // the mover, and lets the connection measured at that neighbour replace the step's own if
        // it is higher. The value is untouched, so this can matter only where connection is
        // compared.
        for (int k : {2, 3, 0, 1}) {
            const int r = w.orow + fast::dirRow[k], c = w.ocol + fast::dirCol[k];
            if (!fast::onBoard(r, c)) continue;
            const Cell& x = b.at(r, c);
            if (x.pieceColor == b.currentPlayerPieceColor && x.pieceRank < d.pieceRank) {
                a.connection = std::max(
                    a.connection, getAllPiecesConnectionScore(b, r, c, true, 0, false,
                                                              view.chaseOppositeWeakPiecesFirst()));
                break;
            }
        }
    }

    // 4.5 Discard rules.
    if (st.alpha != -infiniteScore) {
        // These rules weigh the candidate against the stored best, so they need one that has been
        // valued.
        w.discardRule = discardRuleFor(a, st);
    } else if (w.isStep && a.chasingCount > 0 && a.ifChasedPieceInFreeArea) {
        // The first valued candidate: a chase towards a free area is worth no more than
        // uncovering, and nothing when it repeats itself.
        if (a.duplicated || a.moveBackToPreviousPosition) {
            w.discardRule = 6;
        } else if (anyCovered(b) && st.noMoveScore < a.value) {
            // With a noMoveScore of 50, a value of 120 is cut to 50. A value of 30 is not above it
            // and takes the fixed charge below, giving -170; so does any value once no piece is
            // covered.
            a.value = st.noMoveScore;
        } else {
            a.value -= 200;
        }
    }

    // 4.6 Free areas. A discarded candidate stays out of reach of the later corrections.
    if (w.discardRule == 0 && w.isStep && !a.isDangerousMove) {
        // Rewards a piece under an unguarded threat for reaching a free area and charges the
        // opposite crossing the same amount. Dangerous steps get neither, as the destination is
        // itself exposed.
        if (!a.beforeInFreeArea && a.afterInFreeArea && !w.threatGuarded) {
            a.value += 100;
            w.leaving = true;
        } else if (a.beforeInFreeArea && !a.afterInFreeArea) {
            a.value -= 100;
        }
    }
}

// 4.7 The turn back to the computer, the candidate taken back.
void CpuPlayer::takeBack(CandidateWork& w) {
    // Undoes in reverse order: the turn was switched after the move was made, so it goes back
    // first.
    fast::switchTurn(board_, computerTurn);
    fast::unmakeMove(board_, w.undo);
}

// 4.8 A capture into a non-free area that leaves the piece exposed: its material gain is written
// off unless the piece is lost anyway wherever it goes.
void CpuPlayer::writeOffExposedCapture(CandidateWork& w) {
    BoardTable& b = board_;
    const CpuTurnState& st = state_;
    Assessment& a = w.a;
    // The write-off needs an unguarded threat and a crossing out of the free area, both found
    // before the move, and no protection on the destination. The origin's record can be read here
    // because the piece has been put back.
    if (w.discardRule != 0 || !w.isCapture || !w.enterNonFree || a.protectionAfter > 0 ||
        a.movingKind == PieceKind::cannon || b.at(w.orow, w.ocol).threatenedDepth > 3) {
        return;
    }
    // Stays true when the piece has no other listed move.
    bool allOtherMovesDangerous = true;
    const CandidateList& list = st.positions;
    for (int i = 1; i <= list.totalCount && allOtherMovesDangerous; ++i) {
        if (i == list.index) continue;
        const Candidate& other = list.at(i);
        if (other.rowBefore != w.orow || other.colBefore != w.ocol) continue;
        const fast::MoveUndo trial = fast::makeMove(
            b, w.orow, w.ocol, other.rowAfter, other.colAfter, fast::MoveBookkeeping::piecesOnly);
        // One destination without a threat is enough to show that the piece could have been saved.
        // Each trial is undone before the next, since all of them start from the same cell.
        if (fast::findThreateningPiece(b, other.rowAfter, other.colAfter) == PieceKind::none) {
            allOtherMovesDangerous = false;
        }
        fast::unmakeMove(b, trial);
    }
    // The value is spared only if the piece was already in danger and each of its other moves is
    // exposed as well.
    if (!a.inDangerousPosition || !allOtherMovesDangerous) {
        // The net charge is the difference of the two scores: a piece worth 300 that took one
        // worth 100 lowers the value by 200.
        a.value = a.value - a.movingScore + w.capturedScore;
    }
}

// 5. Comparison with the best; true when the candidate becomes the best.
bool CpuPlayer::compareWithBest(CandidateWork& w) {
    CpuTurnState& st = state_;
    const Assessment& a = w.a;
    bool take = false;
    // Infinite values are never taken, so alpha is finite once a candidate has won.
    if (w.discardRule == 0 && !isInfinite(a.value)) {
        if (a.value > st.alpha) {
            take = true;
        } else if (a.value == st.alpha) {
            // On equal values a non-zero rule number lets the newcomer in; 0 keeps the earlier
            // candidate.
            w.tieRule = tieRuleFor(a, st);
            take = w.tieRule != 0;
        }
    }
    if (!take) return false;
    // Move, alpha and measures must change together, because the discard and tie rules compare the
    // next candidate with this whole set.
    st.rowBefore = w.cand.rowBefore;
    st.colBefore = w.cand.colBefore;
    st.rowAfter = w.cand.rowAfter;
    st.colAfter = w.cand.colAfter;
    st.isNoProgressMove = w.kind;
    st.alpha = a.value;
    st.connectionScore = a.connection;
    st.mobilityScore = a.mobility;
    st.protectionScore = a.protectionAfter;
    st.inDangerousPosition = a.inDangerousPosition;
    st.isDangerousMove = a.isDangerousMove;
    st.isLeavingNonFreeArea = w.leaving;
    st.chasingCount = a.chasingCount;
    st.ifChasedPieceInFreeArea = a.ifChasedPieceInFreeArea;
    return true;
}

void CpuPlayer::decide(const MatchView& view) {
    BoardTable& b = board_;
    CpuTurnState& st = state_;
    const bool bestIsCapture = st.isNoProgressMove == MoveKind::capture;

    // The player piece about to be captured attacks nothing any more.
    if (anyCovered(b) && bestIsCapture && st.hasBestDestination()) {
        // The victim still stands on the destination, as decide does not play the move on the
        // board.
        const int8_t victim = b.at(st.rowAfter, st.colAfter).pieceIndex;
        for (auto& row : b.cells) {
            for (Cell& cell : row) {
                // Threat records can outlive the turn, so those naming the captured piece are
                // reset to the no-threat marks.
                if (cell.threatenedPieceIndex != victim) continue;
                cell.threatenedRow = 0;
                cell.threatenedDepth = noThreatDepth;
                cell.threatenedScore = -1;
            }
        }
    }

    // The two kinds are filled in for a capture only; in other cases turnIsSettled gets none for
    // both.
    PieceKind moving = PieceKind::none, captured = PieceKind::none;
    if (st.hasBestDestination() && bestIsCapture) {
        moving = b.at(st.rowBefore, st.colBefore).pieceName;
        captured = b.at(st.rowAfter, st.colAfter).pieceName;
    }
    const bool settle = turnIsSettled(st, anyCovered(b), moving, captured);
    if (settle) {
        // Without a best move the computer gives up. It also does so when the match's verdict is a
        // win for the player and the best candidate is not a capture.
        if (st.hasBestDestination() &&
            (view.huntingModeResult() != inHuntingModeCheckResultPlayerWin || bestIsCapture)) {
            action_.rowBefore = st.rowBefore;
            action_.colBefore = st.colBefore;
            action_.rowAfter = st.rowAfter;
            action_.colAfter = st.colAfter;
            action_.kind = st.isNoProgressMove;
            if (st.isNoProgressMove == MoveKind::uncover) {
                // After an uncover there is no last move to go back to.
                historyCount_ = 0;
            } else {
                const int8_t piece = b.at(st.rowBefore, st.colBefore).pieceIndex;
                // Entry 0 is the origin that movesBackToLastOrigin tests; entry 1 is the
                // destination.
                history_[0] = {piece, st.rowBefore, st.colBefore};
                history_[1] = {piece, st.rowAfter, st.colAfter};
                historyCount_ = 2;
            }
            settled_ = ThinkResult::action;
        } else {
            settled_ = ThinkResult::giveUp;
        }
        return;
    }
    enterUncoverPhase(view);
}

void CpuPlayer::enterUncoverPhase(const MatchView& view) {
    CpuTurnState& st = state_;
    st.positions.clear();
    st.finished = false;
    // Running set-up again would replace the list and wipe the best move, against which the
    // uncover candidates are to be compared.
    st.need2Update = false;
    st.forCoveredPieces = true;

    // Computed from the best move of the phase just ended, before the call below receives the
    // state and the list to fill.
    const bool back = movesBackToLastOrigin(st.rowBefore, st.colBefore, st.rowAfter, st.colAfter);
    const bool mustReverse = mustReverseFor(st, back, view.noProgressCount());

    if (!checkPossibleReversedPieces(board_, st, st.positions, mustReverse)) {
        // With no uncover to offer, the next slice goes straight back to decide, this time with
        // forCoveredPieces set.
        st.finished = true;
    } else {
        st.positions.index = 0;
    }
}

}  // namespace hb
