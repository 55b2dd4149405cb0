// The computer's reasoning over one turn in words.
#include "opponent/explain.h"

#include <sstream>

#include "rules/notation.h"

namespace hb {

namespace {

// Turns the trace's discardRule into words. The numbers must stay in step with the code that sets
// them; an unlisted one still yields the bare "discarded".
const char* discardReason(int rule) {
    switch (rule) {
        case 1:
            return "discarded: a step cannot help the piece in danger";
        case 2:
            return "discarded: a chase towards a free area that gains nothing or goes back";
        case 3:
            return "discarded: repeats a recent position at value 0";
        case 4:
            return "discarded: a dangerous step";
        case 5:
            return "discarded: a dangerous capture of a minor piece from a free area";
        case 6:
            return "discarded: a first chase that repeats itself or goes back";
        default:
            return "discarded";
    }
}

// Words for a candidate that equalled the best value and replaced it. explainTurn calls this only
// for a nonzero tieRule, so 0 needs no case here.
const char* tieReason(int rule) {
    switch (rule) {
        case 1:
            return "ties the best and wins: a capture beats a step";
        case 2:
            return "ties the best and wins: it rescues a piece in danger";
        case 3:
            return "ties the best and wins: it is not dangerous, the best was";
        case 4:
            return "ties the best and wins: better protected from the same origin";
        case 5:
            return "ties the best and wins: from a non-free into a free area";
        case 6:
            return "ties the best and wins: larger connection score";
        case 7:
            return "ties the best and wins: larger mobility score";
        case 8:
            return "ties the best and wins: lower chasing count";
        default:
            return "ties the best and wins";
    }
}

}  // namespace

std::string candidateText(const Candidate& c) {
    BoardAction action;
    // An uncover has no origin, so from keeps its default value and formatAction gets only the
    // destination.
    if (c.isNoProgressMove != MoveKind::uncover) action.from = {c.rowBefore, c.colBefore};
    action.to = {c.rowAfter, c.colAfter};
    action.isCapture = c.isNoProgressMove == MoveKind::capture;
    return formatAction(action);
}

// Writes the candidates in trace order, each line built from the move, the outcome with its
// reason, then any flags and scores. It only reads the trace and the player, so explaining a turn
// does not alter it.
std::string explainTurn(const std::vector<CandidateTrace>& trace, const CpuPlayer& cpu,
                        bool scores) {
    std::ostringstream out;
    out << "noMoveScore " << cpu.state().noMoveScore << "\n";
    bool uncoverPhase = false;
    for (const CandidateTrace& t : trace) {
        // The local flag makes the heading appear once, before the first candidate of the uncover
        // phase. It is not reset, so the trace is expected to hold that phase as one closing
        // block.
        if (t.uncoverPhase && !uncoverPhase) {
            out << "uncover phase\n";
            uncoverPhase = true;
        }
        out << "  " << candidateText(t.candidate) << " ";
        switch (t.outcome) {
            case CandidateOutcome::chasingLimit:
                out << "skipped: chasing count " << t.assessment.chasingCount
                    << " reaches the limit\n";
                // Moves on to the next candidate, not just out of the switch: this line is already
                // ended, and the flags and scores below are left out for a skipped candidate.
                continue;
            case CandidateOutcome::taken:
                out << t.assessment.value << " "
                    << (t.tieRule ? tieReason(t.tieRule) : "best so far");
                break;
            case CandidateOutcome::discarded:
                out << t.assessment.value << " " << discardReason(t.discardRule);
                break;
            case CandidateOutcome::notBetter:
                // alphaBefore is the mark the candidate had to beat when its turn came, not the
                // final best of the whole turn.
                out << t.assessment.value << " not better than " << t.alphaBefore;
                break;
        }
        if (t.assessment.inDangerousPosition) out << ", in danger";
        if (t.assessment.isDangerousMove) out << ", dangerous";
        if (t.assessment.chasingCount > 0) out << ", chasing " << t.assessment.chasingCount;
        // Reached by taken, discarded and not better candidates alike, so the scores behind tie
        // rules 6 and 7 can be compared between lines.
        if (scores) {
            out << " [connection " << t.assessment.connection << ", mobility "
                << t.assessment.mobility << "]";
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace hb
