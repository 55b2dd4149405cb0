// Fixture pictures for the platform tests, written once into a scratch folder.
#include "tests/platform/support.h"

#include "platform/image_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace hb::test {

namespace {

// Supplies the platform tests with a scratch folder of small pictures and a sound file, and with
// headless platforms that read from it. The folder is made on the first call of fixtureRoot(),
// which scratchPath() and makePlatform() both go through, and its path is kept for later calls. A
// test environment deletes it after the last test.
RgbaImage solid(int w, int h, std::uint32_t rgba) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w * h), rgba);
    return img;
}

class FixtureFolder : public ::testing::Environment {
  public:
    void TearDown() override {
        if (!root().empty()) std::filesystem::remove_all(root());
    }
    // A local static is set up on first use, so the order of static initialisation between files
    // does not matter.
    static std::string& root() {
        static std::string r;
        return r;
    }
};

// GoogleTest takes ownership of the environment, so it is not deleted here.
const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new FixtureFolder);

}  // namespace

const std::string& fixtureRoot() {
    std::string& root = FixtureFolder::root();
    if (!root.empty()) return root;
    // mkdtemp() replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/hb-platform-test-XXXXXX";
    const char* made = mkdtemp(tmpl);
    if (made == nullptr) return root;
    root = made;
    std::filesystem::create_directories(root + "/pic");
    std::filesystem::create_directories(root + "/sound");
    writePng(root + "/pic/red.png", solid(40, 20, 0xFF0000FF));
    writePng(root + "/pic/blue.png", solid(30, 30, 0x0000FFFF));
    RgbaImage sheet = solid(30, 10, 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 30; ++x) {
            const std::uint32_t c[] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF};
            // x / 10 picks the frame: 0 to 9 gives red, 10 to 19 green and 20 to 29 blue.
            sheet.pixels[static_cast<std::size_t>(y * 30 + x)] = c[x / 10];
        }
    }
    writePng(root + "/pic/sheet.png", sheet);
    writePng(root + "/pic/btn.png", solid(100, 40, 0x808080FF));
    writePng(root + "/pic/btnOver.png", solid(100, 40, 0xFFFF00FF));
    std::ofstream(root + "/sound/beep.mp3") << "not really a sound";
    return root;
}

std::string scratchPath(const std::string& name) {
    return fixtureRoot() + "/" + name;
}

std::unique_ptr<Platform> makePlatform(int width, int height, ContentArea config) {
    PlatformOptions o;
    o.headless = true;
    o.assetRoot = fixtureRoot();
    o.screenWidth = width;
    o.screenHeight = height;
    o.device.deviceId = "test-device";
    std::string error;
    auto p = Platform::create(o, error);
    EXPECT_NE(p, nullptr) << error;
    if (p) p->setContentArea(config);
    return p;
}

}  // namespace hb::test
