// Runs `halfboard-engine think`, `selfplay` and `bench` as a user would: output and bad input.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine_runner.h"

namespace {

using hb::test::runEngine;
using hb::test::RunResult;

// The JSON line without the timing figures, which vary from run to run.
std::string withoutTimes(const std::string& out) {
    std::string text = out;
    for (const char* key : {"\"max_slice_ms\": ", "\"p99_slice_ms\": ", "\"max_slice_wall_ms\": ",
                            "\"p99_slice_wall_ms\": ", "\"nodes_per_second\": "}) {
        const size_t at = text.find(key);
        if (at == std::string::npos) continue;
        text.erase(at, text.find(',', at) - at);
    }
    return text;
}

TEST(EngineThink, PrintsTheActionOrResign) {
    struct Case {
        const char* args;
        const char* out;
    } cases[] = {
        {"think 'Rp....../......../......../.......k r'", "a1xb1\n"},
        // The computer on side 1 (the player's colour is the side to act).
        {"think 'Rp....../......../......../.......k r p=r' --depth 2", "a1xb1\n"},
        // Walled in with nothing to uncover.
        {"think 'Pr....../r......./......../........ r'", "resign\n"},
        // The opening: a random cell, from the seed.
        {"think '?P?k?a?a?e?e?r?r/?p?n?n?c?c?p?p?p/?K?A?A?E?E?R?R?N/?N?C?C?P?P?P?P?p - t=2' "
         "--seed 3",
         "?g1\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = runEngine(c.args);
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

TEST(EngineThink, ExplainListsEveryCandidate) {
    const RunResult r = runEngine("think 'Rp....../......../......../.......k r' --explain");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "noMoveScore 0\n"
              "  a1-a2 0 best so far\n"
              "  a1xb1 1000 best so far\n"
              "a1xb1\n");
}

TEST(EngineCommands, BadInputIsRefusedWithStatus2) {
    const char* cases[] = {
        "think 'K....../......../......../.......k r'",  // a short row
        "think 'K......./......../......../.......k r' --depth 5",
        "think",
        "selfplay --games 1 --a ai:7",
        "selfplay --games 1 --b human",
        "selfplay --games 0",
        "selfplay --games 1 --difficulty 5",
        "bench --depth 1",
    };
    for (const char* args : cases) {
        const RunResult r = runEngine(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

TEST(EngineSelfplay, OneLinePerMatchAndTotalsThatDoNotDependOnThreads) {
    const RunResult one = runEngine("selfplay --games 4 --seed 9 --a ai:2 --b random");
    ASSERT_EQ(one.status, 0) << one.err;
    std::istringstream lines(one.out);
    std::string line;
    int matches = 0;
    while (std::getline(lines, line) && line.rfind("match ", 0) == 0) ++matches;
    EXPECT_EQ(matches, 4);
    EXPECT_EQ(line.rfind("{\"games\": 4, \"wins_a\": ", 0), 0u) << line;
    for (const char* key :
         {"\"draws\"", "\"plies\"", "\"slices\"", "\"max_slice_ms\"", "\"p99_slice_ms\"",
          "\"max_slice_wall_ms\"", "\"p99_slice_wall_ms\"", "\"nodes\"", "\"errors\": 0"}) {
        EXPECT_NE(line.find(key), std::string::npos) << key;
    }
    const RunResult two = runEngine("selfplay --games 4 --seed 9 --a ai:2 --b random --jobs 3");
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(withoutTimes(two.out), withoutTimes(one.out));
}

TEST(EngineBench, NodeCountIsTheSearchFingerprint) {
    // The node counts change only when the search's behaviour does, and a commit that changes
    // them says so; the actions change only when the computer's choices do. Depth 4 runs the
    // deeper search in small areas, to depth 6 and 4 at difficulty 2 and to 7 and 5 at 3.
    struct Case {
        const char* args;
        const char* nodes;
        const char* actions;
    } cases[] = {
        {"--depth 2", "1348",
         "?c2 d4xd3 ?a1 c2-d2 ?c1 f1xb1 ?a4 ?f2 d2-e2 c1xc2 ?f1 e2xe1 d3xc3 e1xe2"},
        {"--depth 4", "33855",
         "?c2 d4xd3 ?a1 c2-d2 ?c1 f1xb1 c1-b1 ?f2 d2-d1 c1xc2 ?e4 e2xe1 d3xc3 e1xe2"},
        {"--depth 4 --difficulty 3", "38276",
         "?c2 d4xd3 ?a1 c2-d2 ?c1 f1xb1 ?a4 ?f2 d2-d1 c1xc2 ?e4 e2xe1 d3xc3 e1xe2"},
    };
    for (const Case& c : cases) {
        const RunResult r = runEngine(std::string("bench --seconds 0 ") + c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("Nodes searched: ") + c.nodes + "\n"), std::string::npos)
            << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(std::string("Actions: ") + c.actions + "\n"), std::string::npos)
            << c.args << ": " << r.out;
        EXPECT_NE(r.out.find("Nodes/second: "), std::string::npos) << r.out;
    }
}

}  // namespace
