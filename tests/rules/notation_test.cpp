// Tests of the position text notation: round trips, derived table fields and parse errors.
#include <gtest/gtest.h>

#include "rules/board.h"
#include "rules/notation.h"
#include "rules/random.h"
#include "test_util.h"

namespace hb {
namespace {

using test::position;

// Parsing and then formatting has to give back each text character for character, so the list
// holds only texts in the form formatPosition writes. That is why `p=b` stands after turn b, where
// the default player would be red, while the texts with turn r carry no p= and leave black as the
// player.
TEST(Notation, CanonicalTextsRoundTrip) {
    const char* texts[] = {
        "?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=1",
        "?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=2",
        "K......./......../......../.......k r",
        "K......./......../......../.......k b p=b",
        "?Kc.P..../pp?r..N../......../A....... r",
        "......../......../......../........ b",
    };
    for (const char* text : texts) {
        BoardTable board;
        std::string error;
        // ASSERT rather than EXPECT: after a failed parse the comparison below would only add a
        // second, misleading failure.
        ASSERT_TRUE(parsePosition(text, board, error)) << text << ": " << error;
        EXPECT_EQ(formatPosition(board), text);
    }
}

TEST(Notation, DerivedFieldsFollowFromTheText) {
    // Red: king face up, a face-down advisor, two pawns; black: a face-down king, a rook.
    // Black acts; by default the side not to act (red) is the player.
    const BoardTable board = position("K?A..P.../......../..?k.r.../P....... b");
    EXPECT_EQ(board.player1PieceColor, pieceColorRed);
    EXPECT_EQ(board.player2PieceColor, pieceColorBlack);
    EXPECT_EQ(board.currentPlayTurn, 2);
    EXPECT_EQ(board.currentPlayerPieceColor, pieceColorBlack);
    // Whatever the text lacks of an army of 16 counts as captured. Red shows K, ?A, P and P, so 16
    // - 4 = 12; black shows ?k and r, so 16 - 2 = 14.
    EXPECT_EQ(board.deadPiecesCount[pieceColorRed], 12);
    EXPECT_EQ(board.deadPiecesCount[pieceColorBlack], 14);
    // Face up on the board: K, P, r, P; plus the 26 captured.
    EXPECT_EQ(board.uncoveredPieceCount, 30);
    // Only face-down pieces on the board enter these counts. Black's pawns are all absent from the
    // text, so they are captured, not covered, and their count is 0.
    EXPECT_EQ(board.coveredPieceCounts[pieceColorRed][static_cast<int>(PieceKind::advisor)], 1);
    EXPECT_EQ(board.coveredPieceCounts[pieceColorBlack][static_cast<int>(PieceKind::king)], 1);
    EXPECT_EQ(board.coveredPieceCounts[pieceColorBlack][static_cast<int>(PieceKind::pawn)], 0);
    // A king lying face down is still alive, so black's flag stays clear as well.
    EXPECT_FALSE(board.playe1KingIsDead);
    EXPECT_FALSE(board.playe2KingIsDead);
    // Row-major numbering within colour and kind.
    EXPECT_EQ(board.at(1, 5).pieceIndex, 12);
    // The red pawn in row 1 is met first and takes 12, so the one in row 4 gets 13.
    EXPECT_EQ(board.at(4, 1).pieceIndex, 13);
    EXPECT_EQ(board.at(1, 2).pieceIndex, 2);
    EXPECT_EQ(board.at(3, 5).pieceIndex, 6);
    EXPECT_EQ(board.at(3, 5).pieceScore, 7000);
    // This cell is empty, so the area is filled in for cells without a piece too.
    EXPECT_EQ(board.at(1, 3).areaIndex, 1);
    EXPECT_EQ(board.at(3, 3).areaIndex, 0);

    // The player's king gone: side 1's flag.
    const BoardTable noRedKing = position("......../......../......../.......k r p=r");
    EXPECT_TRUE(noRedKing.playe1KingIsDead);
    EXPECT_FALSE(noRedKing.playe2KingIsDead);
    // Red acts and p=r makes red side 1, hence turn 1. Without p=r the default would give side 1
    // to black, and red would act as side 2.
    EXPECT_EQ(noRedKing.currentPlayTurn, 1);

    // Colours unset: the deal's state.
    const BoardTable unset =
        position("?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=2");
    // With no colours assigned, r or b could not name the side to act, so t= gives its number
    // directly.
    EXPECT_EQ(unset.currentPlayTurn, 2);
    EXPECT_EQ(unset.player1PieceColor, pieceColorUnset);
    EXPECT_EQ(unset.currentPlayerPieceColor, pieceColorUnset);
    // Captured pieces count as uncovered, so 0 means that all 32 are present and face down.
    EXPECT_EQ(unset.uncoveredPieceCount, 0);
    EXPECT_EQ(unset.at(2, 5).areaIndex, 1);
}

TEST(Notation, AcceptsRedundantPlayerFieldAndExtraBlanks) {
    const BoardTable board = position("  K......./......../......../.......k   r  p=b\r\n");
    // The output drops p=b because black is already the default player when red acts.
    EXPECT_EQ(formatPosition(board), "K......./......../......../.......k r");
}

// Each text should fail for the reason beside it. The limits per kind count face-down pieces too,
// as the three ?C show, and a '?' in the last cell must not take the '/' after it for its piece.
TEST(Notation, ErrorsSayWhatIsWrong) {
    struct Case {
        const char* text;
        // A fragment that must occur somewhere in the error, so the wording around it may change
        // freely.
        const char* message;
    } cases[] = {
        {"", "empty position"},
        {"K......./......../........ r", "expected 4 rows separated by '/', found 3"},
        {"K......./......../......../......../........ r", "found 5"},
        {"K......../......../......../.......k r", "row 1 'K........' has more than 8 cells"},
        {"K......./......./......../.......k r", "row 2 '.......' has 7 cells, expected 8"},
        {"K......./...x..../......../.......k r", "row 2, cell d2: unknown piece letter 'x'"},
        {"K......./......../......?./.......k r", "row 3, cell g3: '?' must be followed"},
        {"K......?/......../......../.......k r", "row 1, cell h1: '?' must be followed"},
        {"KK....../......../......../.......k r", "too many red kings: 2 (at most 1)"},
        {"pppppp../......../......../.......k r", "too many black pawns: 6 (at most 5)"},
        {"?C?C?C...../......../......../.......k r", "too many red cannons: 3 (at most 2)"},
        {"K......./......../......../.......k", "missing the turn"},
        {"K......./......../......../.......k x", "turn must be r, b or -"},
        {"K......./......../......../.......k r p=x", "p=r or p=b, not 'p=x'"},
        {"K......./......../......../.......k r p=r p=b", "p= is given twice"},
        {"K......./......../......../.......k r q=1", "unknown field 'q=1'"},
        {"K......./......../......../.......k r t=1", "t= belongs only to"},
        {"?K......./......../......../........ - t=1", "needs all 32 pieces"},
        {"?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p -",
         "needs the side to act"},
        {"?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=3",
         "t=1 or t=2, not 't=3'"},
        {"?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=1 p=r",
         "p= cannot be given while colours are unset"},
        {"P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=1",
         "face-up piece at a1"},
    };
    for (const Case& c : cases) {
        // A fresh valid board for each case gives the failed parse something to spoil, and keeps
        // one case from affecting the next.
        BoardTable board = position("K......./......../......../.......k r");
        const BoardTable before = board;
        std::string error;
        EXPECT_FALSE(parsePosition(c.text, board, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "'" << c.text << "' gave: " << error;
        EXPECT_TRUE(board == before) << "a failed parse changed the board: " << c.text;
    }
}

TEST(Notation, RandomPositionsRoundTrip) {
    // Random legal piece sets, face up or down, either turn and player colour.
    programRandom().seed(11);
    for (int round = 0; round < 500; ++round) {
        BoardTable dealt;
        dealPieces(dealt, whoFirstPlayer);
        BoardTable board = dealt;
        // random(n) draws from 1 to n, so 1 and 2 are the two outcomes here.
        board.player1PieceColor = random(2) == 1 ? pieceColorRed : pieceColorBlack;
        board.player2PieceColor = otherColor(board.player1PieceColor);
        switchTurn(board, random(2));
        for (auto& row : board.cells) {
            for (Cell& cell : row) {
                // Of three equally likely rolls, 1 empties the cell, 2 turns the piece face up and
                // 3 leaves it face down.
                const int roll = random(3);
                if (roll == 1) cell.pieceColor = pieceColorNone;
                if (roll == 2) cell.pieceColor = uncoveredColorOf(cell.pieceColor);
            }
        }
        // The loop above changed only cell colours, not the counts kept beside them. The checks
        // below therefore compare texts, turn and player colour instead of whole boards.
        const std::string text = formatPosition(board);
        BoardTable parsed;
        std::string error;
        ASSERT_TRUE(parsePosition(text, parsed, error)) << text << ": " << error;
        EXPECT_EQ(formatPosition(parsed), text);
        EXPECT_EQ(parsed.currentPlayTurn, board.currentPlayTurn);
        EXPECT_EQ(parsed.player1PieceColor, board.player1PieceColor);
        for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
            // An emptied cell leaves no trace in the text, so the parser has to book each missing
            // piece as captured for the sum to reach 16.
            EXPECT_EQ(countArmyCells(parsed, color) + parsed.deadPiecesCount[color], 16);
        }
    }
}

TEST(Notation, CellsAndActions) {
    // The arguments are row, then column, but the text puts the column letter first: row 2, column
    // 3 is c2.
    EXPECT_EQ(formatCell(2, 3), "c2");
    EXPECT_EQ(formatCell(4, 8), "h4");
    CellPos c;
    EXPECT_TRUE(parseCell("a1", c));
    EXPECT_EQ(c, (CellPos{1, 1}));
    // In order: a ninth column, a fifth row, row 0, a capital letter, no row, a trailing character
    // and an empty text.
    for (const char* bad : {"i1", "a5", "a0", "A1", "a", "a12", ""}) {
        EXPECT_FALSE(parseCell(bad, c)) << bad;
    }
    // '-' marks a step, 'x' a capture and a leading '?' an uncover; each has to survive the round
    // trip.
    for (const char* text : {"c2-c3", "c2xc4", "?h4", "a1-a2"}) {
        BoardAction action;
        std::string error;
        ASSERT_TRUE(parseAction(text, action, error)) << text << ": " << error;
        EXPECT_EQ(formatAction(action), text);
    }
    BoardAction action;
    std::string error;
    ASSERT_TRUE(parseAction("?b3", action, error));
    EXPECT_TRUE(action.isUncover());
    // An uncover names its one cell in `to`: b3 is row 3, column 2.
    EXPECT_EQ(action.to, (CellPos{3, 2}));
    // In order: no sign between the cells, a row off the board, a cell without its row, trailing
    // text, an unknown sign, an empty text and a plain word.
    for (const char* bad : {"c2c3", "c2-c9", "?c", "?c2x", "c2+c3", "", "resign"}) {
        EXPECT_FALSE(parseAction(bad, action, error)) << bad;
        EXPECT_NE(error.find("expected an action"), std::string::npos);
    }
}

}  // namespace
}  // namespace hb
