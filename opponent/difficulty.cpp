// The computer's search depth from the player's standing in the campaign.
#include "opponent/difficulty.h"

#include "rules/random.h"

namespace hb {

int chooseSearchDepth(int becomeKingCount, int finishedCityIndex, int continuousLoseRounds) {
    int depth;
    if (becomeKingCount >= 1) {
        depth = 4;
    } else if (finishedCityIndex < 10) {
        depth = finishedCityIndex + 2;
    } else if (random(20) == 1) {
        depth = 2;
    } else if (random(20) == 1) {
        depth = 3;
    } else {
        depth = 4;
    }

    // A losing streak eases the computer, less so once the player holds a crown.
    if (becomeKingCount <= 0) {
        if (continuousLoseRounds >= 4) {
            depth -= 2;
        } else if (continuousLoseRounds >= 3) {
            depth -= 1;
        }
    } else if (becomeKingCount == 1) {
        if (continuousLoseRounds >= 5) {
            depth -= 2;
        } else if (continuousLoseRounds >= 4) {
            depth -= 1;
        }
    }

    if (depth < minSearchDepth) depth = minSearchDepth;
    if (depth > maxSearchDepth) depth = maxSearchDepth;
    return depth;
}

}  // namespace hb
