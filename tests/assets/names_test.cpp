// Every image, sound and font name written in the game's code exists in the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/asset_files.h"
#include "tests/assets/test_paths.h"

namespace hb::assets::testing {
namespace {

namespace fs = std::filesystem;

// Ties the names written in the game's sources to the files in the build. The first test fixes on
// single lines what assetLiterals picks up and what it leaves out. The second runs the same
// function over the source folders and looks for each name it returns among the built pictures and
// sounds, so its result is only as good as the rules proven by the first.
TEST(AssetNames, WholeLiteralsAreFoundAndBuiltNamesSkipped) {
    struct Case {
        const char* source;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {R"(load("pic/crown.png");)", {"crown.png"}},
        {R"(img("playGameBoard" + std::to_string(n) + ".png");)", {}},
        {R"(auto f = "moreGames_" + key + ".png";)", {}},
        {R"(play("sound/startup.mp3"); font("title.dat");)", {"startup.mp3", "title.dat"}},
        {R"(a("x.png") ; b("settings.json");)", {"x.png"}},
        {R"(// an old name: "gone.png")", {}},
        {R"(f("a.jpg"); // then "b.png")", {"a.jpg"}},
        {R"(q("say\"hi\".png"); c = '"'; d("e.png");)", {"say\"hi\".png", "e.png"}},
        {R"(n = 1'000; s("k.png"); m = '\'';)", {"k.png"}},
        {R"(shot("out.png");  // asset-check: not loaded)", {}},
        {R"(fmt("frame%03d.png");)", {}},
        {R"(die("needs a file name ending in .png"); use("shot FILE.png");)", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(assetLiterals(c.source), c.names) << c.source;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AssetNames, EveryNameInTheGameCodeIsBuilt) {
    ASSERT_FALSE(sourceDir().empty()) << "HB_SOURCE_DIR is not set";
    const fs::path pic = fs::path(buildDir()) / "pic";
    const fs::path sound = fs::path(buildDir()) / "sound";
    std::vector<std::string> missing;
    int checked = 0;
    for (const char* folder : {"app", "scenes", "platform"}) {
        const fs::path root = fs::path(sourceDir()) / folder;
        // A folder that does not exist is passed over, since the directory iterator would throw on
        // it.
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc"))
                continue;
            // A name used in several places comes back once for each, so a missing file is
            // reported with every source file that mentions it.
            for (const std::string& name : assetLiterals(readText(entry.path()))) {
                ++checked;
                // The literal's own folder was cut off by assetLiterals, so either build folder
                // may supply the file.
                if (!fs::exists(pic / name) && !fs::exists(sound / name))
                    missing.push_back(fs::relative(entry.path(), sourceDir()).string() + ": " +
                                      name);
            }
        }
    }
    RecordProperty("names_checked", checked);
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    // The missing names are gathered first, so one run lists them all instead of stopping at the
    // first.
    EXPECT_TRUE(missing.empty()) << "names loaded by the code but not built:" << list;
}

}  // namespace
}  // namespace hb::assets::testing
