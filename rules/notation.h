// The position text notation: one board table as a line of text, and cells and actions by name.
//
// A position is `<row1>/<row2>/<row3>/<row4> <turn> [p=<colour>]`:
// - each row lists its 8 cells from column 1 to column 8; a cell is `.` (empty), a kind letter for
// a
//   face-up piece (K king, A advisor, E elephant, R rook, N knight, C cannon, P pawn; upper case
//   red, lower case black), or `?` and such a letter for a face-down piece;
// - `<turn>` is `r` or `b`, the colour of the side to act;
// - `p=r` or `p=b` names the human player's colour (side 1); without it the side not to act is
//   the player, so the side to act is the computer (side 2).
// Before the first uncover nobody has a colour. Such a position has all 32 pieces face down and is
// written with the turn `-` and the side to act in `t=1` (the player) or `t=2` (the computer):
// `?P?k.../.../.../... - t=1`.
//
// Pieces not on the board are the captured ones. Parsing numbers the pieces of each colour and
// kind in row-major order (face up and face down together) and derives from the text the dead,
// uncovered and covered counts, the king-dead flags and the areas; piece values are those of the
// piece set and the pawn multiples their starting values (the history that changes them is not
// part of a position).
//
// The printed form is canonical: single spaces, `p=` only when the player is the side to act,
// `t=` only with `-`. Parsing a canonical text and printing the result gives the text back;
// parsing also accepts a redundant `p=`, runs of blanks between fields and a trailing newline.
//
// A cell is named by its column letter a..h and row digit 1..4 (`c2` is row 2, column 3). An
// action is written `c2-c3` (a step), `c2xc4` (a capture) or `?c2` (an uncover).
#pragma once

#include <string>
#include <string_view>

#include "rules/types.h"

namespace hb {

// Letter of a kind, upper case for red and lower case for black.
char pieceLetter(PieceKind kind, PieceColor color);

// Parses a position into `board` (replaced whole on success, untouched on failure). On failure
// returns false and says what is wrong in `error`.
bool parsePosition(std::string_view text, BoardTable& board, std::string& error);

// The canonical text of a board's position.
std::string formatPosition(const BoardTable& board);

std::string formatCell(int row, int col);
// Parses `a1`..`h4`; false for anything else.
bool parseCell(std::string_view text, CellPos& cell);

// An action of a side: a step or capture from `from` to `to`, or an uncover of `to` (`from`
// unset).
struct BoardAction {
    CellPos from;
    CellPos to;
    bool isCapture = false;

    bool isUncover() const { return !from.isSet(); }
    bool operator==(const BoardAction&) const = default;
};

std::string formatAction(const BoardAction& action);
// Parses `c2-c3`, `c2xc4` or `?c2`; false with a message for anything else. The text is checked
// only as text: whether the action is legal on a board is for the rules to say.
bool parseAction(std::string_view text, BoardAction& action, std::string& error);

}  // namespace hb
