// The computer's turn state: its candidate list, the best candidate and the values of the search.
#pragma once

#include <cstdint>

#include "rules/types.h"

namespace hb {

// Kind of a candidate as isNoProgressMove holds it: a step, a capture, or unset for an uncover.
enum class MoveKind : int8_t {
    capture = 0,
    step = 1,
    uncover = 2,
};

struct Candidate {
    int8_t rowBefore = 0;  // 0: unset (an uncover)
    int8_t colBefore = 0;
    int8_t rowAfter = 0;
    int8_t colAfter = 0;
    MoveKind isNoProgressMove = MoveKind::uncover;
    int64_t possibleScore = 0;
};

// The candidate list of a turn: the computer's steps and captures, or the cells worth uncovering.
// index is the cursor; totalCount the number of records.
struct CandidateList {
    // The moves of a side, or two uncover records per own piece plus one per opposite piece
    // and the fallback.
    static constexpr int capacity = 72;

    Candidate records[capacity];
    int index = 1;
    int totalCount = 0;

    void clear() {
        index = 1;
        totalCount = 0;
    }
    Candidate& at(int i) { return records[i - 1]; }  // 1-based like the cursor
    const Candidate& at(int i) const { return records[i - 1]; }
};

// The board fields of the computer's turn, kept apart from the board table.
struct CpuTurnState {
    bool finished = false;
    bool need2Update = false;
    bool forCoveredPieces = false;
    CandidateList positions;
    int64_t alpha = -infiniteScore;
    int64_t beta = infiniteScore;
    int64_t noMoveScore = 0;

    // The best candidate so far.
    int8_t rowBefore = 0;
    int8_t colBefore = 0;
    int8_t rowAfter = 0;  // 0: no best stored yet
    int8_t colAfter = 0;
    MoveKind isNoProgressMove = MoveKind::step;
    bool inDangerousPosition = false;
    bool isDangerousMove = false;
    bool isLeavingNonFreeArea = false;
    bool ifChasedPieceInFreeArea = false;
    int chasingCount = 0;
    int64_t connectionScore = -infiniteScore;
    int64_t mobilityScore = -infiniteScore;
    int64_t protectionScore = -infiniteScore;

    int64_t childConnectionScore = 0;

    bool hasBestDestination() const { return rowAfter != 0; }
};

}  // namespace hb
