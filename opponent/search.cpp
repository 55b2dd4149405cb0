// The computer's look-ahead: alpha-beta over the minimax of steps, captures and passes, exact at
// its root. Moves are made and taken back on the live board, five fields each.
#include "opponent/search.h"

#include <cstdlib>

#include "opponent/evaluation.h"
#include "opponent/make_move.h"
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
int64_t horizonValue(const SearchContext& ctx, const BoardTable& b, bool afterPass,
                     bool computerToMove) {
    const int64_t h = b.totalScore;
    if (afterPass || !fast::isFaceUp(b.currentPlayerPieceColor)) return h;
    const Cell* flat = &b.cells[0][0];
    int largest = 0;
    for (CellBits own = ctx.bits.faceUp[b.currentPlayerPieceColor]; own != 0; own &= own - 1) {
        const int at = __builtin_ctz(own);
        if (flat[at].pieceScore <= largest) continue;
        if (findThreateningPiece(b, ctx.bits, at) != PieceKind::none) largest = flat[at].pieceScore;
    }
    return computerToMove ? h - largest : h + largest;
}

// The trim rule of a node: the previous cell is the destination of the move that led here.
TrimRule trimRuleFor(const BoardTable& b, int maxDepth, int depth, int prevRow, int prevCol) {
    TrimRule rule;
    rule.keepFirst = b.uncoveredPieceCount >= boardCells;
    if (prevRow == 0) return rule;
    const Cell& prev = b.at(prevRow, prevCol);
    if (prev.pieceColor != pieceColorNone && prev.pieceName == PieceKind::cannon) return rule;
    rule.keepAll = false;
    rule.prevRow = prevRow;
    rule.prevCol = prevCol;
    rule.prevArea = prev.areaIndex;
    rule.reach = maxDepth - depth >= 3 ? 2 : maxDepth - depth;
    return rule;
}

// A node at the horizon, when nothing depends on the order in which its values come: the best of
// its moves valued at the horizon, and of the pass, within the window (alpha, beta). A move's
// value is at most its material for the computer (at least, for the player: being attacked only
// costs the mover), so a move whose material cannot beat the best so far is not looked at
// further, and one whose material cannot enter the window counts with its material as a bound.
// The pass is worth at most (at least) the material, and is valued the same way. The value
// returned is exact when it lies inside the window, and a bound on the exact value on the side
// of the window it lies on otherwise.
template <bool trimmed>
int64_t horizonNode(SearchContext& ctx, int maxDepth, int depth, bool afterPass, int prevRow,
                    int prevCol, bool computerToMove, int64_t alpha, int64_t beta) {
    BoardTable& b = ctx.board;
    const Cell* flat = &b.cells[0][0];
    const bool passAvailable = b.uncoveredPieceCount < boardCells;
    const int64_t openBound = computerToMove ? -infiniteScore : infiniteScore;
    int64_t best = openBound;
    bool cut = false;
    auto outsideWindow = [&](int64_t v) { return computerToMove ? v <= alpha : v >= beta; };
    TrimRule rule;
    if constexpr (trimmed) rule = trimRuleFor(b, maxDepth, depth, prevRow, prevCol);
    const bool anyMove =
        forEachMove<trimmed>(b, ctx.bits, rule, [&](int f, int t, bool step) HB_ALWAYS_INLINE {
            if (cut) return;
            ++ctx.nodes;
            const Cell& from = flat[f];
            const Cell& to = flat[t];
            const int64_t gain = step ? 0 : computerToMove ? to.pieceScore : -to.pieceScore;
            const int64_t material = b.totalScore + gain;
            if (computerToMove ? material <= best : material >= best) return;
            if (outsideWindow(material)) {
                best = material;
                return;
            }
            ctx.bits.toggleMove(f, t, from.pieceColor, from.pieceName, !step, to.pieceColor,
                                to.pieceName);
            const bool attacked = findThreateningPiece(b, ctx.bits, t, from) != PieceKind::none;
            ctx.bits.toggleMove(f, t, from.pieceColor, from.pieceName, !step, to.pieceColor,
                                to.pieceName);
            const int64_t value = !attacked        ? material
                                  : computerToMove ? material - from.pieceScore
                                                   : material + from.pieceScore;
            if (computerToMove ? value > best : value < best) best = value;
            cut = computerToMove ? best >= beta : best <= alpha;
        });
    if (!anyMove) {
        // Nothing to step or capture at the horizon: lost, or worth its material.
        if (!passAvailable) return computerToMove ? -(winScore - depth) : winScore - depth;
        return horizonValue(ctx, b, afterPass, computerToMove);
    }
    if (!cut && passAvailable && (computerToMove ? best < b.totalScore : best > b.totalScore)) {
        if (outsideWindow(b.totalScore)) return b.totalScore;
        const int64_t h = horizonValue(ctx, b, afterPass, computerToMove);
        if (computerToMove ? h > best : h < best) best = h;
    }
    return best;
}

// One node of the search: the side to move and what it compares its values by.
struct Node {
    bool computerToMove;
    int turn;           // the node's currentPlayTurn, given back after every child
    int64_t openBound;  // best before any child is valued

    explicit Node(const BoardTable& b)
        : computerToMove(b.currentPlayerPieceColor == b.player2PieceColor),
          turn(b.currentPlayTurn),
          openBound(computerToMove ? -infiniteScore : infiniteScore) {}

    // Larger for the computer, smaller for the player; a value of infinite magnitude never.
    bool better(int64_t value, int64_t than) const {
        if (isInfinite(value)) return false;
        return computerToMove ? value > than : value < than;
    }
    int64_t lost(int depth) const {
        return computerToMove ? -(winScore - depth) : winScore - depth;
    }
};

template <bool trimmed>
int64_t search(SearchContext& ctx, int maxDepth, int depth, bool afterPass, int prevRow,
               int prevCol, int64_t alpha, int64_t beta);

// A pass: the turn to the other side, one more piece counted uncovered while the child is
// searched. The previous cell stays the node's.
template <bool trimmed>
int64_t searchPass(SearchContext& ctx, const Node& node, int maxDepth, int depth, int prevRow,
                   int prevCol, int64_t alpha, int64_t beta) {
    BoardTable& b = ctx.board;
    ++ctx.nodes;
    fast::switchTurn(b);
    b.uncoveredPieceCount += 1;
    const int64_t v =
        search<trimmed>(ctx, maxDepth, depth + 1, true, prevRow, prevCol, alpha, beta);
    b.uncoveredPieceCount -= 1;
    fast::switchTurn(b, node.turn);
    return v;
}

// A step or capture made, valued and taken back. At the horizon it is valued on the bitboards
// alone: its material, less the mover when it lands where it can be taken (the cells would read
// the same). Deeper the other side's reply is searched; the trimmed search's previous cell
// becomes the move's destination.
template <bool trimmed>
int64_t searchMove(SearchContext& ctx, const Node& node, const Move& m, int maxDepth, int depth,
                   int prevRow, int prevCol, int64_t alpha, int64_t beta) {
    BoardTable& b = ctx.board;
    const int f = cellIndex(m.rowBefore, m.colBefore), t = cellIndex(m.rowAfter, m.colAfter);
    ++ctx.nodes;
    if (maxDepth - depth <= 0) {
        const Cell& from = b.at(m.rowBefore, m.colBefore);
        const Cell& to = b.at(m.rowAfter, m.colAfter);
        const bool capture = !m.isNoProgressMove;
        const int64_t gain = !capture ? 0 : node.computerToMove ? to.pieceScore : -to.pieceScore;
        ctx.bits.toggleMove(f, t, from.pieceColor, from.pieceName, capture, to.pieceColor,
                            to.pieceName);
        int64_t value = b.totalScore + gain;
        if (findThreateningPiece(b, ctx.bits, t, from) != PieceKind::none) {
            value += node.computerToMove ? -from.pieceScore : from.pieceScore;
        }
        ctx.bits.toggleMove(f, t, from.pieceColor, from.pieceName, capture, to.pieceColor,
                            to.pieceName);
        return value;
    }
    const fast::MoveUndo undo = fast::makeMove(b, f, t, fast::MoveBookkeeping::capture, &ctx.bits);
    fast::switchTurn(b);
    const int64_t value =
        trimmed
            ? search<trimmed>(ctx, maxDepth, depth + 1, false, m.rowAfter, m.colAfter, alpha, beta)
            : search<trimmed>(ctx, maxDepth, depth + 1, false, prevRow, prevCol, alpha, beta);
    fast::switchTurn(b, node.turn);
    fast::unmakeMove(b, undo, &ctx.bits);
    return value;
}

// Captures first, the most valuable victim first; then the steps. Otherwise list order.
void orderMoves(const BoardTable& b, MoveList& list) {
    const Cell* flat = &b.cells[0][0];
    int key[fast::maxMoves];
    for (int i = 0; i < list.totalCount; ++i) {
        const Move& m = list.moves[i];
        key[i] = m.isNoProgressMove ? -1 : flat[cellIndex(m.rowAfter, m.colAfter)].pieceScore;
    }
    for (int i = 1; i < list.totalCount; ++i) {
        const Move m = list.moves[i];
        const int k = key[i];
        int j = i;
        for (; j > 0 && key[j - 1] < k; --j) {
            list.moves[j] = list.moves[j - 1];
            key[j] = key[j - 1];
        }
        list.moves[j] = m;
        key[j] = k;
    }
}

// The minimax value of the node within the window (alpha, beta), the computer maximising:
// exact when it lies inside the window; when it does not, a bound on the exact value on that
// side (alpha-beta, failing soft). A node stops at the first value that leaves the window on its
// own side, since no later move could bring the node's value back into it: a node's value does
// not depend on the order of its moves, so neither does the search's result. What does depend on
// order is kept: the trimmed search lets moves through by their list order before any is
// reordered, the pass comes first, and the player's replies at depth 2, when they write
// childConnectionScore, are searched in list order with an open window, so that every reply that
// improves the best is found as it would be one after another.
template <bool trimmed>
int64_t search(SearchContext& ctx, int maxDepth, int depth, bool afterPass, int prevRow,
               int prevCol, int64_t alpha, int64_t beta) {
    BoardTable& b = ctx.board;
    const Node node(b);
    const bool atHorizon = maxDepth - depth <= 0;
    const bool passOpen = b.uncoveredPieceCount < boardCells;
    // The player's replies at depth 2 write childConnectionScore as the best one improves.
    const bool connectionNode = !node.computerToMove && depth == 2 && ctx.useConnectionScore;
    if (connectionNode) {
        alpha = -infiniteScore;
        beta = infiniteScore;
    }

    if (atHorizon && !connectionNode) {
        return horizonNode<trimmed>(ctx, maxDepth, depth, afterPass, prevRow, prevCol,
                                    node.computerToMove, alpha, beta);
    }

    // Step 1. The side's steps and captures; the trimmed search lists only those it lets
    // through.
    MoveList list;
    bool anyMove;
    if constexpr (trimmed) {
        anyMove =
            listMoves<true>(b, ctx.bits, list, trimRuleFor(b, maxDepth, depth, prevRow, prevCol));
    } else {
        anyMove = listMoves<false>(b, ctx.bits, list);
    }

    // Step 2. No step or capture: lost when nothing is left to uncover, else pass.
    if (!anyMove) {
        int64_t value;
        if (!passOpen) {
            value = node.lost(depth);
        } else if (afterPass || atHorizon) {
            value = horizonValue(ctx, b, afterPass, node.computerToMove);
        } else {
            value = searchPass<trimmed>(ctx, node, maxDepth, depth, prevRow, prevCol, alpha, beta);
        }
        return isInfinite(value) ? node.openBound : value;
    }

    int64_t best = node.openBound;
    // The window of a child: narrowed on the node's side by the best so far.
    auto childAlpha = [&]() { return node.computerToMove && best > alpha ? best : alpha; };
    auto childBeta = [&]() { return !node.computerToMove && best < beta ? best : beta; };
    auto cutOff = [&]() { return node.computerToMove ? best >= beta : best <= alpha; };

    // Step 3. The pass comes first while anything is covered.
    if (passOpen) {
        const int64_t value = atHorizon ? horizonValue(ctx, b, afterPass, node.computerToMove)
                                        : searchPass<trimmed>(ctx, node, maxDepth, depth, prevRow,
                                                              prevCol, childAlpha(), childBeta());
        if (node.better(value, best)) best = value;
        if (cutOff()) return best;
    }

    // Step 4. Every move, made and taken back in place.
    if (!connectionNode) orderMoves(b, list);
    for (int i = 0; i < list.totalCount; ++i) {
        const Move& m = list.moves[i];
        const int64_t value = searchMove<trimmed>(ctx, node, m, maxDepth, depth, prevRow, prevCol,
                                                  childAlpha(), childBeta());
        if (!node.better(value, best)) continue;
        best = value;
        if (connectionNode) {
            ctx.childConnectionScore = getAllPiecesConnectionScore(
                b, 0, 0, m.isNoProgressMove, 0, false, ctx.chaseOppositeWeakPiecesFirst);
        }
        if (cutOff()) break;
    }

    // Step 5.
    return best;
}

}  // namespace

int64_t fullSearch(SearchContext& ctx, int maxDepth, int depth, bool afterPass, int prevRow,
                   int prevCol) {
    const fast::BoardUnchanged guard(ctx.board, "fullSearch");
    ctx.bits.compute(ctx.board);
    return search<false>(ctx, maxDepth, depth, afterPass, prevRow, prevCol, -infiniteScore,
                         infiniteScore);
}

int64_t trimSearch(SearchContext& ctx, int maxDepth, int depth, bool afterPass, int prevRow,
                   int prevCol) {
    const fast::BoardUnchanged guard(ctx.board, "trimSearch");
    ctx.bits.compute(ctx.board);
    return search<true>(ctx, maxDepth, depth, afterPass, prevRow, prevCol, -infiniteScore,
                        infiniteScore);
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
            const fast::MoveUndo undo =
                fast::makeMove(b, m.rowBefore, m.colBefore, m.rowAfter, m.colAfter,
                               fast::MoveBookkeeping::piecesOnly);
            ++ctx.nodes;
            propagateThreats(ctx, maxDepth, depth + 1);
            fast::unmakeMove(b, undo);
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
