// `halfboard-engine think POSITION`: the action the computer would take as the side to act.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "opponent/computer_side.h"
#include "opponent/explain.h"
#include "rules/notation.h"
#include "rules/random.h"

namespace {

// Registers a subcommand that parses a position, lets a computer opponent think about it until it
// settles, and prints one action or "resign". The setup lambda binds options to shared storage,
// and the lambda it returns does the work after parsing. Words of the position are joined with
// single spaces first, so an unquoted position spread over several arguments reads like a quoted
// one. A bad position ends with status 2, while resigning counts as success.
std::string joinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

hb::engine::RegisterCommand thinkCommand(
    "think", "Print the action the computer would take as the side to act", [](CLI::App& sub) {
        // Setup returns before the command line is parsed, yet the options keep references to
        // these values. Shared pointers keep them alive until then, and the run lambda copies the
        // pointers, so it reads the parsed values. Plain locals would dangle.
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
            // Seeding comes before the opponent is built and thinks, so that draws from the
            // program's generator start from the requested seed.
            hb::programRandom().seed(*seed);
            // The opponent takes the side to act from the parsed board, so the position alone
            // decides which colour it plays.
            hb::ComputerOpponent cpu(board.currentPlayTurn);
            cpu.player().setSearchDepth(*depth);
            cpu.player().setDifficultyLevel(*difficulty);
            std::vector<hb::CandidateTrace> trace;
            if (*explainFlag) cpu.player().setTrace(&trace);
            const hb::FreshPositionView view;
            cpu.beginTurn(board);
            hb::ThinkResult result;
            // Thinking is split into steps; the loop repeats while the result is still thinking,
            // so both a chosen action and giveUp end it.
            do {
                result = cpu.thinkStep(view);
            } while (result == hb::ThinkResult::thinking);
            if (*explainFlag) std::cout << hb::explainTurn(trace, cpu.player());
            // Handled before the action is read, since giving up prints no move.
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
            std::cout << hb::candidateText(c) << "\n";
            return 0;
        };
    });

}  // namespace
