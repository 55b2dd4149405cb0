// The deal, the turn switch, table copies, piece look-up, capture counters, piece values and areas.
#include "rules/board.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "rules/random.h"

namespace hb {

namespace {

// Deals the pieces and keeps the board's counts, scores and areas in step with its cells.
// `dealPieces` shuffles a checkerboard arrangement, turns its numbers into covered cells and sets
// who begins. After a capture, `markPieceDead` must come before `updatePieceScoresAfterCapture`,
// which reads its counts and king flags, and that before `switchTurn`, since the scoring takes the
// player whose turn it is as the capturer. Rows and columns count from 1 through `at`, but from 0
// in `cells`.
constexpr int position(int row, int col) {
    return (row - 1) * boardColumns + (col - 1);
}

// Deal numbers up to `piecesPerSide` are red and higher ones black. Both ends of the row and
// column ranges are included.
int redCount(const int8_t dealNumber[boardCells], int firstRow, int lastRow, int firstCol,
             int lastCol) {
    int count = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            if (dealNumber[position(r, c)] <= piecesPerSide) ++count;
        }
    }
    return count;
}

// A lopsided block is let through by chance, a very lopsided one never.
bool blockPasses(const int8_t dealNumber[boardCells], int firstRow, int lastRow, int firstCol,
                 int lastCol, const DrawFunction& draw) {
    const int count = redCount(dealNumber, firstRow, lastRow, firstCol, lastCol);
    if (count > 2 && count < 10) return true;
    // Drawn even when the count alone settles the answer, which keeps the generator's sequence.
    // Counts 2 and 10 pass on draws up to 5; 1 and 11 fail on any draw.
    const int x = draw(10);
    return !(x >= 6 || count <= 1 || count >= 11);
}

}  // namespace

DealArrangement sourceArrangement() {
    DealArrangement source;
    int nextRed = 1;
    int nextBlack = piecesPerSide + 1;
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            // Neighbouring cells alternate: row 1 starts with red 1, then the first black number,
            // `piecesPerSide + 1`. The counters run on across rows, so no number repeats.
            source.dealNumber[position(r, c)] =
                static_cast<int8_t>((r + c) % 2 == 0 ? nextRed++ : nextBlack++);
        }
    }
    return source;
}

// Judges how evenly the reds are spread. Borderline counts use `draw`, so the same arrangement can
// pass one time and fail another. The number of draws depends on where the check stops, so
// reordering the tests changes the draws that follow.
bool isBalancedArrangement(const int8_t dealNumber[boardCells], const DrawFunction& draw) {
    for (int r = 1; r <= boardRows; ++r) {
        const int count = redCount(dealNumber, r, r, 1, boardColumns);
        if (count <= 1 || count >= 7) {
            const int x = draw(10);
            // With 1 or 7 reds a row fails on draws from 9; with a single colour, from 5. On a
            // draw of 6, a row with 7 reds goes on and an all-red row fails the deal.
            if (x >= 9 || (x >= 5 && (count == 0 || count == boardColumns))) return false;
        }
    }
    for (int r = 1; r <= 2; ++r) {
        const int count = redCount(dealNumber, r, r + 1, 1, boardColumns);
        if (count <= 3 || count >= 13) return false;
    }
    for (int s = 1; s <= 6; ++s) {
        if (!blockPasses(dealNumber, 1, 4, s, s + 2, draw)) return false;
        // Blocks here are four columns wide, so a start at 5 already reaches column 8.
        if (s <= 5) {
            if (!blockPasses(dealNumber, 1, 3, s, s + 3, draw)) return false;
            if (!blockPasses(dealNumber, 2, 4, s, s + 3, draw)) return false;
        }
    }
    return true;
}

// Shuffles in two to four passes, each rearranging the result of the one before. It ends at the
// first pass, from the second on, that `isBalancedArrangement` accepts, or at the fourth whatever
// the check says.
DealArrangement shuffleDeal(const DrawFunction& draw) {
    // Out-of-range draws from a faulty source are pulled into range rather than read past the end.
    auto drawSlot = [&draw]() { return std::clamp(draw(boardCells), 1, boardCells); };
    DealArrangement source = sourceArrangement();
    DealArrangement target;
    for (int pass = 1; pass <= 4; ++pass) {
        bool taken[boardCells + 1] = {};
        for (int p = 0; p < boardCells; ++p) {
            int slot = drawSlot();
            int tryInCycle = 0;
            while (taken[slot]) {
                // A taken slot is followed by two fresh draws, then a step to the next slot, in
                // turn. A draw of 5, then 5 and 9 again, all taken, leads to slot 10; after the
                // last slot comes 1.
                slot = tryInCycle < 2 ? drawSlot() : slot % boardCells + 1;
                tryInCycle = (tryInCycle + 1) % 3;
            }
            taken[slot] = true;
            // `taken` lets a slot be used once per pass, so the result holds the same numbers in
            // another order.
            target.dealNumber[p] = source.dealNumber[slot - 1];
        }
        target.passes = pass;
        // The fourth pass still runs the check: its draws belong to the generator's sequence.
        if (pass >= 2 && (isBalancedArrangement(target.dealNumber, draw) || pass == 4)) break;
        source = target;
    }
    return target;
}

void resetCoveredPieceCounts(BoardTable& board) {
    for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
        board.coveredPieceCounts[color][0] = 0;
        for (int k = 1; k <= pieceKindCount; ++k) {
            board.coveredPieceCounts[color][k] = static_cast<int8_t>(pieceSet[k].count);
        }
    }
}

void fillBoardFromDeal(BoardTable& board, const DealArrangement& deal) {
    // Clears the turn, action, player colours and dead counts too, so `dealPieces` sets the turn
    // and action only after this.
    board = BoardTable{};
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const int number = deal.dealNumber[position(r, c)];
            const int index = dealNumberPieceIndex(number);
            const PieceKind kind = kindOfPieceIndex(index);
            Cell& cell = board.at(r, c);
            cell.pieceColor = coveredColorOf(dealNumberColor(number));
            cell.pieceIndex = static_cast<int8_t>(index);
            cell.pieceName = kind;
            cell.pieceRank = static_cast<int8_t>(pieceSet[static_cast<int>(kind)].rank);
            cell.pieceScore = pieceKindValue(kind);
            // Lasts until `updateAreas` runs, which gives covered cells 0.
            cell.areaIndex = 1;
        }
    }
    resetCoveredPieceCounts(board);
}

void dealPieces(BoardTable& board, WhoFirst whoFirstSetting) {
    fillBoardFromDeal(board, shuffleDeal([](int n) { return random(n); }));
    switch (whoFirstSetting) {
        case whoFirstPlayer:
            board.currentPlayTurn = 1;
            board.action = actionIdle;
            break;
        case whoFirstCpu:
            board.currentPlayTurn = 2;
            board.action = actionCheckPossiblePosition;
            break;
        default:
            board.currentPlayTurn = 1;
            board.action = actionDecideWhoFirst;
            break;
    }
}

// A turn of 1 or 2 is set as given; any other value, such as the 0 from `copyBoardTable`, passes
// the turn to the other player. The current colours are copies of the players' colours, so call
// this again when those change.
void switchTurn(BoardTable& board, int turn) {
    if (turn == 1 || turn == 2) {
        board.currentPlayTurn = static_cast<int8_t>(turn);
    } else {
        board.currentPlayTurn = board.currentPlayTurn == 1 ? 2 : 1;
    }
    if (board.currentPlayTurn == 1) {
        board.currentPlayerPieceColor = board.player1PieceColor;
        board.currentOppositePieceColor = board.player2PieceColor;
    } else {
        board.currentPlayerPieceColor = board.player2PieceColor;
        board.currentOppositePieceColor = board.player1PieceColor;
    }
}

// Carries the cells' piece fields and areas, the player colours, the uncovered and dead counts,
// totalScore, and the covered counts and pawn multiples (table-wide values of the match), and sets
// the turn. The king-dead flags, area counts, screen positions and search fields of `to` are left
// as they are.
void copyBoardTable(const BoardTable& from, BoardTable& to, bool copyCells, bool switchTurnToo,
                    bool resetThreats) {
    if (copyCells) {
        for (int r = 0; r < boardRows; ++r) {
            for (int c = 0; c < boardColumns; ++c) {
                const Cell& src = from.cells[r][c];
                Cell& dst = to.cells[r][c];
                dst.pieceColor = src.pieceColor;
                dst.pieceIndex = src.pieceIndex;
                dst.pieceScore = src.pieceScore;
                dst.pieceName = src.pieceName;
                dst.pieceRank = src.pieceRank;
                dst.areaIndex = src.areaIndex;
                if (resetThreats) {
                    dst.threatenedRow = 0;
                    dst.threatenedCol = 0;
                    dst.threatenedName = PieceKind::none;
                    dst.threatenedPieceIndex = 0;
                    dst.threatenedDepth = noThreatDepth;
                }
            }
        }
        to.player1PieceColor = from.player1PieceColor;
        to.player2PieceColor = from.player2PieceColor;
        to.uncoveredPieceCount = from.uncoveredPieceCount;
        to.totalScore = from.totalScore;
        to.deadPiecesCount[0] = 0;
        to.deadPiecesCount[pieceColorRed] = from.deadPiecesCount[pieceColorRed];
        to.deadPiecesCount[pieceColorBlack] = from.deadPiecesCount[pieceColorBlack];
        // Copies the rows of all three colour indexes in one run; a change to the array's shape
        // must change this length too.
        std::copy(&from.coveredPieceCounts[0][0],
                  &from.coveredPieceCounts[0][0] + 3 * (pieceKindCount + 1),
                  &to.coveredPieceCounts[0][0]);
        std::copy(from.pawnMultiple, from.pawnMultiple + 3, to.pawnMultiple);
    }
    to.currentPlayTurn = from.currentPlayTurn;
    // 0 passes the turn on; the copied turn itself only renews the current colours from the
    // players' colours in `to`.
    switchTurn(to, switchTurnToo ? 0 : to.currentPlayTurn);
}

CellPos findPieceCell(const BoardTable& board, PieceColor color, int pieceIndex) {
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& cell = board.at(r, c);
            // The colour must match exactly, so a covered piece is not found under its uncovered
            // colour. Without a match a default `CellPos` comes back.
            if (cell.pieceColor == color && cell.pieceIndex == pieceIndex) return {r, c};
        }
    }
    return {};
}

void markPieceDead(BoardTable& board, PieceColor color, int pieceIndex) {
    // A covered colour or none changes nothing. The king flag below goes by which player has the
    // colour, so player colours must be set first.
    if (!isUncoveredColor(color)) return;
    ++board.deadPiecesCount[color];
    if (kindOfPieceIndex(pieceIndex) == PieceKind::king) {
        if (color == board.player1PieceColor) {
            board.playe1KingIsDead = true;
        } else {
            board.playe2KingIsDead = true;
        }
    }
}

void decreaseCoveredCount(BoardTable& board, PieceColor color, PieceKind kind) {
    if (!isUncoveredColor(color) || kind == PieceKind::none) return;
    // Nothing stops the count at 0, so call this only once for a piece.
    --board.coveredPieceCounts[color][static_cast<int>(kind)];
}

void updatePieceScoresAfterCapture(BoardTable& board, PieceColor capturerColor,
                                   PieceKind capturedKind) {
    if (!isUncoveredColor(capturerColor)) return;
    const PieceColor victimColor = otherColor(capturerColor);
    const bool capturerIsPlayer1 = board.currentPlayTurn == 1;
    const bool capturerKingDead =
        capturerIsPlayer1 ? board.playe1KingIsDead : board.playe2KingIsDead;
    const bool victimKingDead = capturerIsPlayer1 ? board.playe2KingIsDead : board.playe1KingIsDead;
    const bool lateGame =
        board.deadPiecesCount[pieceColorRed] + board.deadPiecesCount[pieceColorBlack] >= 16;
    // Uses the pawn multiple from before this capture, as it is raised after the loop. At 100 the
    // remaining pawns get 100, or 150 with their king dead, and the multiple becomes 180 for the
    // next capture.
    const int32_t victimPawnValue =
        victimKingDead ? static_cast<int32_t>(std::lround(board.pawnMultiple[victimColor] * 1.5))
                       : board.pawnMultiple[victimColor];

    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            Cell& cell = board.at(r, c);
            const PieceColor army = armyOf(cell.pieceColor);
            if (army == pieceColorNone) continue;
            if (army == victimColor && capturedKind == PieceKind::pawn) {
                if (cell.pieceName == PieceKind::king) {
                    cell.pieceScore += 1000;
                } else if (cell.pieceName == PieceKind::pawn && !capturerKingDead) {
                    // Skipped when the capturer's king is dead: scoring that king's capture set
                    // these pawns to 1000, and they keep it.
                    cell.pieceScore = victimPawnValue;
                }
            } else if (army == capturerColor && capturedKind == PieceKind::king) {
                if (cell.pieceName == PieceKind::pawn) cell.pieceScore = 1000;
            }
            // Applies to both armies on each capture scored with 16 or more dead, so it adds up: a
            // cannon at 1200 goes to 700, 200, then 0. A king whose side loses a pawn then gains
            // 1500 in all.
            if (lateGame) {
                if (cell.pieceName == PieceKind::cannon) {
                    cell.pieceScore = std::max<int32_t>(0, cell.pieceScore - 500);
                } else if (cell.pieceName == PieceKind::king) {
                    cell.pieceScore += 500;
                }
            }
        }
    }
    if (capturedKind == PieceKind::pawn) {
        board.pawnMultiple[victimColor] =
            static_cast<int32_t>(std::lround(board.pawnMultiple[victimColor] * 1.8));
    }
}

// Numbers connected groups of cells by flood fill over the four neighbours. Covered cells are
// walls with area 0; empty cells join a group without being counted, so two uncovered pieces with
// one empty cell between them form an area with a count of 2.
void updateAreas(BoardTable& board) {
    for (auto& row : board.cells) {
        for (auto& cell : row) cell.areaIndex = 0;
    }
    std::fill(std::begin(board.areaCount), std::end(board.areaCount), 0);
    std::fill(std::begin(board.player1AreaCount), std::end(board.player1AreaCount), 0);
    std::fill(std::begin(board.player2AreaCount), std::end(board.player2AreaCount), 0);

    int area = 0;
    CellPos stack[boardCells];
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& start = board.at(r, c);
            if (isCoveredColor(start.pieceColor) || start.areaIndex != 0) continue;
            ++area;
            int top = 0;
            board.at(r, c).areaIndex = static_cast<int8_t>(area);
            stack[top++] = {r, c};
            while (top > 0) {
                const CellPos p = stack[--top];
                const Cell& cell = board.at(p.row, p.col);
                // Also keeps empty cells from counting for a player whose colour is still
                // `pieceColorNone`.
                if (cell.pieceColor != pieceColorNone) {
                    ++board.areaCount[area];
                    if (cell.pieceColor == board.player1PieceColor) ++board.player1AreaCount[area];
                    if (cell.pieceColor == board.player2PieceColor) ++board.player2AreaCount[area];
                }
                const CellPos next[4] = {
                    {p.row - 1, p.col}, {p.row + 1, p.col}, {p.row, p.col - 1}, {p.row, p.col + 1}};
                for (const CellPos& n : next) {
                    if (!isOnBoard(n.row, n.col)) continue;
                    Cell& neighbour = board.at(n.row, n.col);
                    if (neighbour.areaIndex != 0 || isCoveredColor(neighbour.pieceColor)) continue;
                    // Marked when pushed, not when popped, so no cell enters the stack twice and
                    // `boardCells` places are enough.
                    neighbour.areaIndex = static_cast<int8_t>(area);
                    stack[top++] = n;
                }
            }
        }
    }
    board.areaTotal = area;
}

int countArmyCells(const BoardTable& board, PieceColor color) {
    int count = 0;
    for (const auto& row : board.cells) {
        for (const Cell& cell : row) {
            // Goes by `armyOf`, as the score update does, not by the exact colour that
            // `findPieceCell` compares.
            if (armyOf(cell.pieceColor) == color) ++count;
        }
    }
    return count;
}

}  // namespace hb
