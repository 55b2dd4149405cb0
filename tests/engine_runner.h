// Runs halfboard-engine as a user would, for the tests of its commands.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace hb::test {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the engine (HB_ENGINE_PATH) with the given arguments, already quoted for the shell, and
// the given standard input.
inline RunResult runEngine(const std::string& args, const std::string& input = "") {
    // Tests run in parallel processes: each gets files of its own.
    const std::string stem = ::testing::TempDir() + "/engine_" + std::to_string(getpid());
    const std::string inPath = stem + "_in.txt";
    const std::string outPath = stem + "_out.txt";
    const std::string errPath = stem + "_err.txt";
    std::ofstream(inPath) << input;
    const std::string command = std::string("'") + HB_ENGINE_PATH + "' " + args + " <" + inPath +
                                " >" + outPath + " 2>" + errPath;
    RunResult result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readWholeFile(outPath);
    result.err = readWholeFile(errPath);
    for (const std::string& path : {inPath, outPath, errPath}) std::remove(path.c_str());
    return result;
}

}  // namespace hb::test
