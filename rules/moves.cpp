// The move generator and the threat tests over a board table.
#include "rules/moves.h"

namespace hb {

namespace {

// Row and column steps in the order every scan of the rules uses.
constexpr int directionRow[4] = {-1, 1, 0, 0};
constexpr int directionCol[4] = {0, 0, -1, 1};

}  // namespace

bool hasLegalMove(const BoardTable& board, int row, int col) {
    const bool isCannon = board.at(row, col).pieceName == PieceKind::cannon;
    for (int d = 0; d < 4; ++d) {
        int r = row + directionRow[d];
        int c = col + directionCol[d];
        while (isOnBoard(r, c)) {
            if (canMoveTo(board, row, col, r, c, true)) return true;
            if (!isCannon) break;
            r += directionRow[d];
            c += directionCol[d];
        }
    }
    return false;
}

void listPossibleMoves(const BoardTable& board, PossibleMoveList& list) {
    const PieceColor own = board.currentPlayerPieceColor;
    const PieceColor opposite = board.currentOppositePieceColor;
    for (int row = 1; row <= boardRows; ++row) {
        for (int col = 1; col <= boardColumns; ++col) {
            const Cell& mover = board.at(row, col);
            if (mover.pieceColor != own) continue;
            if (mover.pieceName == PieceKind::cannon) {
                for (int d = 0; d < 4; ++d) {
                    const int dr = directionRow[d];
                    const int dc = directionCol[d];
                    int r = row + dr;
                    int c = col + dc;
                    if (!isOnBoard(r, c)) continue;
                    if (board.at(r, c).pieceColor == pieceColorNone) {
                        addPossibleMove(list, row, col, r, c, true);
                    }
                    bool screen = false;
                    for (; isOnBoard(r, c); r += dr, c += dc) {
                        const PieceColor color = board.at(r, c).pieceColor;
                        if (color == pieceColorNone) continue;
                        if (!screen) {
                            screen = true;
                            continue;
                        }
                        if (color == opposite) addPossibleMove(list, row, col, r, c, false);
                        break;
                    }
                }
            } else {
                for (int d = 0; d < 4; ++d) {
                    const int r = row + directionRow[d];
                    const int c = col + directionCol[d];
                    if (!isOnBoard(r, c)) continue;
                    const Cell& target = board.at(r, c);
                    if (target.pieceColor == pieceColorNone) {
                        addPossibleMove(list, row, col, r, c, true);
                    } else if (target.pieceColor == opposite && canCaptureByRank(mover, target)) {
                        addPossibleMove(list, row, col, r, c, false);
                    }
                }
            }
        }
    }
    list.index = 1;
}

PieceKind findThreateningPiece(const BoardTable& board, int row, int col) {
    const PieceColor opposite = board.currentOppositePieceColor;
    // A cannon beyond exactly one screen, along the column and then along the row.
    for (int d = 0; d < 4; ++d) {
        bool screen = false;
        for (int r = row + directionRow[d], c = col + directionCol[d]; isOnBoard(r, c);
             r += directionRow[d], c += directionCol[d]) {
            const Cell& cell = board.at(r, c);
            if (cell.pieceColor == pieceColorNone) continue;
            if (!screen) {
                screen = true;
                continue;
            }
            if (cell.pieceColor == opposite && canMoveTo(board, r, c, row, col, true)) {
                return cell.pieceName;
            }
            break;
        }
    }
    for (int d = 0; d < 4; ++d) {
        const int r = row + directionRow[d];
        const int c = col + directionCol[d];
        if (!isOnBoard(r, c)) continue;
        const Cell& cell = board.at(r, c);
        if (cell.pieceColor == opposite && canMoveTo(board, r, c, row, col, true)) {
            return cell.pieceName;
        }
    }
    return PieceKind::none;
}

}  // namespace hb
