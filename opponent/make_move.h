// Making a step or capture on the board and taking it back exactly: the one way the computer
// plays a move forward, in its search and in its assessment of a candidate.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdio>

#include "opponent/bitboards.h"
#include "opponent/move_gen.h"
#include "opponent/search.h"
#include "rules/types.h"

namespace hb::fast {

// What a move besides its piece changes.
enum class MoveBookkeeping : int8_t {
    piecesOnly,  // only the two cells (the threat walk's moves, trial moves)
    capture,     // a capture also counts the victim dead and changes totalScore by its value
};

// What unmakeMove needs to take a move back: the two cells, and the destination as it was.
struct MoveUndo {
    int8_t from;  // cells numbered as cellIndex
    int8_t to;
    bool capture;
    MoveBookkeeping bookkeeping;
    PieceColor victimSide;  // the side to move's opposite colour when the move was made
    PieceFields destination;
    int64_t gain;  // the change of totalScore
};

// Plays the step or capture from `from` to `to` (cells numbered as cellIndex) for the side to
// move: the destination takes the mover's five piece fields, the origin is emptied. With the
// capture bookkeeping a capture also adds 1 to deadPiecesCount of the other side and changes
// totalScore by the victim's pieceScore: plus when the computer (player 2) captures, minus when
// the player does. `bits`, when given, are kept in step. The side to move does not change.
inline MoveUndo makeMove(BoardTable& b, int from, int to, MoveBookkeeping bookkeeping,
                         BoardBits* bits = nullptr) {
    Cell* flat = &b.cells[0][0];
    Cell& o = flat[from];
    Cell& d = flat[to];
    MoveUndo u;
    u.from = static_cast<int8_t>(from);
    u.to = static_cast<int8_t>(to);
    u.capture = d.pieceColor != pieceColorNone;
    u.bookkeeping = bookkeeping;
    u.victimSide = b.currentOppositePieceColor;
    u.destination = savePiece(d);
    u.gain = 0;
    if (bits)
        bits->toggleMove(from, to, o.pieceColor, o.pieceName, u.capture, d.pieceColor, d.pieceName);
    if (u.capture && bookkeeping == MoveBookkeeping::capture) {
        u.gain = b.currentPlayerPieceColor == b.player2PieceColor ? d.pieceScore : -d.pieceScore;
        b.deadPiecesCount[u.victimSide] += 1;
        b.totalScore += u.gain;
    }
    copyPiece(d, o);
    o.pieceColor = pieceColorNone;
    return u;
}

inline MoveUndo makeMove(BoardTable& b, int fromRow, int fromCol, int toRow, int toCol,
                         MoveBookkeeping bookkeeping, BoardBits* bits = nullptr) {
    return makeMove(b, cellIndex(fromRow, fromCol), cellIndex(toRow, toCol), bookkeeping, bits);
}

// Takes back the move makeMove returned `u` for; the moves made after it must be taken back
// first. `bits` as given to makeMove.
inline void unmakeMove(BoardTable& b, const MoveUndo& u, BoardBits* bits = nullptr) {
    Cell* flat = &b.cells[0][0];
    Cell& o = flat[u.from];
    Cell& d = flat[u.to];
    if (u.capture && u.bookkeeping == MoveBookkeeping::capture) {
        b.totalScore -= u.gain;
        b.deadPiecesCount[u.victimSide] -= 1;
    }
    copyPiece(o, d);
    restorePiece(d, u.destination);
    if (bits) {
        bits->toggleMove(u.from, u.to, o.pieceColor, o.pieceName, u.capture, d.pieceColor,
                         d.pieceName);
    }
}

// In a debug build, checks when it goes out of scope that the board is as it was when it was
// made (apart from the threat records, when told to leave them out); nothing in a release build.
class BoardUnchanged {
  public:
#ifndef NDEBUG
    BoardUnchanged(const BoardTable& board, const char* what, bool threatsMayChange = false)
        : board_(board), before_(board), what_(what), threatsMayChange_(threatsMayChange) {}
    ~BoardUnchanged() {
        BoardTable now = board_;
        if (threatsMayChange_) copyThreatRecords(now, before_);
        if (!(now == before_)) {
            std::fprintf(stderr, "%s changed the board\n", what_);
            assert(false && "a search or assessment must leave the board as it found it");
        }
    }

  private:
    const BoardTable& board_;
    const BoardTable before_;
    const char* what_;
    bool threatsMayChange_;
#else
    BoardUnchanged(const BoardTable&, const char*, bool = false) {}
#endif
    BoardUnchanged(const BoardUnchanged&) = delete;
    BoardUnchanged& operator=(const BoardUnchanged&) = delete;
};

}  // namespace hb::fast
