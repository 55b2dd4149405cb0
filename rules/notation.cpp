// Reading and writing positions, cells and actions in the text notation.
#include "rules/notation.h"

#include <cctype>
#include <initializer_list>
#include <vector>

#include "rules/board.h"

namespace hb {

namespace {

// The position in the array is the numeric value of the PieceKind, so the order here and in
// kindPlurals must follow the enum.
constexpr char kindLetters[pieceKindCount + 1] = {'\0', 'K', 'A', 'E', 'R', 'N', 'C', 'P'};
constexpr const char* kindPlurals[pieceKindCount + 1] = {
    "", "kings", "advisors", "elephants", "rooks", "knights", "cannons", "pawns"};

// Accepts both cases; the caller reads the army from the case. The cast to unsigned char is needed
// because toupper is undefined for negative values. Starting at 1 keeps a NUL character from
// matching slot 0.
PieceKind kindOfLetter(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (int k = 1; k <= pieceKindCount; ++k) {
        if (kindLetters[k] == upper) return static_cast<PieceKind>(k);
    }
    return PieceKind::none;
}

// Anything but red reads as black, so callers must pass an army colour, not a covered or unset
// one.
const char* colorName(PieceColor color) {
    return color == pieceColorRed ? "red" : "black";
}

char colorLetter(PieceColor color) {
    return color == pieceColorRed ? 'r' : 'b';
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// The fields are views into `text`, not copies, and last no longer than it does. Runs of blanks
// yield no empty fields, and blank text gives an empty list.
std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        // With trailing blanks the last round finds no characters; the test keeps that from adding
        // an empty field.
        if (i > start) fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

// One piece as read from a row, before the table is built.
struct ParsedCell {
    PieceColor color = pieceColorNone;  // army colour, pieceColorNone for an empty cell
    bool covered = false;
    PieceKind kind = PieceKind::none;
};

// `i` counts characters and `col` counts cells; they drift apart because a face-down piece takes
// two characters. Refuses a row that is too long, too short or holds an unknown letter, naming the
// place in `error`.
bool parseRow(std::string_view text, int row, ParsedCell (&cells)[boardColumns],
              std::string& error) {
    int col = 0;
    size_t i = 0;
    while (i < text.size()) {
        // Tested before the cell is touched, so surplus characters cannot write past the end of
        // the row.
        if (col == boardColumns) {
            error = "row " + std::to_string(row) + " " + quoted(text) + " has more than " +
                    std::to_string(boardColumns) + " cells";
            return false;
        }
        const std::string where =
            "row " + std::to_string(row) + ", cell " + formatCell(row, col + 1);
        ParsedCell& cell = cells[col];
        char ch = text[i++];
        if (ch == '.') {
            cell = ParsedCell{};
            ++col;
            continue;
        }
        if (ch == '?') {
            if (i == text.size() || kindOfLetter(text[i]) == PieceKind::none) {
                error = where + ": '?' must be followed by a piece letter (KAERNCP or kaerncp)";
                return false;
            }
            cell.covered = true;
            // From here `ch` is the hidden piece's letter, so face-up and face-down pieces share
            // the code below: '?k' becomes a covered black king.
            ch = text[i++];
        } else {
            cell.covered = false;
        }
        cell.kind = kindOfLetter(ch);
        if (cell.kind == PieceKind::none) {
            error = where + ": unknown piece letter " + quoted(std::string_view(&ch, 1)) +
                    " (expected ., KAERNCP, kaerncp or ? and a letter)";
            return false;
        }
        // Case carries the army: 'K' is the red king, 'k' the black one.
        cell.color = std::isupper(static_cast<unsigned char>(ch)) ? pieceColorRed : pieceColorBlack;
        ++col;
    }
    // The loop has already refused rows that are too long, so this catches short ones, an empty
    // row included.
    if (col != boardColumns) {
        error = "row " + std::to_string(row) + " " + quoted(text) + " has " + std::to_string(col) +
                " cells, expected " + std::to_string(boardColumns);
        return false;
    }
    return true;
}

}  // namespace

// A kind without a letter gives '?', which alone does not read back as a piece.
char pieceLetter(PieceKind kind, PieceColor color) {
    const char upper = kindLetters[static_cast<int>(kind)];
    if (upper == '\0') return '?';
    return color == pieceColorRed ? upper : static_cast<char>(std::tolower(upper));
}

// Column 3, row 2 gives 'c2'. The row is written as one digit, so the form holds for at most nine
// rows.
std::string formatCell(int row, int col) {
    if (!isOnBoard(row, col)) return "--";
    return std::string{static_cast<char>('a' + col - 1), static_cast<char>('0' + row)};
}

// The reverse of formatCell: 'c2' gives column 3, row 2. Other characters turn into numbers off
// the board and fail isOnBoard, as 'C' does with column -29. On failure `cell` keeps its value.
bool parseCell(std::string_view text, CellPos& cell) {
    if (text.size() != 2) return false;
    const int col = text[0] - 'a' + 1;
    const int row = text[1] - '0';
    if (!isOnBoard(row, col)) return false;
    cell = {row, col};
    return true;
}

// Works in stages: split the text, read rows, read turn and options, check piece counts, then
// build the table. The result is assembled in a local and assigned at the very end, so a refused
// text leaves `board` untouched.
bool parsePosition(std::string_view text, BoardTable& board, std::string& error) {
    const std::vector<std::string_view> fields = splitFields(text);
    if (fields.empty()) {
        error = "empty position";
        return false;
    }

    // Rows.
    std::vector<std::string_view> rows;
    {
        const std::string_view all = fields[0];
        size_t start = 0;
        // Runs one step past the last character so that the final row is closed without a slash
        // after it. Two slashes in a row give an empty row, which parseRow refuses.
        for (size_t i = 0; i <= all.size(); ++i) {
            if (i == all.size() || all[i] == '/') {
                rows.push_back(all.substr(start, i - start));
                start = i + 1;
            }
        }
    }
    // Must come before the loop below, which reads exactly boardRows entries. A trailing slash
    // adds an empty row and is caught here.
    if (rows.size() != static_cast<size_t>(boardRows)) {
        error = "expected " + std::to_string(boardRows) + " rows separated by '/', found " +
                std::to_string(rows.size());
        return false;
    }
    ParsedCell cells[boardRows][boardColumns];
    for (int r = 0; r < boardRows; ++r) {
        if (!parseRow(rows[r], r + 1, cells[r], error)) return false;
    }

    // Turn and options.
    if (fields.size() < 2) {
        error = "missing the turn after the rows: r, b or - (colours unset)";
        return false;
    }
    const std::string_view turnField = fields[1];
    // Stays unset for '-', and the checks on p= and t= further down branch on that.
    PieceColor toAct = pieceColorUnset;
    if (turnField == "r") {
        toAct = pieceColorRed;
    } else if (turnField == "b") {
        toAct = pieceColorBlack;
    } else if (turnField != "-") {
        error = "turn must be r, b or - (colours unset), not " + quoted(turnField);
        return false;
    }
    PieceColor playerColor = pieceColorUnset;
    int turnNumber = 0;
    // Options may come in either order, each at most once. Whether they suit the turn field is
    // judged after the pieces have been counted.
    for (size_t f = 2; f < fields.size(); ++f) {
        const std::string_view field = fields[f];
        if (field.substr(0, 2) == "p=") {
            // A colour that is already set means p= was read before; t= uses a nonzero turnNumber
            // in the same way.
            if (playerColor != pieceColorUnset) {
                error = "p= is given twice";
                return false;
            }
            if (field == "p=r") {
                playerColor = pieceColorRed;
            } else if (field == "p=b") {
                playerColor = pieceColorBlack;
            } else {
                error = "the player's colour must be p=r or p=b, not " + quoted(field);
                return false;
            }
        } else if (field.substr(0, 2) == "t=") {
            if (turnNumber != 0) {
                error = "t= is given twice";
                return false;
            }
            if (field == "t=1" || field == "t=2") {
                turnNumber = field[2] - '0';
            } else {
                error = "the side to act must be t=1 or t=2, not " + quoted(field);
                return false;
            }
        } else {
            error = "unknown field " + quoted(field) + " (expected p=r, p=b, t=1 or t=2)";
            return false;
        }
    }

    // Piece counts.
    int onBoard[3] = {0, 0, 0};
    int faceUp = 0;
    int kindCount[3][pieceKindCount + 1] = {};
    // Kept for the error message alone, so that it can name the first face-up piece in reading
    // order.
    CellPos firstFaceUp;
    for (int r = 0; r < boardRows; ++r) {
        for (int c = 0; c < boardColumns; ++c) {
            const ParsedCell& cell = cells[r][c];
            if (cell.color == pieceColorNone) continue;
            ++onBoard[cell.color];
            ++kindCount[cell.color][static_cast<int>(cell.kind)];
            if (!cell.covered) {
                ++faceUp;
                if (!firstFaceUp.isSet()) firstFaceUp = {r + 1, c + 1};
            }
        }
    }
    for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
        for (int k = 1; k <= pieceKindCount; ++k) {
            // Keeps the piece indices handed out below within each kind's own share, since they
            // count up from firstIndex.
            if (kindCount[color][k] > pieceSet[k].count) {
                error = std::string("too many ") + colorName(color) + " " + kindPlurals[k] + ": " +
                        std::to_string(kindCount[color][k]) + " (at most " +
                        std::to_string(pieceSet[k].count) + ")";
                return false;
            }
        }
    }
    const int piecesOnBoard = onBoard[pieceColorRed] + onBoard[pieceColorBlack];
    // Unset colours describe the board before the first uncover: all 32 pieces present and face
    // down. The side to act must then be given as t=, because no colour can tell it.
    if (toAct == pieceColorUnset) {
        if (playerColor != pieceColorUnset) {
            error = "p= cannot be given while colours are unset (turn -)";
            return false;
        }
        if (turnNumber == 0) {
            error = "turn - (colours unset) needs the side to act: t=1 or t=2";
            return false;
        }
        if (faceUp > 0) {
            error = "face-up piece at " + formatCell(firstFaceUp.row, firstFaceUp.col) +
                    " while colours are unset (turn -): before the first uncover every piece is "
                    "face down";
            return false;
        }
        if (piecesOnBoard != boardCells) {
            error = "turn - (colours unset) needs all " + std::to_string(boardCells) +
                    " pieces on the board, found " + std::to_string(piecesOnBoard);
            return false;
        }
    } else if (turnNumber != 0) {
        error = "t= belongs only to a position with colours unset (turn -)";
        return false;
    }

    // The table.
    BoardTable result;
    // Slot 0 of each row is left without a value; it is not read, because empty cells are skipped
    // before their kind is used.
    int nextIndex[3][pieceKindCount + 1];
    for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
        for (int k = 1; k <= pieceKindCount; ++k) nextIndex[color][k] = pieceSet[k].firstIndex;
    }
    for (int r = 0; r < boardRows; ++r) {
        for (int c = 0; c < boardColumns; ++c) {
            const ParsedCell& parsed = cells[r][c];
            Cell& cell = result.cells[r][c];
            if (parsed.color == pieceColorNone) continue;
            const int k = static_cast<int>(parsed.kind);
            cell.pieceColor = parsed.covered ? coveredColorOf(parsed.color) : parsed.color;
            // Pieces of one kind are numbered in reading order: the first red pawn gets the kind's
            // firstIndex, the second firstIndex + 1. The text holds no indices, so a board written
            // and read back may number equal pieces differently.
            cell.pieceIndex = static_cast<int8_t>(nextIndex[parsed.color][k]++);
            cell.pieceName = parsed.kind;
            cell.pieceRank = static_cast<int8_t>(pieceSet[k].rank);
            cell.pieceScore = pieceSet[k].value;
            if (parsed.covered) ++result.coveredPieceCounts[parsed.color][k];
        }
    }
    // Empty cells count as uncovered. With 20 pieces on the board, 8 of them face up, it is 8 +
    // (32 - 20) = 20, which equals 32 less the 12 face-down ones.
    result.uncoveredPieceCount = faceUp + (boardCells - piecesOnBoard);
    result.deadPiecesCount[pieceColorRed] = piecesPerSide - onBoard[pieceColorRed];
    result.deadPiecesCount[pieceColorBlack] = piecesPerSide - onBoard[pieceColorBlack];

    if (toAct == pieceColorUnset) {
        switchTurn(result, turnNumber);
    } else {
        // Without p= the side to act is taken to be player 2. A lone 'r' therefore makes player 1
        // black and gives the turn to player 2 as red.
        if (playerColor == pieceColorUnset) playerColor = otherColor(toAct);
        result.player1PieceColor = playerColor;
        result.player2PieceColor = otherColor(playerColor);
        // Called after both player colours are set, since the colours to act must match them.
        switchTurn(result, toAct == playerColor ? 1 : 2);
        for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
            // kindCount includes face-down pieces, so a hidden king keeps its side's flag unset.
            if (kindCount[color][static_cast<int>(PieceKind::king)] > 0) continue;
            if (color == result.player1PieceColor) {
                result.playe1KingIsDead = true;
            } else {
                result.playe2KingIsDead = true;
            }
        }
        updateAreas(result);
    }
    board = result;
    return true;
}

// Writes the text that parsePosition reads. Scores, piece indices, captured counts and areas are
// left out, because reading the text works them out again.
std::string formatPosition(const BoardTable& board) {
    std::string text;
    text.reserve(80);
    for (int r = 1; r <= boardRows; ++r) {
        if (r > 1) text += '/';
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& cell = board.at(r, c);
            // Both codes are written as an empty cell, so an unset colour never reaches armyOf.
            if (cell.pieceColor == pieceColorNone || cell.pieceColor == pieceColorUnset) {
                text += '.';
                continue;
            }
            if (isCoveredColor(cell.pieceColor)) text += '?';
            text += pieceLetter(cell.pieceName, armyOf(cell.pieceColor));
        }
    }
    const PieceColor player1 = board.player1PieceColor;
    const PieceColor player2 = board.player2PieceColor;
    // Any turn other than 2 is written as 1, which keeps the digit readable by parsePosition.
    const int turn = board.currentPlayTurn == 2 ? 2 : 1;
    if (isUncoveredColor(player1) && isUncoveredColor(player2) && player1 != player2) {
        text += ' ';
        text += colorLetter(turn == 1 ? player1 : player2);
        // p= is needed only when player 1 acts, since parsePosition assumes player 2 without it.
        // With player 1 red, turn 1 gives 'r p=r' and turn 2 gives just 'b'.
        if (turn == 1) {
            text += " p=";
            text += colorLetter(player1);
        }
    } else {
        text += " - t=";
        text += static_cast<char>('0' + turn);
    }
    return text;
}

// A step reads 'c2-c3', a capture 'c2xc4', an uncover '?c2'. An uncover uses the `to` cell alone.
std::string formatAction(const BoardAction& action) {
    if (action.isUncover()) return "?" + formatCell(action.to.row, action.to.col);
    return formatCell(action.from.row, action.from.col) + (action.isCapture ? "x" : "-") +
           formatCell(action.to.row, action.to.col);
}

// Checks the form and that the cells are on the board, not whether the rules allow the action:
// 'c2-c2' is accepted. As in parsePosition, the output is assigned only on success.
bool parseAction(std::string_view text, BoardAction& action, std::string& error) {
    // Built up front because all three refusals below share it.
    const std::string expected =
        "expected an action like c2-c3 (step), c2xc4 (capture) or ?c2 (uncover), not " +
        quoted(text);
    BoardAction result;
    // Length and marker together pick the form, so the fixed positions used by substr below are
    // known to exist. An uncover leaves `from` at its default.
    if (text.size() == 3 && text[0] == '?') {
        if (!parseCell(text.substr(1), result.to)) {
            error = expected;
            return false;
        }
    } else if (text.size() == 5 && (text[2] == '-' || text[2] == 'x')) {
        if (!parseCell(text.substr(0, 2), result.from) || !parseCell(text.substr(3), result.to)) {
            error = expected;
            return false;
        }
        result.isCapture = text[2] == 'x';
    } else {
        error = expected;
        return false;
    }
    action = result;
    return true;
}

}  // namespace hb
