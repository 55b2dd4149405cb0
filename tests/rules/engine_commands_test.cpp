// Runs `halfboard-engine moves` and `deal` as a user would: output, stdin batches and bad input.
#include <gtest/gtest.h>

#include <string>

#include "rules/notation.h"
#include "tests/engine_runner.h"

namespace {

using hb::test::runEngine;
using hb::test::RunResult;

TEST(EngineMoves, ListsMovesOfOnePosition) {
    // The quotes keep the position and its turn letter together as one argument. Red's cannon on
    // b2 jumps the pawn on d2 to take the knight on f2, and neither b2 nor b3 may move onto the
    // other.
    const RunResult r = runEngine("moves '......../.C.p.n../.R....../......k. r'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "b2-b1\nb2-a2\nb2-c2\nb2xf2\nb3-b4\nb3-a3\nb3-c3\n");
    // The position may also come as separate words.
    const RunResult words = runEngine("moves 'K......./......../......../.......k' b");
    EXPECT_EQ(words.status, 0) << words.err;
    // The black king stands in the bottom right corner, which leaves it only up and left.
    EXPECT_EQ(words.out, "h4-h3\nh4-g4\n");
}

TEST(EngineMoves, BatchFromStandardInput) {
    // The last line ends in a carriage return and line feed, which must not spoil the parsing of
    // its p=b field.
    const std::string input =
        "......../.C.p.n../.R....../......k. r\n"
        "R?P....../a......./......../........ r\n"  // enclosed: an empty line
        "K......./......../......../.......k b p=b\r\n";
    const RunResult r = runEngine("moves", input);
    EXPECT_EQ(r.status, 0) << r.err;
    // A batch prints one line per position with moves joined by spaces, so the enclosed rook's
    // empty line keeps answers in step with inputs.
    EXPECT_EQ(r.out, "b2-b1 b2-a2 b2-c2 b2xf2 b3-b4 b3-a3 b3-c3\n\nh4-h3 h4-g4\n");
}

TEST(EngineMoves, MalformedInputExitsTwoWithAMessage) {
    // Messages are matched as substrings of the error output. In the two-line batch the first
    // position's answer is still expected, because lines are answered before a later one fails.
    struct Case {
        std::string args, input, message, out;
    } cases[] = {
        {"moves 'K......./......../......../.......k x'", "", "turn must be r, b or -", ""},
        {"moves 'KK....../......../......../........ r'", "", "too many red kings", ""},
        {"moves", "K......./......../......../.......k r\nnonsense\n",
         "line 2: bad position: expected 4 rows", "a1-a2 a1-b1\n"},
        {"moves", "\n", "line 1: bad position: empty position", ""},
        {"moves --depth 3 'K......./......../......../.......k r'", "", "--depth", ""},
    };
    for (const Case& c : cases) {
        const RunResult r = runEngine(c.args, c.input);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << " gave: " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

TEST(EngineDeal, PrintsAFaceDownDealThatParses) {
    const RunResult r = runEngine("deal --seed 42");
    ASSERT_EQ(r.status, 0) << r.err;
    // The same text as the seed 42 deal in board_test.cpp, so the command and the library must
    // shuffle alike.
    EXPECT_EQ(r.out, "?e?n?P?c?a?N?C?a/?k?R?p?A?c?A?p?r/?r?p?N?P?p?p?C?P/?n?e?E?R?P?P?K?E - t=1\n");
    hb::BoardTable board;
    std::string error;
    // The output is parsed with its trailing newline still attached.
    EXPECT_TRUE(hb::parsePosition(r.out, board, error)) << error;
    EXPECT_EQ(runEngine("deal --seed 42").out, r.out);
    // Giving the computer the first move changes the turn field from t=1 to t=2.
    const RunResult cpu = runEngine("deal --seed 42 --who-first cpu");
    EXPECT_NE(cpu.out.find(" - t=2"), std::string::npos) << cpu.out;
    EXPECT_NE(runEngine("deal --seed 43").out, r.out);
}

TEST(EngineDeal, BadArgumentsExitTwo) {
    // In order: seed missing, negative, not a number, unknown first player, stray argument.
    for (const char* args : {"deal", "deal --seed -1", "deal --seed x",
                             "deal --seed 1 --who-first me", "deal --seed 1 extra"}) {
        const RunResult r = runEngine(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
    const RunResult help = runEngine("deal --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--seed"), std::string::npos);
}

}  // namespace
