// Tests of the uncover scoring: the odds, the safety test and the ten criteria.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures.h"
#include "opponent/move_gen.h"
#include "opponent/search.h"
#include "opponent/uncover.h"

namespace hb {
namespace {

using test::cell;
using test::position;

TEST(Uncover, CaptureOddsAndExpectedValues) {
    // Covered: red king, advisor, two pawns; black cannon and knight (6 in all). Red to act.
    const BoardTable b = position("?K?A?P?P?c?n../R......./......../.......r r");
    struct Case {
        PieceColor color;
        PieceKind kind;
        bool canCapture, anyPiece;
        int count;  // of the 6 covered
    } cases[] = {
        // Red pieces that could take a pawn next to them: the advisor and the pawns, not the king.
        {pieceColorRed, PieceKind::pawn, true, false, 3},
        // ...that could take a king: the pawns and the king.
        {pieceColorRed, PieceKind::king, true, false, 3},
        // ...that could take a cannon: king and advisor, never a pawn.
        {pieceColorRed, PieceKind::cannon, true, false, 2},
        // Red pieces a king could take: the advisor and the king, not the pawns.
        {pieceColorRed, PieceKind::king, false, false, 2},
        // ...a pawn could take: the king and the pawns.
        {pieceColorRed, PieceKind::pawn, false, false, 3},
        // A cannon takes nothing by standing next to it.
        {pieceColorBlack, PieceKind::cannon, false, false, 0},
        {pieceColorBlack, PieceKind::knight, false, false, 2},
        // Any black piece; and no kind without anyPiece.
        {pieceColorBlack, PieceKind::none, false, true, 2},
        {pieceColorBlack, PieceKind::none, false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(getCaptureProbability(b, c.color, c.kind, c.canCapture, c.anyPiece),
                         c.count / 6.0)
            << static_cast<int>(c.kind) << " " << c.canCapture << c.anyPiece;
    }
    EXPECT_EQ(getCoveredPiecesExpectedValue(b, pieceColorRed), 16000);   // 96000 / 6
    EXPECT_EQ(getCoveredPiecesExpectedValue(b, pieceColorBlack), 3333);  // 20000 / 6

    const BoardTable none = position("K......./......../......../.......k r");
    EXPECT_EQ(getCaptureProbability(none, pieceColorRed, PieceKind::pawn, true, false), 0);
    EXPECT_EQ(getCoveredPiecesExpectedValue(none, pieceColorRed), 0);
}

TEST(Uncover, SafetyRatios) {
    // Red acts. Covered red: knight a1, pawn a2, king a4, pawn b4; black: pawn c3, cannon d3,
    // advisor e3 (7 covered).
    const char* first = "?Nr....../?P......./..?p?c?a.../?K?P.A.R.. r";
    // Covered red: pawn a1, knight a3, pawn c3; black: pawn b2 (4 covered).
    const char* second = "?Pp....../K?p....../?N.?Pc..../........ r";
    struct Case {
        const char* text;
        const char* cell;
        int ownKingCovered, pawnCheck, oppositePawnsAndKingCovered;
        int excludedRow, excludedCol, ignoreOwn, baseRisk;
        bool safe;
        int ratio;
    } cases[] = {
        // The black rook beside it could take a revealed red knight or pawn: 3 of 7.
        {first, "a1", 0, 0, 0, 0, 0, 0, 0, false, 43},
        // Base risk adds the chance of a black piece: 3 of 7.
        {first, "a1", 0, 0, 0, 0, 0, 0, 1, false, 86},
        {first, "a4", 0, 0, 0, 0, 0, 0, 0, true, 0},
        // Beside the red advisor: a revealed black advisor could take it (1 of 7), unless the
        // advisor is the piece being helped or own neighbours are ignored.
        {first, "d3", 0, 0, 0, 0, 0, 0, 0, false, 14},
        {first, "d3", 0, 0, 0, 4, 4, 0, 0, true, 0},
        {first, "d3", 0, 0, 0, 0, 0, 1, 0, true, 0},
        // Beside the own king while the player may still reveal a pawn or king: certain danger.
        {second, "a1", 0, 0, 1, 0, 0, 0, 0, false, 100},
        // Otherwise the pawn beside (2 of 4 red pieces it could take) and the king (1 of 4 black
        // pieces that could take it).
        {second, "a1", 0, 0, 0, 0, 0, 0, 0, false, 75},
        // A black pawn beside while the own king is covered, or under the pawn check.
        {second, "a1", 1, 0, 0, 0, 0, 0, 0, false, 100},
        {second, "a1", 0, 1, 0, 0, 0, 0, 0, false, 100},
        // A black cannon one screen away along the row.
        {second, "a3", 0, 0, 0, 0, 0, 0, 0, false, 100},
    };
    for (const Case& c : cases) {
        BoardTable b = position(c.text);
        const CellPos at = cell(c.cell);
        EXPECT_EQ(checkUncoverSafety(b, at.row, at.col, c.ownKingCovered, c.pawnCheck != 0,
                                     c.oppositePawnsAndKingCovered, c.excludedRow, c.excludedCol,
                                     c.ignoreOwn != 0, c.baseRisk != 0),
                  c.safe)
            << c.text << " " << c.cell;
        EXPECT_EQ(b.at(at.row, at.col).unsafeRatio, c.ratio) << c.text << " " << c.cell;
    }
}

// The threat records of the start of a turn, with the computer (the side to act) as player 2.
void prepareThreats(BoardTable& b, int searchDepth) {
    clearThreatRecords(b);
    SearchContext ctx(b);
    fast::switchTurn(b);
    propagateThreats(ctx, searchDepth, 2);
    fast::switchTurn(b, 2);
}

struct Found {
    std::string cell;
    int64_t bonus;  // possibleScore - noMoveScore
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
    return os << f.cell << " +" << f.bonus;
}

std::vector<Found> candidates(const CandidateList& list, int64_t noMoveScore) {
    std::vector<Found> out;
    for (int i = 1; i <= list.totalCount; ++i) {
        const Candidate& c = list.at(i);
        out.push_back({formatCell(c.rowAfter, c.colAfter), c.possibleScore - noMoveScore});
    }
    return out;
}

TEST(Uncover, CriteriaOfTheTwoPasses) {
    struct Case {
        const char* why;
        const char* text;
        int searchDepth;
        std::vector<Found> expected;
    } cases[] = {
        {"pawn threat at depth 3: a covered cell beside the attack square, 1 x 1000 x 0.6",
         ".?R.....K/p.P...../.?N....../k....... r",
         3,
         {{"b1", 600}}},
        {"pawn threat at depth 2 is not worth handling",
         ".?R.....K/.pP...../.?N....../k....... r",
         3,
         {}},
        {"guarded attack square: an own advisor beside it",
         ".?R.....K/p.P...../.A....../k....... r",
         3,
         {}},
        {"own pawn threatened at depth 4: the cell beside the attack square, 1 x 1000 x 0.1",
         "p......./..P...../.?N....../k....... r",
         4,
         {{"b3", 100}}},
        {"own king threatened at depth 4 only: no handling",
         "p......./..K...../.?N....../k....... r",
         4,
         {}},
        {"own cannon: a covered cell one screen away, opposite expected value / 4",
         "C......k/......../?P......./?p....... r",
         3,
         {{"a4", 125}}},
        {"opposite cannon: a covered neighbour, P(cannon taker) 1/2 x 17000 / 2",
         "......../..?Rc?P.../......../K......k r",
         3,
         {{"c2", 4250}}},
    };
    for (const Case& c : cases) {
        BoardTable b = position(c.text);
        prepareThreats(b, c.searchDepth);
        CpuTurnState turn;
        turn.noMoveScore = 100;
        turn.alpha = 100;  // the best move matches passing: no fallback
        EXPECT_EQ(checkPossibleReversedPieces(b, turn, turn.positions, false), !c.expected.empty())
            << c.why;
        EXPECT_EQ(candidates(turn.positions, turn.noMoveScore), c.expected) << c.why;
        EXPECT_EQ(turn.positions.index, 1);
    }
}

TEST(Uncover, OpeningAndNothingLeftToUncover) {
    BoardTable start =
        position("?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=2");
    programRandom().seed(99);
    Random expected(99);
    const int row = expected.random(4), col = expected.random(8);
    CpuTurnState turn;
    ASSERT_TRUE(checkPossibleReversedPieces(start, turn, turn.positions, false));
    ASSERT_EQ(turn.positions.totalCount, 1);
    EXPECT_EQ(turn.positions.at(1).rowAfter, row);
    EXPECT_EQ(turn.positions.at(1).colAfter, col);
    EXPECT_EQ(turn.positions.at(1).possibleScore, 0);

    BoardTable open = position("K......./......../......../.......k r");
    EXPECT_FALSE(checkPossibleReversedPieces(open, turn, turn.positions, true));
    EXPECT_EQ(turn.positions.totalCount, 0);
}

TEST(Uncover, FallbackTakesTheFirstSafeCellElseTheLeastRisky) {
    struct Case {
        const char* why;
        const char* text;
        bool mustReverse;
        std::vector<Found> expected;
    } cases[] = {
        // The only covered cell is beside the black king: marked unsafe, so criterion 10 takes
        // it: own expected value 1000 x 100 / 2000.
        {"unsafe mark", "K......./......../......../.....?Pk. r", false, {{"f4", 50}}},
        // A safe cell elsewhere is taken first whatever the start, one over passing.
        {"safe cell", "K.?P...../......../......../.....?Pk. r", false, {{"c1", 1}}},
        // mustReverse adds the fallback even when passing is no better than the best move.
        {"must reverse", "K.?P...../......../......../.......k r", true, {{"c1", 1}}},
    };
    for (const Case& c : cases) {
        BoardTable b = position(c.text);
        prepareThreats(b, 3);
        CpuTurnState turn;
        turn.noMoveScore = 100;
        turn.alpha = c.mustReverse ? 100 : 50;
        EXPECT_TRUE(checkPossibleReversedPieces(b, turn, turn.positions, c.mustReverse)) << c.why;
        EXPECT_EQ(candidates(turn.positions, turn.noMoveScore), c.expected) << c.why;
    }
}

TEST(Uncover, FallbackBreaksEqualRiskWithACoinPerLaterTie) {
    // Two covered cells, each beside a black rook that could take a revealed red pawn: equal
    // ratios. The visit starts at a random cell; every later tie tosses random(2).
    const char* text = "?Pr....../......../......../?Pr...... r";
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        BoardTable b = position(text);
        prepareThreats(b, 3);
        CpuTurnState turn;
        turn.noMoveScore = 0;
        turn.alpha = -1;
        programRandom().seed(seed);
        Random draws(seed);
        const int startRow = draws.random(4);
        draws.random(8);
        // Rows from the start row: the first of a1 / a4 met stays unless the coin says 1.
        const int firstRow = startRow == 1 ? 1 : 4;
        const int secondRow = firstRow == 1 ? 4 : 1;
        const int chosenRow = draws.random(2) == 1 ? secondRow : firstRow;
        ASSERT_TRUE(checkPossibleReversedPieces(b, turn, turn.positions, false));
        ASSERT_EQ(turn.positions.totalCount, 1);
        EXPECT_EQ(turn.positions.at(1).rowAfter, chosenRow) << seed;
        EXPECT_EQ(turn.positions.at(1).colAfter, 1);
    }
}

}  // namespace
}  // namespace hb
