// Operations on the board table: the deal, the turn, copies, piece look-up and capture counters.
#pragma once

#include <functional>

#include "rules/types.h"

namespace hb {

// A source of random(n) draws (1..n). The game deals with the program's generator; tests pass a
// scripted sequence to pin down the order of the draws.
using DrawFunction = std::function<int(int)>;

// The deal before it fills a table: the deal number (1..16 red pieceIndex, 17..32 black
// pieceIndex + 16) at each row-major position, and how many shuffle passes produced it.
struct DealArrangement {
    int8_t dealNumber[boardCells] = {};
    int passes = 0;
};

// The colour and pieceIndex a deal number stands for.
constexpr PieceColor dealNumberColor(int dealNumber) {
    return dealNumber <= piecesPerSide ? pieceColorRed : pieceColorBlack;
}
constexpr int dealNumberPieceIndex(int dealNumber) {
    return dealNumber <= piecesPerSide ? dealNumber : dealNumber - piecesPerSide;
}

// The checkerboard the first shuffle pass starts from (red where row + column is even).
DealArrangement sourceArrangement();

// The balance test of a shuffled arrangement. Draws random numbers only for the regions that need
// them, in region order, and stops at the first rejected region.
bool isBalancedArrangement(const int8_t dealNumber[boardCells], const DrawFunction& draw);

// Up to four shuffle passes; the first is never tested, the fourth is kept even if unbalanced.
DealArrangement shuffleDeal(const DrawFunction& draw);

// Fills a fresh table from an arrangement: every piece face down with its kind's values, fresh
// covered counts and pawn multiples, colours unset, turn 1, action idle.
void fillBoardFromDeal(BoardTable& board, const DealArrangement& deal);

// A new match's table from the program's generator; currentPlayTurn and the first action follow
// the who-first setting (player: turn 1 idle; computer: turn 2 actionCheckPossiblePosition;
// random: turn 1 actionDecideWhoFirst).
void dealPieces(BoardTable& board, WhoFirst whoFirstSetting);

// Sets the turn (1 or 2; 0 toggles it) and the two current colours from the player colours.
void switchTurn(BoardTable& board, int turn = 0);

// Copies a position into `to` (see the .cpp for what is and is not carried).
void copyBoardTable(const BoardTable& from, BoardTable& to, bool copyCells, bool switchTurnToo,
                    bool resetThreats);

// First cell in row-major order whose pieceColor equals the colour exactly and whose pieceIndex
// matches; unset when there is none (a captured piece, or a face-down one asked by face-up code).
CellPos findPieceCell(const BoardTable& board, PieceColor color, int pieceIndex);

// The counters of one capture: the colour's dead count and, for a king, the side's king-dead flag.
void markPieceDead(BoardTable& board, PieceColor color, int pieceIndex);

// Starting face-down counts per colour and kind (1, 2, 2, 2, 2, 2, 5).
void resetCoveredPieceCounts(BoardTable& board);

// One completed uncover of the colour's piece of that kind.
void decreaseCoveredCount(BoardTable& board, PieceColor color, PieceKind kind);

// Piece values after a real capture by `capturerColor` of a piece of kind `capturedKind`: the
// victim's king and pawns rise as its pawns fall, the capturer's pawns drop once it takes the king,
// and once 16 pieces are down every capture weakens cannons and strengthens kings.
void updatePieceScoresAfterCapture(BoardTable& board, PieceColor capturerColor,
                                   PieceKind capturedKind);

// Relabels the connected areas of non-covered cells and recounts the pieces in each.
void updateAreas(BoardTable& board);

// Number of cells holding a piece of the army (face up or down) of the given colour.
int countArmyCells(const BoardTable& board, PieceColor color);

// The colour played by side 1 or side 2.
constexpr PieceColor playerColorOfTurn(const BoardTable& board, int turn) {
    return turn == 1 ? board.player1PieceColor : board.player2PieceColor;
}

}  // namespace hb
