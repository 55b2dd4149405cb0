// Test doubles for the match: an observer that records what the screen would show, scripted
// computer sides, and helpers that play actions and step until the board is idle.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "rules/match.h"
#include "rules/notation.h"

namespace hb::test {

struct RecordingObserver : MatchObserver {
    std::vector<int> turnHighlights;
    std::vector<MatchSound> sounds;
    std::vector<BannerState> banners;
    std::vector<OfferButton> offers;
    std::vector<std::pair<int, int>> chasingFlashes;
    std::vector<std::string> events;  // animations, captures, colours, thinking, the end
    HuntingModeResult whoWins = inHuntingModeCheckResultUnset;
    MatchEnd end = MatchEnd::none;
    bool wavingFlag = false;
    int resultWaitMs = 0;

    void turnHighlightChanged(int turn) override { turnHighlights.push_back(turn); }
    void computerThinkingChanged(int turn, bool thinking) override {
        events.push_back(std::string(thinking ? "think " : "done ") + std::to_string(turn));
    }
    void uncoverAnimationStarted(const RunningAction& a) override {
        events.push_back("flip " + formatCell(a.to.row, a.to.col));
    }
    void moveAnimationStarted(const RunningAction& a) override {
        events.push_back("travel " + formatCell(a.from.row, a.from.col) + "-" +
                         formatCell(a.to.row, a.to.col));
    }
    void coloursChosen(PieceColor player1, PieceColor) override {
        events.push_back(std::string("colours ") + (player1 == pieceColorRed ? "r" : "b"));
    }
    void pieceCaptured(CellPos cell, PieceColor, int) override {
        events.push_back("captured " + formatCell(cell.row, cell.col));
    }
    void soundPlayed(MatchSound sound) override { sounds.push_back(sound); }
    void bannersChanged(const BannerState& state) override { banners.push_back(state); }
    void chasingWarningFlashed(int count, int limit) override {
        chasingFlashes.push_back({count, limit});
    }
    void offerButtonChanged(OfferButton button) override { offers.push_back(button); }
    void matchEnded(HuntingModeResult who, MatchEnd how, bool flag, int waitMs) override {
        whoWins = who;
        end = how;
        wavingFlag = flag;
        resultWaitMs = waitMs;
        events.push_back("ended");
    }
};

// A computer side that plays a fixed list of actions, one per turn, and then only thinks.
struct ScriptedSide : ComputerSide {
    std::deque<std::string> actions;
    int beginTurns = 0;
    int thinkSteps = 0;
    int movesLanded = 0;
    std::vector<int> firstThinkFrames;  // the match's frame count at each turn's first think

    void beginTurn(Match&) override {
        ++beginTurns;
        firstThinkPending = true;
    }
    void thinkStep(Match& match) override {
        ++thinkSteps;
        if (firstThinkPending) firstThinkFrames.push_back(match.frameCount());
        firstThinkPending = false;
        if (actions.empty()) return;
        const std::string text = actions.front();
        actions.pop_front();
        if (text == "resign") {
            match.giveUp();
            return;
        }
        BoardAction action;
        std::string error;
        ASSERT_TRUE(parseAction(text, action, error)) << error;
        EXPECT_TRUE(match.startAction(action)) << "scripted " << text;
    }
    void onOwnMoveLanded(Match&) override { ++movesLanded; }

  private:
    bool firstThinkPending = false;
};

// Steps until the board is idle with a person to act, a computer thinking, or the match over.
inline void settle(Match& match, int maxFrames = 100) {
    for (int i = 0; i < maxFrames && !match.matchOver() && !match.canPlayerAct(); ++i) {
        match.step();
    }
}

// A person's action as the touch handler would pass it on; expects it to start.
inline void play(Match& match, const std::string& text) {
    BoardAction action;
    std::string error;
    ASSERT_TRUE(parseAction(text, action, error)) << error;
    if (action.isUncover()) {
        ASSERT_TRUE(match.playerUncover(action.to)) << text;
    } else {
        ASSERT_EQ(match.requestPlayerMove(action.from, action.to), PlayerMoveResult::started)
            << text << " on " << formatPosition(match.board());
    }
    // Not animated: the action ends in the next frame and the end test in the one after.
    match.step();
    match.step();
}

// A match set up on a position, not yet started.
inline Match matchAt(const std::string& positionText, MatchSettings settings = {}) {
    Match match(settings);
    BoardTable board;
    std::string error;
    EXPECT_TRUE(parsePosition(positionText, board, error)) << error;
    match.setPosition(board);
    return match;
}

}  // namespace hb::test
