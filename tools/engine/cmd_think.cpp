// `halfboard-engine think POSITION`: the action the computer would take as the side to act.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "opponent/computer_side.h"
#include "rules/notation.h"
#include "rules/random.h"

namespace {

std::string joinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

std::string candidateText(const hb::Candidate& c) {
    hb::BoardAction action;
    if (c.isNoProgressMove != hb::MoveKind::uncover) action.from = {c.rowBefore, c.colBefore};
    action.to = {c.rowAfter, c.colAfter};
    action.isCapture = c.isNoProgressMove == hb::MoveKind::capture;
    return hb::formatAction(action);
}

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

void explain(const std::vector<hb::CandidateTrace>& trace, const hb::CpuPlayer& cpu) {
    std::cout << "noMoveScore " << cpu.state().noMoveScore << "\n";
    bool uncoverPhase = false;
    for (const hb::CandidateTrace& t : trace) {
        if (t.uncoverPhase && !uncoverPhase) {
            std::cout << "uncover phase\n";
            uncoverPhase = true;
        }
        std::cout << "  " << candidateText(t.candidate) << " ";
        switch (t.outcome) {
            case hb::CandidateOutcome::chasingLimit:
                std::cout << "skipped: chasing count " << t.assessment.chasingCount
                          << " reaches the limit\n";
                continue;
            case hb::CandidateOutcome::taken:
                std::cout << t.assessment.value << " "
                          << (t.tieRule ? tieReason(t.tieRule) : "best so far");
                break;
            case hb::CandidateOutcome::discarded:
                std::cout << t.assessment.value << " " << discardReason(t.discardRule);
                break;
            case hb::CandidateOutcome::notBetter:
                std::cout << t.assessment.value << " not better than " << t.alphaBefore;
                break;
        }
        if (t.assessment.inDangerousPosition) std::cout << ", in danger";
        if (t.assessment.isDangerousMove) std::cout << ", dangerous";
        if (t.assessment.chasingCount > 0) std::cout << ", chasing " << t.assessment.chasingCount;
        std::cout << "\n";
    }
}

hb::engine::RegisterCommand thinkCommand(
    "think", "Print the action the computer would take as the side to act", [](CLI::App& sub) {
        auto words = std::make_shared<std::vector<std::string>>();
        auto depth = std::make_shared<int>(4);
        auto seed = std::make_shared<uint64_t>(1);
        auto difficulty = std::make_shared<int>(2);
        auto explainFlag = std::make_shared<bool>(false);
        sub.add_option("position", *words,
                       "A position in the text notation; the side to act is "
                       "the computer, the other colour the player")
            ->required();
        sub.add_option("--depth", *depth, "Search depth, 2 to 4")->check(CLI::Range(2, 4));
        sub.add_option("--seed", *seed, "Seed of the program's generator");
        sub.add_option("--difficulty", *difficulty,
                       "difficultyLevelSetting: the deeper search in small areas goes to it + 4")
            ->check(CLI::Range(0, 4));
        sub.add_flag("--explain", *explainFlag,
                     "Also print every candidate's value and why it won or was left");
        sub.footer(
            "Thinks from a fresh turn with no match history (no chasing records, no endgame "
            "verdict). Prints c2-c3 (a step), c2xc4 (a capture), ?c2 (an uncover) or resign.");
        return [=]() {
            hb::BoardTable board;
            std::string error;
            if (!hb::parsePosition(joinWords(*words), board, error)) {
                std::cerr << "think: bad position: " << error << "\n";
                return 2;
            }
            hb::programRandom().seed(*seed);
            hb::ComputerOpponent cpu(board.currentPlayTurn);
            cpu.player().setSearchDepth(*depth);
            cpu.player().setDifficultyLevel(*difficulty);
            std::vector<hb::CandidateTrace> trace;
            if (*explainFlag) cpu.player().setTrace(&trace);
            const hb::FreshPositionView view;
            cpu.beginTurn(board);
            hb::ThinkResult result;
            do {
                result = cpu.thinkStep(view);
            } while (result == hb::ThinkResult::thinking);
            if (*explainFlag) explain(trace, cpu.player());
            if (result == hb::ThinkResult::giveUp) {
                std::cout << "resign\n";
                return 0;
            }
            const hb::CpuAction& a = cpu.player().action();
            hb::Candidate c;
            c.rowBefore = a.rowBefore;
            c.colBefore = a.colBefore;
            c.rowAfter = a.rowAfter;
            c.colAfter = a.colAfter;
            c.isNoProgressMove = a.kind;
            std::cout << candidateText(c) << "\n";
            return 0;
        };
    });

}  // namespace
