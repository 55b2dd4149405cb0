// The computer's search depth from the player's standing in the campaign.
#pragma once

namespace hb {

constexpr int minSearchDepth = 2;
constexpr int maxSearchDepth = 4;
// difficultyLevelSetting of a fresh settings record.
constexpr int defaultDifficultyLevel = 2;

// searchDepth for a play scene: from the crowns won, the cities conquered and the losing streak.
// From the tenth city of the first campaign on it draws random(20) once or twice.
int chooseSearchDepth(int becomeKingCount, int finishedCityIndex, int continuousLoseRounds);

}  // namespace hb
