// `halfboard-engine deal --seed S`: the deal of a new match, as a position in the text notation.
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "command.h"
#include "rules/board.h"
#include "rules/notation.h"
#include "rules/random.h"

namespace {

// Prints a freshly dealt board that can be repeated from its seed. Setup binds the command line to
// one shared options record, and the returned function seeds the program-wide generator, deals
// into a local board and writes it out as text. The seeding has to come before the deal.
struct DealOptions {
    uint64_t seed = 0;
    int whoFirst = hb::whoFirstRandom;  // the option's number; only a code of the list passes
};

hb::engine::RegisterCommand dealCommand(
    "deal", "Print the deal of a new match with the generator seeded S", [](CLI::App& sub) {
        auto options = std::make_shared<DealOptions>();
        sub.add_option("--seed", options->seed,
                       "Seed of the program's generator (a whole number, 0 or more)")
            ->required()
            ->check(CLI::Validator(
                [](std::string& text) {
                    // A validator sees the raw text before it becomes a number; an empty result
                    // accepts it, and other text is the error shown. "-1" is refused here, while
                    // "12x" passes and is left to the conversion to uint64_t.
                    return text.empty() || text[0] == '-'
                               ? std::string("the seed must be a whole number, 0 or more")
                               : std::string();
                },
                "SEED"));
        const std::map<std::string, int> whoFirstNames = {{"player", hb::whoFirstPlayer},
                                                          {"cpu", hb::whoFirstCpu},
                                                          {"random", hb::whoFirstRandom}};
        // The transformer swaps the name for its number before the conversion to int, so "CPU" is
        // stored as hb::whoFirstCpu. Text outside the list is a parse error, which keeps the later
        // cast to hb::WhoFirst within the listed values.
        sub.add_option("--who-first", options->whoFirst,
                       "Who acts first: player (t=1), cpu (t=2) or random (the default; t=1 "
                       "while the choice is shown)")
            ->transform(CLI::CheckedTransformer(whoFirstNames, CLI::ignore_case));
        sub.footer(
            "All 32 pieces lie face down and nobody has a colour yet, so the turn field is - and "
            "t= names the side to act.");
        return [options]() {
            // dealPieces takes no generator as an argument, so the shared one must be seeded
            // before the call for the seed to have effect.
            hb::programRandom().seed(options->seed);
            hb::BoardTable board;
            hb::dealPieces(board, static_cast<hb::WhoFirst>(options->whoFirst));
            std::cout << hb::formatPosition(board) << "\n";
            return 0;
        };
    });

}  // namespace
