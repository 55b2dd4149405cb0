// The hunting-mode verdict: who can still force a win once few pieces remain, and which computer
// pieces should carry the hunt.
#include "rules/endgame.h"

#include <cstdlib>

#include "rules/moves.h"

namespace hb {

namespace {

// The face-up pieces of one side, strongest first (ties in row-major order), and what they hold.
struct SidePieces {
    CellPos cells[piecesPerSide];
    int count = 0;
    bool hasKing = false;
    int cannons = 0;
    int pawns = 0;
    int others = 0;          // advisors, elephants, rooks, knights
    CellPos pawnMark;        // the first pawn met in row-major order, (0, 0) without pawns
    int pawnMarkLength = 0;  // the list's length right after that pawn joined it
};

// Insertion sort on pieceRank, where a lower number is stronger. Stopping at an equal rank leaves
// the earlier cell in front: ranks 5, 3, 5 met in that order end as 3, 5, 5 with the first 5 ahead
// of the second. The exact colour test leaves out empty cells.
void collect(const BoardTable& board, PieceColor color, SidePieces& side) {
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& cell = board.at(r, c);
            if (cell.pieceColor != color) continue;
            int pos = side.count++;
            while (pos > 0) {
                const CellPos& before = side.cells[pos - 1];
                if (board.at(before.row, before.col).pieceRank <= cell.pieceRank) break;
                side.cells[pos] = before;
                --pos;
            }
            side.cells[pos] = {r, c};
            switch (cell.pieceName) {
                case PieceKind::king:
                    side.hasKing = true;
                    break;
                case PieceKind::cannon:
                    ++side.cannons;
                    break;
                case PieceKind::pawn:
                    if (side.pawns++ == 0) {
                        side.pawnMark = {r, c};
                        side.pawnMarkLength = side.count;
                    }
                    break;
                default:
                    ++side.others;
                    break;
            }
        }
    }
}

// position counts from 1 and must not exceed side.count.
const Cell& entry(const BoardTable& board, const SidePieces& side, int position) {
    const CellPos& p = side.cells[position - 1];
    return board.at(p.row, p.col);
}

int distance(CellPos a, CellPos b) {
    return std::abs(a.row - b.row) + std::abs(a.col - b.col);
}

}  // namespace

// The range may be longer than the list, as the loop stops at count. Pieces outside the kept set
// have their score overwritten with 0, not left alone.
void markPieceScores(BoardTable& board, const CellPos* cells, int count, int first, int last,
                     bool keepKings, bool keepPawns) {
    for (int k = 1; k <= count; ++k) {
        Cell& cell = board.at(cells[k - 1].row, cells[k - 1].col);
        const bool keep = (first <= k && k <= last) ||
                          (keepKings && cell.pieceName == PieceKind::king) ||
                          (keepPawns && cell.pieceName == PieceKind::pawn);
        cell.pieceScore = keep ? pieceKindValue(cell.pieceName) : 0;
    }
}

// Returns at the first case that applies: an empty side, one piece each, one against several, then
// several on both sides, where the full lists are compared. Wins for the computer may rewrite
// pieceScore on the board, in a look-ahead too, so a caller that needs the old scores must keep
// them itself.
HuntingModeResult checkHuntingMode(BoardTable& board, PieceColor computerColor,
                                   PieceColor playerColor, bool forLookAhead,
                                   bool* chaseOppositeWeakPiecesFirst) {
    if (!forLookAhead && chaseOppositeWeakPiecesFirst) *chaseOppositeWeakPiecesFirst = false;

    // Step 1-2: both sides' face-up pieces.
    SidePieces cpu, player;
    collect(board, computerColor, cpu);
    collect(board, playerColor, player);
    auto mark = [&](int first, int last, bool keepKings, bool keepPawns) {
        markPieceScores(board, cpu.cells, cpu.count, first, last, keepKings, keepPawns);
    };

    // Step 3.
    if (cpu.count == 0) return inHuntingModeCheckResultPlayerWin;
    if (player.count == 0) return inHuntingModeCheckResultCpuWin;

    // Step 4: best and second-best ranks.
    const int c1 = entry(board, cpu, 1).pieceRank;
    const int p1 = entry(board, player, 1).pieceRank;
    const bool twoEach = cpu.count >= 2 && player.count >= 2;
    // 100 fills in when either side lacks a second piece. Steps 5 to 7 return in those cases, so
    // step 9, the only reader of c2 and p2, sees real ranks.
    const int c2 = twoEach ? entry(board, cpu, 2).pieceRank : 100;
    const int p2 = twoEach ? entry(board, player, 2).pieceRank : 100;
    const bool cpuToAct = board.currentPlayerPieceColor == computerColor;
    const bool playerToAct = board.currentPlayerPieceColor == playerColor;

    // Step 5: one piece each; the parity of their distance says who gets the first capture.
    if (cpu.count == 1 && player.count == 1) {
        const Cell& a = entry(board, cpu, 1);
        const Cell& b = entry(board, player, 1);
        // Each one-cell step flips the parity, so a side that acts at an odd distance does so on
        // all its turns, and distance 1 allows the capture. At distance 3 with the computer to
        // act, the player then faces 2 or 4 and the computer an odd distance again. At an even
        // distance the waiting side has this advantage.
        const bool even = distance(cpu.cells[0], player.cells[0]) % 2 == 0;
        if (even) {
            if (cpuToAct && canCaptureByRank(b, a)) return inHuntingModeCheckResultPlayerWin;
            if (playerToAct && canCaptureByRank(a, b)) return inHuntingModeCheckResultCpuWin;
        } else {
            if (cpuToAct && canCaptureByRank(a, b)) return inHuntingModeCheckResultCpuWin;
            if (playerToAct && canCaptureByRank(b, a)) return inHuntingModeCheckResultPlayerWin;
        }
        return inHuntingModeCheckResultDraw;
    }

    // Step 6: the computer has one piece, the player several.
    if (cpu.count == 1) {
        const PieceKind kind = entry(board, cpu, 1).pieceName;
        if (kind == PieceKind::king) {
            return player.hasKing || player.pawns > 0 ? inHuntingModeCheckResultPlayerWin
                                                      : inHuntingModeCheckResultDraw;
        }
        if (kind == PieceKind::pawn) {
            return player.others >= 1 || player.pawns >= 1 ? inHuntingModeCheckResultPlayerWin
                                                           : inHuntingModeCheckResultNone;
        }
        // p1 is the player's best rank, so the computer's piece outranks the whole list here; only
        // a cannon keeps the outcome open.
        if (c1 < p1) {
            return player.cannons > 0 ? inHuntingModeCheckResultNone : inHuntingModeCheckResultDraw;
        }
        return inHuntingModeCheckResultPlayerWin;
    }

    // Step 7: the player has one piece, the computer several.
    if (player.count == 1) {
        const PieceKind kind = entry(board, player, 1).pieceName;
        if (kind == PieceKind::king) {
            if (!(cpu.hasKing || cpu.pawns > 0)) return inHuntingModeCheckResultDraw;
            // Without pawns, pawnMark is (0, 0) and pawnMarkLength 0. If the enemy king's row plus
            // column is even, no position is kept and only the computer's king has a value; if
            // odd, the two strongest pieces keep theirs as well.
            if (distance(cpu.pawnMark, player.cells[0]) % 2 == 0) {
                mark(cpu.pawnMarkLength, cpu.pawnMarkLength, true, true);
            } else {
                mark(1, 2, true, true);
            }
            return inHuntingModeCheckResultCpuWin;
        }
        if (kind == PieceKind::pawn) {
            if (!(cpu.others >= 1 || cpu.pawns >= 1)) return inHuntingModeCheckResultNone;
            // With two or more such pieces only positions 2 and 3 keep their value; the strongest
            // piece drops to 0, even a king.
            if (cpu.others >= 2) {
                mark(2, 3, false, false);
            } else {
                mark(1, 3, true, true);
            }
            return inHuntingModeCheckResultCpuWin;
        }
        if (p1 < c1) {
            return cpu.cannons > 0 ? inHuntingModeCheckResultNone : inHuntingModeCheckResultDraw;
        }
        mark(1, 3, true, false);
        return inHuntingModeCheckResultCpuWin;
    }

    // Step 8: walk both lists from the top while each side's entry beats the other's.
    int i = 1;
    int j = 1;
    for (;;) {
        const Cell& ci = entry(board, cpu, i);
        const Cell& pj = entry(board, player, j);
        if (ci.pieceName == PieceKind::cannon ||
            (player.hasKing && ci.pieceName == PieceKind::pawn))
            break;
        if (pj.pieceName == PieceKind::cannon || (cpu.hasKing && pj.pieceName == PieceKind::pawn))
            break;
        if (canCaptureByRank(ci, pj)) {
            ++i;
            // Equal pieces can take each other, so both lists advance. ci still refers to the
            // entry compared above, not to the new i.
            if (canCaptureByRank(pj, ci)) ++j;
        } else if (canCaptureByRank(pj, ci)) {
            ++j;
        } else {
            break;  // only a cannon can stand against a piece neither way, and cannons stop above
        }
        if (i > cpu.count || j > player.count) break;
    }

    // Step 9: the verdict.
    auto markHunters = [&](bool keepPawns) { mark(1, j + player.cannons, true, keepPawns); };
    if (c1 < p1) {
        // Enemy pawns threaten the king, so piece counts decide here and not the walk. Three
        // others accept one pawn, four accept two.
        if (cpu.hasKing && player.pawns > 0) {
            if (cpu.others >= 2 && c2 < p2 &&
                (player.pawns == 1 || player.pawns <= cpu.others - 2)) {
                markHunters(player.hasKing);
                return inHuntingModeCheckResultCpuWin;
            }
            return inHuntingModeCheckResultNone;
        }
        if (j < i && (c2 < p2 || i - j >= 2)) {
            markHunters(player.hasKing);
            return inHuntingModeCheckResultCpuWin;
        }
        return inHuntingModeCheckResultNone;
    }
    if (p1 < c1) {
        if (player.hasKing && cpu.pawns > 0) {
            if (player.others >= 2 && p2 < c2 &&
                (cpu.pawns == 1 || cpu.pawns <= player.others - 2) && cpu.count <= 4) {
                return inHuntingModeCheckResultPlayerWin;
            }
            return inHuntingModeCheckResultNone;
        }
        // Stricter than the computer's own win: a lead of 2 is enough against at most two computer
        // pieces, otherwise it takes 3.
        if (j >= i + 2 && (cpu.count <= 2 || j >= i + 3)) return inHuntingModeCheckResultPlayerWin;
        return inHuntingModeCheckResultNone;
    }
    if (cpu.hasKing && player.hasKing && cpu.pawns > 0 && player.pawns > 0) {
        return inHuntingModeCheckResultNone;
    }
    // The player has no pawns here, because the test above has returned when both sides hold a
    // king and pawns.
    if (cpu.hasKing && player.hasKing && cpu.pawns > 0 && c2 < p2) {
        markHunters(true);
        return inHuntingModeCheckResultCpuWin;
    }
    if (c2 < p2 && j <= i && cpu.count > player.count) {
        markHunters(player.hasKing);
        return inHuntingModeCheckResultCpuWin;
    }
    if (p2 < c2 && i < j && cpu.count < player.count && (cpu.count <= 2 || j >= i + 3)) {
        return inHuntingModeCheckResultPlayerWin;
    }
    if (c2 == p2 && j < i && cpu.count > player.count) {
        markHunters(player.hasKing);
        return inHuntingModeCheckResultCpuWin;
    }
    // Reached only with equal best ranks. The verdict stays None, and the flag alone tells the
    // caller.
    if (!forLookAhead && chaseOppositeWeakPiecesFirst && cpu.count == 2 &&
        (!cpu.hasKing || player.pawns == 0) && c2 < p2) {
        *chaseOppositeWeakPiecesFirst = true;
    }
    return inHuntingModeCheckResultNone;
}

}  // namespace hb
