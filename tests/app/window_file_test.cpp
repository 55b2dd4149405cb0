// The window file: what it keeps, and what a damaged or unreadable one leads to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/debug_log.h"
#include "app/window_file.h"
#include "tests/app/temp_folder.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// Checks loading and saving of the window placement against a temporary folder, comparing both the
// returned value and what lies on disk. Three situations are told apart: no file, a file whose
// content is refused, and something under the file's name that cannot be read as a file. Loading
// gives nullopt in each of them, but only the second moves on to a successful save; in the third
// the save has to return false.
TEST(WindowFile, KeepsThePlaceAndTheFullScreen) {
    test::TempFolder docs;
    EXPECT_EQ(loadWindowPlacement(docs.path()), std::nullopt) << "the first launch";
    EXPECT_FALSE(fs::exists(docs.path() / windowFileName)) << "nothing is written for it";
    // The two placements differ in every field, and the second is saved over the first, so a stale
    // or swapped field would show. The negative x must survive the round trip.
    for (const WindowPlacement& p :
         {WindowPlacement{160, 192, 960, 640, false}, WindowPlacement{-1200, 40, 640, 960, true}}) {
        ASSERT_TRUE(saveWindowPlacement(p, docs.path()));
        EXPECT_EQ(loadWindowPlacement(docs.path()), p);
    }
    // Pins the exact bytes of the second save: keys in alphabetical order, no blanks and no line
    // end.
    EXPECT_EQ(readFile(docs.path() / windowFileName),
              R"({"fullscreen":true,"height":960,"width":640,"x":-1200,"y":40})");
}

TEST(WindowFile, ADamagedFileIsKeptAsideAndTheWindowOpensAsAtFirst) {
    const DebugLogCapture quiet([](std::string_view) {});
    const char* damaged[] = {
        "not json",
        "[160, 192, 960, 640]",
        R"({"x":160,"y":192,"width":960,"height":640})",                       // no fullscreen
        R"({"x":160,"y":192,"width":10,"height":640,"fullscreen":false})",     // too narrow
        R"({"x":160,"y":192,"width":960.5,"height":640,"fullscreen":false})",  // not whole
        R"({"x":"160","y":192,"width":960,"height":640,"fullscreen":false})",  // a text
        R"({"x":160,"y":192,"width":960,"height":640,"fullscreen":"yes"})",
        R"({"x":9000000000,"y":192,"width":960,"height":640,"fullscreen":false})",  // no screen
    };
    for (const char* text : damaged) {
        // A new folder for each text, so a .damaged file from the previous round cannot satisfy
        // the check below.
        test::TempFolder docs;
        writeFile(docs.path() / windowFileName, text);
        EXPECT_EQ(loadWindowPlacement(docs.path()), std::nullopt) << text;
        EXPECT_EQ(readFile(docs.path() / (std::string(windowFileName) + ".damaged")), text);
        // The next save writes a good one in its place.
        EXPECT_TRUE(saveWindowPlacement({1, 2, 960, 640, false}, docs.path()));
        EXPECT_EQ(loadWindowPlacement(docs.path()), (WindowPlacement{1, 2, 960, 640, false}));
    }
}

TEST(WindowFile, AnUnreadableFileIsNeverWrittenOver) {
    const DebugLogCapture quiet([](std::string_view) {});
    test::TempFolder docs;
    // A directory makes reading fail even for a user whom permission bits would not stop, such as
    // root.
    fs::create_directory(docs.path() / windowFileName);  // a folder in its place
    EXPECT_EQ(loadWindowPlacement(docs.path()), std::nullopt);
    EXPECT_FALSE(saveWindowPlacement({1, 2, 960, 640, false}, docs.path()));
    EXPECT_TRUE(fs::is_directory(docs.path() / windowFileName));
}

}  // namespace
}  // namespace hb
