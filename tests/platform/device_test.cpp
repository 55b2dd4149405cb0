// Screen metrics, turning the device (insets and content follow), locale tags, the command line.
#include "platform/launch.h"
#include "tests/platform/support.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <string>
#include <vector>

namespace hb {
namespace {

using test::makePlatform;

// Checks the platform's set-up arithmetic and parsing: content metrics from pixel sizes, insets
// and events when the device turns, locale tags, launch options and the search for the asset
// folder. The metric, locale and wrong-argument checks run tables of cases, and each row starts
// from a fresh object so that nothing leaks between rows. Command lines go through parse(), which
// supplies the program name and swallows printed output; its result is -1 to carry on, 0 for a
// finished request such as --help and 2 for wrong arguments. The tests share no state beyond the
// fixture and scratch folders.
TEST(Screen, MetricsForEachShapeAndScaling) {
    struct Case {
        // The long side of the content area; the short side stays at the ContentArea default, and
        // the expected sizes show 640. A screen wider than tall swaps the two.
        int contentHeight;
        ContentFit scaling;
        int pw, ph;
        // Expected values in order: content size, screen origin, visible size, scale. Under
        // KeepRatio the smaller of the two scales wins. For 2400x1080 these are 2400/960 = 2.5 and
        // 1080/640 = 1.6875, so the visible width is 2400/1.6875 = 1422.222 and the origin is (960
        // - 1422.222)/2 = -231.111.
        float cw, ch, ox, oy, aw, ah, sx, sy;
    };
    const Case cases[] = {
        // Exactly the content's shape, in both holdings.
        {960, ContentFit::KeepRatio, 960, 640, 960, 640, 0, 0, 960, 640, 1, 1},
        {960, ContentFit::KeepRatio, 640, 960, 640, 960, 0, 0, 640, 960, 1, 1},
        // A longer screen: margins left and right, the visible area wider than the content.
        {960, ContentFit::KeepRatio, 2400, 1080, 960, 640, -231.111f, 0, 1422.222f, 640, 1.6875f,
         1.6875f},
        {960, ContentFit::KeepRatio, 1536, 2048, 640, 960, -40, 0, 720, 960, 2.1333f, 2.1333f},
        // A squarer screen: margins above and below.
        {960, ContentFit::KeepRatio, 2048, 1536, 960, 640, 0, -40, 960, 720, 2.1333f, 2.1333f},
        {960, ContentFit::Stretch, 2400, 1080, 960, 640, 0, 0, 960, 640, 2.5f, 1.6875f},
        // A content area made taller for the insets.
        {992, ContentFit::Stretch, 1080, 2160, 640, 992, 0, 0, 640, 992, 1.6875f, 2.1774f},
    };
    for (const Case& c : cases) {
        ContentArea cfg;
        cfg.height = c.contentHeight;
        cfg.scaling = c.scaling;
        const ScreenMetrics m = computeScreenMetrics(cfg, c.pw, c.ph);
        const std::string at = std::to_string(c.pw) + "x" + std::to_string(c.ph);
        EXPECT_FLOAT_EQ(m.contentWidth, c.cw) << at;
        EXPECT_FLOAT_EQ(m.contentHeight, c.ch) << at;
        // The table holds rounded decimals, so derived values get a tolerance, while the content
        // size must match as a float.
        EXPECT_NEAR(m.screenOriginX, c.ox, 0.01) << at;
        EXPECT_NEAR(m.screenOriginY, c.oy, 0.01) << at;
        EXPECT_NEAR(m.actualContentWidth, c.aw, 0.01) << at;
        EXPECT_NEAR(m.actualContentHeight, c.ah, 0.01) << at;
        EXPECT_NEAR(m.scaleX, c.sx, 0.001) << at;
        EXPECT_NEAR(m.scaleY, c.sy, 0.001) << at;
        // The centre is that of the content area, not of the visible area, so margins do not move
        // it.
        EXPECT_FLOAT_EQ(m.centerX, c.cw / 2) << at;
    }
}

TEST(Screen, TurningTheDeviceTurnsTheScreenAndTheInsets) {
    PlatformOptions o;
    o.assetRoot = test::fixtureRoot();
    o.screenWidth = 1080;
    o.screenHeight = 2160;
    // The four values run top, left, bottom, right, as the turned insets checked below bear out.
    o.insets = {40, 0, 0, 0};  // a notch at the top in portrait
    std::string error;
    auto p = Platform::create(o, error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_EQ(p->device().orientation(), DeviceOrientation::Portrait);
    EXPECT_EQ(p->screen().contentWidth, 640);

    std::vector<std::string> heard;
    // The content width is read inside the listener, so the heard list also proves that the
    // metrics are already updated when the event arrives.
    p->events().addOrientationListener([&](const OrientationEvent& e) {
        heard.push_back(std::string(orientationName(e.type)) + " " +
                        std::to_string(static_cast<int>(p->screen().contentWidth)));
    });
    p->turnDevice(DeviceOrientation::LandscapeLeft);  // the top of the device points left
    // What was the top edge is now the left one, so the 40 moves from the first value to the
    // second, and the pixel sides swap to 2160 wide.
    EXPECT_EQ(p->device().insets(), (SafeAreaInsets{0, 40, 0, 0}));
    EXPECT_EQ(p->device().pixelWidth(), 2160);
    p->turnDevice(DeviceOrientation::FaceDown);  // lying flat: the screen stays
    EXPECT_EQ(p->device().orientation(), DeviceOrientation::FaceDown);
    EXPECT_EQ(p->screen().contentWidth, 960);
    // Turning from landscape left to landscape right passes through a flat position. The insets
    // must still come from the way the screen is held, and the 40 ends up on the right.
    p->turnDevice(DeviceOrientation::LandscapeRight);
    EXPECT_EQ(p->device().insets(), (SafeAreaInsets{0, 0, 0, 40}));
    // Resizing alone must change the orientation, turn the insets back and send an event, just as
    // turnDevice() does.
    p->resizeScreen(800, 1200);  // a window dragged taller than wide
    EXPECT_EQ(p->device().orientation(), DeviceOrientation::Portrait);
    EXPECT_EQ(p->device().insets(), (SafeAreaInsets{40, 0, 0, 0}));
    // Lying flat is announced too, although the width stays at 960.
    EXPECT_EQ(heard, (std::vector<std::string>{"landscapeLeft 960", "faceDown 960",
                                               "landscapeRight 960", "portrait 640"}));
}

// Underscores become hyphens and an encoding suffix is dropped, so zh_CN.UTF-8 gives zh-CN. A
// four-letter script such as Hant stays in the interface language but is never taken for the
// country. Empty parts, spaces and one-letter languages are refused.
TEST(Locale, TagsSplitIntoLanguageCountryAndInterfaceLanguage) {
    struct Case {
        const char* tag;
        bool ok;
        const char* language;
        const char* country;
        const char* ui;
    };
    const Case cases[] = {
        {"en", true, "en", "", "en"},
        {"zh-TW", true, "zh", "TW", "zh-TW"},
        {"zh_CN.UTF-8", true, "zh", "CN", "zh-CN"},
        {"zh-Hant-HK", true, "zh", "HK", "zh-Hant-HK"},
        {"zh-Hans", true, "zh", "", "zh-Hans"},
        {"", false, "", "", ""},
        {"e", false, "", "", ""},
        {"en--US", false, "", "", ""},
        {"en US", false, "", "", ""},
        {"../etc", false, "", "", ""},
    };
    for (const Case& c : cases) {
        DeviceInfo d;
        EXPECT_EQ(parseLocaleTag(c.tag, d), c.ok) << c.tag;
        // A refused tag ends its row here, so the blank strings in those rows are fillers and
        // promise nothing about what d holds.
        if (!c.ok) continue;
        EXPECT_EQ(d.localeLanguage, c.language) << c.tag;
        EXPECT_EQ(d.localeCountry, c.country) << c.tag;
        EXPECT_EQ(d.uiLanguage, c.ui) << c.tag;
    }
}

// The arguments are taken by value because the program name must go in front as argv[0]. No null
// pointer follows the last argument, so the parser has to rely on the count. Both captures must be
// ended before returning, since googletest allows one capture per stream at a time.
int parse(std::vector<const char*> args, LaunchOptions& out) {
    args.insert(args.begin(), "halfboard");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int rc = parseLaunchOptions(static_cast<int>(args.size()), args.data(), out);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return rc;
}

TEST(CommandLine, GoodArgumentsAreTakenAndWrongOnesEndWithStatus2) {
    const std::string script = test::scratchPath("empty.hbs");
    { std::ofstream(script) << "wait 1\n"; }
    LaunchOptions o;
    EXPECT_EQ(parse({"--headless", "--script", script.c_str(), "--screen", "800x600",
                     "--orientation", "portrait", "--insets", "44,0,34,0", "--lang", "zh-TW",
                     "--assets", test::fixtureRoot().c_str(), "--log"},
                    o),
              -1);
    EXPECT_TRUE(o.headless);
    // The orientation wins over the order in which the sides were typed: 800x600 held in portrait
    // becomes 600 wide and 800 high.
    EXPECT_EQ(o.screenWidth, 600);  // turned to portrait
    EXPECT_EQ(o.screenHeight, 800);
    EXPECT_EQ(o.insets, (SafeAreaInsets{44, 0, 34, 0}));
    const PlatformOptions po = platformOptionsFor(o);
    EXPECT_EQ(po.device.localeCountry, "TW");
    EXPECT_EQ(po.device.deviceId, kHeadlessDeviceId);
    EXPECT_EQ(po.assetRoot, test::fixtureRoot());

    LaunchOptions plain;
    EXPECT_EQ(parse({"--headless", "--script", script.c_str()}, plain), -1);
    // Without --lang a headless run gets English.
    EXPECT_EQ(platformOptionsFor(plain).device.localeLanguage, "en");

    // Each row must be refused for its own fault, so the other arguments in it have to stay valid.
    // The size 10x10 is well formed and still refused, as is an inset list with three values or a
    // negative one.
    const std::vector<std::vector<const char*>> wrong = {
        {"--headless"},                // nothing to run
        {"--script", script.c_str()},  // a script needs --headless
        {"--headless", "--script", "/no/such.hbs"},
        {"--screen", "10x10"},
        {"--screen", "wide"},
        {"--insets", "1,2,3"},
        {"--insets", "1,2,3,-4"},
        {"--orientation", "faceUp"},
        {"--lang", "en US"},
        {"--assets", "/no/such/folder"},
        {"--documents", script.c_str()},  // a file, not a folder
        {"--documents", ""},
        {"--speed", "2"},
    };
    for (const auto& args : wrong) {
        LaunchOptions w;
        // The message guards args[1] because the first row has a single argument.
        EXPECT_EQ(parse(args, w), 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
    LaunchOptions help;
    EXPECT_EQ(parse({"--help"}, help), 0);
    LaunchOptions version;
    EXPECT_EQ(parse({"--version"}, version), 0);
    // The flag separates a size asked for with --screen from the default size.
    EXPECT_FALSE(plain.screenGiven);
    EXPECT_TRUE(o.screenGiven);
}

TEST(CommandLine, TheAssetsAreFoundFromAnInstallPrefixOrBesideABuild) {
    namespace fs = std::filesystem;
    const fs::path root = test::scratchPath("asset-roots");
    // Folders left by an interrupted run would change which candidate is found, so the tree starts
    // empty.
    fs::remove_all(root);
    const fs::path prefix = root / "opt" / "games";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "halfboard" / "pic");
    const fs::path build = root / "src" / "build";
    fs::create_directories(build / "pic");
    const fs::path bare = root / "elsewhere" / "bare";
    fs::create_directories(bare);
    // An install anywhere, an unpacked package: <prefix>/bin finds <prefix>/share/halfboard.
    EXPECT_EQ(findAssetRoot(prefix / "bin"), prefix / "share" / "halfboard");
    // A build folder keeps its pictures beside the executable, and they win.
    EXPECT_EQ(findAssetRoot(build), build);
    // build/.. is src, so this makes src/share/halfboard/pic. Both candidates now exist, and the
    // check after it tests which comes first.
    fs::create_directories(build / ".." / "share" / "halfboard" / "pic");
    EXPECT_EQ(findAssetRoot(build), build);
    // Neither: the executable's folder, whose missing pictures then say so.
    EXPECT_EQ(findAssetRoot(bare), bare);
    fs::remove_all(root);
}

}  // namespace
}  // namespace hb
