// A side of a match played by the computer.
#include "opponent/computer_side.h"

#include "opponent/search.h"

#include <algorithm>
#include <ctime>

#include "rules/board.h"
#include "rules/chasing.h"
#include "rules/endgame.h"

namespace hb {

// Lets a computer side think on a private copy of the match's board, on which it is side 2, and
// hands its decision back to the match. beginTurn rebuilds that copy and restarts the CpuPlayer
// bound to it; thinkStep then runs one slice per call until the CpuPlayer settles. An action goes
// to startAction, while giving up or a refused action ends in giveUp. Mirroring touches colours,
// turn, flags and area counts but no cells, so the coordinates of a decision fit the live board
// unchanged.
void mirrorSides(BoardTable& board) {
    std::swap(board.player1PieceColor, board.player2PieceColor);
    // Maps 1 to 2 and 2 to 1.
    board.currentPlayTurn = static_cast<int8_t>(3 - board.currentPlayTurn);
    std::swap(board.playe1KingIsDead, board.playe2KingIsDead);
    std::swap(board.player1AreaCount, board.player2AreaCount);
}

void refreshComputerBoard(const BoardTable& live, BoardTable& own, bool mirror) {
    BoardTable fresh = live;
    // The kept fields must be read out of own before the assignment at the end overwrites it.
    copyThreatRecords(fresh, own);
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            Cell& x = fresh.at(r, c);
            const Cell& kept = own.at(r, c);
            x.unsafeRatio = kept.unsafeRatio;
            x.unsafePosition = kept.unsafePosition;
            x.hasSelected = kept.hasSelected;
        }
    }
    // The mirror is applied to a new copy of the live board each time, so it never undoes the swap
    // already present in own.
    if (mirror) mirrorSides(fresh);
    own = fresh;
}

HuntingModeResult MatchComputerView::huntingModeResult() const {
    return match_.endgameFlags(side_).huntingModeResult;
}
bool MatchComputerView::useConnectionScore() const {
    return match_.endgameFlags(side_).useConnectionScore;
}
bool MatchComputerView::chaseOppositeWeakPiecesFirst() const {
    return match_.endgameFlags(side_).chaseOppositeWeakPiecesFirst;
}

int MatchComputerView::predictChasingCount(BoardTable& board, int fr, int fc, int tr,
                                           int tc) const {
    // The records go by colour, so the computer's own board reads as the match's.
    return hb::predictChasingCount(board, match_.chasingState(), {fr, fc}, {tr, tc});
}

bool MatchComputerView::playerLastMoveCell(int& row, int& col) const {
    // During the computer's turn the opposite colour on the live board is the player's. On false,
    // row and col are left unset.
    const ChasingRecord& player =
        match_.chasingState().of(match_.board().currentOppositePieceColor);
    if (!player.hasDestination()) return false;
    row = player.row;
    col = player.col;
    return true;
}

HuntingModeResult MatchComputerView::checkHuntingMode(BoardTable& board, PieceColor computerColor,
                                                      PieceColor playerColor) const {
    return hb::checkHuntingMode(board, computerColor, playerColor, true);
}

HuntingModeResult FreshPositionView::checkHuntingMode(BoardTable& board, PieceColor computerColor,
                                                      PieceColor playerColor) const {
    return hb::checkHuntingMode(board, computerColor, playerColor, true);
}

// Any side other than 1 counts as 2. cpu_ keeps a reference to board_, so board_ must be declared
// first and is refreshed in place.
ComputerOpponent::ComputerOpponent(int side) : side_(side == 1 ? 1 : 2), cpu_(board_) {}

void ComputerOpponent::beginTurn(Match& match) {
    beginTurn(match.board());
}

void ComputerOpponent::beginTurn(const BoardTable& position) {
    refreshComputerBoard(position, board_, side_ == 1);
    cpu_.beginTurn();
}

namespace {
double milliseconds(const timespec& t) {
    // For example, 2 s and 500000 ns give 2000.5.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The two clocks of SliceTimes now. clock_gettime can fail (a browser has no thread clock and
// leaves the time unset): the wall clock then stands in.
struct SliceClock {
    double cpu = 0;
    double wall = 0;
};
SliceClock sliceClock() {
    SliceClock c;
    timespec t{};
    if (clock_gettime(CLOCK_MONOTONIC, &t) == 0) c.wall = milliseconds(t);
    c.cpu = c.wall;
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) c.cpu = milliseconds(t);
    return c;
}
}  // namespace

ThinkResult ComputerOpponent::thinkStep(const MatchView& view) {
    ++slices_;
    const uint64_t nodesBefore = cpu_.nodes();
    const SliceClock start = sliceTimes_ ? sliceClock() : SliceClock{};
    const ThinkResult result = cpu_.cpuThinkStep(view);
    if (sliceTimes_) {
        const SliceClock end = sliceClock();
        sliceTimes_->cpuMs.push_back(static_cast<float>(end.cpu - start.cpu));
        sliceTimes_->wallMs.push_back(static_cast<float>(end.wall - start.wall));
    }
    // The counter runs on across slices, so the difference is the cost of this one.
    maxSliceNodes_ = std::max(maxSliceNodes_, cpu_.nodes() - nodesBefore);
    return result;
}

void ComputerOpponent::thinkStep(Match& match) {
    const MatchComputerView view(match, side_);
    const ThinkResult result = thinkStep(view);
    if (result == ThinkResult::thinking) return;
    if (result == ThinkResult::action) {
        const CpuAction& a = cpu_.action();
        // An uncover has no origin, so from stays a default CellPos.
        const CellPos from =
            a.kind == MoveKind::uncover ? CellPos{} : CellPos{a.rowBefore, a.colBefore};
        const CellPos to{a.rowAfter, a.colAfter};
        // The breach is only counted; the step is still handed over.
        if (a.kind == MoveKind::step &&
            match.predictChasingCount(from, to, false) >= match.forbidChasingSteps()) {
            ++chasingViolations_;
        }
        if (match.startAction(from, to)) return;
        // A refused action falls through to giveUp, so the turn cannot hang on a decision the
        // match will not take.
        ++refused_;
    }
    match.giveUp();
}

void ComputerOpponent::onOwnMoveLanded(Match& match) {
    // Takes the live board because board_ is not refreshed until the next beginTurn. The cache is
    // the one that later marks steps as duplicated.
    cpu_.recentPositions().checkRecentPosition(match.board(), false);
}

}  // namespace hb
