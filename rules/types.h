// The codes, the piece set and the board table that the rules and the computer opponent share.
#pragma once

#include <cstdint>

namespace hb {

// Board geometry. Cells are addressed (row 1..4, column 1..8); scans run rows outermost.
constexpr int boardRows = 4;
constexpr int boardColumns = 8;
constexpr int boardCells = boardRows * boardColumns;
constexpr int piecesPerSide = boardCells / 2;

// Piece colour codes. pieceColorUnset marks the player colours before the first uncover.
using PieceColor = int8_t;
constexpr PieceColor pieceColorUnset = 0;
constexpr PieceColor pieceColorRed = 1;
constexpr PieceColor pieceColorBlack = 2;
constexpr PieceColor pieceColorRandom = 3;
constexpr PieceColor pieceColorNone = 4;  // empty cell
constexpr PieceColor pieceColorRedCovered = 5;
constexpr PieceColor pieceColorBlackCovered = 6;

constexpr bool isCoveredColor(PieceColor c) {
    return c == pieceColorRedCovered || c == pieceColorBlackCovered;
}
constexpr PieceColor coveredColorOf(PieceColor c) {
    return c == pieceColorRed ? pieceColorRedCovered : pieceColorBlackCovered;
}
constexpr PieceColor uncoveredColorOf(PieceColor c) {
    return c == pieceColorRedCovered ? pieceColorRed : pieceColorBlack;
}
constexpr PieceColor otherColor(PieceColor c) {
    return c == pieceColorRed ? pieceColorBlack : pieceColorRed;
}
constexpr bool isUncoveredColor(PieceColor c) {
    return c == pieceColorRed || c == pieceColorBlack;
}
// The army a face-up or face-down cell belongs to, pieceColorNone for an empty cell.
constexpr PieceColor armyOf(PieceColor c) {
    return isCoveredColor(c) ? uncoveredColorOf(c) : c;
}

// Piece kinds in piece-set order; the numeric value is the kind's rank (smaller is stronger).
enum class PieceKind : int8_t {
    none = 0,
    king = 1,
    advisor = 2,
    elephant = 3,
    rook = 4,
    knight = 5,
    cannon = 6,
    pawn = 7,
};
constexpr int pieceKindCount = 7;

struct PieceSetEntry {
    PieceKind kind;
    const char* name;
    int count;
    int rank;
    int value;
    int firstIndex;  // pieceIndex of the first piece of this kind within its colour
};

// The piece set, indexed by kind (entry 0 is unused).
constexpr PieceSetEntry pieceSet[pieceKindCount + 1] = {
    {PieceKind::none, "", 0, 0, 0, 0},
    {PieceKind::king, "king", 1, 1, 63000, 1},
    {PieceKind::advisor, "advisor", 2, 2, 31000, 2},
    {PieceKind::elephant, "elephant", 2, 3, 15000, 4},
    {PieceKind::rook, "rook", 2, 4, 7000, 6},
    {PieceKind::knight, "knight", 2, 5, 3000, 8},
    {PieceKind::cannon, "cannon", 2, 6, 17000, 10},
    {PieceKind::pawn, "pawn", 5, 7, 1000, 12},
};
constexpr int cannonScore = 17000;

constexpr const char* pieceKindName(PieceKind k) {
    return pieceSet[static_cast<int>(k)].name;
}
constexpr int pieceKindValue(PieceKind k) {
    return pieceSet[static_cast<int>(k)].value;
}

// Kind of the piece with the given pieceIndex (1..16) within its colour.
constexpr PieceKind kindOfPieceIndex(int pieceIndex) {
    for (int k = pieceKindCount; k >= 1; --k) {
        if (pieceIndex >= pieceSet[k].firstIndex) return static_cast<PieceKind>(k);
    }
    return PieceKind::none;
}

// The code families below each have a type of their own, so that a code of one family cannot be
// passed, stored or compared as another's. Plain numbers remain only at the edges: the saved
// files, the settings record, log and script texts, the engine's options, the scene parameters.

// Who-first codes.
enum WhoFirst : int { whoFirstPlayer = 1, whoFirstCpu = 2, whoFirstRandom = 3 };

// Winner codes of rounds and of the result handed to the city map.
enum Winner : int { winnerPlayer = 1, winnerCpu = 2, winnerDraw = 3, winnerNone = 4 };

// Hunting-mode codes: the endgame verdict, and whoWins once a match has ended.
enum HuntingModeResult : int {
    inHuntingModeCheckResultUnset = 0,  // whoWins while the match runs
    inHuntingModeCheckResultNone = 1,
    inHuntingModeCheckResultDraw = 2,
    inHuntingModeCheckResultPlayerWin = 3,
    inHuntingModeCheckResultCpuWin = 4,
};

// Action codes of the board and of a board piece.
enum ActionCode : int {
    actionIdle = 1,
    actionUncoverPiecePrepare = 2,
    actionUncoveringPiece = 3,
    actionMovePiecePrepare = 4,
    actionMovePiece = 5,
    actionCheckIfFinished = 6,
    actionDecideWhoFirst = 7,
    actionCheckPossiblePosition = 8,
};

constexpr int stopReasonFinished = 1;

// The last no-progress option stands for no limit.
constexpr int maxNoProgressOption = 6;

// Search constants of the computer opponent, kept here because board fields start at them.
constexpr int64_t infiniteScore = 9999999999999;
constexpr int64_t winScore = infiniteScore - 1000;
constexpr int noThreatDepth = 7;

// One cell of the board. pieceColor alone says whether the cell is empty, covered or face up;
// when a piece leaves, only pieceColor changes and the other piece fields keep stale values.
struct Cell {
    PieceColor pieceColor = pieceColorNone;
    int8_t pieceIndex = 0;
    PieceKind pieceName = PieceKind::none;
    int8_t pieceRank = 0;
    int32_t pieceScore = 0;
    int8_t areaIndex = 1;

    // Threat record of the computer opponent: threatenedRow 0 means no record.
    int8_t threatenedRow = 0;
    int8_t threatenedCol = 0;
    int8_t threatenedDepth = noThreatDepth;
    PieceKind threatenedName = PieceKind::none;
    int8_t threatenedPieceIndex = 0;
    int8_t threatenedRank = 0;
    int32_t threatenedScore = -1;

    // Scratch fields of the uncover scoring.
    int8_t unsafeRatio = 0;
    bool unsafePosition = false;
    bool hasSelected = false;

    // Screen position of the cell centre, set by the play screen.
    float posX = 0;
    float posY = 0;

    bool operator==(const Cell&) const = default;
};

// A cell address; row 0 is the unset cell ("no cell").
struct CellPos {
    int row = 0;
    int col = 0;

    constexpr bool isSet() const { return row != 0; }
    bool operator==(const CellPos&) const = default;
};

constexpr bool isOnBoard(int row, int col) {
    return row >= 1 && row <= boardRows && col >= 1 && col <= boardColumns;
}

// Up to 16 areas can exist on a 4 x 8 board; lists are indexed by area number from 1.
constexpr int maxAreas = boardCells + 1;

// One position of a match with the table-level fields.
struct BoardTable {
    Cell cells[boardRows][boardColumns];

    Cell& at(int row, int col) { return cells[row - 1][col - 1]; }
    const Cell& at(int row, int col) const { return cells[row - 1][col - 1]; }

    int8_t currentPlayTurn = 1;  // 1 the human player, 2 the computer
    PieceColor player1PieceColor = pieceColorUnset;
    PieceColor player2PieceColor = pieceColorUnset;
    PieceColor currentPlayerPieceColor = pieceColorUnset;
    PieceColor currentOppositePieceColor = pieceColorUnset;
    int uncoveredPieceCount = 0;
    int deadPiecesCount[3] = {0, 0, 0};  // indexed by pieceColorRed, pieceColorBlack
    bool playe1KingIsDead = false;       // false is the unset state
    bool playe2KingIsDead = false;
    HuntingModeResult whoWins = inHuntingModeCheckResultUnset;  // then Draw, PlayerWin or CpuWin
    ActionCode action = actionIdle;
    PieceColor actionColor = pieceColorUnset;
    int actionIndex = 0;

    // Face-down pieces per colour and kind: coveredPieceCounts[colour][kind].
    int8_t coveredPieceCounts[3][pieceKindCount + 1] = {};

    // Next value of a colour's pawns when one of its pawns is lost, indexed by colour.
    int32_t pawnMultiple[3] = {0, 2000, 2000};

    // Areas of non-covered cells, relabelled after every uncover.
    int areaTotal = 0;  // number of areas in use
    int areaCount[maxAreas] = {};
    int player1AreaCount[maxAreas] = {};
    int player2AreaCount[maxAreas] = {};

    // Material balance of the line the computer's search is playing out.
    int64_t totalScore = 0;

    bool operator==(const BoardTable&) const = default;
};

}  // namespace hb
