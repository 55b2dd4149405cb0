// Uncover candidates: ten criteria over threatened own pieces, own and opposite cannons, and a
// fallback over every covered cell.
#include "opponent/uncover.h"

#include <algorithm>
#include <cstdlib>

#include "opponent/evaluation.h"
#include "opponent/move_gen.h"
#include "rules/random.h"

namespace hb {

using fast::dirCol;
using fast::dirRow;
using fast::isFaceUp;
using fast::onBoard;

namespace {

// Divisor of the probabilities and averages below. It can reach 0 at the end of a match, so the
// two public functions that divide by it test it first, and run() returns before storing a zero in
// covered_.
int coveredTotal(const BoardTable& b) {
    return boardCells - b.uncoveredPieceCount;
}

// A lower number is a stronger piece. The number comes from the fixed piece table, so it can be
// asked for a kind that is still covered.
int rankOf(PieceKind k) {
    return pieceSet[static_cast<int>(k)].rank;
}

// Could a piece of kind `mover` standing next to a piece of kind `target` capture it?
bool kindCanCapture(PieceKind mover, PieceKind target) {
    // A cannon captures over a screen, not from the next cell, so as a neighbour it threatens
    // nothing.
    if (mover == PieceKind::cannon) return false;
    // Equal ranks take each other. The king outranks the pawn by number and yet may not take it;
    // the last return holds the reverse case, in which the pawn takes the king.
    if (rankOf(mover) <= rankOf(target)) {
        return !(mover == PieceKind::king && target == PieceKind::pawn);
    }
    return mover == PieceKind::pawn && target == PieceKind::king;
}

}  // namespace

// The result is a share of all covered pieces, of both colors, not just of those of `color`. With
// 20 pieces covered, among them 2 advisors and 2 elephants as the only pieces of `color` that
// could take a cannon, canCapture with kind cannon gives 4 / 20 = 0.2. With anyPiece the kind is
// ignored and may be none.
double getCaptureProbability(const BoardTable& board, PieceColor color, PieceKind kind,
                             bool canCapture, bool anyPiece) {
    const int covered = coveredTotal(board);
    const bool validKind = kind >= PieceKind::king && kind <= PieceKind::pawn;
    // Guards the division below and keeps a kind outside the piece table from being looked up in
    // it.
    if (covered <= 0 || (!validKind && !anyPiece)) return 0;
    // The color is an index into the counts, so an unset color must leave here; it yields
    // probability 0.
    if (color != pieceColorRed && color != pieceColorBlack) return 0;
    const int8_t* counts = board.coveredPieceCounts[color];
    int count = 0;
    for (int k = 1; k <= pieceKindCount; ++k) {
        const PieceKind other = static_cast<PieceKind>(k);
        bool counted;
        if (anyPiece) {
            counted = true;
        } else if (canCapture) {
            // A covered piece of this kind, revealed next to a piece of `kind`, could take it.
            if (kind == PieceKind::cannon) {
                // Answered without comparing ranks: whatever captures from the next cell takes a
                // cannon, except the pawn.
                counted = other != PieceKind::pawn && other != PieceKind::cannon;
            } else {
                counted = kindCanCapture(other, kind);
            }
        } else {
            // A piece of `kind` could take a covered piece of this kind revealed next to it.
            counted = kindCanCapture(kind, other);
        }
        if (counted) count += counts[k];
    }
    return static_cast<double>(count) / covered;
}

// What uncovering a random cell brings `color` on average. The sum runs over that color's covered
// pieces but is divided by the covered cells of both colors: covered scores totalling 500 with 10
// covered cells give 50, even if only 4 of those cells hold the color. Only this average leaves
// the function, so the identity of a single covered piece is not given away.
int64_t getCoveredPiecesExpectedValue(const BoardTable& board, PieceColor color) {
    const int covered = coveredTotal(board);
    if (covered <= 0 || (color != pieceColorRed && color != pieceColorBlack)) return 0;
    // Covered cells hold their own color code, distinct from the face-up color, so face-up pieces
    // stay out of the sum.
    const PieceColor code = coveredColorOf(color);
    double sum = 0;
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& x = board.at(r, c);
            if (x.pieceColor == code) sum += x.pieceScore;
        }
    }
    return roundHalfUp(sum / covered);
}

// Estimates the risk of uncovering this cell in percent, stores it in the cell's unsafeRatio and
// returns true only for a risk of 0. The parts are added up: row neighbours at 15 and column
// neighbours at 10 store 25 and return false. The stored ratio belongs to the latest call for the
// cell, so callers must read it before testing the cell again with other arguments.
bool checkUncoverSafety(BoardTable& board, int row, int col, int ownKingCovered, bool pawnCheck,
                        int oppositePawnsAndKingCovered, int excludedRow, int excludedCol,
                        bool ignoreOwnNeighbours, bool withBaseRisk) {
    const PieceColor own = board.currentPlayerPieceColor;
    const PieceColor opposite = board.currentOppositePieceColor;
    Cell& cell = board.at(row, col);
    int64_t ratio = 0;
    if (withBaseRisk) {
        // The base risk is the chance that an opposite piece turns up at all: 8 opposite pieces
        // among 20 covered ones give 40.
        ratio =
            roundHalfUp(100 * getCaptureProbability(board, opposite, PieceKind::none, false, true));
    }

    // Row neighbours give one axis risk, column neighbours a second.
    for (int axis = 0; axis < 2; ++axis) {
        double axisRisk = 0;
        // Starts above the piece ranks, so the first neighbour that counts sets the risk. A second
        // neighbour on the same axis replaces it only if it is stronger, that is, has a lower rank
        // number.
        int bestRank = 100;
        for (int k = 0; k < 2; ++k) {
            const int d = axis == 0 ? 2 + k : k;
            const int r = row + dirRow[d], c = col + dirCol[d];
            if (!onBoard(r, c)) continue;
            const Cell& n = board.at(r, c);
            // A revealed pawn or king could take the own king standing here. The break leaves only
            // this axis; the other may still add to the ratio, which the clamp at the end brings
            // back to 100.
            if (n.pieceColor == own && n.pieceName == PieceKind::king &&
                oppositePawnsAndKingCovered > 0) {
                ratio = 100;
                break;
            }
            // In this mode only opposite pawns, and the own king tested above, raise the risk from
            // neighbours; other neighbours are passed over.
            if (pawnCheck) {
                if (n.pieceColor == opposite && n.pieceName == PieceKind::pawn) {
                    ratio = 100;
                    break;
                }
                continue;
            }
            if (n.pieceColor == own) {
                if (n.pieceName != PieceKind::pawn && r != excludedRow && c != excludedCol &&
                    !ignoreOwnNeighbours && n.pieceRank < bestRank) {
                    bestRank = n.pieceRank;
                    // Danger to the neighbour: the chance that the revealed piece is an opposite
                    // one able to take it.
                    axisRisk = getCaptureProbability(board, opposite, n.pieceName, true, false);
                }
            } else if (n.pieceColor == opposite) {
                if (n.pieceName == PieceKind::pawn && ownKingCovered > 0) {
                    axisRisk = 100;
                } else if (n.pieceRank < bestRank) {
                    bestRank = n.pieceRank;
                    // Danger to the revealed piece: the chance that it is an own one which this
                    // neighbour can take.
                    axisRisk = getCaptureProbability(board, own, n.pieceName, false, false);
                }
            }
        }
        ratio += roundHalfUp(100 * axisRisk);
    }

    // An opposite cannon one screen away takes whatever is revealed here.
    for (int d : {2, 3, 0, 1}) {
        int r, c;
        if (fast::cellBeyondScreen(board, row, col, dirRow[d], dirCol[d], r, c)) {
            const Cell& x = board.at(r, c);
            if (x.pieceColor == opposite && x.pieceName == PieceKind::cannon) {
                cell.unsafeRatio = 100;
                return false;
            }
        }
    }

    if (ratio <= 0) {
        cell.unsafeRatio = 0;
        return true;
    }
    // The sum can pass 100, for instance 40 base risk with 45 and 30 from the axes. The clamp also
    // makes it fit the 8-bit field.
    cell.unsafeRatio = static_cast<int8_t>(std::min<int64_t>(ratio, 100));
    return false;
}

namespace {

// One run of checkPossibleReversedPieces.
class UncoverScorer {
  public:
    // Keeps references only, so board, turn and list must outlive the object. The running state
    // starts from the member defaults, which makes one object good for one run().
    UncoverScorer(BoardTable& board, const CpuTurnState& turn, CandidateList& list,
                  bool mustReverse)
        : b_(board), turn_(turn), list_(list), mustReverse_(mustReverse) {}

    bool run();

  private:
    bool covered(int r, int c) const {
        return onBoard(r, c) && isCoveredColor(at(r, c).pieceColor);
    }
    const Cell& at(int r, int c) const { return b_.at(r, c); }
    Cell& at(int r, int c) { return b_.at(r, c); }
    // Matches face-up pieces only, because a covered own piece carries the covered color code.
    bool isOwn(int r, int c) const { return onBoard(r, c) && at(r, c).pieceColor == own_; }
    bool free(int r, int c) const {  // covered, not yet taken, not marked unsafe
        return covered(r, c) && !at(r, c).hasSelected && !at(r, c).unsafePosition;
    }
    // True when the best move found so far in this turn ends on the cell. Criteria use it to leave
    // out a record for something that move already deals with.
    bool isBestDestination(int r, int c) const {
        return turn_.hasBestDestination() && turn_.rowAfter == r && turn_.colAfter == c;
    }

    // The standard safety test, excluding the cell of the piece being helped.
    bool standardSafe(int r, int c, int exRow, int exCol) {
        return checkUncoverSafety(b_, r, c, ownKingCovered_, false, oppositePawnsAndKingCovered_,
                                  exRow, exCol, false, false);
    }

    // Turns the running score into a record at the cursor and marks the cell as taken, so that
    // criteria testing free() or hasSelected do not propose it again. The score is not reset here:
    // a second record for the same piece builds on the first one's bonus.
    void commit(int r, int c) {
        // Two records per own piece, one per opposite piece and the fallback always fit.
        if (list_.index < 1 || list_.index > CandidateList::capacity) return;
        Candidate& rec = list_.at(list_.index);
        // The list is reused, so old fields must go. The zero rowBefore this leaves is what marks
        // the record as an uncover.
        rec = Candidate{};
        rec.rowAfter = static_cast<int8_t>(r);
        rec.colAfter = static_cast<int8_t>(c);
        rec.isNoProgressMove = MoveKind::uncover;
        rec.possibleScore = roundHalfUp(score_);
        at(r, c).hasSelected = true;
        ++list_.index;
        ++list_.totalCount;
        added_ = true;
    }

    // An own piece T's threat record as the threat handling reads it.
    struct ThreatLine {
        int tr = 0, tc = 0;  // T
        int sr = 0, sc = 0;  // the attack square S
        int dr = 0, dc = 0;  // from T towards S, one of them 0
        int depth = 0;
        double f = 0;        // the depth factor
        int ar = 0, ac = 0;  // the attacker A; 0 when it is not on the board
        // Switches of criterion 4_2, set when the threat is found worth handling.
        bool pawnCheck = false;
        bool cannonCase = false;

        bool rowThreat() const { return dr == 0; }
        // The axis across the threat line: column neighbours for a row threat, else row ones.
        int acrossRow() const { return dc != 0 ? 1 : 0; }
        int acrossCol() const { return dc != 0 ? 0 : 1; }
    };

    // Both uses rest on the same geometry: a cannon on one cell hits the other across one screen.
    // From an own piece it finds cells where a revealed cannon would aim at that piece, from an
    // opposite cannon the cells it already aims at.
    void markUnsafe(int fromRow, int fromCol);
    void threatHandling(int tr, int tc);
    bool readThreatLine(int tr, int tc, ThreatLine& line) const;
    bool attackSquareGuarded(const ThreatLine& line) const;
    void cannonThreat(const ThreatLine& line);
    bool worthHandling(ThreatLine& line) const;
    void otherThreat(const ThreatLine& line);
    bool criterion1(const ThreatLine& line);
    bool criterion2(const ThreatLine& line);
    bool criterion3(const ThreatLine& line);
    bool criterion4_1(const ThreatLine& line);
    void criterion4_2(const ThreatLine& line);
    void cannonHandling(int tr, int tc);
    void secondPass();
    void fallback();

    BoardTable& b_;
    const CpuTurnState& turn_;
    CandidateList& list_;
    const bool mustReverse_;

    // These values are filled by run() before the first pass and stay fixed for the criteria. The
    // counts concern covered pieces only.
    PieceColor own_ = pieceColorUnset;
    PieceColor opposite_ = pieceColorUnset;
    int covered_ = 0;
    int ownKingCovered_ = 0;
    int ownCannonsCovered_ = 0;
    int ownPawnsCovered_ = 0;
    int oppositeCannonsCovered_ = 0;
    int oppositePawnsAndKingCovered_ = 0;
    int64_t ownExpected_ = 0;
    int64_t oppositeExpected_ = 0;
    int64_t noMoveScore_ = 0;

    // Set back to the no-move score for each piece examined, so bonuses do not carry over from one
    // piece to the next.
    double score_ = 0;  // running score of the record being built
    // True when the piece in hand needs nothing more, either because a record was added or because
    // the position already answers the threat. It is reset for each own piece examined in the
    // first pass, and run() reads it after that pass.
    bool handled_ = false;
    // Unlike handled_, this is set only by a stored record and not reset, so it tells whether the
    // run produced a candidate.
    bool added_ = false;
    // Indexed by pieceIndex from 1; slot 0 is unused. The first pass fills it and criterion 8
    // reads it, so the first pass has to come before the second.
    bool immediateAttacker_[piecesPerSide + 1] = {};
};

void UncoverScorer::markUnsafe(int fromRow, int fromCol) {
    for (int d : {2, 3, 0, 1}) {
        int r, c;
        // The cell beyond a screen can also hold a face-up piece, which is no uncover candidate
        // and gets no mark.
        if (fast::cellBeyondScreen(b_, fromRow, fromCol, dirRow[d], dirCol[d], r, c) &&
            isCoveredColor(at(r, c).pieceColor)) {
            at(r, c).unsafePosition = true;
        }
    }
}

// Criterion 1: a covered cell beside T that could reveal a piece able to take the cannon.
bool UncoverScorer::criterion1(const ThreatLine& line) {
    const int tr = line.tr, tc = line.tc;
    const int ar = line.acrossRow(), ac = line.acrossCol();
    const bool tIsKing = at(tr, tc).pieceName == PieceKind::king;
    for (int s = -1; s <= 1; s += 2) {
        const int r = tr + s * ar, c = tc + s * ac;
        // The best move so far already brings a piece to T's side, so nothing needs uncovering for
        // that purpose.
        if (onBoard(r, c) && at(r, c).pieceColor == pieceColorNone && isBestDestination(r, c)) {
            handled_ = true;
            return true;
        }
    }
    auto test = [&](int r, int c) {
        if (!onBoard(r, c)) return false;
        const Cell& x = at(r, c);
        if (x.pieceColor == own_) {
            if (x.pieceName != PieceKind::cannon && x.pieceName != PieceKind::pawn) {
                handled_ = true;
                return true;
            }
            return false;
        }
        // For a threatened king the safety test is waived; the cell only has to be free.
        if (free(r, c) && (tIsKing || standardSafe(r, c, tr, tc))) {
            // With a taking chance of 0.2 and the depth factor 0.9 of depth 2, the bonus is 0.18
            // of cannonScore.
            score_ += getCaptureProbability(b_, own_, PieceKind::cannon, true, false) *
                      cannonScore * line.f;
            commit(r, c);
            handled_ = true;
            return true;
        }
        return false;
    };
    if (test(tr + line.dr, tc + line.dc)) return true;
    for (int s = -1; s <= 1; s += 2) {
        if (test(tr + s * ar, tc + s * ac)) return true;
    }
    return false;
}

// Criterion 2: the cell next to the attack square on T's side, when a cell beside the one next to
// T towards the cannon is covered and safe.
bool UncoverScorer::criterion2(const ThreatLine& line) {
    // For T at (2,1) and the attack square at (2,4), the cell to uncover is (2,3), and the side
    // cells tested are (1,2) and (3,2), beside (2,2). When the attack square is next to T, the
    // cell to uncover would be T itself, which is not covered, so the criterion fails.
    const Cell& t = at(line.tr, line.tc);
    const int c2r = line.sr - line.dr, c2c = line.sc - line.dc;
    if (!free(c2r, c2c)) return false;
    const int nr = line.tr + line.dr, nc = line.tc + line.dc;
    bool neighbourSafe = false;
    for (int s = -1; s <= 1 && !neighbourSafe; s += 2) {
        const int r = nr + s * line.acrossRow(), c = nc + s * line.acrossCol();
        // Only this side cell goes through the safety test; the cell that is recorded just has to
        // be free.
        if (covered(r, c) &&
            (t.pieceName == PieceKind::king || standardSafe(r, c, line.tr, line.tc))) {
            neighbourSafe = true;
        }
    }
    if (!neighbourSafe) return false;
    // Two gains are added: an opposite piece may turn up that T could take, or an own one that
    // could take the cannon. The first is 0 when T is a cannon, since a cannon takes nothing from
    // the next cell.
    score_ +=
        getCaptureProbability(b_, opposite_, t.pieceName, false, false) * t.pieceScore * line.f +
        getCaptureProbability(b_, own_, PieceKind::cannon, true, false) * cannonScore * line.f;
    commit(c2r, c2c);
    handled_ = true;
    return true;
}

// Criterion 3: T's neighbours on the threat line.
bool UncoverScorer::criterion3(const ThreatLine& line) {
    const Cell& t = at(line.tr, line.tc);
    // The neighbour with the lower row or column comes first, whichever side the cannon is on. The
    // first cell that passes ends the search, so at most one record is added.
    for (int s = -1; s <= 1; s += 2) {
        const int r = line.tr + (line.dr != 0 ? s : 0), c = line.tc + (line.dc != 0 ? s : 0);
        if (free(r, c) && standardSafe(r, c, line.tr, line.tc)) {
            score_ += getCaptureProbability(b_, opposite_, t.pieceName, false, false) *
                      t.pieceScore * line.f;
            commit(r, c);
            handled_ = true;
            return true;
        }
    }
    return false;
}

// Criterion 4_1: a covered cell from which an own cannon would take back whatever captures T.
bool UncoverScorer::criterion4_1(const ThreatLine& line) {
    const int tr = line.tr, tc = line.tc;
    // Looks along one direction for a cannon's firing post. Empty cells are skipped, and so are
    // opposite pieces ahead of the screen. The first own or covered piece is the screen, and the
    // next piece must be covered and pass the safety test, or this direction fails.
    auto walk = [&](int sr, int sc) {
        bool screen = false;
        for (int r = tr + sr, c = tc + sc; onBoard(r, c); r += sr, c += sc) {
            const Cell& x = at(r, c);
            if (x.pieceColor == pieceColorNone) continue;
            if (!screen) {
                if (x.pieceColor == opposite_) continue;
                screen = true;
                continue;
            }
            if (isCoveredColor(x.pieceColor) && standardSafe(r, c, tr, tc)) {
                // Chance that the cell holds an own cannon. With 2 of them among 20 covered pieces
                // and a T worth 100, the bonus is 0.1 * 100 / 2 = 5.
                const double p = static_cast<double>(ownCannonsCovered_) / covered_;
                score_ += p * at(tr, tc).pieceScore / 2;
                commit(r, c);
                handled_ = true;
                return true;
            }
            return false;
        }
        return false;
    };
    // The side away from the attacker is tried first; the side towards it is not tried at all.
    if (walk(-line.dr, -line.dc)) return true;
    // The other line through T, both ways.
    const int ar = line.acrossRow(), ac = line.acrossCol();
    if (walk(-ar, -ac)) return true;
    return walk(ar, ac);
}

// Criterion 4_2: a covered cell next to T or to the attack square that could reveal a piece able to
// take the attacker, or the cell behind T.
void UncoverScorer::criterion4_2(const ThreatLine& line) {
    const int tr = line.tr, tc = line.tc, dr = line.dr, dc = line.dc, depth = line.depth;
    const int ar = line.ar, ac = line.ac;
    const double f = line.f;
    const bool pawnCheck = line.pawnCheck, cannonCase = line.cannonCase;
    // Limits in percent. A more exposed cell is accepted when T is a cannon.
    const double riskLimit = cannonCase ? 60 : 50;
    const bool attackerKnown = ar != 0;
    // When the attacker was not found on the board, its kind still comes from the threat record,
    // so the chance q can be computed. The tests that need its cell then fail.
    const PieceKind attackerKind = attackerKnown ? at(ar, ac).pieceName : at(tr, tc).threatenedName;
    const double q = getCaptureProbability(b_, own_, attackerKind, true, false);
    const bool rowThreat = dr == 0;
    const bool attackerIsKing = attackerKind == PieceKind::king;
    auto canTakeAttacker = [&](int r, int c) {
        return attackerKnown && fast::canCaptureByRank(b_, r, c, ar, ac);
    };
    auto take = [&](int r, int c) {
        score_ += q * at(tr, tc).pieceScore * f;
        commit(r, c);
        handled_ = true;
    };
    // Reads the ratio of the preceding safety test. With the limit 50, a ratio of 40 passes only
    // without an unsafe mark, while 20 passes even with one.
    auto acceptable = [&](int r, int c) {
        const Cell& x = at(r, c);
        return (x.unsafeRatio < riskLimit && !x.unsafePosition) || x.unsafeRatio < riskLimit / 2;
    };

    // The three cells across the threat line, through T (depth 2) or through the cell next to T.
    const int lineRow = rowThreat ? 0 : (depth == 2 ? tr : tr + dr);
    // For a row threat on T at (2,1) from the right, depth 2 looks at (1,1) and (3,1), while depth
    // 3 looks at (1,2), (2,2) and (3,2). A column threat works the same way with rows and columns
    // exchanged.
    const int lineCol = rowThreat ? (depth == 2 ? tc : tc + dc) : 0;
    // 1000 lies above the highest ratio of 100, so the first cell that fails the safety test is
    // remembered.
    int rememberRow = 0, rememberCol = 0, rememberRatio = 1000;
    for (int s = -1; s <= 1; ++s) {
        const int r = rowThreat ? tr + s : lineRow;
        const int c = rowThreat ? lineCol : tc + s;
        if (!onBoard(r, c) || (r == tr && c == tc)) continue;
        const Cell& x = at(r, c);
        // An own piece here can already take the attacker, so no uncover is needed. This also ends
        // the search when a risky cell has been remembered.
        if (x.pieceColor == own_ && canTakeAttacker(r, c)) {
            handled_ = true;
            return;
        }
        // The best move so far brings a piece that can take the attacker to this cell, which
        // answers the threat as well.
        if (depth <= 3 && isBestDestination(r, c) && attackerKnown &&
            fast::canCaptureByRank(b_, turn_.rowBefore, turn_.colBefore, ar, ac)) {
            handled_ = true;
            return;
        }
        const bool waiveMark = cannonCase || (!rowThreat && attackerIsKing);
        if (covered(r, c) && !x.hasSelected && (waiveMark || !x.unsafePosition)) {
            // The base risk is included, so a covered opposite piece is enough to make this false.
            // Mostly, then, the least risky cell is remembered and judged by its ratio after the
            // loop.
            if (checkUncoverSafety(b_, r, c, ownKingCovered_, pawnCheck,
                                   oppositePawnsAndKingCovered_, tr, tc, cannonCase, true)) {
                take(r, c);
                return;
            }
            if (x.unsafeRatio < rememberRatio) {
                rememberRatio = x.unsafeRatio;
                rememberRow = r;
                rememberCol = c;
            }
        }
    }
    if (rememberRow != 0 && acceptable(rememberRow, rememberCol)) {
        take(rememberRow, rememberCol);
        return;
    }

    // The neighbour of T away from the attacker, judged alone.
    const int r = tr - dr, c = tc - dc;
    if (!onBoard(r, c)) return;
    const Cell& x = at(r, c);
    if (x.pieceColor == own_ && canTakeAttacker(r, c)) {
        handled_ = true;
        return;
    }
    const bool waiveMark = cannonCase || (rowThreat && attackerIsKing);
    if (covered(r, c) && !x.hasSelected && (waiveMark || !x.unsafePosition)) {
        // The order matters: the safety test writes the ratio that acceptable() reads.
        if (checkUncoverSafety(b_, r, c, ownKingCovered_, pawnCheck, oppositePawnsAndKingCovered_,
                               tr, tc, cannonCase, true) ||
            acceptable(r, c)) {
            take(r, c);
        }
    }
}

// The threat handling of own piece T with a threat record: criteria 1 to 3 against a cannon,
// 4_1 and 4_2 against any other attacker, unless another own piece guards the attack square.
void UncoverScorer::threatHandling(int tr, int tc) {
    ThreatLine line;
    if (!readThreatLine(tr, tc, line)) return;
    const Cell& t = at(tr, tc);
    // The index is checked before it is used on the array. Depth 2 marks the attacker as one the
    // first pass has dealt with, so criterion 8 leaves it alone, even if no record comes of it.
    if (line.depth == 2 && t.threatenedPieceIndex >= 1 && t.threatenedPieceIndex <= piecesPerSide) {
        immediateAttacker_[t.threatenedPieceIndex] = true;
    }
    // Tested before the criteria, so a guarded piece T gets no record from them.
    if (attackSquareGuarded(line)) {
        handled_ = true;
        return;
    }
    if (t.threatenedName == PieceKind::cannon) {
        cannonThreat(line);
    } else if (worthHandling(line)) {
        otherThreat(line);
    }
}

// False for a record that is not in line with its cell: nothing that can be read as a threat.
bool UncoverScorer::readThreatLine(int tr, int tc, ThreatLine& line) const {
    const Cell& t = at(tr, tc);
    line.tr = tr;
    line.tc = tc;
    line.depth = t.threatenedDepth;
    line.sr = t.threatenedRow;
    line.sc = t.threatenedCol;
    line.dr = line.sr > tr ? 1 : (line.sr < tr ? -1 : 0);
    line.dc = line.sc > tc ? 1 : (line.sc < tc ? -1 : 0);
    // Exactly one of the two directions must be set. Both zero means the attack square is T's own
    // cell, both set means it shares neither row nor column with T.
    if ((line.dr == 0) == (line.dc == 0)) return false;
    // Distant threats weigh less: depth 2 gives 0.9, depth 3 gives 0.6, and from depth 4 on the
    // factor stays at 0.1. Without the floor it would turn negative at depth 5 and make a helpful
    // uncover cost points.
    line.f = std::max(0.1, 1 - 0.1 * (line.depth - 1) * (line.depth - 1));
    for (int r = 1; r <= boardRows && line.ar == 0; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            // The attacker is searched by its index because it need not stand on the attack square
            // yet. If it is not found, ar stays 0, which the criteria read as unknown.
            if (at(r, c).pieceColor == opposite_ && at(r, c).pieceIndex == t.threatenedPieceIndex) {
                line.ar = r;
                line.ac = c;
                break;
            }
        }
    }
    return true;
}

// At depth 3 or more: another own piece (not a cannon) beside the attack square that could take
// the attacker there; T itself does not guard the square it is to be taken from.
bool UncoverScorer::attackSquareGuarded(const ThreatLine& line) const {
    if (line.depth < 3) return false;
    const Cell& t = at(line.tr, line.tc);
    const bool attackerIsPawn = t.threatenedName == PieceKind::pawn;
    for (int d = 0; d < 4; ++d) {
        const int r = line.sr + dirRow[d], c = line.sc + dirCol[d];
        if (!isOwn(r, c) || (r == line.tr && c == line.tc) ||
            at(r, c).pieceName == PieceKind::cannon) {
            continue;
        }
        if (attackerIsPawn || at(r, c).pieceRank <= t.threatenedRank) return true;
    }
    return false;
}

// Criteria 1 to 3: T threatened by a cannon.
void UncoverScorer::cannonThreat(const ThreatLine& line) {
    // Depth 2 tries criterion 1 only, depth 3 tries 1, 2 and 3 in turn, and greater depths try 2
    // and 3. The first that settles the threat ends the row.
    if (line.depth <= 3 && criterion1(line)) return;
    if (line.depth < 3) return;
    if (criterion2(line)) return;
    criterion3(line);
}

// Whether a threat by another kind than a cannon is worth handling; sets the switches of
// criterion 4_2.
bool UncoverScorer::worthHandling(ThreatLine& line) const {
    const Cell& t = at(line.tr, line.tc);
    if (t.threatenedName == PieceKind::pawn) return line.depth != 2;
    // The attack square holds no opposite piece at present, so the threat is handled with both
    // switches off.
    if (at(line.sr, line.sc).pieceColor != opposite_) return true;
    bool worth = true;
    if (t.pieceName == PieceKind::cannon) {
        line.cannonCase = true;
    } else if (t.pieceName != PieceKind::advisor && ownCannonsCovered_ == 0) {
        worth = false;
    }
    const int pawnsAndKing = ownPawnsCovered_ + ownKingCovered_;
    // Few means at most a tenth of the covered pieces: with 20 covered, 2 are few and 3 are not.
    const bool fewPawns = pawnsAndKing == 0 || pawnsAndKing <= covered_ / 10.0;
    if (t.threatenedName == PieceKind::king) {
        // Against a king only a pawn or the other king helps, so the safety test is narrowed to
        // what endangers those, and few of them covered make the uncover not worth it.
        line.pawnCheck = true;
        if (fewPawns) worth = false;
    } else if (t.threatenedName == PieceKind::advisor) {
        if (ownKingCovered_ == 0) {
            worth = false;
        } else {
            line.pawnCheck = true;
            if (fewPawns) worth = false;
        }
    }
    return worth;
}

// Criteria 4_1 and 4_2: T threatened by another kind.
void UncoverScorer::otherThreat(const ThreatLine& line) {
    const Cell& t = at(line.tr, line.tc);
    if (line.depth == 2 && ownCannonsCovered_ >= 1 && criterion4_1(line)) {
        // When own cannons are unlikely, a second try is made against attackers other than
        // advisors and elephants: 2 cannons among 20 give 0.1 and go on, 2 among 8 give 0.25 and
        // stop. The running score keeps the bonus of 4_1, so a second record starts from it.
        const double p = static_cast<double>(ownCannonsCovered_) / covered_;
        if (p <= 0.2 && t.threatenedName != PieceKind::advisor &&
            t.threatenedName != PieceKind::elephant) {
            criterion4_2(line);
        }
        return;
    }
    criterion4_2(line);
}

// Criteria 5 and 6: a covered cell the own cannon could hit once it is revealed.
void UncoverScorer::cannonHandling(int tr, int tc) {
    for (int d = 0; d < 4; ++d) {
        for (int r = tr + dirRow[d], c = tc + dirCol[d]; onBoard(r, c);
             r += dirRow[d], c += dirCol[d]) {
            const Cell& x = at(r, c);
            // A taken or marked cell ends the walk in this direction, even if it is empty, as
            // cells beside an opposite king may be.
            if (x.hasSelected || x.unsafePosition) break;
            if (!isCoveredColor(x.pieceColor) || !fast::canMoveTo(b_, tr, tc, r, c, false)) {
                continue;
            }
            if (standardSafe(r, c, tr, tc)) {
                // A quarter of the opposite side's expected value: 40 adds 10. One record per
                // cannon is enough, so the function returns.
                score_ += static_cast<double>(oppositeExpected_) / 4;
                commit(r, c);
                handled_ = true;
                return;
            }
            // The cell in range is too risky, so this direction is given up and the next one
            // tried.
            handled_ = false;
            break;
        }
    }
}

void UncoverScorer::secondPass() {
    const double cannonTakers = getCaptureProbability(b_, own_, PieceKind::cannon, true, false);
    for (int pr = 1; pr <= boardRows; ++pr) {
        for (int pc = 1; pc <= boardColumns; ++pc) {
            const Cell& p = at(pr, pc);
            if (p.pieceColor != opposite_) continue;
            // Opposite pieces other than cannons are looked at only when an uncover has to be
            // made.
            if (p.pieceName != PieceKind::cannon && !mustReverse_) continue;
            score_ = static_cast<double>(noMoveScore_);
            if (p.pieceName == PieceKind::cannon) {
                // The best move so far already captures this cannon.
                if (isBestDestination(pr, pc)) continue;
                // Criterion 7: a covered neighbour of the opposite cannon.
                for (int d : {2, 3, 0, 1}) {
                    const int r = pr + dirRow[d], c = pc + dirCol[d];
                    if (!free(r, c)) continue;
                    bool ok;
                    if (standardSafe(r, c, pr, pc)) {
                        ok = true;
                        // The far side of the cannon along the same line.
                        for (int fr = pr - dirRow[d], fc = pc - dirCol[d]; onBoard(fr, fc) && ok;
                             fr -= dirRow[d], fc -= dirCol[d]) {
                            const Cell& y = at(fr, fc);
                            if (y.threatenedRow == pr && y.threatenedCol == pc &&
                                y.threatenedName == PieceKind::cannon) {
                                ok = false;
                            }
                        }
                    } else {
                        // A small risk is tolerated for the chance to take the cannon. The ratio
                        // read here was just written by the safety test.
                        ok = at(r, c).unsafeRatio <= 30;
                    }
                    if (ok) {
                        score_ += cannonTakers * p.pieceScore / 2;
                        commit(r, c);
                        break;
                    }
                }
            } else if (!immediateAttacker_[p.pieceIndex] && ownCannonsCovered_ >= 1) {
                // Criterion 8: a covered cell one screen away, for an own cannon revealed there.
                for (int d : {2, 3, 0, 1}) {
                    int r, c;
                    if (!fast::cellBeyondScreen(b_, pr, pc, dirRow[d], dirCol[d], r, c)) continue;
                    if (isCoveredColor(at(r, c).pieceColor) && !at(r, c).unsafePosition &&
                        standardSafe(r, c, pr, pc)) {
                        // With 2 own cannons among 20 covered pieces and a target worth 100, the
                        // bonus is 0.1 * 100 / 4 = 2.5.
                        score_ +=
                            static_cast<double>(ownCannonsCovered_) / covered_ * p.pieceScore / 4;
                        commit(r, c);
                        break;
                    }
                }
            }
        }
    }
}

// Criteria 9 and 10: the first safe covered cell from a random start, else the least risky one.
void UncoverScorer::fallback() {
    score_ = static_cast<double>(noMoveScore_);
    // Both draws come from the generator that self-play seeds for each match, so adding, dropping
    // or reordering calls to random() changes the games a seed produces.
    const int startRow = random(boardRows);
    const int startCol = random(boardColumns);
    int bestRow = 0, bestCol = 0, bestRatio = 0;
    for (int i = 0; i < boardRows; ++i) {
        // Wraps around the 1-based rows: starting from the last row, the next one visited is row
        // 1. Together with the columns this visits each cell once.
        const int r = (startRow - 1 + i) % boardRows + 1;
        for (int j = 0; j < boardColumns; ++j) {
            const int c = (startCol - 1 + j) % boardColumns + 1;
            const Cell& x = at(r, c);
            if (!isCoveredColor(x.pieceColor) || x.hasSelected) continue;
            const bool safe =
                checkUncoverSafety(b_, r, c, ownKingCovered_, false, oppositePawnsAndKingCovered_);
            // True for the best move's destination and the cells directly beside it. Such a cell
            // cannot end the search as safe, but it still competes as the least risky one.
            const bool nearBest = turn_.hasBestDestination() &&
                                  std::abs(r - turn_.rowAfter) + std::abs(c - turn_.colAfter) <= 1;
            if (safe && !x.unsafePosition && !nearBest) {
                // One point lifts a safe uncover just above making no move.
                score_ += 1;
                commit(r, c);
                return;
            }
            if (bestRow == 0 || x.unsafeRatio < bestRatio) {
                bestRow = r;
                bestCol = c;
                bestRatio = x.unsafeRatio;
            } else if (x.unsafeRatio == bestRatio && random(2) == 1) {
                bestRow = r;
                bestCol = c;
            }
        }
    }
    // No covered cell was left that had not been taken already.
    if (bestRow == 0) return;
    if (mustReverse_) {
        // Own expected value weighted by the chance that nothing goes wrong: 400 at a ratio of 20
        // adds 400 * 80 / 2000 = 16. The possible loss is left out because an uncover has to be
        // made anyway.
        score_ += static_cast<double>(ownExpected_) * (100 - bestRatio) / 2000;
    } else {
        // Here the uncover competes with not making one, so the risk is charged too: own 400 and
        // opposite 300 at a ratio of 20 give (32000 - 6000) / 2000 = 13.
        score_ += (static_cast<double>(ownExpected_) * (100 - bestRatio) -
                   static_cast<double>(oppositeExpected_) * bestRatio) /
                  2000;
    }
    commit(bestRow, bestCol);
}

bool UncoverScorer::run() {
    // Comes first so that the early return below leaves an empty list and not the previous one.
    list_.clear();
    // Set-up.
    if (b_.uncoveredPieceCount >= boardCells) return false;
    // With nothing face up there is no threat to weigh and no cell differs from another, so one
    // random cell with score 0 is the whole list.
    if (b_.uncoveredPieceCount == 0) {
        const int r = random(boardRows);
        const int c = random(boardColumns);
        score_ = 0;
        commit(r, c);
        list_.index = 1;
        return true;
    }
    // These marks live in the board and survive from an earlier run, so they go before new ones
    // are set. unsafeRatio needs no reset, as it is read only after a fresh safety test.
    for (auto& row : b_.cells) {
        for (Cell& cell : row) {
            cell.hasSelected = false;
            cell.unsafePosition = false;
        }
    }
    own_ = b_.currentPlayerPieceColor;
    opposite_ = b_.currentOppositePieceColor;
    covered_ = coveredTotal(b_);
    auto count = [&](PieceColor color, PieceKind kind) {
        return (color == pieceColorRed || color == pieceColorBlack)
                   ? static_cast<int>(b_.coveredPieceCounts[color][static_cast<int>(kind)])
                   : 0;
    };
    ownKingCovered_ = count(own_, PieceKind::king);
    ownCannonsCovered_ = count(own_, PieceKind::cannon);
    ownPawnsCovered_ = count(own_, PieceKind::pawn);
    oppositeCannonsCovered_ = count(opposite_, PieceKind::cannon);
    oppositePawnsAndKingCovered_ =
        count(opposite_, PieceKind::king) + count(opposite_, PieceKind::pawn);

    // Unsafe marks.
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& x = at(r, c);
            if (x.pieceColor == own_ && x.pieceName != PieceKind::pawn &&
                oppositeCannonsCovered_ > 0) {
                markUnsafe(r, c);
            } else if (x.pieceColor == opposite_ && x.pieceName == PieceKind::king) {
                for (int d = 0; d < 4; ++d) {
                    if (onBoard(r + dirRow[d], c + dirCol[d])) {
                        at(r + dirRow[d], c + dirCol[d]).unsafePosition = true;
                    }
                }
            } else if (x.pieceColor == opposite_ && x.pieceName == PieceKind::cannon) {
                markUnsafe(r, c);
            }
        }
    }
    ownExpected_ = getCoveredPiecesExpectedValue(b_, own_);
    oppositeExpected_ = getCoveredPiecesExpectedValue(b_, opposite_);
    noMoveScore_ = turn_.noMoveScore;

    // First pass: own face-up pieces.
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& t = at(r, c);
            if (t.pieceColor != own_) continue;
            score_ = static_cast<double>(noMoveScore_);
            // A row of 0 means no threat record. A king threatened from deeper than 3 falls
            // through both branches and is left alone.
            if (t.threatenedRow != 0 &&
                (t.pieceName != PieceKind::king || t.threatenedDepth <= 3)) {
                handled_ = false;
                threatHandling(r, c);
            } else if (t.threatenedRow == 0 && t.pieceName == PieceKind::cannon) {
                handled_ = false;
                cannonHandling(r, c);
            }
        }
    }

    if (!handled_) secondPass();

    // The fallback adds a candidate when the best line so far is worse than making no move, even
    // if criteria have already added some. Otherwise it steps in only when an uncover is required
    // and none was found.
    if (turn_.alpha < noMoveScore_ || (mustReverse_ && !added_)) fallback();

    // Storing records moved the cursor past the last one; the reader starts again at the first,
    // and totalCount keeps their number.
    list_.index = 1;
    return added_;
}

}  // namespace

// Replaces the contents of `list` and returns whether it holds a candidate. The board's pieces
// stay as they are, but its hasSelected, unsafePosition and unsafeRatio fields are overwritten,
// which is why it is not const.
bool checkPossibleReversedPieces(BoardTable& board, const CpuTurnState& turn, CandidateList& list,
                                 bool mustReverse) {
    UncoverScorer scorer(board, turn, list, mustReverse);
    return scorer.run();
}

}  // namespace hb
