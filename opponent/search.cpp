// The computer's look-ahead. Moves are made and taken back on the live board, five fields each.
#include "opponent/search.h"

#include <cstdlib>

#include "opponent/evaluation.h"
#include "opponent/move_gen.h"

namespace hb {

using fast::Move;
using fast::MoveList;

namespace {

constexpr bool isInfinite(int64_t v) {
    return v == infiniteScore || v == -infiniteScore;
}

// Value of stopping here for the side to move: material, less the side's most valuable piece that
// is attacked (unless nothing moved since the last pass).
int64_t horizonValue(const BoardTable& b, bool afterPass, bool computerToMove) {
    int64_t h = b.totalScore;
    if (afterPass) return h;
    int largest = 0;
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& x = b.at(r, c);
            if (x.pieceColor != b.currentPlayerPieceColor || x.pieceScore <= largest) continue;
            if (fast::findThreateningPiece(b, r, c) != PieceKind::none) largest = x.pieceScore;
        }
    }
    return computerToMove ? h - largest : h + largest;
}

// The trimmed search lets a move through when it is a capture, a cannon move, the node's first
// valued move, or a step near the last move or into contact with the enemy.
bool trimAllows(const BoardTable& b, const Move& m, int maxDepth, int depth, int prevRow,
                int prevCol, bool bestOpen) {
    if (prevRow == 0 || !m.isNoProgressMove || bestOpen) return true;
    const Cell& prev = b.at(prevRow, prevCol);
    const Cell& mover = b.at(m.rowBefore, m.colBefore);
    if (prev.pieceColor != pieceColorNone && prev.pieceName == PieceKind::cannon) return true;
    if (mover.pieceName == PieceKind::cannon) return true;
    if (mover.areaIndex != prev.areaIndex) return false;
    int reach = maxDepth - depth;
    if (reach >= 3) reach = 2;
    const int distance = std::abs(m.rowBefore - prevRow) + std::abs(m.colBefore - prevCol);
    if (distance <= reach) return true;
    for (int d = 0; d < 4; ++d) {
        const int r = m.rowAfter + fast::dirRow[d], c = m.colAfter + fast::dirCol[d];
        if (fast::onBoard(r, c) && b.at(r, c).pieceColor == b.currentOppositePieceColor) {
            return true;
        }
    }
    return false;
}

template <bool trimmed>
int64_t search(SearchContext& ctx, int maxDepth, int depth, bool afterPass, int prevRow,
               int prevCol) {
    BoardTable& b = ctx.board;
    const bool computerToMove = b.currentPlayerPieceColor == b.player2PieceColor;
    const int nodeTurn = b.currentPlayTurn;
    const int64_t openBound = computerToMove ? -infiniteScore : infiniteScore;
    int64_t best = openBound;
    auto better = [computerToMove](int64_t value, int64_t than) {
        if (isInfinite(value)) return false;
        return computerToMove ? value > than : value < than;
    };
    auto pass = [&]() {
        ++ctx.nodes;
        fast::switchTurn(b);
        b.uncoveredPieceCount += 1;
        const int64_t v = search<trimmed>(ctx, maxDepth, depth + 1, true, prevRow, prevCol);
        b.uncoveredPieceCount -= 1;
        fast::switchTurn(b, nodeTurn);
        return v;
    };

    // Step 1. The side's steps and captures.
    MoveList list;
    fast::listPossibleMoves(b, list);

    // Step 2. Nothing to step or capture: lost when nothing is left to uncover, else pass.
    if (list.totalCount == 0) {
        int64_t value;
        if (b.uncoveredPieceCount >= boardCells) {
            value = computerToMove ? -(winScore - depth) : winScore - depth;
        } else if (afterPass || maxDepth - depth <= 0) {
            value = horizonValue(b, afterPass, computerToMove);
        } else {
            value = pass();
        }
        return isInfinite(value) ? openBound : value;
    }

    // Step 3. The pass comes first while anything is covered.
    if (b.uncoveredPieceCount < boardCells) {
        const int64_t value =
            maxDepth - depth <= 0 ? horizonValue(b, afterPass, computerToMove) : pass();
        if (better(value, best)) best = value;
    }

    // Step 4. Every move in list order, made and taken back in place.
    const PieceColor victimColor = b.currentOppositePieceColor;
    for (int i = 0; i < list.totalCount; ++i) {
        const Move& m = list.moves[i];
        if constexpr (trimmed) {
            if (!trimAllows(b, m, maxDepth, depth, prevRow, prevCol, best == openBound)) continue;
        }
        Cell& from = b.at(m.rowBefore, m.colBefore);
        Cell& to = b.at(m.rowAfter, m.colAfter);
        const fast::PieceFields saved = fast::savePiece(to);
        fast::copyPiece(to, from);
        from.pieceColor = pieceColorNone;
        const bool capture = !m.isNoProgressMove;
        if (capture) {
            b.deadPiecesCount[victimColor] += 1;
            b.totalScore += computerToMove ? saved.pieceScore : -saved.pieceScore;
        }
        ++ctx.nodes;

        int64_t value;
        if (maxDepth - depth <= 0) {
            value = b.totalScore;
            if (fast::findThreateningPiece(b, m.rowAfter, m.colAfter) != PieceKind::none) {
                value += computerToMove ? -to.pieceScore : to.pieceScore;
            }
        } else {
            fast::switchTurn(b);
            if constexpr (trimmed) {
                value = search<trimmed>(ctx, maxDepth, depth + 1, false, m.rowAfter, m.colAfter);
            } else {
                value = search<trimmed>(ctx, maxDepth, depth + 1, false, prevRow, prevCol);
            }
        }

        fast::switchTurn(b, nodeTurn);
        if (capture) {
            b.deadPiecesCount[victimColor] -= 1;
            b.totalScore -= computerToMove ? saved.pieceScore : -saved.pieceScore;
        }
        fast::copyPiece(from, to);
        fast::restorePiece(to, saved);

        if (better(value, best)) {
            best = value;
            if (!computerToMove && depth == 2 && ctx.useConnectionScore) {
                ctx.childConnectionScore = getAllPiecesConnectionScore(
                    b, 0, 0, m.isNoProgressMove, 0, false, ctx.chaseOppositeWeakPiecesFirst);
            }
        }
    }

    // Step 5.
    return best;
}

}  // namespace

int64_t fullSearch(SearchContext& ctx, int maxDepth, int depth, bool afterPass, int prevRow,
                   int prevCol) {
    return search<false>(ctx, maxDepth, depth, afterPass, prevRow, prevCol);
}

int64_t trimSearch(SearchContext& ctx, int maxDepth, int depth, bool afterPass, int prevRow,
                   int prevCol) {
    return search<true>(ctx, maxDepth, depth, afterPass, prevRow, prevCol);
}

void clearThreatRecords(BoardTable& board) {
    for (auto& row : board.cells) {
        for (Cell& cell : row) {
            cell.threatenedRow = 0;
            cell.threatenedDepth = noThreatDepth;
            cell.threatenedScore = -1;
        }
    }
}

void propagateThreats(SearchContext& ctx, int maxDepth, int depth) {
    BoardTable& b = ctx.board;
    MoveList list;
    fast::listPossibleMoves(b, list);
    for (int i = 0; i < list.totalCount; ++i) {
        const Move& m = list.moves[i];
        Cell& from = b.at(m.rowBefore, m.colBefore);
        Cell& to = b.at(m.rowAfter, m.colAfter);
        if (!m.isNoProgressMove && (to.threatenedRow == 0 || depth < to.threatenedDepth ||
                                    from.pieceScore > to.threatenedScore)) {
            to.threatenedRow = m.rowBefore;
            to.threatenedCol = m.colBefore;
            to.threatenedDepth = static_cast<int8_t>(depth);
            to.threatenedName = from.pieceName;
            to.threatenedPieceIndex = from.pieceIndex;
            to.threatenedScore = from.pieceScore;
            to.threatenedRank = from.pieceRank;
        }
        if (maxDepth - depth > 0) {
            // The player moves again at once: no side switch and no capture bookkeeping.
            const fast::PieceFields saved = fast::savePiece(to);
            fast::copyPiece(to, from);
            from.pieceColor = pieceColorNone;
            ++ctx.nodes;
            propagateThreats(ctx, maxDepth, depth + 1);
            fast::copyPiece(from, to);
            fast::restorePiece(to, saved);
        }
    }
}

void simulateCapturesOnSquare(BoardTable& copy, int row, int col) {
    MoveList list;
    fast::listPossibleMoves(copy, list);
    for (int i = 0; i < list.totalCount; ++i) {
        const Move& m = list.moves[i];
        if (m.isNoProgressMove || m.rowAfter != row || m.colAfter != col) continue;
        // The list was made at entry: an origin emptied by a deeper exchange copies an empty cell.
        Cell& from = copy.at(m.rowBefore, m.colBefore);
        fast::copyPiece(copy.at(row, col), from);
        from.pieceColor = pieceColorNone;
        fast::switchTurn(copy);
        simulateCapturesOnSquare(copy, row, col);
    }
}

}  // namespace hb
