// The computer's reasoning over one turn in words: what `think --explain` prints.
#pragma once

#include <string>
#include <vector>

#include "opponent/cpu_player.h"

namespace hb {

// The candidate as an action in the notation: c2-c3, c2xc4 or ?c2.
std::string candidateText(const Candidate& c);

// One line per candidate of the turn, after the turn's noMoveScore: its value and why it won or
// was left. With `scores` each valued candidate also gives its connection and mobility scores.
std::string explainTurn(const std::vector<CandidateTrace>& trace, const CpuPlayer& cpu,
                        bool scores = false);

}  // namespace hb
