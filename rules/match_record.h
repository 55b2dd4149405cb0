// What makes a match record usable: the test a saved match passes before a match is restored
// from it, so that a damaged or edited record can never put the rules outside their ranges.
#pragma once

#include <string>

#include "rules/match.h"

namespace hb {

// True when `record` is a match between two actions that the rules can go on from: every code
// and count in its range, every piece once with its kind's rank, the dead, uncovered and covered
// counts and the king-dead flags in step with the cells, the turn's colours with the players'.
// Otherwise false with what is wrong in `error`.
bool checkMatchRecord(const MatchRecord& record, std::string& error);

}  // namespace hb
