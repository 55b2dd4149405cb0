// Campaign progress from match and round results.
#include "campaign/campaign.h"

#include <algorithm>

#include "data/capital_list.h"

namespace hb {

namespace {

// Turns match and round results into changes of the settings record. The apply functions change
// the record and return what the result box does next; the record functions wrap them, then save
// and post. In best of three, applyRoundResult fills the current round's slot and tallies, and
// once it reports the match decided, applyMatchResult tallies the same slots again to move the
// campaign. Slots are reached through an index clamped to 0..2, so a currentRound of 0 or 7 still
// hits a valid one.
int roundIndex(const GameSettings& s) {
    return std::clamp(s.currentRound, 1, 3) - 1;
}

void saveAndPost(const GameSettings& s, const SaveSettings& save, Leaderboard& board) {
    // An empty save function is allowed and skipped; the scores are posted all the same.
    if (save) save(s);
    board.uploadDataToGameCenter(LeaderboardKind::all, 0);
}

void conquerCity(GameSettings& s) {
    if (s.finishedCityIndex < maxCityNo) ++s.finishedCityIndex;
}

}  // namespace

bool bestOfThreeMode(const GameSettings& s) {
    return s.becomeKingCount >= 1 && s.enableTheBestOfThree;
}

bool campaignComplete(const GameSettings& s) {
    return s.finishedCityIndex >= maxCityNo;
}

void startCampaignAgain(GameSettings& s) {
    s.finishedCityIndex = 0;
}

void resetRoundRecord(GameSettings& s) {
    s.currentRound = 1;
    s.roundWinner = {winnerNone, winnerNone, winnerNone};
}

// Stops at 3, the number of slots in roundWinner.
void startNextRound(GameSettings& s) {
    s.currentRound = std::min(s.currentRound + 1, 3);
}

// A draw changes nothing and returns both flags false. A win that brings finishedCityIndex from
// maxCityNo - 1 to maxCityNo crowns the player instead of leading on.
SingleMatchOutcome applySingleMatchResult(GameSettings& s, HuntingModeResult whoWins) {
    SingleMatchOutcome out;
    if (whoWins == inHuntingModeCheckResultPlayerWin) {
        conquerCity(s);
        ++s.highestScore;
        s.continuousLoseRounds = 0;
        if (s.finishedCityIndex == maxCityNo) {
            ++s.becomeKingCount;
            out.crowned = true;
        } else {
            out.leadsOn = true;
        }
    } else if (whoWins == inHuntingModeCheckResultCpuWin) {
        ++s.continuousLoseRounds;
    }
    return out;
}

RoundTally tallyRounds(const GameSettings& s) {
    RoundTally t;
    // Stops at the current round, so later slots are not counted.
    for (int i = 0; i <= roundIndex(s); ++i) {
        switch (s.roundWinner[i]) {
            case winnerPlayer:
                ++t.playerWins;
                break;
            case winnerCpu:
                ++t.cpuWins;
                break;
            case winnerDraw:
                ++t.draws;
                break;
            default:
                break;
        }
    }
    return t;
}

RoundOutcome applyRoundResult(GameSettings& s, HuntingModeResult whoWins) {
    Winner& winner = s.roundWinner[roundIndex(s)];
    if (whoWins == inHuntingModeCheckResultPlayerWin) {
        winner = winnerPlayer;
        ++s.highestScore;
        s.continuousLoseRounds = 0;
    } else if (whoWins == inHuntingModeCheckResultCpuWin) {
        winner = winnerCpu;
        ++s.continuousLoseRounds;
    } else if (whoWins == inHuntingModeCheckResultDraw) {
        winner = winnerDraw;
    }
    RoundOutcome out;
    // Tallied after the slot is written, so the round just played counts.
    out.tally = tallyRounds(s);
    // Two draws decide the match early, because the one round left cannot give either side two
    // wins. A win and a draw after round 2 stay undecided, and round 3 ends the match whatever its
    // result.
    out.matchDecided = out.tally.playerWins >= 2 || out.tally.cpuWins >= 2 ||
                       out.tally.draws >= 2 || s.currentRound >= 3;
    return out;
}

// Call once per match, as each call moves the campaign again. highestScore stays untouched, since
// applyRoundResult has already counted the won rounds. One win, one loss and one draw keep the
// default draw verdict with no matchWinner.
MatchOutcome applyMatchResult(GameSettings& s) {
    const RoundTally t = tallyRounds(s);
    MatchOutcome out;
    if (t.playerWins >= 2) {
        out.verdict = winnerPlayer;
        out.matchWinner = winnerPlayer;
        conquerCity(s);
        if (s.finishedCityIndex == maxCityNo) {
            out.matchWinner.reset();
            ++s.becomeKingCount;
            out.crowned = true;
        } else {
            out.leadsOn = true;
        }
    } else if (t.cpuWins >= 2) {
        out.verdict = winnerCpu;
        // Only from the third campaign on does a lost match cost a city.
        if (s.becomeKingCount > 1) {
            out.matchWinner = winnerCpu;
            // With no city conquered there is none to lose, so the index stays at 0 and the player
            // is not led on.
            if (s.finishedCityIndex >= 1) {
                --s.finishedCityIndex;
                out.leadsOn = true;
            }
        }
    }
    return out;
}

SingleMatchOutcome recordSingleMatchResult(GameSettings& s, HuntingModeResult whoWins,
                                           const SaveSettings& save, Leaderboard& board) {
    const SingleMatchOutcome out = applySingleMatchResult(s, whoWins);
    saveAndPost(s, save, board);
    return out;
}

RoundOutcome recordRoundResult(GameSettings& s, HuntingModeResult whoWins, const SaveSettings& save,
                               Leaderboard& board) {
    const RoundOutcome out = applyRoundResult(s, whoWins);
    saveAndPost(s, save, board);
    return out;
}

MatchOutcome recordMatchResult(GameSettings& s, const SaveSettings& save, Leaderboard& board) {
    const MatchOutcome out = applyMatchResult(s);
    saveAndPost(s, save, board);
    return out;
}

}  // namespace hb
