// The leaderboard flows against the local game service: merging the higher value, posting,
// the login started by the button, and the service's file.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>

#include "app/documents.h"
#include "app/leaderboards.h"
#include "app/session_state.h"
#include "tests/app/temp_folder.h"

namespace hb {
namespace {

// The game's thread in miniature: deferred callbacks and timers run when drained.
struct Queue {
    std::deque<std::function<void()>> jobs;
    // Runs the jobs in the order they were queued, including those a job adds while draining, so
    // one call carries a login through its later steps. It returns only once the deque is empty.
    void drain() {
        while (!jobs.empty()) {
            // Taken out of the deque before it runs, so a job that queues another finds itself
            // already gone.
            auto f = std::move(jobs.front());
            jobs.pop_front();
            f();
        }
    }
};

class Flows : public ::testing::Test {
  protected:
    void SetUp() override { state.currentScene = SceneId::mainMenu; }

    // A fresh service over the folder and the flows over `settings`.
    void open() {
        // The last argument decides when the service's callbacks run. They are queued here, so a
        // test can look at the state between a call and its answer.
        service = std::make_unique<LocalGameService>(
            folder.path(), GameServicePlayer{"local:ann", "Ann"},
            [this](std::function<void()> f) { queue.jobs.push_back(std::move(f)); });
        service->onShowLeaderboards = [this] { ++shown; };
        GameServiceLeaderboards::Hooks hooks;
        // The delay is dropped: timers run in queueing order, not by due time, and no test here
        // waits on a clock.
        hooks.after = [this](int, std::function<void()> f) { queue.jobs.push_back(std::move(f)); };
        hooks.save = [this] { ++saves; };
        hooks.stopDimming = [this] { ++stopDimming; };
        flows = std::make_unique<GameServiceLeaderboards>(*service, settings, state, hooks,
                                                          LeaderboardIds{"score", "crowns"});
    }

    // Puts entries on the service's boards, as another launch would have left them.
    void seed(int64_t score, int64_t crowns) {
        // Has the same player id as the service in open(), so the entries count as that player's
        // own, and runs callbacks in place, so nothing needs draining. The service ends with the
        // function; only what it stored in the folder remains.
        LocalGameService s(folder.path(), {"local:ann", "Ann"},
                           [](std::function<void()> f) { f(); });
        s.login(nullptr);
        if (score > 0) s.submitScore("score", score, nullptr);
        if (crowns > 0) s.submitScore("crowns", crowns, nullptr);
    }

    test::TempFolder folder;
    Queue queue;
    GameSettings settings;
    SessionState state;
    std::unique_ptr<LocalGameService> service;
    // Declared after the service it works on, so it is destroyed first.
    std::unique_ptr<GameServiceLeaderboards> flows;
    int shown = 0, saves = 0, stopDimming = 0;
};

TEST_F(Flows, LoginRaisesLowerLocalValuesAndPostsOnce) {
    struct Case {
        int localScore, serviceScore, localCrowns, serviceCrowns;
        int64_t postedScore, postedCrowns;  // 0: no entry on the board
    };
    // In the second row the score goes up to the service, 20 over 15, while the crowns come down
    // from it, 3 over 1: each value is merged on its own.
    const Case cases[] = {
        {12, 15, 0, 0, 15, 0},
        {20, 15, 1, 3, 20, 3},
        {0, 0, 0, 0, 0, 0},  // nothing to post
        {7, 0, 2, 0, 7, 2},
    };
    for (const Case& c : cases) {
        // The service keeps the best value, so without this the 20 of the second case would still
        // stand in the third, which expects an empty board.
        std::filesystem::remove(folder.path() / LocalGameService::fileName);
        seed(c.serviceScore, c.serviceCrowns);
        settings = GameSettings{};
        settings.highestScore = c.localScore;
        settings.becomeKingCount = c.localCrowns;
        state.needToSyncGameCenterData = true;
        open();
        flows->gameServiceSetup();
        queue.drain();
        EXPECT_TRUE(state.hasLoginGameCenter);
        EXPECT_TRUE(settings.gameCerterHasEverLoggedIn);
        EXPECT_EQ(saves, 1) << "the record is written once the player is known";
        EXPECT_EQ(settings.highestScore, std::max(c.localScore, c.serviceScore));
        EXPECT_EQ(settings.becomeKingCount, std::max(c.localCrowns, c.serviceCrowns));
        auto top = [&](const char* board) {
            auto entries = service->board(board);
            return entries.empty() ? int64_t{0} : entries.front().score;
        };
        EXPECT_EQ(top("score"), c.postedScore) << c.localScore << " vs " << c.serviceScore;
        EXPECT_EQ(top("crowns"), c.postedCrowns);
        // The counter belongs to the fixture, so the next pass would otherwise see 2.
        saves = 0;
    }
}

TEST_F(Flows, TheButtonBeforeAnyLoginStartsOneAndOnlyStopsTheWaiting) {
    open();
    // False means the boards did not open. The press leaves a flag and a login under way, which
    // the drain completes.
    EXPECT_FALSE(flows->showLeaderboards());
    EXPECT_TRUE(state.needToShowLeaderboard);
    queue.drain();
    EXPECT_FALSE(state.needToShowLeaderboard);
    EXPECT_GE(stopDimming, 1);
    EXPECT_EQ(shown, 0) << "the boards open only at the next press";
    EXPECT_TRUE(flows->showLeaderboards());
    EXPECT_EQ(shown, 1);
}

TEST_F(Flows, NothingIsPostedWithoutAPlayerOrWithTheServiceOff) {
    settings.highestScore = 9;
    open();
    // Nobody has logged in yet, so the 9 must not reach the board, even after the drain.
    flows->uploadDataToGameCenter(LeaderboardKind::all, 0);
    state.gameCenterEnabled = false;
    EXPECT_FALSE(flows->showLeaderboards());
    queue.drain();
    EXPECT_FALSE(state.hasLoginGameCenter);
    EXPECT_TRUE(service->board("score").empty());
}

TEST_F(Flows, PostsFollowTheKindAndTheServiceKeepsTheBest) {
    open();
    flows->gameServiceSetup();
    queue.drain();
    settings.highestScore = 10;
    settings.becomeKingCount = 2;
    flows->uploadDataToGameCenter(LeaderboardKind::highestCrownNo, 0);
    queue.drain();
    EXPECT_TRUE(service->board("score").empty());
    EXPECT_EQ(service->board("crowns").front().score, 2);
    // Both posts come before one drain. The 10 can only win if the first post took its value at
    // the call; read later, both would send 4.
    flows->uploadDataToGameCenter(LeaderboardKind::all, 0);
    settings.highestScore = 4;
    flows->uploadDataToGameCenter(LeaderboardKind::highestScore, 0);
    queue.drain();
    EXPECT_EQ(service->board("score").front().score, 10);
    // The boards outlive the launch.
    open();
    // There is no login this time, so the entry can only come from what the previous service
    // stored.
    service->init();
    EXPECT_EQ(service->board("score").front().score, 10);
    EXPECT_EQ(service->board("score").front().alias, "Ann");
}

TEST_F(Flows, ADamagedBoardFileIsSetAsideNotOverwritten) {
    const char* damaged[] = {
        "not json",
        R"({"boards": {"score": [{"player": "x", "name": "X", "score": -3}]}})",
        R"({"boards": {"score": [{"player": 5, "name": "X", "score": 3}]}})",
        R"({"boards": []})",
    };
    for (const char* text : damaged) {
        ASSERT_TRUE(writeDocumentFile(folder.path(), LocalGameService::fileName, text));
        open();
        flows->gameServiceSetup();
        queue.drain();
        settings.highestScore = 3;
        flows->uploadDataToGameCenter(LeaderboardKind::all, 0);
        queue.drain();
        EXPECT_EQ(readDocument(folder.path(), "localLeaderboards.json.damaged").text, text);
        // The one entry is the new post: nothing of the damaged text is taken over, though two of
        // the texts hold another player's entry.
        EXPECT_EQ(service->board("score").size(), 1u) << text;
    }
}

TEST(LocalAccount, HasAnIdentifierAndAPrintableName) {
    const GameServicePlayer p = localAccountPlayer();
    EXPECT_EQ(p.playerId.rfind("local:", 0), 0u);
    EXPECT_FALSE(p.alias.empty());
    // Read as unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail.
    for (unsigned char c : p.alias) EXPECT_GE(c, 0x20);
}

}  // namespace
}  // namespace hb
