// Tests of the match's turn flow: who acts first, uncovers and moves, the end tests, the
// no-progress and chasing rules with their banners, the offer button and animations.
#include <gtest/gtest.h>

#include <algorithm>

#include "match_test_util.h"
#include "rules/board.h"
#include "rules/random.h"
#include "test_util.h"

namespace hb {
namespace {

using test::matchAt;
using test::play;
using test::RecordingObserver;
using test::ScriptedSide;
using test::settle;

TEST(WhoFirst, RandomSettingFlipsFiveTimesThenChooses) {
    int computerFirst = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        programRandom().seed(seed);
        Match match({whoFirstRandom, 4, 4});
        RecordingObserver observer;
        ScriptedSide computer;
        match.setObserver(&observer);
        match.setComputerSide(2, &computer);
        match.deal();
        match.start();
        ASSERT_EQ(match.board().action, actionDecideWhoFirst);
        int frames = 0;
        while (match.board().action == actionDecideWhoFirst && frames < 100) {
            match.step();
            ++frames;
        }
        ASSERT_EQ(frames, whoFirstTicks * framesPerTick);
        ASSERT_EQ(match.whoFirstFlips(), whoFirstTicks);
        // One highlight at the start, one per tick; the first five ticks alternate the sides.
        ASSERT_EQ(observer.turnHighlights.size(), 1u + whoFirstTicks);
        for (int t = 1; t <= 5; ++t) {
            EXPECT_NE(observer.turnHighlights[t], observer.turnHighlights[t - 1]);
        }
        if (match.board().currentPlayTurn == 2) {
            ++computerFirst;
            EXPECT_EQ(match.board().action, actionCheckPossiblePosition);
        } else {
            EXPECT_EQ(match.board().action, actionIdle);
            EXPECT_TRUE(match.canPlayerAct());
        }
    }
    EXPECT_GT(computerFirst, 60);
    EXPECT_LT(computerFirst, 140);
}

TEST(WhoFirst, ComputerFirstThinksHalfASecondLaterAndChoosesTheColours) {
    programRandom().seed(9);
    Match match({whoFirstCpu, 4, 4});
    RecordingObserver observer;
    ScriptedSide computer;
    match.setObserver(&observer);
    match.setComputerSide(2, &computer);
    match.deal();
    // The computer uncovers the first black piece it finds.
    const BoardTable& board = match.board();
    CellPos black;
    for (int r = 1; r <= 4 && !black.isSet(); ++r) {
        for (int c = 1; c <= 8 && !black.isSet(); ++c) {
            if (board.at(r, c).pieceColor == pieceColorBlackCovered) black = {r, c};
        }
    }
    computer.actions.push_back("?" + formatCell(black.row, black.col));
    match.start();
    for (int frame = 1; frame <= 1 + computerThinkDelayFrames; ++frame) {
        EXPECT_EQ(computer.thinkSteps, 0) << "frame " << frame;
        match.step();
    }
    EXPECT_EQ(computer.beginTurns, 1);
    EXPECT_EQ(computer.thinkSteps, 1);
    EXPECT_EQ(computer.firstThinkFrames, std::vector<int>{computerThinkDelayFrames});
    settle(match);
    EXPECT_EQ(board.player2PieceColor, pieceColorBlack);
    EXPECT_EQ(board.player1PieceColor, pieceColorRed);
    EXPECT_EQ(board.currentPlayTurn, 1);
    EXPECT_EQ(board.uncoveredPieceCount, 1);
    EXPECT_TRUE(match.canPlayerAct());
    EXPECT_EQ(observer.sounds.back(), MatchSound::eatPiece);
}

TEST(FirstUncover, PlayerUncoveringBlackPlaysBlack) {
    programRandom().seed(4);
    Match match({whoFirstPlayer, 4, 4});
    RecordingObserver observer;
    match.setObserver(&observer);
    match.deal();
    match.start();
    ASSERT_TRUE(match.canPlayerAct());
    CellPos black;
    for (int c = 1; c <= 8 && !black.isSet(); ++c) {
        if (match.board().at(1, c).pieceColor == pieceColorBlackCovered) black = {1, c};
    }
    ASSERT_TRUE(black.isSet());
    const PieceKind kind = match.board().at(black.row, black.col).pieceName;
    play(match, "?" + formatCell(black.row, black.col));
    const BoardTable& board = match.board();
    EXPECT_EQ(board.player1PieceColor, pieceColorBlack);
    EXPECT_EQ(board.player2PieceColor, pieceColorRed);
    EXPECT_EQ(board.currentPlayTurn, 2);
    EXPECT_EQ(board.currentPlayerPieceColor, pieceColorRed);
    EXPECT_EQ(board.at(black.row, black.col).pieceColor, pieceColorBlack);
    EXPECT_EQ(board.coveredPieceCounts[pieceColorBlack][static_cast<int>(kind)],
              pieceSet[static_cast<int>(kind)].count - 1);
    // The first areas are labelled before the colours exist, so no per-side counts yet.
    EXPECT_EQ(board.player1AreaCount[board.at(black.row, black.col).areaIndex], 0);
    EXPECT_NE(std::find(observer.events.begin(), observer.events.end(), "colours b"),
              observer.events.end());
}

TEST(GameOver, TheEndTestAfterAnAction) {
    struct Case {
        const char* position;
        bool over;
        HuntingModeResult whoWins;
    } cases[] = {
        // Red's only face-up piece is enclosed, but a piece lies face down: red must uncover.
        {"R?P....../a......./......../........ r", false, inHuntingModeCheckResultUnset},
        // Every piece face up and red, with six pieces against five, cannot move: red loses.
        {"KAPn..../PPPr..../eer...../........ r", true, inHuntingModeCheckResultPlayerWin},
        {"KAPn..../PPPr..../eer...../........ r p=r", true, inHuntingModeCheckResultCpuWin},
        // Black could move: play on.
        {"KAPn..../PPPr..../eer...../........ b", false, inHuntingModeCheckResultUnset},
        // A side without pieces has lost whoever is to act.
        {"R......./......../......../........ r", true, inHuntingModeCheckResultCpuWin},
        {"R......./......../......../........ r p=r", true, inHuntingModeCheckResultPlayerWin},
    };
    for (const Case& c : cases) {
        BoardTable board = test::position(c.position);
        EXPECT_EQ(checkGameOver(board), c.over) << c.position;
        EXPECT_EQ(board.whoWins, c.whoWins) << c.position;
    }
}

TEST(GameOver, SixteenthCaptureEndsBeforeTheOtherSideActs) {
    Match match = matchAt("R......./n......./......../........ r p=r");
    ScriptedSide black;
    RecordingObserver observer;
    match.setComputerSide(2, &black);
    match.setObserver(&observer);
    match.start();
    play(match, "a1xa2");
    EXPECT_EQ(match.stopReason(), stopReasonFinished);
    EXPECT_EQ(match.endReason(), MatchEnd::allPiecesCaptured);
    EXPECT_EQ(match.whoWins(), inHuntingModeCheckResultPlayerWin);
    match.step();
    EXPECT_TRUE(match.matchOver());
    EXPECT_EQ(black.beginTurns, 0);
    EXPECT_EQ(observer.end, MatchEnd::allPiecesCaptured);
    EXPECT_EQ(observer.resultWaitMs, 1000);
    EXPECT_FALSE(observer.wavingFlag);
    match.step();  // nothing more happens once the result is handed over
    EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(), "ended"), 1);
}

TEST(Actions, MoveBookkeepingAndIllegalActionsRefused) {
    Match match = matchAt("R.?P...../a......./......../.......k r p=r");
    RecordingObserver observer;
    match.setObserver(&observer);
    EXPECT_FALSE(match.startAction(test::cell("a1"), test::cell("b1")));  // not started yet
    match.start();
    struct Bad {
        const char* from;
        const char* to;
    } bad[] = {{"a1", "a2"},   // the advisor is too strong
               {"a1", "c1"},   // two cells
               {"b1", "b2"},   // an empty cell does not move
               {"h4", "h3"},   // the other side's piece
               {"a1", "a1"}};  // nowhere
    for (const Bad& b : bad) {
        EXPECT_FALSE(match.startAction(test::cell(b.from), test::cell(b.to))) << b.from << b.to;
        EXPECT_EQ(match.requestPlayerMove(test::cell(b.from), test::cell(b.to)),
                  PlayerMoveResult::notLegal);
    }
    EXPECT_FALSE(match.startAction({}, test::cell("b1")));  // uncovering an empty cell
    EXPECT_FALSE(match.startAction(0, 0, 1, 2));
    EXPECT_FALSE(match.playerUncover({9, 9}));
    EXPECT_EQ(match.board().action, actionIdle);

    play(match, "a1-b1");
    const BoardTable& board = match.board();
    EXPECT_EQ(board.at(1, 1).pieceColor, pieceColorNone);
    EXPECT_EQ(board.at(1, 2).pieceName, PieceKind::rook);
    EXPECT_EQ(board.at(1, 2).pieceIndex, 6);
    EXPECT_EQ(board.currentPlayTurn, 2);
    EXPECT_EQ(match.noProgressCount(), 1);
    EXPECT_EQ(observer.sounds.back(), MatchSound::movePiece);
    EXPECT_EQ(match.actionsCompleted(), 1);
    // Now black (a person here too) acts; red may not.
    EXPECT_FALSE(match.startAction(test::cell("b1"), test::cell("a1")));
    play(match, "a2-a1");
    EXPECT_EQ(board.at(1, 1).pieceName, PieceKind::advisor);
    EXPECT_EQ(match.noProgressCount(), 2);
}

TEST(Actions, CaptureUpdatesCountsAndPieceValues) {
    // Red (the computer) captures a black pawn; the other black pawn rises to 2000.
    Match match = matchAt("Rp....p./K......./......../......k. r");
    ScriptedSide red;
    red.actions = {"a1xb1"};
    RecordingObserver observer;
    match.setComputerSide(2, &red);
    match.setObserver(&observer);
    match.start();
    settle(match);
    const BoardTable& board = match.board();
    EXPECT_EQ(red.movesLanded, 1);
    EXPECT_EQ(board.deadPiecesCount[pieceColorBlack], 14);
    EXPECT_EQ(board.at(1, 7).pieceScore, 2000);
    // With 28 pieces down the capture also adds 500 to both kings.
    EXPECT_EQ(board.at(4, 7).pieceScore, 63000 + 1000 + 500);
    EXPECT_EQ(board.at(2, 1).pieceScore, 63000 + 500);
    EXPECT_EQ(board.pawnMultiple[pieceColorBlack], 3600);
    EXPECT_EQ(board.at(1, 2).pieceColor, pieceColorRed);
    EXPECT_NE(std::find(observer.events.begin(), observer.events.end(), "captured b1"),
              observer.events.end());
    EXPECT_EQ(board.currentPlayTurn, 1);
}

TEST(NoProgress, WarnAtHalfAndDrawAtTheLimit) {
    // Two kings step back and forth; setting 4: warn from 25, draw at 50.
    Match match = matchAt("K......./......../......../.......k r p=r", {whoFirstPlayer, 4, 4});
    RecordingObserver observer;
    match.setObserver(&observer);
    match.start();
    const char* redSteps[] = {"a1-a2", "a2-a1"};
    const char* blackSteps[] = {"h4-h3", "h3-h4"};
    for (int step = 1; step <= 50; ++step) {
        const int move = (step - 1) / 2;
        play(match, step % 2 == 1 ? redSteps[move % 2] : blackSteps[move % 2]);
        EXPECT_EQ(match.noProgressCount(), step);
        EXPECT_EQ(match.banners().noProgressVisible, step >= 25) << "step " << step;
        if (step < 50) {
            EXPECT_EQ(match.stopReason(), 0);
        }
    }
    EXPECT_EQ(match.banners().noProgressCount, 50);
    EXPECT_EQ(match.banners().noProgressLimit, 50);
    EXPECT_EQ(match.stopReason(), stopReasonFinished);
    EXPECT_EQ(match.whoWins(), inHuntingModeCheckResultDraw);
    EXPECT_EQ(match.endReason(), MatchEnd::noProgress);
    const BannerState firstShown =
        *std::find_if(observer.banners.begin(), observer.banners.end(),
                      [](const BannerState& b) { return b.noProgressVisible; });
    EXPECT_EQ(firstShown.noProgressCount, 25);
    EXPECT_EQ(firstShown.noProgressLimit, 50);
    match.step();
    EXPECT_TRUE(match.matchOver());
    EXPECT_EQ(observer.resultWaitMs, 1000);
}

TEST(NoProgress, CaptureOrUncoverResetsAndHides) {
    struct Case {
        const char* position;
        const char* progress;
    } cases[] = {
        {"K...?P.../......../......../.......k r p=r", "?e1"},
        {"K...p.../......../......../......Pp r p=r", "h4xg4"},
    };
    for (const Case& c : cases) {
        Match match = matchAt(c.position, {whoFirstPlayer, 1, 4});  // warn at 10, draw at 20
        match.start();
        for (int step = 0; step < 12; ++step) {
            const bool red = step % 2 == 0;
            const int move = step / 2 % 2;
            play(match, red ? (move == 0 ? "a1-a2" : "a2-a1") : (move == 0 ? "h4-h3" : "h3-h4"));
        }
        EXPECT_TRUE(match.banners().noProgressVisible);
        play(match, "a1-b1");  // red's 13th step; black makes progress next
        play(match, c.progress);
        EXPECT_EQ(match.noProgressCount(), 0) << c.position;
        EXPECT_FALSE(match.banners().noProgressVisible) << c.position;
    }
}

TEST(NoProgress, NoLimitSetting) {
    Match match = matchAt("K......./......../......../.......k r p=r", {whoFirstPlayer, 6, 4});
    RecordingObserver observer;
    match.setObserver(&observer);
    match.start();
    for (int step = 0; step < 200; ++step) {
        const int move = step / 2 % 2;
        play(match,
             step % 2 == 0 ? (move == 0 ? "a1-a2" : "a2-a1") : (move == 0 ? "h4-h3" : "h3-h4"));
    }
    EXPECT_EQ(match.stopReason(), 0);
    EXPECT_EQ(match.noProgressCount(), 0);
    for (const BannerState& b : observer.banners) EXPECT_FALSE(b.noProgressVisible);
}

// Red's rook chases black's knight along row 4; a black pawn stands on c3.
constexpr const char* chaseStart = "......../......../Rnp...../........ b p=r";

TEST(Chasing, ThirdChaseAllowedFourthRefusedCaptureAllowed) {
    Match match = matchAt(chaseStart, {whoFirstPlayer, 4, 4});
    RecordingObserver observer;
    match.setObserver(&observer);
    match.start();
    const ChasingState& chasing = match.chasingState();
    play(match, "b3-b4");
    play(match, "a3-a4");  // chase 1
    EXPECT_EQ(chasing.of(pieceColorBlack).beChasedCount, 1);
    EXPECT_EQ(chasing.of(pieceColorBlack).beChasedIndex, 6);  // the red rook
    play(match, "b4-c4");                                     // the knight flees
    EXPECT_EQ(chasing.of(pieceColorBlack).myPieceIndex, 8);
    EXPECT_EQ(match.predictChasingCount(test::cell("a4"), test::cell("b4"), false), 2);
    play(match, "a4-b4");  // chase 2
    EXPECT_TRUE(match.banners().chasingVisible);
    EXPECT_EQ(match.banners().chasingCount, 2);
    play(match, "c4-d4");
    play(match, "b4-c4");  // chase 3: allowed, the banner reads 3/4
    EXPECT_EQ(match.banners().chasingCount, 3);
    EXPECT_EQ(match.banners().chasingLimit, 4);
    EXPECT_TRUE(match.banners().chasingVisible);
    EXPECT_FALSE(match.banners().noProgressVisible);
    play(match, "d4-d3");

    const BoardTable before = match.board();
    EXPECT_EQ(match.requestPlayerMove(test::cell("c4"), test::cell("d4")),
              PlayerMoveResult::refusedChasing);
    EXPECT_EQ(observer.sounds.back(), MatchSound::forbidChasing);
    EXPECT_EQ(observer.chasingFlashes.back(), (std::pair<int, int>{3, 4}));
    EXPECT_TRUE(match.board() == before);
    EXPECT_TRUE(match.canPlayerAct());

    // Taking the pawn next to the knight continues the line of the chase, but a capture is
    // never refused; it clears both sides' counts.
    EXPECT_EQ(match.predictChasingCount(test::cell("c4"), test::cell("c3"), false), 4);
    // The landing then counts the rook next to the knight as a new chase.
    play(match, "c4xc3");
    EXPECT_EQ(chasing.of(pieceColorBlack).beChasedCount, 1);
    EXPECT_FALSE(match.banners().chasingVisible);
}

TEST(Chasing, APersonLeftOnlyWithRefusedStepsLoses) {
    // Red's rook chases the knight round a corner; the elephant on c4 closes the way out. After
    // the third chase every step the rook has left would chase again, nothing is face down and
    // nothing can be captured: red could never act again, so red loses.
    Match match = matchAt("......../.n....../......../R.e..... b p=r", {whoFirstPlayer, 4, 4});
    match.start();
    for (const char* action : {"b2-b3", "a4-b4", "b3-a3", "b4-a4", "a3-b3", "a4-b4"}) {
        play(match, action);
    }
    ASSERT_EQ(match.banners().chasingCount, 3);
    ASSERT_FALSE(match.matchOver());
    play(match, "b3-a3");
    settle(match);
    EXPECT_EQ(match.stopReason(), stopReasonFinished);
    EXPECT_EQ(match.endReason(), MatchEnd::noLegalMove);
    EXPECT_EQ(match.whoWins(), inHuntingModeCheckResultCpuWin);
}

TEST(Chasing, InterruptedChaseStartsAgainFromOne) {
    // After two chases red either moves its pawn or uncovers it; the knight wanders off and
    // back, and the rook's next chase counts 1.
    struct Case {
        const char* position;
        const char* interruption;
        const char* laterRedMove;
    } cases[] = {
        {"......../.......P/Rnp...../........ b p=r", "h2-h1", "h1-h2"},
        {"......../.......?P/Rnp...../........ b p=r", "?h2", "h2-h1"},
    };
    for (const Case& c : cases) {
        Match match = matchAt(c.position, {whoFirstPlayer, 4, 4});
        match.start();
        for (const char* action : {"b3-b4", "a3-a4", "b4-c4", "a4-b4"}) play(match, action);
        ASSERT_EQ(match.chasingState().of(pieceColorBlack).beChasedCount, 2) << c.position;
        play(match, "c4-d4");
        play(match, c.interruption);
        EXPECT_EQ(match.chasingState().of(pieceColorBlack).beChasedCount, 0) << c.position;
        EXPECT_FALSE(match.banners().chasingVisible);
        play(match, "d4-e4");
        play(match, c.laterRedMove);
        play(match, "e4-d4");
        EXPECT_EQ(match.predictChasingCount(test::cell("b4"), test::cell("c4"), false), 0);
        play(match, "b4-c4");
        EXPECT_EQ(match.chasingState().of(pieceColorBlack).beChasedCount, 1) << c.position;
    }
}

TEST(Offer, SurrenderShowsAfterTheComputersStepAndEndsItsThinking) {
    // Black (the computer) takes the red knight; red keeps a lone pawn against a rook and an
    // advisor. The verdict waits for
    // black's next plain step, then offers the player "Surrender".
    Match match = matchAt("P......a/......../..N...../..r..... b p=r");
    ScriptedSide black;
    black.actions = {"c4xc3", "c3-c2"};
    RecordingObserver observer;
    match.setComputerSide(2, &black);
    match.setObserver(&observer);
    match.start();
    settle(match);
    EXPECT_EQ(match.offerButton(), OfferButton::hidden);
    EXPECT_EQ(match.huntingModeResult(), inHuntingModeCheckResultNone);
    EXPECT_TRUE(match.endgameFlags(2).materialChanged);
    play(match, "a1-a2");
    EXPECT_EQ(match.offerButton(), OfferButton::hidden);
    settle(match);
    EXPECT_EQ(match.huntingModeResult(), inHuntingModeCheckResultCpuWin);
    EXPECT_EQ(match.offerButton(), OfferButton::surrender);
    EXPECT_TRUE(match.endgameFlags(2).useConnectionScore);
    EXPECT_FALSE(match.endgameFlags(2).materialChanged);
    EXPECT_EQ(observer.offers.back(), OfferButton::surrender);

    play(match, "a2-a3");
    for (int i = 0; i < computerThinkDelayFrames + 3; ++i) match.step();
    const int thinkSteps = black.thinkSteps;
    EXPECT_GT(thinkSteps, 0);
    EXPECT_TRUE(match.pressOfferButton());
    EXPECT_EQ(observer.sounds.back(), MatchSound::selectItem);
    EXPECT_EQ(match.offerButton(), OfferButton::hidden);
    match.step();
    match.step();
    EXPECT_EQ(black.thinkSteps, thinkSteps);
    EXPECT_TRUE(match.matchOver());
    EXPECT_EQ(match.whoWins(), inHuntingModeCheckResultCpuWin);
    EXPECT_EQ(observer.end, MatchEnd::surrendered);
    EXPECT_EQ(observer.resultWaitMs, 100);
    EXPECT_FALSE(match.pressOfferButton());
}

TEST(Offer, HiddenWhileFaceDownPiecesRemain) {
    // The same thinned-out material with one piece still face down: no verdict, no button.
    Match match = matchAt("P......?P/......../..N...../..r..... b p=r");
    ScriptedSide black;
    black.actions = {"c4xc3", "c3-c2"};
    match.setComputerSide(2, &black);
    match.start();
    settle(match);
    play(match, "a1-a2");
    settle(match);
    EXPECT_EQ(match.huntingModeResult(), inHuntingModeCheckResultNone);
    EXPECT_EQ(match.offerButton(), OfferButton::hidden);
    EXPECT_FALSE(match.pressOfferButton());
}

TEST(GiveUp, ComputerGivesUpAndTheFlagWaves) {
    // Black's lone king against red's king and pawn: settled for the player once black steps.
    Match match = matchAt("K.P...../......../......../...Nk... b p=r");
    ScriptedSide black;
    black.actions = {"e4xd4"};
    match.setComputerSide(2, &black);
    match.start();
    settle(match);
    play(match, "c1-c2");
    // Black's last action was a capture: no verdict yet. Its next plain step brings it.
    black.actions = {"d4-d3"};
    settle(match);
    play(match, "c2-c1");
    ASSERT_EQ(match.huntingModeResult(), inHuntingModeCheckResultPlayerWin);
    EXPECT_EQ(match.offerButton(), OfferButton::hidden);
    black.actions = {"resign"};
    RecordingObserver observer;
    match.setObserver(&observer);
    settle(match, 200);
    EXPECT_TRUE(match.matchOver());
    EXPECT_EQ(match.endReason(), MatchEnd::gaveUp);
    EXPECT_EQ(observer.whoWins, inHuntingModeCheckResultPlayerWin);
    EXPECT_TRUE(observer.wavingFlag);
    EXPECT_EQ(observer.resultWaitMs, 1000);
}

TEST(Animation, ActionsWaitForTheScreen) {
    Match match = matchAt("R..?P..../......../......../.......k r p=r");
    RecordingObserver observer;
    match.setObserver(&observer);
    match.setAnimated(true);
    match.start();
    EXPECT_FALSE(match.actionEnded());
    ASSERT_EQ(match.requestPlayerMove(test::cell("a1"), test::cell("b1")),
              PlayerMoveResult::started);
    EXPECT_EQ(match.runningAction().pieceAction, actionMovePiecePrepare);
    match.step();
    EXPECT_EQ(observer.events.back(), "travel a1-b1");
    EXPECT_EQ(match.runningAction().pieceAction, actionMovePiece);
    for (int i = 0; i < 5; ++i) match.step();
    EXPECT_EQ(match.board().action, actionMovePiece);
    EXPECT_EQ(match.board().at(1, 1).pieceColor, pieceColorRed);
    EXPECT_TRUE(match.actionEnded());
    EXPECT_EQ(match.board().at(1, 2).pieceColor, pieceColorRed);
    EXPECT_EQ(match.board().action, actionCheckIfFinished);
    EXPECT_EQ(match.board().currentPlayTurn, 2);
    EXPECT_FALSE(match.actionEnded());
    match.step();
    ASSERT_TRUE(match.canPlayerAct());
    ASSERT_TRUE(match.playerUncover(test::cell("d1")));
    EXPECT_EQ(match.board().at(1, 4).pieceColor, pieceColorRed);  // face up at once
    match.step();
    EXPECT_EQ(observer.events.back(), "flip d1");
    match.step();
    EXPECT_EQ(match.board().uncoveredPieceCount, 31);
    EXPECT_TRUE(match.actionEnded());
    EXPECT_EQ(match.board().uncoveredPieceCount, 32);
    EXPECT_EQ(match.board().coveredPieceCounts[pieceColorRed][static_cast<int>(PieceKind::pawn)],
              0);
}

TEST(Paused, NothingAdvances) {
    Match match = matchAt("K......./......../......../.......k r");
    ScriptedSide red;
    match.setComputerSide(2, &red);
    match.start();
    match.setPaused(true);
    for (int i = 0; i < 50; ++i) match.step();
    EXPECT_EQ(red.beginTurns, 0);
    EXPECT_FALSE(match.canPlayerAct());
    match.setPaused(false);
    for (int i = 0; i < 1 + computerThinkDelayFrames; ++i) match.step();
    EXPECT_EQ(red.beginTurns, 1);
    EXPECT_EQ(red.thinkSteps, 1);
}

}  // namespace
}  // namespace hb
