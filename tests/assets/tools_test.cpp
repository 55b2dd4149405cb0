// The generators write the same bytes on every run and refuse bad command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/assets/asset_files.h"
#include "tests/assets/test_paths.h"

namespace hb::assets::testing {
namespace {

namespace fs = std::filesystem;

// Runs the art and sound generators as separate processes and judges them by exit status and by
// the files they leave. The helper hides their output and gives the exit status, or -1 when the
// command did not exit normally. The fixture gives each test its own output folder, named after
// the test and absent at the start.
int run(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& s) {
    // Single quotes keep blanks and shell signs in a path literal; the path itself must not
    // contain a single quote.
    return "'" + s + "'";
}

class Generators : public ::testing::Test {
  protected:
    void SetUp() override {
        out_ = fs::temp_directory_path() /
               ("hb-assets-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left. The folder is not created here, which lets
        // the command line test take its existence as a sign of writing.
        fs::remove_all(out_);
    }
    void TearDown() override { fs::remove_all(out_); }
    fs::path out_;
};

// Textured pictures (noise, fibres, grain) are the ones that could drift between runs.
TEST_F(Generators, RedrawnFilesMatchTheBuildByteForByte) {
    const char* images[] = {"playGameBoard3.png", "piecesRed.png", "piece3Cover.png", "Palvik.jpg",
                            "cityBaseFinished.png"};
    std::string command = quoted(HB_ART_TOOL) + " --out " + quoted(out_.string());
    // All pictures are asked for in one run, with --only repeated for each.
    for (const char* name : images) command += std::string(" --only ") + name;
    ASSERT_EQ(run(command), 0);
    for (const char* name : images) {
        SCOPED_TRACE(name);
        const auto again = readBytes((out_ / name).string());
        const auto built = readBytes(buildDir() + "/pic/" + name);
        // Must be an ASSERT, as both are dereferenced next.
        ASSERT_TRUE(again && built);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the contents of both files.
        EXPECT_TRUE(*again == *built);
    }
    ASSERT_EQ(run(quoted(HB_SOUND_TOOL) + " --out " + quoted(out_.string())), 0);
    for (const char* name : {"startup.mp3", "eatPiece.mp3"}) {
        SCOPED_TRACE(name);
        const auto again = readBytes((out_ / name).string());
        const auto built = readBytes(buildDir() + "/sound/" + name);
        ASSERT_TRUE(again && built);
        EXPECT_TRUE(*again == *built);
    }
}

TEST_F(Generators, BadCommandLinesExitWithStatus2AndWriteNothing) {
    const std::string art = quoted(HB_ART_TOOL);
    const std::string sound = quoted(HB_SOUND_TOOL);
    const std::string out = quoted(out_.string());
    const std::string cases[] = {
        art,
        art + " --out",
        art + " --bogus",
        art + " --out " + out + " --only noSuchPicture.png",
        art + " --out " + out + " --only",
        sound,
        sound + " --out",
        sound + " --out " + out + " extra",
    };
    for (const std::string& c : cases) {
        // Asking for exactly 2 tells a refusal from a crash, which gives -1, and from a tool the
        // shell cannot find, which gives 127.
        EXPECT_EQ(run(c), 2) << c;
        EXPECT_FALSE(fs::exists(out_)) << c;
    }
}

}  // namespace
}  // namespace hb::assets::testing
