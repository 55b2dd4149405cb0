// Tests of the deal, turn switch, table copy, piece look-up, capture counters, values and areas.
#include <gtest/gtest.h>

#include <set>

#include "rules/board.h"
#include "rules/random.h"
#include "test_util.h"

namespace hb {
namespace {

using test::position;

// Deal numbers for a red/black pattern written like "RRbb..../..." (red cells get 1..16 and
// black cells 17..32 in row-major order).
DealArrangement arrangementFromPattern(const std::string& pattern) {
    DealArrangement deal;
    int red = 1, black = 17, p = 0;
    for (char ch : pattern) {
        if (ch == '/') continue;
        deal.dealNumber[p++] = static_cast<int8_t>(ch == 'R' ? red++ : black++);
    }
    EXPECT_EQ(p, boardCells);
    EXPECT_EQ(red, 17);
    return deal;
}

TEST(Deal, EveryPieceExactlyOnceFaceDown) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        programRandom().seed(seed);
        BoardTable board;
        dealPieces(board, whoFirstRandom);
        std::set<std::pair<int, int>> seen;
        for (int r = 1; r <= boardRows; ++r) {
            for (int c = 1; c <= boardColumns; ++c) {
                const Cell& cell = board.at(r, c);
                ASSERT_TRUE(isCoveredColor(cell.pieceColor));
                ASSERT_EQ(cell.pieceName, kindOfPieceIndex(cell.pieceIndex));
                ASSERT_EQ(cell.pieceScore, pieceKindValue(cell.pieceName));
                ASSERT_EQ(cell.areaIndex, 1);
                seen.insert({uncoveredColorOf(cell.pieceColor), cell.pieceIndex});
            }
        }
        ASSERT_EQ(seen.size(), 32u) << "seed " << seed;
        EXPECT_EQ(board.coveredPieceCounts[pieceColorBlack][static_cast<int>(PieceKind::pawn)], 5);
        EXPECT_EQ(board.coveredPieceCounts[pieceColorRed][static_cast<int>(PieceKind::king)], 1);
    }
}

TEST(Deal, WhoFirstSettingSetsTurnAndFirstAction) {
    struct Case {
        WhoFirst setting;
        int turn;
        ActionCode action;
    } cases[] = {{whoFirstPlayer, 1, actionIdle},
                 {whoFirstCpu, 2, actionCheckPossiblePosition},
                 {whoFirstRandom, 1, actionDecideWhoFirst}};
    for (const Case& c : cases) {
        BoardTable board;
        dealPieces(board, c.setting);
        EXPECT_EQ(board.currentPlayTurn, c.turn);
        EXPECT_EQ(board.action, c.action);
        EXPECT_EQ(board.player1PieceColor, pieceColorUnset);
        EXPECT_EQ(board.currentPlayerPieceColor, pieceColorUnset);
    }
}

TEST(Deal, KnownSeedGivesKnownDeal) {
    // A fingerprint of the shuffle and its draws: changes only when the deal's behaviour does.
    programRandom().seed(42);
    BoardTable board;
    dealPieces(board, whoFirstRandom);
    EXPECT_EQ(formatPosition(board),
              "?e?n?P?c?a?N?C?a/?k?R?p?A?c?A?p?r/?r?p?N?P?p?p?C?P/?n?e?E?R?P?P?K?E - t=1");
}

TEST(BalanceCheck, FullRedRowPassesOnlyOnSmallDraw) {
    // Row 1 all red, the other reds one per column: only row 1 asks for a draw.
    const DealArrangement deal = arrangementFromPattern("RRRRRRRR/RbbRbbRb/bRbbRbbR/bbRbbRbb");
    for (int x = 1; x <= 10; ++x) {
        test::ScriptedDraws draws{{x}};
        const bool balanced =
            isBalancedArrangement(deal.dealNumber, [&](int n) { return draws(n); });
        EXPECT_EQ(balanced, x <= 4) << "x = " << x;
        EXPECT_EQ(draws.requested, std::vector<int>{10});
    }
}

TEST(BalanceCheck, DrawsInRegionOrderAndStopAtFirstRejection) {
    // Row 3 holds one red piece; the block of columns 2-5 in rows 1-3 holds two.
    const DealArrangement deal = arrangementFromPattern("RRbbbRRR/RbbbRRRR/bbbbbbRb/RRRRbbRb");
    struct Case {
        std::vector<int> draws;
        bool balanced;
        size_t drawsTaken;
    } cases[] = {
        {{8, 5}, true, 2},   // both lopsided regions let through
        {{9, 5}, false, 1},  // the row rejects; the block is never looked at
        {{8, 6}, false, 2},  // the block rejects
        {{1, 1}, true, 2},
    };
    for (const Case& c : cases) {
        test::ScriptedDraws draws{c.draws};
        EXPECT_EQ(isBalancedArrangement(deal.dealNumber, [&](int n) { return draws(n); }),
                  c.balanced);
        EXPECT_EQ(draws.requested.size(), c.drawsTaken);
    }
}

TEST(BalanceCheck, LopsidedPairAndBlockReject) {
    // Rows 1 and 3 draw and are let through; rows 2-3 together hold only 3 reds.
    const DealArrangement pair = arrangementFromPattern("RRRbRRRR/bbbRbRbb/bbRbbbbb/RbRRRRbR");
    test::ScriptedDraws pairDraws{{1, 1, 1, 1}};
    EXPECT_FALSE(isBalancedArrangement(pair.dealNumber, [&](int n) { return pairDraws(n); }));
    EXPECT_EQ(pairDraws.requested.size(), 2u);
    // Columns 2-5 of rows 2-4 hold one red: that block draws and is rejected whatever comes.
    const DealArrangement block = arrangementFromPattern("bRRRbRRb/RbbbbRRR/RbbbbRbb/RbbbRRRR");
    test::ScriptedDraws blockDraws{{1, 1, 1, 1}};
    EXPECT_FALSE(isBalancedArrangement(block.dealNumber, [&](int n) { return blockDraws(n); }));
    EXPECT_EQ(blockDraws.requested, std::vector<int>{10});
}

TEST(Shuffle, FourthArrangementIsUsedWhenNoneBalances) {
    // Pass 1 gathers the red pieces in rows 1-2; passes 2 and 3 keep the order; pass 4 swaps the
    // first two cells. Every tested arrangement has a full red row and the row draw says no.
    const DealArrangement source = sourceArrangement();
    std::vector<int> redSlots, blackSlots;
    for (int p = 0; p < boardCells; ++p) {
        (source.dealNumber[p] <= 16 ? redSlots : blackSlots).push_back(p + 1);
    }
    int slotDraws = 0, balanceDraws = 0;
    auto draw = [&](int n) {
        if (n == 10) {
            ++balanceDraws;
            return 10;
        }
        const int pass = slotDraws / boardCells + 1;
        const int p = slotDraws % boardCells + 1;
        ++slotDraws;
        if (pass == 1) return p <= 16 ? redSlots[p - 1] : blackSlots[p - 17];
        if (pass == 4 && p <= 2) return 3 - p;
        return p;
    };
    const DealArrangement deal = shuffleDeal(draw);
    EXPECT_EQ(deal.passes, 4);
    EXPECT_EQ(slotDraws, 4 * boardCells);
    EXPECT_EQ(balanceDraws, 3);  // passes 2, 3 and 4 are tested; pass 1 is not
    EXPECT_EQ(deal.dealNumber[0], 2);
    EXPECT_EQ(deal.dealNumber[1], 1);
    for (int p = 2; p < boardCells; ++p) EXPECT_EQ(deal.dealNumber[p], p + 1);
}

TEST(Shuffle, TakenSlotRetriesTwiceThenTakesTheNextSlot) {
    // Pass 1: target 1 takes slot 5; target 2 draws 5, retries 5 and 5, then moves on to slot 6;
    // the rest take the free slots in order. Pass 2 keeps that order and balances.
    std::vector<int> script = {5, 5, 5, 5, 1, 2, 3, 4};
    for (int s = 7; s <= 32; ++s) script.push_back(s);
    for (int s = 1; s <= 32; ++s) script.push_back(s);
    test::ScriptedDraws draws{script};
    const DealArrangement deal = shuffleDeal([&](int n) { return n == 10 ? 1 : draws(n); });
    EXPECT_EQ(deal.passes, 2);
    EXPECT_EQ(draws.next, script.size());
    const int8_t row1[8] = {3, 19, 1, 17, 2, 18, 4, 20};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(deal.dealNumber[c], row1[c]) << "column " << c + 1;
    const DealArrangement source = sourceArrangement();
    for (int p = 8; p < boardCells; ++p) EXPECT_EQ(deal.dealNumber[p], source.dealNumber[p]);
}

TEST(Turn, SwitchTurnFollowsPlayerColours) {
    BoardTable board = position("K......./......../......../.......k r");
    EXPECT_EQ(board.currentPlayTurn, 2);  // red acts and is the computer
    EXPECT_EQ(board.player1PieceColor, pieceColorBlack);
    switchTurn(board);
    EXPECT_EQ(board.currentPlayTurn, 1);
    EXPECT_EQ(board.currentPlayerPieceColor, pieceColorBlack);
    EXPECT_EQ(board.currentOppositePieceColor, pieceColorRed);
    switchTurn(board, 1);
    EXPECT_EQ(board.currentPlayTurn, 1);
    switchTurn(board, 2);
    EXPECT_EQ(board.currentPlayerPieceColor, pieceColorRed);
}

TEST(Copy, CarriesPositionCountsAndTurnButNotKingFlagsOrAreas) {
    BoardTable from = position("?K.a...../..p...../......../......?cc b");
    from.at(1, 1).pieceScore = 1234;
    from.at(1, 1).threatenedRow = 3;
    from.totalScore = 77;
    from.pawnMultiple[pieceColorBlack] = 3600;
    from.playe1KingIsDead = true;

    BoardTable to;
    to.at(1, 1).threatenedRow = 4;
    copyBoardTable(from, to, true, true, true);
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            EXPECT_EQ(to.at(r, c).pieceColor, from.at(r, c).pieceColor);
            EXPECT_EQ(to.at(r, c).pieceIndex, from.at(r, c).pieceIndex);
            EXPECT_EQ(to.at(r, c).areaIndex, from.at(r, c).areaIndex);
        }
    }
    EXPECT_EQ(to.at(1, 1).pieceScore, 1234);
    EXPECT_EQ(to.at(1, 1).threatenedRow, 0);  // threats reset
    EXPECT_EQ(to.totalScore, 77);
    EXPECT_EQ(to.deadPiecesCount[pieceColorRed], from.deadPiecesCount[pieceColorRed]);
    EXPECT_EQ(to.uncoveredPieceCount, from.uncoveredPieceCount);
    EXPECT_EQ(to.pawnMultiple[pieceColorBlack], 3600);
    EXPECT_EQ(to.coveredPieceCounts[pieceColorBlack][static_cast<int>(PieceKind::cannon)], 1);
    EXPECT_EQ(to.currentPlayTurn, from.currentPlayTurn == 1 ? 2 : 1);
    EXPECT_EQ(to.currentPlayerPieceColor, from.currentOppositePieceColor);
    EXPECT_FALSE(to.playe1KingIsDead);
    EXPECT_EQ(to.areaTotal, 0);

    // Without the cells only the turn is taken, with the colours of the target's own players.
    BoardTable bare;
    copyBoardTable(from, bare, false, false, false);
    EXPECT_EQ(bare.currentPlayTurn, from.currentPlayTurn);
    EXPECT_EQ(bare.currentPlayerPieceColor, pieceColorUnset);
    EXPECT_EQ(bare.at(1, 1).pieceColor, pieceColorNone);
}

TEST(Copy, UnsetColoursStayUnsetWhenTheTurnSwitches) {
    programRandom().seed(7);
    BoardTable from;
    dealPieces(from, whoFirstPlayer);
    BoardTable to;
    copyBoardTable(from, to, true, true, false);
    EXPECT_EQ(to.currentPlayTurn, 2);
    EXPECT_EQ(to.currentPlayerPieceColor, pieceColorUnset);
    EXPECT_EQ(to.currentOppositePieceColor, pieceColorUnset);
}

TEST(FindPieceCell, ExactColourCodeAndCapturedPieces) {
    // Red has one advisor face up (index 2) and one face down (index 3); black's knights are gone.
    const BoardTable board = position("?A.A...../......../......../k....... r");
    EXPECT_EQ(findPieceCell(board, pieceColorRed, 3), (CellPos{1, 3}));
    EXPECT_FALSE(findPieceCell(board, pieceColorRed, 2).isSet());  // face down, asked face up
    EXPECT_EQ(findPieceCell(board, pieceColorRedCovered, 2), (CellPos{1, 1}));
    EXPECT_FALSE(findPieceCell(board, pieceColorBlack, 8).isSet());  // captured
}

TEST(MarkPieceDead, CountsAndKingFlagOfTheRightSide) {
    BoardTable board = position("K......./......../......../.......k r");  // player is black
    markPieceDead(board, pieceColorBlack, 5);
    EXPECT_EQ(board.deadPiecesCount[pieceColorBlack], 16);
    EXPECT_FALSE(board.playe1KingIsDead);
    markPieceDead(board, pieceColorBlack, 1);
    EXPECT_TRUE(board.playe1KingIsDead);
    EXPECT_FALSE(board.playe2KingIsDead);
    markPieceDead(board, pieceColorRed, 1);
    EXPECT_TRUE(board.playe2KingIsDead);
}

TEST(CoveredCounts, DecreasePerUncover) {
    BoardTable board;
    resetCoveredPieceCounts(board);
    decreaseCoveredCount(board, pieceColorBlack, PieceKind::pawn);
    decreaseCoveredCount(board, pieceColorBlack, PieceKind::pawn);
    EXPECT_EQ(board.coveredPieceCounts[pieceColorBlack][static_cast<int>(PieceKind::pawn)], 3);
    EXPECT_EQ(board.coveredPieceCounts[pieceColorRed][static_cast<int>(PieceKind::pawn)], 5);
}

// The scores of a few cells after a series of real captures.
TEST(PieceScores, PawnLossesRaiseKingAndRemainingPawns) {
    // Red (the computer, to act) takes black pawns one after another; black pawns on and off the
    // board (face down included) follow the multiple; the king gains 1000 per pawn.
    BoardTable board = position("?p?k?a?a?e?e?r?r/.p?n?n?c?c?p./K?A?A?E?E?R?R./?N?N?C?C?P?P?P. r");
    const CellPos coveredPawn{1, 1}, coveredKing{1, 2}, pawn{2, 2};
    const int32_t pawnAfter[] = {2000, 3600, 6480, 11664};
    for (int i = 0; i < 4; ++i) {
        ++board.deadPiecesCount[pieceColorBlack];
        updatePieceScoresAfterCapture(board, pieceColorRed, PieceKind::pawn);
        EXPECT_EQ(board.at(coveredPawn.row, coveredPawn.col).pieceScore, pawnAfter[i]);
        EXPECT_EQ(board.at(pawn.row, pawn.col).pieceScore, pawnAfter[i]);
        EXPECT_EQ(board.at(coveredKing.row, coveredKing.col).pieceScore, 63000 + 1000 * (i + 1));
    }
    EXPECT_EQ(board.pawnMultiple[pieceColorBlack], 20995);
    EXPECT_EQ(board.pawnMultiple[pieceColorRed], 2000);
    EXPECT_EQ(board.at(3, 6).pieceScore, 7000);  // the capturer's pieces are untouched
}

TEST(PieceScores, KingDeadFlagsChangeThePawnRule) {
    struct Case {
        const char* name;
        bool capturerKingDead, victimKingDead;
        int32_t pawnAfter;
    } cases[] = {
        {"both kings alive", false, false, 2000},
        {"victim's king dead: 1.5 times", false, true, 3000},
        {"capturer's king dead: pawns keep their value", true, false, 1000},
    };
    for (const Case& c : cases) {
        // Black is the player (side 1); red the computer and the capturer (side 2, to act).
        BoardTable board = position("p.p...../......../......../R....... r");
        board.playe2KingIsDead = c.capturerKingDead;
        board.playe1KingIsDead = c.victimKingDead;
        updatePieceScoresAfterCapture(board, pieceColorRed, PieceKind::pawn);
        EXPECT_EQ(board.at(1, 1).pieceScore, c.pawnAfter) << c.name;
        EXPECT_EQ(board.pawnMultiple[pieceColorBlack], 3600) << c.name;
    }
}

TEST(PieceScores, KingCaptureAndLateGame) {
    // Red captures the black king: red's pawns, face up or down, drop to 1000.
    BoardTable board = position("P?P....../......../......../.....p.. r");
    board.at(1, 1).pieceScore = 5400;
    board.at(1, 2).pieceScore = 3600;
    board.at(4, 6).pieceScore = 2000;
    updatePieceScoresAfterCapture(board, pieceColorRed, PieceKind::king);
    EXPECT_EQ(board.at(1, 1).pieceScore, 1000);
    EXPECT_EQ(board.at(1, 2).pieceScore, 1000);
    EXPECT_EQ(board.at(4, 6).pieceScore, 2000);  // the black pawn keeps its value

    // With 16 pieces down every capture takes 500 off each cannon (never below 0) and adds 500
    // to each king, of both sides, face down too.
    BoardTable late = position("C?ck...../K.....PP/pppp..../?C....... r");
    ASSERT_GE(late.deadPiecesCount[pieceColorRed] + late.deadPiecesCount[pieceColorBlack], 16);
    late.at(4, 1).pieceScore = 300;
    updatePieceScoresAfterCapture(late, pieceColorRed, PieceKind::rook);
    updatePieceScoresAfterCapture(late, pieceColorRed, PieceKind::rook);
    EXPECT_EQ(late.at(1, 1).pieceScore, 16000);
    EXPECT_EQ(late.at(1, 2).pieceScore, 16000);
    EXPECT_EQ(late.at(4, 1).pieceScore, 0);
    EXPECT_EQ(late.at(1, 3).pieceScore, 64000);
    EXPECT_EQ(late.at(2, 1).pieceScore, 64000);
    EXPECT_EQ(late.at(2, 7).pieceScore, 1000);
}

TEST(Areas, LabelsAndCountsByRowMajorFill) {
    // Column 3 is a wall of face-down pieces: the left part is area 1, the right part area 2.
    BoardTable board = position("K.?k....n/.p?p...../..?p...../P.?p....A r");  // black is player 1
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(board.at(r, 1).areaIndex, 1);
        EXPECT_EQ(board.at(r, 3).areaIndex, 0);
        EXPECT_EQ(board.at(r, 8).areaIndex, 2);
    }
    EXPECT_EQ(board.areaTotal, 2);
    EXPECT_EQ(board.areaCount[1], 3);
    EXPECT_EQ(board.player1AreaCount[1], 1);  // the black pawn
    EXPECT_EQ(board.player2AreaCount[1], 2);
    EXPECT_EQ(board.areaCount[2], 2);
    EXPECT_EQ(board.player1AreaCount[2], 1);
    EXPECT_EQ(board.player2AreaCount[2], 1);

    // Single cells enclosed by face-down pieces are areas of their own.
    BoardTable islands = position("?R.?R?N.?N?C?C/?E?E?A?A?P?P?P?P/......../........ r");
    EXPECT_EQ(islands.at(1, 2).areaIndex, 1);
    EXPECT_EQ(islands.at(1, 5).areaIndex, 2);
    EXPECT_EQ(islands.at(4, 8).areaIndex, 3);
    EXPECT_EQ(islands.areaTotal, 3);
}

TEST(Invariants, ArmyCellsPlusDeadIsSixteen) {
    const BoardTable board = position("?K.a...../..p...../......../......?cc b");
    for (PieceColor color : {pieceColorRed, pieceColorBlack}) {
        EXPECT_EQ(countArmyCells(board, color) + board.deadPiecesCount[color], 16);
    }
}

}  // namespace
}  // namespace hb
