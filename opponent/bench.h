// The search's fingerprint: fixed positions searched from a fresh turn with fixed seeds.
#pragma once

#include <cstdint>
#include <string>

namespace hb {

// From the opening to thinned-out endgames, small crowded areas (the trimmed search) included.
// Each is searched from a fresh turn of the side to act, with the seed 1 + its place in the list.
constexpr const char* benchPositions[] = {
    "?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=2",
    "?EP?c?p?pa?e?c/?pR?K?C?rr?P?n/?C?N?Nn?A?a?Pe/?P?p.A?E?R?p?k r",
    "?EP?cp?pa?ec/?pRK?C?rr?P?n/C?N.A?Aa?Pe/P?pN.E?R?p?k r",
    "?e?r?pa?c.K?p/RAn.k..E/?A.?N?P?e..?p/CP?n?ENR.?P b",
    "n.?pNC.?p./?P?E?P?P?pARP/k...RA.C/?ea..?r?n?pE r",
    ".A..Pc.e/?K?p....e./?an?E.?P?N?k./p?Pr?CE..?A b",
    "..A.P?p?pP/k.?c?P?r?np?e/...p?p.?CR/?N..?Ea..?E r",
    "...?E?a?CN?P/..R.?A?E../?c..pa.?e./..?Rp..?Pc b",
    "......?pP/e.?PN..A./...k.A.R/....?r?n?pE r",
    "?P?PR.?p?n../?E.nC?K?a../..?c.e?A../p.?N?r...r r",
    "c..R.?P?p./.A?k.E.../?n..P.c../..N.?r..K b",
    "RN?C.KAE./rn?pckae./P.?PP.p../.E..N.?rR b",
    "KCA.R.../.c..R..p/..pN.n../P..a...k r",
    "RNC.KAEP/rn.ckaep/P.P.p.p./.E..N..R r",
};

constexpr int benchPositionCount = sizeof(benchPositions) / sizeof(benchPositions[0]);

struct BenchResult {
    uint64_t nodes = 0;  // of one pass over the list
    long slices = 0;     // of one pass
    int passes = 0;
    double nodesPerSecond = 0;
    double maxSliceMs = 0;      // over every pass, in thread CPU time (see SliceTimes)
    double maxSliceWallMs = 0;  // the same slices in wall time
    std::string actions;        // the action taken on each position, in the notation
};

// Plays one whole computer turn at the given depth and difficulty level on every bench position,
// with no match history (no chasing records, no endgame verdict); repeats the list until
// `minSeconds` have passed, for a steady speed. Returns false with a message for a position that
// does not parse, or when a pass searches a different number of nodes or acts differently.
bool runBench(int depth, double minSeconds, BenchResult& result, std::string& error,
              int difficulty = 2);

}  // namespace hb
