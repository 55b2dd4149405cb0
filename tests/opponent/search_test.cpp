// Tests of the look-ahead: end values, horizon values, passes, the trimmed search, the threat
// records and the capture play-out, and that a search leaves the board as it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "fixtures.h"
#include "opponent/evaluation.h"
#include "opponent/make_move.h"
#include "opponent/move_gen.h"
#include "opponent/search.h"

namespace hb {
namespace {

using test::position;

int64_t searchValue(const char* text, int maxDepth, int depth, bool afterPass = false) {
    BoardTable b = position(text);
    SearchContext ctx(b);
    return fullSearch(ctx, maxDepth, depth, afterPass, 0, 0);
}

// The search as first written down: every move made on the cells and valued in order, no
// bitboards, no shortcuts, no cut-off. The optimised search must agree with it exactly: the
// value, and the connection score of the player's best reply at depth 2.
struct Reference {
    BoardTable& b;
    bool useConnectionScore;
    int64_t child = 0;
    uint64_t nodes = 0;

    int64_t horizon(bool afterPass, bool computer) {
        int64_t h = b.totalScore;
        if (afterPass) return h;
        int largest = 0;
        for (int r = 1; r <= boardRows; ++r) {
            for (int c = 1; c <= boardColumns; ++c) {
                const Cell& x = b.at(r, c);
                if (x.pieceColor == b.currentPlayerPieceColor &&
                    fast::findThreateningPiece(b, r, c) != PieceKind::none) {
                    largest = std::max(largest, x.pieceScore);
                }
            }
        }
        return computer ? h - largest : h + largest;
    }

    bool allows(const fast::Move& m, int maxDepth, int depth, int pr, int pc, bool open) {
        if (pr == 0 || !m.isNoProgressMove || open) return true;
        if (b.at(pr, pc).pieceColor != pieceColorNone &&
            b.at(pr, pc).pieceName == PieceKind::cannon) {
            return true;
        }
        if (b.at(m.rowBefore, m.colBefore).pieceName == PieceKind::cannon) return true;
        if (b.at(m.rowBefore, m.colBefore).areaIndex != b.at(pr, pc).areaIndex) return false;
        const int reach = std::min(maxDepth - depth, 2);
        if (std::abs(m.rowBefore - pr) + std::abs(m.colBefore - pc) <= reach) return true;
        for (int d = 0; d < 4; ++d) {
            const int r = m.rowAfter + fast::dirRow[d], c = m.colAfter + fast::dirCol[d];
            if (fast::onBoard(r, c) && b.at(r, c).pieceColor == b.currentOppositePieceColor) {
                return true;
            }
        }
        return false;
    }

    int64_t search(int maxDepth, int depth, bool afterPass, int pr, int pc, bool trimmed) {
        const bool computer = b.currentPlayerPieceColor == b.player2PieceColor;
        const int turn = b.currentPlayTurn;
        const int64_t open = computer ? -infiniteScore : infiniteScore;
        int64_t best = open;
        auto better = [&](int64_t v) {
            return std::llabs(v) != infiniteScore && (computer ? v > best : v < best);
        };
        auto pass = [&]() {
            ++nodes;
            fast::switchTurn(b);
            ++b.uncoveredPieceCount;
            const int64_t v = search(maxDepth, depth + 1, true, pr, pc, trimmed);
            --b.uncoveredPieceCount;
            fast::switchTurn(b, turn);
            return v;
        };
        fast::MoveList list;
        fast::listPossibleMoves(b, list);
        if (list.totalCount == 0) {
            int64_t v;
            if (b.uncoveredPieceCount >= boardCells) {
                v = computer ? -(winScore - depth) : winScore - depth;
            } else if (afterPass || maxDepth - depth <= 0) {
                v = horizon(afterPass, computer);
            } else {
                v = pass();
            }
            return std::llabs(v) == infiniteScore ? open : v;
        }
        if (b.uncoveredPieceCount < boardCells) {
            const int64_t v = maxDepth - depth <= 0 ? horizon(afterPass, computer) : pass();
            if (better(v)) best = v;
        }
        const PieceColor victim = b.currentOppositePieceColor;
        for (int i = 0; i < list.totalCount; ++i) {
            const fast::Move& m = list.moves[i];
            if (trimmed && !allows(m, maxDepth, depth, pr, pc, best == open)) continue;
            Cell& from = b.at(m.rowBefore, m.colBefore);
            Cell& to = b.at(m.rowAfter, m.colAfter);
            const fast::PieceFields saved = fast::savePiece(to);
            fast::copyPiece(to, from);
            from.pieceColor = pieceColorNone;
            if (!m.isNoProgressMove) {
                ++b.deadPiecesCount[victim];
                b.totalScore += computer ? saved.pieceScore : -saved.pieceScore;
            }
            ++nodes;
            int64_t v;
            if (maxDepth - depth <= 0) {
                v = b.totalScore;
                if (fast::findThreateningPiece(b, m.rowAfter, m.colAfter) != PieceKind::none) {
                    v += computer ? -to.pieceScore : to.pieceScore;
                }
            } else {
                fast::switchTurn(b);
                v = search(maxDepth, depth + 1, false, trimmed ? m.rowAfter : pr,
                           trimmed ? m.colAfter : pc, trimmed);
            }
            fast::switchTurn(b, turn);
            if (!m.isNoProgressMove) {
                --b.deadPiecesCount[victim];
                b.totalScore -= computer ? saved.pieceScore : -saved.pieceScore;
            }
            fast::copyPiece(from, to);
            fast::restorePiece(to, saved);
            if (better(v)) {
                best = v;
                if (!computer && depth == 2 && useConnectionScore) {
                    child =
                        getAllPiecesConnectionScore(b, 0, 0, m.isNoProgressMove, 0, false, false);
                }
            }
        }
        return best;
    }
};

TEST(Search, AgreesWithThePlainSearchOnRandomPositions) {
    Random rng(2024);
    for (int round = 0; round < 400; ++round) {
        BoardTable b = position(test::randomPositionText(rng, 10 + round % 40, 30 + round % 25));
        hb::fast::switchTurn(b, 1);  // the player to move, as after a candidate
        const bool trimmed = round % 4 == 0;
        const int maxDepth = trimmed ? 3 + round % 4 : 2 + round % 3;
        const int pr = 1 + round % 4, pc = 1 + (round * 3) % 8;
        const bool afterPass = round % 7 == 0;
        const bool connection = round % 2 == 0;

        BoardTable copy = b;
        Reference ref{copy, connection};
        const int64_t expected = ref.search(maxDepth, 2, afterPass, pr, pc, trimmed);

        SearchContext ctx(b);
        ctx.useConnectionScore = connection;
        const int64_t value = trimmed ? trimSearch(ctx, maxDepth, 2, afterPass, pr, pc)
                                      : fullSearch(ctx, maxDepth, 2, afterPass, pr, pc);
        const std::string text = formatPosition(b);
        ASSERT_EQ(value, expected) << text << " depth " << maxDepth << " trimmed " << trimmed;
        // Pruned: the same value from fewer positions.
        EXPECT_LE(ctx.nodes, ref.nodes) << text;
        EXPECT_EQ(ctx.childConnectionScore, ref.child) << text;
        EXPECT_TRUE(b == copy);
    }
}

TEST(Search, SideWithoutActionsAndNothingCoveredHasLost) {
    // The player's pawn is walled in by rooks it cannot take: a win, sooner is better.
    EXPECT_EQ(searchValue("pR....../R......./......../........ b p=b", 2, 2), 9999999998997);
    EXPECT_EQ(searchValue("pR....../R......./......../........ b p=b", 4, 4), 9999999998995);
    // The computer's pawn walled in the same way at depth 3: a loss.
    EXPECT_EQ(searchValue("Pr....../r......./......../........ r", 4, 3), -9999999998996);
    // With a piece still covered it is not lost: at the horizon it is worth its material less its
    // attacked pawn; one ply deeper it passes and the player takes the pawn.
    EXPECT_EQ(searchValue("Pr....../r......./......../.......?P r", 3, 3), -1000);
    EXPECT_EQ(searchValue("Pr....../r......./......../.......?P r", 4, 3), -1000);
}

TEST(Search, HorizonValuesMaterialAndTheReplyThatCanBeTakenBack) {
    // The black rook (the player's) can step to b2 beside the red rook (7000 back to red) or take
    // the pawn on a1 where the red rook retakes (-1000 + 7000): the player picks 6000.
    EXPECT_EQ(searchValue("PrE...../R......./......../........ b p=b", 2, 2), 6000);
}

TEST(Search, PassAtTheHorizonAfterAPassIsNotCorrected) {
    // The player's pawn cannot move and stands attacked; something is still covered.
    EXPECT_EQ(searchValue("pR?P...../R......./......../........ b p=b", 2, 2, false), 1000);
    EXPECT_EQ(searchValue("pR?P...../R......./......../........ b p=b", 2, 2, true), 0);
}

TEST(Search, ChildConnectionScoreFollowsThePlayersBestReplyAtDepth2) {
    BoardTable b = position("Rr....../......../......../........ b p=b");
    for (bool use : {false, true}) {
        SearchContext ctx(b);
        ctx.useConnectionScore = use;
        ctx.childConnectionScore = 12345;
        fullSearch(ctx, 2, 2, false, 0, 0);
        // Taken with the player to move: the red rook attracted to the black rook (index 6).
        EXPECT_EQ(ctx.childConnectionScore, use ? 1561043 : 12345);
    }
}

TEST(Search, TrimmedSearchSkipsStepsAwayFromTheLastMove) {
    // Red's knight has just landed on g1. Black's rook can step to h2 (taken by the advisor:
    // 7000) or take the knight (retaken: 4000); the far black piece's quiet step is worth 0.
    struct Case {
        const char* text;
        int64_t trimmed;
    } cases[] = {
        // A far pawn step is skipped.
        {"......Nr/......A./......../p....... b p=b", 4000},
        // A step into contact with a red piece is kept (and the red pawn takes it: 1000).
        {"......Nr/P.....A./......../p....... b p=b", 1000},
        // A cannon's step is always kept.
        {"......Nr/......A./......../c....... b p=b", 0},
    };
    for (const Case& c : cases) {
        BoardTable b = position(c.text);
        SearchContext ctx(b);
        EXPECT_EQ(fullSearch(ctx, 2, 2, false, 1, 7), 0) << c.text;
        EXPECT_EQ(trimSearch(ctx, 2, 2, false, 1, 7), c.trimmed) << c.text;
    }
}

TEST(Search, TrimmedNodeWithEveryStepLeftOutStillPasses) {
    // After a pass the black pawn's steps are all left out (far from a4, out of contact), but the
    // pawn still has steps: black passes again and red's rook takes it at the horizon.
    BoardTable b = position(".......R/.......p/...?P..../P....... b p=b");
    SearchContext ctx(b);
    EXPECT_EQ(trimSearch(ctx, 3, 2, true, 4, 1), 1000);
}

TEST(Search, ThreatRecordsAtDepth2And4) {
    // The player's rook on a1 takes the pawn on b1 at once, and the pawn on d1 after two moves.
    for (int maxDepth : {2, 3, 4}) {
        BoardTable b = position("rP.P..../......../......../...?p.... b p=b");
        clearThreatRecords(b);
        SearchContext ctx(b);
        propagateThreats(ctx, maxDepth, 2);
        const Cell& near = b.at(1, 2);
        EXPECT_EQ(near.threatenedRow, 1);
        EXPECT_EQ(near.threatenedCol, 1);
        EXPECT_EQ(near.threatenedDepth, 2);
        EXPECT_EQ(near.threatenedName, PieceKind::rook);
        EXPECT_EQ(near.threatenedPieceIndex, 6);
        EXPECT_EQ(near.threatenedScore, 7000);
        EXPECT_EQ(near.threatenedRank, 4);
        const Cell& far = b.at(1, 4);
        if (maxDepth < 4) {
            EXPECT_EQ(far.threatenedRow, 0) << maxDepth;
            EXPECT_EQ(far.threatenedDepth, noThreatDepth);
            EXPECT_EQ(far.threatenedScore, -1);
        } else {
            EXPECT_EQ(far.threatenedRow, 1);
            EXPECT_EQ(far.threatenedCol, 3);
            EXPECT_EQ(far.threatenedDepth, 4);
        }
        // The pieces are back where they were.
        EXPECT_EQ(b.at(1, 1).pieceColor, pieceColorBlack);
        EXPECT_EQ(b.at(1, 2).pieceColor, pieceColorRed);
    }
}

TEST(Search, AMoreValuableAttackerReplacesAShallowerRecord) {
    // The black pawn on b1 takes the red pawn on b2 at once; the black advisor reaches it after
    // one step and, worth more, takes over the record at depth 3.
    BoardTable b = position(".p....../.P....../......../.a...... b p=b");
    clearThreatRecords(b);
    SearchContext ctx(b);
    propagateThreats(ctx, 3, 2);
    const Cell& target = b.at(2, 2);
    EXPECT_EQ(target.threatenedName, PieceKind::advisor);
    EXPECT_EQ(target.threatenedDepth, 3);
    EXPECT_EQ(target.threatenedRow, 3);
    EXPECT_EQ(target.threatenedCol, 2);
}

TEST(Search, CaptureExchangeOnOneCellIsPlayedOutWithoutTakingBack) {
    // b2xc2, then the advisor c3xc2; the rook on d2 cannot take the advisor, but its capture from
    // the list made at the start still copies it onto c2.
    BoardTable b = position("......../.rRr..../..A...../........ b p=b");
    simulateCapturesOnSquare(b, 2, 3);
    EXPECT_EQ(b.at(2, 3).pieceColor, pieceColorBlack);
    EXPECT_EQ(b.at(2, 3).pieceName, PieceKind::rook);
    EXPECT_EQ(b.at(2, 2).pieceColor, pieceColorNone);
    EXPECT_EQ(b.at(2, 4).pieceColor, pieceColorNone);
    EXPECT_EQ(b.at(3, 3).pieceColor, pieceColorNone);
    EXPECT_EQ(b.currentPlayerPieceColor, pieceColorRed);
}

// Threat records are the one thing propagateThreats may change.
BoardTable withThreatsOf(BoardTable b, const BoardTable& from) {
    copyThreatRecords(b, from);
    return b;
}

TEST(Search, EverySearchLeavesTheBoardAsItFoundIt) {
    Random rng(7);
    for (int round = 0; round < 120; ++round) {
        BoardTable b = position(test::randomPositionText(rng, 20 + round % 30, 35));
        // The computer plays a candidate, then the player is to move as in the assessment.
        fast::MoveList moves;
        fast::listPossibleMoves(b, moves);
        if (moves.totalCount > 0) {
            const fast::Move& m = moves.moves[rng.random(moves.totalCount) - 1];
            fast::makeMove(b, m.rowBefore, m.colBefore, m.rowAfter, m.colAfter,
                           fast::MoveBookkeeping::piecesOnly);
        }
        hb::fast::switchTurn(b);
        const BoardTable before = b;
        SearchContext ctx(b);
        ctx.useConnectionScore = round % 2 == 0;
        const int depth = 2 + round % 3;
        fullSearch(ctx, depth, 2, round % 5 == 0, 1, 1);
        ASSERT_TRUE(b == before) << "fullSearch " << formatPosition(before);
        trimSearch(ctx, depth + 2, 2, false, 1 + round % 4, 1 + round % 8);
        ASSERT_TRUE(b == before) << "trimSearch " << formatPosition(before);
        clearThreatRecords(b);
        propagateThreats(ctx, depth, 2);
        ASSERT_TRUE(withThreatsOf(before, b) == b) << "propagateThreats " << formatPosition(before);
    }
}

}  // namespace
}  // namespace hb
