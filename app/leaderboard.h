// What the game asks of the game service's leaderboards, and a recording stand-in for tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace hb {

// Which boards a post goes to.
enum class LeaderboardKind : int8_t {
    all,             // both boards
    highestScore,    // "HighestScore": won matches and rounds
    highestCrownNo,  // "HighestCrownNo": crowns
};

constexpr std::string_view leaderboardKindName(LeaderboardKind k) {
    return k == LeaderboardKind::all            ? "all"
           : k == LeaderboardKind::highestScore ? "HighestScore"
                                                : "HighestCrownNo";
}

class Leaderboard {
  public:
    virtual ~Leaderboard() = default;
    // Posts the record's current values to the boards of the kind; value is not used.
    virtual void uploadDataToGameCenter(LeaderboardKind kind, int value) = 0;
};

// Remembers every call, in order.
class RecordingLeaderboard : public Leaderboard {
  public:
    struct Upload {
        LeaderboardKind kind;
        int value;
    };
    void uploadDataToGameCenter(LeaderboardKind kind, int value) override {
        uploads.push_back({kind, value});
    }
    std::vector<Upload> uploads;
};

}  // namespace hb
