// The computer's look-ahead: minimax over steps, captures and passes on the live board, the
// trimmed variant for small areas, the threat records and the capture play-out on one cell.
#pragma once

#include <cstdint>

#include "opponent/bitboards.h"
#include "rules/types.h"

namespace hb {

// What a search reads besides the board, and what it leaves behind.
struct SearchContext {
    BoardTable& board;
    bool useConnectionScore = false;
    bool chaseOppositeWeakPiecesFirst = false;
    // Written when the player's best reply at depth 2 improves and useConnectionScore is on.
    int64_t childConnectionScore = 0;
    // Positions valued: every move or pass played forward, at the horizon included.
    uint64_t nodes = 0;
    // Kept in step with the board's cells while a search runs.
    BoardBits bits;

    explicit SearchContext(BoardTable& b) : board(b) {}
};

// Minimax value of the position for the side to move at the given depth (depth 2 is the player's
// reply to the computer's candidate), exact: searched by alpha-beta from an open window, so that
// a move that cannot change the value is not looked at further. The board is left as found.
int64_t fullSearch(SearchContext& ctx, int maxDepth, int depth, bool afterPass, int prevRow,
                   int prevCol);

// fullSearch leaving out steps away from the last move's neighbourhood.
int64_t trimSearch(SearchContext& ctx, int maxDepth, int depth, bool afterPass, int prevRow,
                   int prevCol);

// Records on each computer piece's cell which player piece can reach and take it, and how soon.
// Called with the player to move; the caller clears the records first.
void propagateThreats(SearchContext& ctx, int maxDepth, int depth);

// Copies every cell's threat record from one board onto another, leaving all else alone.
inline void copyThreatRecords(BoardTable& to, const BoardTable& from) {
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            Cell& x = to.at(r, c);
            const Cell& y = from.at(r, c);
            x.threatenedRow = y.threatenedRow;
            x.threatenedCol = y.threatenedCol;
            x.threatenedDepth = y.threatenedDepth;
            x.threatenedName = y.threatenedName;
            x.threatenedPieceIndex = y.threatenedPieceIndex;
            x.threatenedRank = y.threatenedRank;
            x.threatenedScore = y.threatenedScore;
        }
    }
}

// Clears every cell's threat record.
void clearThreatRecords(BoardTable& board);

// Plays out the captures onto one cell; meant for a scratch copy, nothing is taken back.
void simulateCapturesOnSquare(BoardTable& copy, int row, int col);

}  // namespace hb
