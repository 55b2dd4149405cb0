// Campaign progress: single matches, rounds, best-of-three verdicts, crowns, saving and posting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/campaign.h"

namespace hb {
namespace {

// Runs the campaign rules on plain GameSettings values. A table row becomes a fresh settings
// object through withProgress, one apply call changes it in place, and the fields and the returned
// outcome are compared with the row, so no row depends on another. The record calls also take a
// save callback and a leaderboard, which Recorder supplies. A best-of-three match runs in a fixed
// order: resetRoundRecord, a round result, startNextRound before each further round, and the match
// result once a round reports the match as decided.
constexpr Winner P = winnerPlayer, C = winnerCpu, D = winnerDraw, N = winnerNone;
constexpr HuntingModeResult playerWin = inHuntingModeCheckResultPlayerWin;
constexpr HuntingModeResult cpuWin = inHuntingModeCheckResultCpuWin;
constexpr HuntingModeResult drawn = inHuntingModeCheckResultDraw;

// The campaign fields a case starts from and ends with.
struct Progress {
    // The tables fill these by position: {36, 0, 10, 2} is 36 cities, no crown, score 10 and two
    // losses in a row. All four are ints, so reordering them would change what the rows mean
    // without a compile error.
    int finishedCityIndex, becomeKingCount, highestScore, continuousLoseRounds;
};

// Every other field keeps its GameSettings default. Cases that need a round record or a round
// number set them afterwards.
GameSettings withProgress(const Progress& p) {
    GameSettings s;
    s.finishedCityIndex = p.finishedCityIndex;
    s.becomeKingCount = p.becomeKingCount;
    s.highestScore = p.highestScore;
    s.continuousLoseRounds = p.continuousLoseRounds;
    return s;
}

void expectProgress(const GameSettings& s, const Progress& p) {
    EXPECT_EQ(s.finishedCityIndex, p.finishedCityIndex);
    EXPECT_EQ(s.becomeKingCount, p.becomeKingCount);
    EXPECT_EQ(s.highestScore, p.highestScore);
    EXPECT_EQ(s.continuousLoseRounds, p.continuousLoseRounds);
}

TEST(Campaign, BestOfThreeModeNeedsACrownAndTheOption) {
    struct Case {
        int crowns;
        bool option, mode;
    };
    // The option alone is not enough at 0 crowns, nor is a crown with the option off. The row with
    // 5 crowns shows that further crowns keep the mode available.
    for (const Case& c :
         {Case{0, true, false}, Case{1, true, true}, Case{1, false, false}, Case{5, true, true}}) {
        GameSettings s;
        s.becomeKingCount = c.crowns;
        s.enableTheBestOfThree = c.option;
        EXPECT_EQ(bestOfThreeMode(s), c.mode) << c.crowns << " " << c.option;
    }
}

TEST(Campaign, SingleMatchResults) {
    struct Case {
        const char* what;
        Progress before;
        HuntingModeResult whoWins;
        Progress after;
        // In these rows leadsOn is true only for a win that leaves a city to play: 36 becomes 37.
        // The win that reaches 100 sets crowned instead, and so does a win that starts at 100,
        // where the index stays and only crowns and score rise.
        bool crowned, leadsOn;
    };
    const Case cases[] = {
        {"a loss at city 37 costs no city", {36, 0, 10, 2}, cpuWin, {36, 0, 10, 3}, false, false},
        {"the next win conquers it", {36, 0, 10, 3}, playerWin, {37, 0, 11, 0}, false, true},
        {"a draw changes nothing", {36, 0, 10, 3}, drawn, {36, 0, 10, 3}, false, false},
        {"a loss in the third campaign costs no city either",
         {20, 2, 5, 0},
         cpuWin,
         {20, 2, 5, 1},
         false,
         false},
        {"winning the last city crowns", {99, 0, 98, 1}, playerWin, {100, 1, 99, 0}, true, false},
        {"a win with every city taken crowns again",
         {100, 1, 99, 0},
         playerWin,
         {100, 2, 100, 0},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSettings s = withProgress(c.before);
        const SingleMatchOutcome out = applySingleMatchResult(s, c.whoWins);
        expectProgress(s, c.after);
        EXPECT_EQ(out.crowned, c.crowned);
        EXPECT_EQ(out.leadsOn, c.leadsOn);
    }
}

TEST(Campaign, RoundResults) {
    struct Case {
        std::array<Winner, 3> before;
        // Counts from 1, so round 2 fills roundWinner[1]. The other entries of after equal those
        // of before.
        int currentRound;
        HuntingModeResult whoWins;
        std::array<Winner, 3> after;
        int highestScore, losses;  // from 10 and 1
        // True once one side has two wins, after two draws, since the one round left cannot give
        // anybody two wins, or after round three whatever its result.
        bool decided;
    };
    const Case cases[] = {
        {{N, N, N}, 1, playerWin, {P, N, N}, 11, 0, false},
        {{N, N, N}, 1, cpuWin, {C, N, N}, 10, 2, false},
        {{N, N, N}, 1, drawn, {D, N, N}, 10, 1, false},
        {{P, N, N}, 2, playerWin, {P, P, N}, 11, 0, true},
        {{P, N, N}, 2, cpuWin, {P, C, N}, 10, 2, false},
        {{C, N, N}, 2, cpuWin, {C, C, N}, 10, 2, true},
        {{D, N, N}, 2, drawn, {D, D, N}, 10, 1, true},
        {{P, C, N}, 3, drawn, {P, C, D}, 10, 1, true},
        {{P, D, N}, 3, cpuWin, {P, D, C}, 10, 2, true},
        // A stale entry beyond the current round does not count.
        {{N, N, C}, 1, cpuWin, {C, N, C}, 10, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "round " << c.currentRound << " whoWins " << c.whoWins
                                        << " after " << c.before[0] << c.before[1] << c.before[2]);
        // A score of 10 and a streak of 1 tell the three results apart: a win gives 11 and 0, a
        // loss 10 and 2, a draw 10 and 1.
        GameSettings s = withProgress({5, 1, 10, 1});
        s.roundWinner = c.before;
        // Sets how much of the record counts. In the row {N, N, C} at round 1 a loss leaves two C
        // entries, and counting them all would end the match after a single round.
        s.currentRound = c.currentRound;
        const RoundOutcome out = applyRoundResult(s, c.whoWins);
        EXPECT_EQ(s.roundWinner, c.after);
        EXPECT_EQ(s.highestScore, c.highestScore);
        EXPECT_EQ(s.continuousLoseRounds, c.losses);
        EXPECT_EQ(s.finishedCityIndex, 5);  // rounds never move the campaign
        EXPECT_EQ(s.currentRound, c.currentRound);
        EXPECT_EQ(out.matchDecided, c.decided);
    }
}

TEST(Campaign, BestOfThreeMatchResults) {
    struct Case {
        const char* what;
        std::array<Winner, 3> rounds;
        int currentRound, crowns, city;
        Winner verdict;
        // Not a copy of verdict. It is empty after a draw, after a loss with one crown and after
        // the win that crowns, while a loss at city 0 with two crowns still names the computer
        // although leadsOn is false.
        std::optional<Winner> matchWinner;
        // A win adds a city. A loss takes one back only in the rows with two crowns, 5 to 4, and
        // stops at 0.
        int cityAfter, crownsAfter;
        bool crowned, leadsOn;
    };
    const Case cases[] = {
        {"player wins two", {P, P, N}, 2, 1, 5, P, P, 6, 1, false, true},
        {"player wins two of three", {C, P, P}, 3, 1, 5, P, P, 6, 1, false, true},
        {"win, loss, draw is a draw", {P, C, D}, 3, 2, 5, D, std::nullopt, 5, 2, false, false},
        {"two draws", {D, D, N}, 2, 2, 5, D, std::nullopt, 5, 2, false, false},
        {"third campaign: a loss costs a city", {C, C, N}, 2, 2, 5, C, C, 4, 2, false, true},
        {"third campaign at city 0: nothing to lose", {C, C, N}, 2, 2, 0, C, C, 0, 2, false, false},
        {"second campaign: a loss costs nothing",
         {C, P, C},
         3,
         1,
         5,
         C,
         std::nullopt,
         5,
         1,
         false,
         false},
        {"the last city crowns", {P, D, P}, 3, 1, 99, P, std::nullopt, 100, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSettings s = withProgress({c.city, c.crowns, 10, 0});
        // applyMatchResult is given no winner: the verdict comes from the round record, so the
        // rounds and the current round must be in place before the call.
        s.roundWinner = c.rounds;
        s.currentRound = c.currentRound;
        const MatchOutcome out = applyMatchResult(s);
        EXPECT_EQ(out.verdict, c.verdict);
        EXPECT_EQ(out.matchWinner, c.matchWinner);
        EXPECT_EQ(s.finishedCityIndex, c.cityAfter);
        EXPECT_EQ(s.becomeKingCount, c.crownsAfter);
        EXPECT_EQ(out.crowned, c.crowned);
        EXPECT_EQ(out.leadsOn, c.leadsOn);
        EXPECT_EQ(s.highestScore, 10);  // counted with the rounds
    }
}

// A record of what was saved and posted, in order.
struct Recorder {
    std::vector<std::string> events;
    std::vector<GameSettings> saved;
    RecordingLeaderboard board;
    // The callback keeps a pointer to this Recorder, which must outlive it. Each call stores a
    // copy of the settings, so later changes to the live object do not reach the saved ones.
    SaveSettings save() {
        return [this](const GameSettings& s) {
            saved.push_back(s);
            events.push_back("save");
        };
    }
    // Turns the uploads not yet noted into events; posted remembers how far it got. Call it after
    // each record call: called once after three results, it would list three saves and then three
    // posts.
    void noteUploads() {
        while (board.uploads.size() > posted) {
            EXPECT_EQ(board.uploads[posted].kind, LeaderboardKind::all);
            events.push_back("post");
            ++posted;
        }
    }
    size_t posted = 0;
};

TEST(Campaign, ResultsAreSavedThenPosted) {
    Recorder r;
    GameSettings s = withProgress({99, 0, 7, 0});
    const SingleMatchOutcome single = recordSingleMatchResult(s, playerWin, r.save(), r.board);
    r.noteUploads();
    EXPECT_TRUE(single.crowned);
    // An assertion that stops the test, because saved[0] is read next and must exist.
    ASSERT_EQ(r.saved.size(), 1u);
    // The saved record already holds the crown.
    EXPECT_EQ(r.saved[0].becomeKingCount, 1);
    EXPECT_EQ(r.saved[0].finishedCityIndex, 100);
    EXPECT_EQ(r.events, (std::vector<std::string>{"save", "post"}));
}

TEST(Campaign, ABestOfThreeMatchLostInTheThirdCampaign) {
    Recorder r;
    GameSettings s = withProgress({5, 2, 30, 0});
    // withProgress does not touch the option, so this also relies on it being on by default.
    ASSERT_TRUE(bestOfThreeMode(s));
    resetRoundRecord(s);
    RoundOutcome round = recordRoundResult(s, cpuWin, r.save(), r.board);
    r.noteUploads();
    EXPECT_FALSE(round.matchDecided);
    // A round result leaves currentRound alone. Without this step the second loss would go into
    // the first round's entry and the match would stay undecided.
    startNextRound(s);
    round = recordRoundResult(s, cpuWin, r.save(), r.board);
    r.noteUploads();
    EXPECT_TRUE(round.matchDecided);
    EXPECT_EQ(round.tally.cpuWins, 2);
    const MatchOutcome match = recordMatchResult(s, r.save(), r.board);
    r.noteUploads();
    EXPECT_EQ(match.matchWinner, winnerCpu);
    EXPECT_TRUE(match.leadsOn);
    EXPECT_EQ(s.finishedCityIndex, 4);
    // Both losses were counted with their rounds; the match result adds no third.
    EXPECT_EQ(s.continuousLoseRounds, 2);
    EXPECT_EQ(r.events, (std::vector<std::string>{"save", "post", "save", "post", "save", "post"}));
    EXPECT_EQ(r.saved.back().finishedCityIndex, 4);
}

TEST(Campaign, ADrawnMatchIsPlayedAgainFromRoundOne) {
    GameSettings s = withProgress({5, 1, 0, 0});
    resetRoundRecord(s);
    applyRoundResult(s, playerWin);
    startNextRound(s);
    applyRoundResult(s, cpuWin);
    startNextRound(s);
    // One win, one loss and one draw: nobody has two wins, but the third round still ends the
    // match.
    EXPECT_TRUE(applyRoundResult(s, drawn).matchDecided);
    const MatchOutcome out = applyMatchResult(s);
    EXPECT_EQ(out.verdict, winnerDraw);
    EXPECT_FALSE(out.leadsOn);
    // Clears the three entries and returns to round 1. The city index is still 5, so the same city
    // is played again.
    resetRoundRecord(s);
    EXPECT_EQ(s.currentRound, 1);
    EXPECT_EQ(s.roundWinner, (std::array<Winner, 3>{N, N, N}));
    EXPECT_EQ(s.finishedCityIndex, 5);
}

TEST(Campaign, CompletedCampaignStartsAgainWithItsCrowns) {
    GameSettings s = withProgress({100, 3, 250, 0});
    EXPECT_TRUE(campaignComplete(s));
    // Only the city index goes back to 0; the 3 crowns and the score of 250 are kept.
    startCampaignAgain(s);
    EXPECT_FALSE(campaignComplete(s));
    expectProgress(s, {0, 3, 250, 0});
    s.currentRound = 3;
    startNextRound(s);
    EXPECT_EQ(s.currentRound, 3);  // there is no fourth round
}

}  // namespace
}  // namespace hb
