// How finished matches and rounds move the campaign record, and when it is saved and posted.
#pragma once

#include <functional>
#include <optional>

#include "app/leaderboard.h"
#include "app/settings.h"

namespace hb {

// Best of three is played once the first crown is won and the player's option is on. Read when
// the play scene is created and when its match ends.
bool bestOfThreeMode(const GameSettings& s);

// The campaign is complete when every city is conquered; the city map then offers to start again.
bool campaignComplete(const GameSettings& s);
// "Challenge Again" on the city map: back to the first city, crowns kept.
void startCampaignAgain(GameSettings& s);

// Back to round 1 with no round winners: on every visit to the city map, and before a
// best-of-three match is played again.
void resetRoundRecord(GameSettings& s);
// The next round of an undecided best-of-three match.
void startNextRound(GameSettings& s);

// What the result box of a single match does next.
struct SingleMatchOutcome {
    bool crowned = false;  // the last city has just been won: the crown sequence, no way on
    bool leadsOn = false;  // "Next Match" to the city map with winnerPlayer; else "Play Again"
};

// whoWins is the match's hunting-mode code (player win, computer win or draw).
SingleMatchOutcome applySingleMatchResult(GameSettings& s, HuntingModeResult whoWins);

struct RoundTally {
    int playerWins = 0;
    int cpuWins = 0;
    int draws = 0;
};
// Over rounds 1..currentRound.
RoundTally tallyRounds(const GameSettings& s);

struct RoundOutcome {
    RoundTally tally;
    bool matchDecided = false;  // the match result follows; otherwise the next round is offered
};
RoundOutcome applyRoundResult(GameSettings& s, HuntingModeResult whoWins);

// What the best-of-three match result does next, once its deciding round is in.
struct MatchOutcome {
    Winner verdict = winnerDraw;  // winnerPlayer, winnerCpu or winnerDraw
    std::optional<Winner>
        matchWinner;       // handed to the city map, which animates the city won or lost
    bool crowned = false;  // the crown sequence, no way on
    bool leadsOn = false;  // "Next Match" with matchWinner; else "Play Again" from round 1
};
MatchOutcome applyMatchResult(GameSettings& s);

// The result boxes call these when they open: the record is changed, written with save and the
// scores posted, in that order, before the player can leave the screen.
using SaveSettings = std::function<void(const GameSettings&)>;
SingleMatchOutcome recordSingleMatchResult(GameSettings& s, HuntingModeResult whoWins,
                                           const SaveSettings& save, Leaderboard& board);
RoundOutcome recordRoundResult(GameSettings& s, HuntingModeResult whoWins, const SaveSettings& save,
                               Leaderboard& board);
MatchOutcome recordMatchResult(GameSettings& s, const SaveSettings& save, Leaderboard& board);

}  // namespace hb
