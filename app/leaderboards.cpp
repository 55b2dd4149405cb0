// The leaderboard flows: quiet set-up, login, the local player, merging the higher value, posting.
#include "app/leaderboards.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "app/debug_log.h"

#ifndef HB_LEADERBOARD_HIGHEST_SCORE
// Carries the player's results between the settings record and the two boards of the game service.
// A login loads the local player, whose identifier opens the way for posting and starts both score
// loads. Each load raises a local value that is below the board's, and the first may then schedule
// an upload of both. Flags in the session ask for that upload and for the end of the waiting
// pulse, and are cleared when served. The callbacks hold a pointer to this object, so it must
// outlive those still pending.
#define HB_LEADERBOARD_HIGHEST_SCORE "halfboard.highestScore"
#endif
#ifndef HB_LEADERBOARD_HIGHEST_CROWN_NO
#define HB_LEADERBOARD_HIGHEST_CROWN_NO "halfboard.highestCrownNo"
#endif

namespace hb {

namespace {
// Limits a 64-bit board value to what the settings hold: 3000000000 becomes 2147483647 instead of
// changing its value in the cast, and a negative one becomes 0.
int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, 0, INT_MAX));
}
}  // namespace

LeaderboardIds configuredLeaderboardIds() {
    return {HB_LEADERBOARD_HIGHEST_SCORE, HB_LEADERBOARD_HIGHEST_CROWN_NO};
}

GameServiceLeaderboards::GameServiceLeaderboards(GameService& service, GameSettings& settings,
                                                 SessionState& state, Hooks hooks,
                                                 LeaderboardIds ids)
    : service_(service),
      settings_(settings),
      state_(state),
      hooks_(std::move(hooks)),
      ids_(std::move(ids)) {}

void GameServiceLeaderboards::gameServicePreSetup() {
    if (!state_.gameCenterEnabled) return;
    service_.init();
    // Covers a service that is connected as soon as init returns; otherwise the flag waits for the
    // login.
    if (service_.isConnected()) state_.hasLoginGameCenter = true;
}

void GameServiceLeaderboards::gameServiceSetup() {
    if (!state_.gameCenterEnabled) return;
    debugLog("gameServiceSetup()");
    service_.login([this](bool signedIn) { loginCallback(signedIn); });
    if (service_.isConnected()) state_.hasLoginGameCenter = true;
}

void GameServiceLeaderboards::loginCallback(bool signedIn) {
    debugLog(std::string("gameServiceLoginCallback:") + (signedIn ? "signedIn" : "failed"));
    // A failed sign-in leaves the player logged out; nothing is posted without a player anyway.
    if (!signedIn) return;
    state_.hasLoginGameCenter = true;
    stopDimmingIfMainMenu();
    service_.loadLocalPlayer(
        [this](std::optional<GameServicePlayer> player) { localPlayerCallback(player); });
}

void GameServiceLeaderboards::localPlayerCallback(const std::optional<GameServicePlayer>& player) {
    if (!player) {
        debugLog("loadLocalPlayer:no player");
        return;
    }
    debugLog("localPlayer:" + player->playerId + ",alias:" + player->alias);
    // post and showLeaderboards take a non-empty playerId_ as the sign of a known player, so an
    // empty one must not start the score loads.
    if (player->playerId.empty()) return;
    playerId_ = player->playerId;
    playerAlias_ = player->alias;
    settings_.gameCerterHasEverLoggedIn = true;
    if (hooks_.save) hooks_.save();
    service_.loadPlayerScore(ids_.highestScore, [this](std::vector<GameServiceScore> scores) {
        loadScoresCallback(scores);
    });
    service_.loadPlayerScore(ids_.highestCrownNo, [this](std::vector<GameServiceScore> scores) {
        loadScoresCallback2(scores);
    });
}

void GameServiceLeaderboards::loadScoresCallback(const std::vector<GameServiceScore>& scores) {
    debugLog("loadScoresCallback()");
    // The merge goes upwards only: 12 here and 15 on the board gives 15, while 20 here stays 20
    // and reaches the board with the next upload.
    if (!scores.empty() && settings_.highestScore < scores.front().value) {
        settings_.highestScore = clampToInt(scores.front().value);
        debugLog("Update local highestScore...........");
    }
    if (state_.needToSyncGameCenterData) {
        // Cleared before scheduling, so a later load does not post again unless showLeaderboards
        // has raised the flag anew.
        state_.needToSyncGameCenterData = false;
        if (hooks_.after) {
            // The upload reads the settings when it runs, so a crown count merged during the delay
            // is posted too.
            hooks_.after(10, [this] { uploadDataToGameCenter(LeaderboardKind::all, 0); });
        }
    }
    if (state_.needToShowLeaderboard) {
        state_.needToShowLeaderboard = false;
        stopDimmingIfMainMenu();
    }
}

void GameServiceLeaderboards::loadScoresCallback2(const std::vector<GameServiceScore>& scores) {
    debugLog("loadScoresCallback2()");
    if (!scores.empty() && settings_.becomeKingCount < scores.front().value) {
        settings_.becomeKingCount = clampToInt(scores.front().value);
        debugLog("Update local becomeKingCount...........");
    }
}

void GameServiceLeaderboards::uploadDataToGameCenter(LeaderboardKind kind, int) {
    // Each test shuts out the other board's kind, so "all" passes both and a single kind passes
    // just its own.
    if (kind != LeaderboardKind::highestCrownNo && settings_.highestScore > 0) {
        post(LeaderboardKind::highestScore, settings_.highestScore);
    }
    if (kind != LeaderboardKind::highestScore && settings_.becomeKingCount > 0) {
        post(LeaderboardKind::highestCrownNo, settings_.becomeKingCount);
    }
}

void GameServiceLeaderboards::post(LeaderboardKind board, int value) {
    if (playerId_.empty()) return;
    debugLog(std::string("updateLeaderBoards(),type:") + std::string(leaderboardKindName(board)) +
             ",myScore:" + std::to_string(value));
    const std::string& id =
        board == LeaderboardKind::highestScore ? ids_.highestScore : ids_.highestCrownNo;
    service_.submitScore(id, value, [](std::optional<std::string> error) {
        debugLog(error ? "postScoreSubmit() error:" + *error : "postScoreSubmit() succeed");
    });
}

bool GameServiceLeaderboards::showLeaderboards() {
    debugLog("showLeaderboards()");
    if (!playerId_.empty()) {
        service_.showLeaderboards();
        state_.needToShowLeaderboard = false;
        return true;
    }
    // Both flags are raised before the login starts, so loadScoresCallback finds them set however
    // soon it runs.
    state_.needToSyncGameCenterData = true;
    state_.needToShowLeaderboard = true;
    gameServiceSetup();
    return false;
}

void GameServiceLeaderboards::stopDimmingIfMainMenu() {
    if (state_.currentScene == SceneId::mainMenu && hooks_.stopDimming) hooks_.stopDimming();
}

}  // namespace hb
