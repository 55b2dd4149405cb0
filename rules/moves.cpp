// The move generator and the threat tests over a board table.
#include "rules/moves.h"

namespace hb {

namespace {

// Row and column steps in the order every scan of the rules uses.
constexpr int directionRow[4] = {-1, 1, 0, 0};
constexpr int directionCol[4] = {0, 0, -1, 1};

// For every cell (row-major index) its neighbour in each direction, -1 off the board.
struct NeighbourTable {
    // int8_t is wide enough for the 32 cell indices and the -1 mark.
    int8_t next[boardCells][4];
};

// Turns each index into a 1-based row and column, steps once, and turns the result back. Index 0
// is row 1, column 1: its row - 1 and column - 1 entries are -1, and its row + 1 entry is
// boardColumns.
constexpr NeighbourTable makeNeighbourTable() {
    NeighbourTable table{};
    for (int p = 0; p < boardCells; ++p) {
        const int row = p / boardColumns + 1;
        const int col = p % boardColumns + 1;
        for (int d = 0; d < 4; ++d) {
            const int r = row + directionRow[d];
            const int c = col + directionCol[d];
            table.next[p][d] =
                static_cast<int8_t>(isOnBoard(r, c) ? (r - 1) * boardColumns + (c - 1) : -1);
        }
    }
    return table;
}

// Built at compile time, so it is ready before any code can scan with it.
constexpr NeighbourTable neighbourTable = makeNeighbourTable();

}  // namespace

// Leaves legality to canMoveTo, so an empty or face-down cell yields false. Stops at the first
// move found.
bool hasLegalMove(const BoardTable& board, int row, int col) {
    const bool isCannon = board.at(row, col).pieceName == PieceKind::cannon;
    for (int d = 0; d < 4; ++d) {
        int r = row + directionRow[d];
        int c = col + directionCol[d];
        while (isOnBoard(r, c)) {
            if (canMoveTo(board, row, col, r, c, true)) return true;
            // Only a cannon can reach past its neighbour, so for other kinds the rest of the line
            // is not tried.
            if (!isCannon) break;
            r += directionRow[d];
            c += directionCol[d];
        }
    }
    return false;
}

// Applies the rules inline instead of calling canMoveTo for each pair; a change to the rules in
// one must be made in the other. Records are appended at `index`, so the caller clears the list if
// it wants these moves alone.
void listPossibleMoves(const BoardTable& board, PossibleMoveList& list) {
    const PieceColor own = board.currentPlayerPieceColor;
    const PieceColor opposite = board.currentOppositePieceColor;
    const Cell* cells = &board.cells[0][0];
    for (int from = 0; from < boardCells; ++from) {
        const Cell& mover = cells[from];
        if (mover.pieceColor != own) continue;
        const int row = from / boardColumns + 1;
        const int col = from % boardColumns + 1;
        const int8_t* next = neighbourTable.next[from];
        if (mover.pieceName == PieceKind::cannon) {
            for (int d = 0; d < 4; ++d) {
                int to = next[d];
                if (to < 0) continue;
                if (cells[to].pieceColor == pieceColorNone) {
                    addPossibleMove(list, row, col, to / boardColumns + 1, to % boardColumns + 1,
                                    true);
                }
                // The scan starts again at the neighbour, so an adjacent piece can be the screen.
                // For cannon, empty, piece, empty, opponent, it records a step to the first empty
                // cell and a capture of the opponent.
                bool screen = false;
                for (; to >= 0; to = neighbourTable.next[to][d]) {
                    const PieceColor color = cells[to].pieceColor;
                    if (color == pieceColorNone) continue;
                    if (!screen) {
                        // Any piece serves as the screen, whatever its army and whether face up or
                        // face down.
                        screen = true;
                        continue;
                    }
                    // `opposite` is the face-up colour code, so a face-down second piece is no
                    // target, yet it still ends the line at the break below.
                    if (color == opposite) {
                        addPossibleMove(list, row, col, to / boardColumns + 1,
                                        to % boardColumns + 1, false);
                    }
                    break;
                }
            }
        } else {
            for (int d = 0; d < 4; ++d) {
                const int to = next[d];
                if (to < 0) continue;
                const Cell& target = cells[to];
                if (target.pieceColor == pieceColorNone) {
                    addPossibleMove(list, row, col, to / boardColumns + 1, to % boardColumns + 1,
                                    true);
                } else if (target.pieceColor == opposite && canCaptureByRank(mover, target)) {
                    addPossibleMove(list, row, col, to / boardColumns + 1, to % boardColumns + 1,
                                    false);
                }
            }
        }
    }
    // Filling is over, so `index` turns from write slot into cursor; totalCount keeps the number
    // of records.
    list.index = 1;
}

// Answers with the first threat in scan order, not the strongest. The cell should hold a face-up
// piece: a face-down one gives none, and for an empty one canMoveTo would accept a neighbour's
// plain step.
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
            // Scanning outward from the target works because the screen count is the same from
            // both ends. canMoveTo rejects a second piece that is not a cannon, as it is not
            // adjacent.
            if (cell.pieceColor == opposite && canMoveTo(board, r, c, row, col, true)) {
                return cell.pieceName;
            }
            break;
        }
    }
    // An adjacent cannon is not reported here: canMoveTo counts two occupied cells, where a
    // cannon's capture needs three.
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
