// The game service behind the leaderboards, and the local one that stands in for it on a desktop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

struct GameServicePlayer {
    std::string playerId;
    std::string alias;  // the name shown on the boards
};

struct GameServiceScore {
    std::string playerId;
    std::string alias;
    std::string board;  // the board's identifier
    int64_t value = 0;
};

// What the game asks of a game service. Every answer comes through a callback, later, on the
// game's one thread, as the services of the phones answer.
class GameService {
  public:
    virtual ~GameService() = default;
    // The quiet set-up: prepares the service without any user interface.
    virtual void init() = 0;
    virtual bool isConnected() const = 0;
    // Signs the player in (with the service's own interface where it has one).
    virtual void login(std::function<void(bool signedIn)> callback) = 0;
    virtual void loadLocalPlayer(
        std::function<void(std::optional<GameServicePlayer>)> callback) = 0;
    // The local player's own entry of a board (all-time); empty when there is none.
    virtual void loadPlayerScore(std::string_view board,
                                 std::function<void(std::vector<GameServiceScore>)> callback) = 0;
    // The error message, or nothing on success.
    virtual void submitScore(std::string_view board, int64_t value,
                             std::function<void(std::optional<std::string> error)> callback) = 0;
    virtual void showLeaderboards() = 0;
};

// The local user of this computer: identifier from the account name, alias from the account's
// full name (else the account name, else $USER).
GameServicePlayer localAccountPlayer();

// A game service kept on this computer: it signs the local user in at once and keeps both boards
// in one file of the documents folder. Like a real service, a board keeps a player's best score.
class LocalGameService final : public GameService {
  public:
    // Defers a callback to a later moment of the game's thread (a timer of the platform).
    using Post = std::function<void(std::function<void()>)>;

    static constexpr std::string_view fileName = "localLeaderboards.json";
    static constexpr std::size_t maxEntries = 100;  // per board, best first

    struct Entry {
        std::string playerId;
        std::string alias;
        int64_t score = 0;
    };

    LocalGameService(std::filesystem::path folder, GameServicePlayer user, Post post);

    void init() override;
    bool isConnected() const override { return signedIn_; }
    void login(std::function<void(bool)> callback) override;
    void loadLocalPlayer(std::function<void(std::optional<GameServicePlayer>)> callback) override;
    void loadPlayerScore(std::string_view board,
                         std::function<void(std::vector<GameServiceScore>)> callback) override;
    void submitScore(std::string_view board, int64_t value,
                     std::function<void(std::optional<std::string>)> callback) override;
    void showLeaderboards() override;

    // The entries of a board, best first.
    std::vector<Entry> board(std::string_view id) const;
    const GameServicePlayer& user() const { return user_; }

    // How the boards are shown; set by the game (an overlay listing both boards).
    std::function<void()> onShowLeaderboards;

  private:
    struct Board {
        std::string id;
        std::vector<Entry> entries;
    };
    void load();
    bool store() const;
    Board* find(std::string_view id);
    const Board* find(std::string_view id) const;

    std::filesystem::path folder_;
    GameServicePlayer user_;
    Post post_;
    std::vector<Board> boards_;
    bool loaded_ = false;
    bool signedIn_ = false;
};

}  // namespace hb
