// Helpers shared by the rules tests: positions from text, and scripted random draws.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rules/notation.h"

namespace hb::test {

inline BoardTable position(const std::string& text) {
    BoardTable board;
    std::string error;
    EXPECT_TRUE(parsePosition(text, board, error)) << text << ": " << error;
    return board;
}

inline CellPos cell(const char* name) {
    CellPos c;
    EXPECT_TRUE(parseCell(name, c)) << name;
    return c;
}

// Hands out a fixed list of draws and records every request.
struct ScriptedDraws {
    explicit ScriptedDraws(std::vector<int> v) : values(std::move(v)) {}

    std::vector<int> values;
    size_t next = 0;
    std::vector<int> requested;  // the n of every random(n) asked for

    int operator()(int n) {
        requested.push_back(n);
        return next < values.size() ? values[next++] : 1;
    }
};

}  // namespace hb::test
