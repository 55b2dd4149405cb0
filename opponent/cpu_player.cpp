// The computer's turn: set-up, the move phase, the decision, the uncover phase, and the assessment
// of each candidate.
#include "opponent/cpu_player.h"

#include <algorithm>
#include <cassert>

#include "opponent/assessment.h"
#include "opponent/evaluation.h"
#include "opponent/move_gen.h"
#include "opponent/uncover.h"
#include "rules/board.h"

namespace hb {

namespace {

constexpr bool isInfinite(int64_t v) {
    return v == infiniteScore || v == -infiniteScore;
}
constexpr int computerTurn = 2;

bool anyCovered(const BoardTable& b) {
    return b.uncoveredPieceCount < boardCells;
}
int faceUpCount(const BoardTable& b) {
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
    progress_ = {};
    progress_.ringRotation = c.ringRotation;
    settled_ = ThinkResult::thinking;
}

void CpuPlayer::beginTurn() {
    state_.finished = false;
    state_.need2Update = true;
    state_.forCoveredPieces = false;
    board_.totalScore = 0;
    settled_ = ThinkResult::thinking;
    progress_.sandGlassVisible = true;
}

ThinkResult CpuPlayer::cpuThinkStep(const MatchView& view) {
    if (settled_ != ThinkResult::thinking) return settled_;
    if (!state_.finished) {
        evaluateNextCandidate(view);
    } else {
        decide(view);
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
    const int k = std::max(1, list.index * 8 / list.totalCount);
    if (k < 8) progress_.segmentVisible[k] = true;
}

int64_t CpuPlayer::evaluateNextCandidate(const MatchView& view) {
    if (state_.need2Update) {
        setUpTurn(view);
        return state_.alpha;
    }
    CandidateList& list = state_.positions;
    ++list.index;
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

    st.alpha = -infiniteScore;
    st.beta = infiniteScore;
    st.connectionScore = st.mobilityScore = st.protectionScore = -infiniteScore;
    st.rowBefore = st.colBefore = st.rowAfter = st.colAfter = 0;
    st.isNoProgressMove = MoveKind::step;
    st.inDangerousPosition = st.isDangerousMove = st.isLeavingNonFreeArea = false;
    st.chasingCount = 0;

    if (faceUpCount(b) > 0 && anyCovered(b)) {
#ifndef NDEBUG
        const BoardTable before = b;
#endif
        clearThreatRecords(b);
        search_.useConnectionScore = view.useConnectionScore();
        search_.chaseOppositeWeakPiecesFirst = view.chaseOppositeWeakPiecesFirst();
        fast::switchTurn(b);
        propagateThreats(search_, searchDepth_, 2);
        st.noMoveScore = fullSearch(search_, searchDepth_, 2, true, 0, 0);
        fast::switchTurn(b, computerTurn);
#ifndef NDEBUG
        BoardTable check = b;
        copyThreatRecords(check, before);
        assert(check == before && "the set-up search must leave the pieces as it found them");
#endif
    }
}

bool CpuPlayer::movesBackToLastOrigin(int rb, int cb, int ra, int ca) const {
    if (historyCount_ == 0 || rb == 0) return false;
    const HistoryEntry& from = history_[0];
    return board_.at(rb, cb).pieceIndex == from.pieceIndex && ra == from.row && ca == from.col;
}

void CpuPlayer::assessCandidate(const MatchView& view) {
    BoardTable& b = board_;
    CpuTurnState& st = state_;
    const Candidate cand = st.positions.at(st.positions.index);
    const MoveKind kind = cand.isNoProgressMove;
    const bool isMove = kind != MoveKind::uncover;
    const bool isStep = kind == MoveKind::step;
    const bool isCapture = kind == MoveKind::capture;
    const int orow = cand.rowBefore, ocol = cand.colBefore;
    const int drow = cand.rowAfter, dcol = cand.colAfter;
    const int forbid = view.forbidChasingSteps();

    Assessment a;
    a.kind = kind;
    a.rowBefore = cand.rowBefore;
    a.colBefore = cand.colBefore;
    CandidateTrace trace;
    trace.candidate = cand;
    trace.uncoverPhase = st.forCoveredPieces;
    trace.alphaBefore = st.alpha;
    auto record = [&](CandidateOutcome outcome, int tieRule, int discardRule) {
        if (!trace_) return;
        trace.assessment = a;
        trace.outcome = outcome;
        trace.tieRule = tieRule;
        trace.discardRule = discardRule;
        trace_->push_back(trace);
    };

    // 1. Preliminaries.
    b.totalScore = 0;
    if (isMove) {
        a.beforeInFreeArea = isInFreeArea(b, orow, ocol);
        a.afterInFreeArea = isInFreeArea(b, drow, dcol);
    }
    bool trimmed = false;
    int depth = searchDepth_;
    if (isMove && searchDepth_ == 4 && faceUpCount(b) > 0 && anyCovered(b)) {
        const int area = b.at(orow, ocol).areaIndex;
        if (area >= 1 && area < maxAreas && b.player1AreaCount[area] >= 1) {
            if (b.areaCount[area] <= 4) {
                trimmed = true;
                depth = difficultyLevelSetting_ + 4;
            } else if (b.areaCount[area] <= 6) {
                trimmed = true;
                depth = difficultyLevelSetting_ + 2;
            }
        }
    }
    a.chasingCount = isMove ? view.predictChasingCount(b, orow, ocol, drow, dcol) : 0;
    a.moveBackToPreviousPosition =
        a.chasingCount > 0 && movesBackToLastOrigin(orow, ocol, drow, dcol);
    if (!st.hasBestDestination() && a.chasingCount < forbid) {
        // Whatever follows, the turn ends with some action.
        st.rowBefore = cand.rowBefore;
        st.colBefore = cand.colBefore;
        st.rowAfter = cand.rowAfter;
        st.colAfter = cand.colAfter;
        st.isNoProgressMove = kind;
        st.chasingCount = a.chasingCount;
    }
    if (a.chasingCount >= forbid) {
        record(CandidateOutcome::chasingLimit, 0, 0);
        return;
    }

    int discardRule = 0;
    bool leaving = false;
    if (!isMove) {
        // 2. An uncover candidate is worth its possibleScore.
        a.value = cand.possibleScore;
    } else {
        // 3. A step or capture, assessed on the live board.
#ifndef NDEBUG
        const BoardTable before = b;
#endif
        Cell& o = b.at(orow, ocol);
        Cell& d = b.at(drow, dcol);
        const PieceColor playerColor = b.player1PieceColor;
        a.protectionBefore = getProtectionScore(b, orow, ocol, true);
        a.movingKind = o.pieceName;
        a.movingScore = o.pieceScore;
        a.inDangerousPosition = fast::findThreateningPiece(b, orow, ocol) != PieceKind::none &&
                                (a.protectionBefore == 0 || a.movingKind == PieceKind::king ||
                                 a.movingKind == PieceKind::cannon);
        if (isStep && a.chasingCount > 0) {
            int r, c;
            if (view.playerLastMoveCell(r, c) && fast::onBoard(r, c)) {
                a.ifChasedPieceInFreeArea = isInFreeArea(b, r, c);
            }
        }
        a.capturedKind = isCapture ? d.pieceName : PieceKind::none;
        const int capturedScore = isCapture ? d.pieceScore : 0;
        if (isCapture) {
            b.deadPiecesCount[playerColor] += 1;
            b.totalScore += capturedScore;
        }
        a.hasThreatRecord = o.threatenedRow != 0;
        a.threatenedDepth = o.threatenedDepth;
        a.threatenedScore = o.threatenedScore;

        // Is the moving piece's threat covered by another own piece?
        bool threatGuarded = true;
        if (anyCovered(b) && a.hasThreatRecord && o.threatenedName != PieceKind::cannon &&
            (isStep || drow != o.threatenedRow || dcol != o.threatenedCol)) {
            threatGuarded = false;
            const int gr = o.threatenedDepth == 2 ? orow : o.threatenedRow;
            const int gc = o.threatenedDepth == 2 ? ocol : o.threatenedCol;
            const CellPos attacker = findPieceCell(b, playerColor, o.threatenedPieceIndex);
            for (int k : {2, 3, 0, 1}) {
                const int r = gr + fast::dirRow[k], c = gc + fast::dirCol[k];
                if (!attacker.isSet() || !fast::onBoard(r, c) || (r == orow && c == ocol)) continue;
                if (b.at(r, c).pieceColor == b.player2PieceColor &&
                    fast::canCaptureByRank(b, r, c, attacker.row, attacker.col)) {
                    threatGuarded = true;
                    break;
                }
            }
        }
        const bool enterNonFree =
            !threatGuarded && !a.afterInFreeArea && o.threatenedDepth <= 3 && a.beforeInFreeArea;

        // Apply the candidate.
        const fast::PieceFields saved = fast::savePiece(d);
        fast::copyPiece(d, o);
        o.pieceColor = pieceColorNone;

        a.protectionAfter = getProtectionScore(b, drow, dcol, false);
        a.duplicated = isStep && cache_.checkRecentPosition(b, true);
        int huntingResult = inHuntingModeCheckResultNone;
        if (fast::findThreateningPiece(b, drow, dcol) != PieceKind::none) {
            if (b.uncoveredPieceCount >= boardCells && (b.deadPiecesCount[pieceColorRed] >= 11 ||
                                                        b.deadPiecesCount[pieceColorBlack] >= 11)) {
                // How would the exchange on the destination leave the endgame?
                copyBoardTable(b, scratch_, true, true, false);
                simulateCapturesOnSquare(scratch_, drow, dcol);
                huntingResult =
                    view.checkHuntingMode(scratch_, b.player2PieceColor, b.player1PieceColor);
                if (huntingResult == inHuntingModeCheckResultPlayerWin) a.protectionAfter = 0;
            }
            a.isDangerousMove = a.protectionAfter <= a.protectionBefore;
        }
        const bool chaseWeak = view.chaseOppositeWeakPiecesFirst();
        a.connection = getAllPiecesConnectionScore(b, drow, dcol, isStep, capturedScore,
                                                   a.isDangerousMove, chaseWeak);
        a.mobility = getAllPiecesMobilityScore(b);

        fast::switchTurn(b);
        search_.useConnectionScore = view.useConnectionScore();
        search_.chaseOppositeWeakPiecesFirst = chaseWeak;
        if (search_.useConnectionScore) search_.childConnectionScore = a.connection;
        a.value = trimmed ? trimSearch(search_, depth, 2, false, drow, dcol)
                          : fullSearch(search_, depth, 2, false, drow, dcol);
        if (search_.useConnectionScore && isStep) a.connection = search_.childConnectionScore;
        st.childConnectionScore = search_.childConnectionScore;

        // 4. Corrections, the player still to move.
        a.value -= 100 * a.chasingCount;
        if (isCapture && a.movingKind == PieceKind::pawn && a.capturedKind == PieceKind::king &&
            a.isDangerousMove) {
            a.value += b.pawnMultiple[b.currentPlayerPieceColor];
        }
        if (a.isDangerousMove && isStep &&
            (!a.inDangerousPosition || huntingResult == inHuntingModeCheckResultPlayerWin)) {
            a.value -= d.pieceScore;
        }
        if (view.huntingModeResult() == inHuntingModeCheckResultPlayerWin && isStep &&
            !a.isDangerousMove) {
            for (int k : {2, 3, 0, 1}) {
                const int r = orow + fast::dirRow[k], c = ocol + fast::dirCol[k];
                if (!fast::onBoard(r, c)) continue;
                const Cell& x = b.at(r, c);
                if (x.pieceColor == b.currentPlayerPieceColor && x.pieceRank < d.pieceRank) {
                    a.connection = std::max(a.connection, getAllPiecesConnectionScore(
                                                              b, r, c, true, 0, false, chaseWeak));
                    break;
                }
            }
        }

        if (st.alpha != -infiniteScore) {
            discardRule = discardRuleFor(a, st);
        } else if (isStep && a.chasingCount > 0 && a.ifChasedPieceInFreeArea) {
            // The first valued candidate: a chase towards a free area is worth no more than
            // uncovering, and nothing when it repeats itself.
            if (a.duplicated || a.moveBackToPreviousPosition) {
                discardRule = 6;
            } else if (anyCovered(b) && st.noMoveScore < a.value) {
                a.value = st.noMoveScore;
            } else {
                a.value -= 200;
            }
        }

        // Free areas. A discarded candidate stays out of reach of the later corrections.
        if (discardRule == 0 && isStep && !a.isDangerousMove) {
            if (!a.beforeInFreeArea && a.afterInFreeArea && !threatGuarded) {
                a.value += 100;
                leaving = true;
            } else if (a.beforeInFreeArea && !a.afterInFreeArea) {
                a.value -= 100;
            }
        }

        // Take the candidate back.
        fast::switchTurn(b, computerTurn);
        if (isCapture) {
            b.deadPiecesCount[playerColor] -= 1;
            b.totalScore -= capturedScore;
        }
        fast::copyPiece(o, d);
        fast::restorePiece(d, saved);

        // A capture into a non-free area that leaves the piece exposed: its material gain is
        // written off unless the piece is lost anyway wherever it goes.
        if (discardRule == 0 && isCapture && enterNonFree && a.protectionAfter <= 0 &&
            a.movingKind != PieceKind::cannon && o.threatenedDepth <= 3) {
            bool allOtherMovesDangerous = true;
            const CandidateList& list = st.positions;
            for (int i = 1; i <= list.totalCount && allOtherMovesDangerous; ++i) {
                if (i == list.index) continue;
                const Candidate& other = list.at(i);
                if (other.rowBefore != orow || other.colBefore != ocol) continue;
                Cell& od = b.at(other.rowAfter, other.colAfter);
                const fast::PieceFields keep = fast::savePiece(od);
                fast::copyPiece(od, o);
                o.pieceColor = pieceColorNone;
                if (fast::findThreateningPiece(b, other.rowAfter, other.colAfter) ==
                    PieceKind::none) {
                    allOtherMovesDangerous = false;
                }
                fast::copyPiece(o, od);
                fast::restorePiece(od, keep);
            }
            if (!a.inDangerousPosition || !allOtherMovesDangerous) {
                a.value = a.value - a.movingScore + capturedScore;
            }
        }
        if (discardRule != 0) a.value = st.alpha - 1;
#ifndef NDEBUG
        assert(b == before && "the assessment must leave the board as it found it");
#endif
    }

    // 5. Comparison with the best.
    int tieRule = 0;
    bool take = false;
    if (discardRule == 0 && !isInfinite(a.value)) {
        if (a.value > st.alpha) {
            take = true;
        } else if (a.value == st.alpha) {
            tieRule = tieRuleFor(a, st);
            take = tieRule != 0;
        }
    }
    if (take) {
        st.rowBefore = cand.rowBefore;
        st.colBefore = cand.colBefore;
        st.rowAfter = cand.rowAfter;
        st.colAfter = cand.colAfter;
        st.isNoProgressMove = kind;
        st.alpha = a.value;
        st.connectionScore = a.connection;
        st.mobilityScore = a.mobility;
        st.protectionScore = a.protectionAfter;
        st.inDangerousPosition = a.inDangerousPosition;
        st.isDangerousMove = a.isDangerousMove;
        st.isLeavingNonFreeArea = leaving;
        st.chasingCount = a.chasingCount;
        st.ifChasedPieceInFreeArea = a.ifChasedPieceInFreeArea;
    }
    record(take ? CandidateOutcome::taken
                : (discardRule != 0 ? CandidateOutcome::discarded : CandidateOutcome::notBetter),
           tieRule, discardRule);
}

void CpuPlayer::decide(const MatchView& view) {
    BoardTable& b = board_;
    CpuTurnState& st = state_;
    const bool bestIsCapture = st.isNoProgressMove == MoveKind::capture;

    // The player piece about to be captured attacks nothing any more.
    if (anyCovered(b) && bestIsCapture && st.hasBestDestination()) {
        const int8_t victim = b.at(st.rowAfter, st.colAfter).pieceIndex;
        for (auto& row : b.cells) {
            for (Cell& cell : row) {
                if (cell.threatenedPieceIndex != victim) continue;
                cell.threatenedRow = 0;
                cell.threatenedDepth = noThreatDepth;
                cell.threatenedScore = -1;
            }
        }
    }

    PieceKind moving = PieceKind::none, captured = PieceKind::none;
    if (st.hasBestDestination() && bestIsCapture) {
        moving = b.at(st.rowBefore, st.colBefore).pieceName;
        captured = b.at(st.rowAfter, st.colAfter).pieceName;
    }
    const bool settle = turnIsSettled(st, anyCovered(b), moving, captured);
    if (settle) {
        if (st.hasBestDestination() &&
            (view.huntingModeResult() != inHuntingModeCheckResultPlayerWin || bestIsCapture)) {
            action_.rowBefore = st.rowBefore;
            action_.colBefore = st.colBefore;
            action_.rowAfter = st.rowAfter;
            action_.colAfter = st.colAfter;
            action_.kind = st.isNoProgressMove;
            if (st.isNoProgressMove == MoveKind::uncover) {
                historyCount_ = 0;
            } else {
                const int8_t piece = b.at(st.rowBefore, st.colBefore).pieceIndex;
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
    st.need2Update = false;
    st.forCoveredPieces = true;

    const bool back = movesBackToLastOrigin(st.rowBefore, st.colBefore, st.rowAfter, st.colAfter);
    const bool mustReverse = mustReverseFor(st, back, view.noProgressCount());

    if (!checkPossibleReversedPieces(board_, st, st.positions, mustReverse)) {
        st.finished = true;
    } else {
        st.positions.index = 0;
    }
}

}  // namespace hb
