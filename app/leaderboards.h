// The leaderboards: logging in to the game service, merging its values, posting and showing.
#pragma once

#include <functional>
#include <string>

#include "app/game_service.h"
#include "app/leaderboard.h"
#include "app/session_state.h"
#include "app/settings.h"

namespace hb {

// The boards' identifiers are configuration of the build.
struct LeaderboardIds {
    std::string highestScore;
    std::string highestCrownNo;
};
LeaderboardIds configuredLeaderboardIds();

// The flows between the game and its game service. The service's callbacks only set fields and
// flags, write the settings file and schedule timers, all on the game's thread.
class GameServiceLeaderboards final : public Leaderboard {
  public:
    struct Hooks {
        // Runs a function after a delay in ms (a timer of the platform).
        std::function<void(int, std::function<void()>)> after;
        // Writes the settings record to its file.
        std::function<void()> save;
        // The main menu's end of the waiting pulse; called only while the main menu is current.
        std::function<void()> stopDimming;
    };

    // The flags of its flows and the scene on screen are the session's.
    GameServiceLeaderboards(GameService& service, GameSettings& settings, SessionState& state,
                            Hooks hooks, LeaderboardIds ids);

    // Start-up's quiet set-up (no user interface).
    void gameServicePreSetup();
    // The login, with the service's interface.
    void gameServiceSetup();
    // True when the boards were shown; false when a login was started instead.
    bool showLeaderboards();
    // Posts highestScore and/or becomeKingCount (those above 0) once the local player is known.
    void uploadDataToGameCenter(LeaderboardKind kind, int value) override;

    const std::string& localPlayerId() const { return playerId_; }
    const std::string& localPlayerAlias() const { return playerAlias_; }
    const LeaderboardIds& ids() const { return ids_; }
    void setStopDimming(std::function<void()> f) { hooks_.stopDimming = std::move(f); }

  private:
    void loginCallback(bool signedIn);
    void localPlayerCallback(const std::optional<GameServicePlayer>& player);
    void loadScoresCallback(const std::vector<GameServiceScore>& scores);
    void loadScoresCallback2(const std::vector<GameServiceScore>& scores);
    void post(LeaderboardKind board, int value);
    void stopDimmingIfMainMenu();

    GameService& service_;
    GameSettings& settings_;
    SessionState& state_;
    Hooks hooks_;
    LeaderboardIds ids_;
    std::string playerId_;
    std::string playerAlias_;
};

}  // namespace hb
