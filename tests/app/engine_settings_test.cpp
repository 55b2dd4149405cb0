// `halfboard-engine settings` end to end: take-over, --set, output and refusals.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/device.h"
#include "app/settings_file.h"
#include "tests/app/temp_folder.h"

namespace hb {
namespace {

// What one run of the engine left: its exit status, or -1 if it did not end by itself, and its two
// output streams, kept apart so that a test can tell the record from the messages.
struct EngineRun {
    int status;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

EngineRun engine(const test::TempFolder& scratch, const std::string& args) {
    const auto out = scratch.path() / "out.txt";
    const auto err = scratch.path() / "err.txt";
    const std::string command = std::string("'") + HB_TEST_ENGINE + "' settings " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(EngineSettings, TakesOverSetsAndPrints) {
    test::TempFolder scratch;
    const std::string docs = "--documents '" + (scratch.path() / "docs").string() + "'";

    // The docs folder does not exist yet, so this run has to create it, fill it with the defaults
    // and print them.
    EngineRun r = engine(scratch, docs);
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json record = nlohmann::json::parse(r.out);
    EXPECT_EQ(record["piecesType"], 3);
    EXPECT_EQ(record["deviceId"], readDeviceId());
    EXPECT_EQ(record["roundWinner"], nlohmann::json::array({4, 4, 4}));
    // A field added to the record or dropped from it changes this number.
    EXPECT_EQ(record.size(), 23u);
    ASSERT_TRUE(loadData(scratch.path() / "docs").has_value());

    // Covers both forms: several assignments after one --set, and a second --set in the same
    // command.
    r = engine(scratch,
               docs + " --set piecesType=1 musicOn=false --set finishedCityIndex=37 --log");
    ASSERT_EQ(r.status, 0) << r.err;
    record = nlohmann::json::parse(r.out);
    EXPECT_EQ(record["piecesType"], 1);
    EXPECT_EQ(record["musicOn"], false);
    EXPECT_EQ(record["finishedCityIndex"], 37);
    // The log goes to the error stream, so the standard output above still parses as one JSON
    // record even with --log.
    EXPECT_NE(r.err.find("saveData()..."), std::string::npos);

    // Read back through the program's own loader, to show that the values reached the file and not
    // just the printed record.
    const GameSettings stored =
        setDefaultSettings(loadData(scratch.path() / "docs").value(), "unused");
    EXPECT_EQ(stored.piecesType, 1);
    EXPECT_FALSE(stored.musicOn);
    EXPECT_EQ(stored.finishedCityIndex, 37);
}

TEST(EngineSettings, RefusesBadAssignmentsAndWritesNothing) {
    test::TempFolder scratch;
    const auto docs = scratch.path() / "docs";
    const std::string option = "--documents '" + docs.string() + "'";
    // The first run creates the settings file, so the comparison in each case has something to
    // protect.
    ASSERT_EQ(engine(scratch, option).status, 0);
    const std::string before = slurp(docs / "mygamesettings.json");
    struct Case {
        const char* set;
        const char* message;
    };
    // The refusals cover an unknown field, a value out of range, trailing letters, a number above
    // 2147483647 and so too large for 32 bits, a word that is not a truth value, two protected
    // fields and a missing equals sign.
    const Case cases[] = {
        {"noSuchField=1", "unknown settings field \"noSuchField\""},
        {"piecesType=4", "\"piecesType\" takes a whole number from 1 to 3"},
        {"highestScore=12x", "\"highestScore\" takes a whole number"},
        {"highestScore=99999999999", "\"highestScore\" takes a whole number"},
        {"musicOn=yes", "\"musicOn\" takes true or false"},
        {"deviceId=abc", "\"deviceId\" cannot be set"},
        {"version=101", "\"version\" cannot be set"},
        {"piecesType", "expected FIELD=VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // A good assignment first: it must not be written either.
        const EngineRun r = engine(scratch, option + " --set boardType=1 '" + c.set + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(slurp(docs / "mygamesettings.json"), before);
    }
}

TEST(EngineSettings, RefusesAFolderItCannotUse) {
    test::TempFolder scratch;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // engine starts.
    std::ofstream(scratch.path() / "plain") << "x";
    // The quotes in the first case pass an argument that is present but empty.
    const std::string cases[] = {
        "--documents ''",
        "--documents '" + (scratch.path() / "plain").string() + "'",
    };
    for (const std::string& args : cases) {
        const EngineRun r = engine(scratch, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("--documents: "), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(slurp(scratch.path() / "plain"), "x");
}

}  // namespace
}  // namespace hb
