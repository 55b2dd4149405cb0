// The launch rules: language choice, seed from the device identifier, content configuration.
#include <gtest/gtest.h>

#include <fstream>

#include "app/debug_log.h"
#include "app/device.h"
#include "app/language_choice.h"
#include "app/scale_mode.h"
#include "app/session_state.h"
#include "tests/app/temp_folder.h"

namespace hb {
namespace {

// The locale is looked at first. Plain "zh" in either letter case gives traditional script for TW
// and simplified for HK and CN. A script named in the language wins over the country, so "zh-Hans"
// with TW stays simplified. If the locale is not Chinese, the interface language decides, and
// without Chinese there either the result is English.
TEST(LanguageChoice, FromLocaleAndInterfaceLanguage) {
    struct Case {
        LocalePreferences prefs;
        Language expected;
    };
    const Case cases[] = {
        {{"zh", "TW", ""}, Language::zhHant},
        {{"zh", "HK", ""}, Language::zhHans},
        {{"zh", "CN", ""}, Language::zhHans},
        {{"ZH", "tw", ""}, Language::zhHant},
        {{"ja", "JP", "zh-Hant-HK"}, Language::zhHant},
        {{"en", "US", "zh-Hans-CN"}, Language::zhHans},
        {{"zh-Hant", "", ""}, Language::zhHant},
        {{"zh-Hans", "TW", ""}, Language::zhHans},
        {{"中文", "TW", ""}, Language::zhHant},
        {{"", "", "zh"}, Language::zhHans},
        {{"ja", "JP", ""}, Language::en},
        {{"pt", "BR", "pt-BR"}, Language::en},
        {{"zho", "TW", ""}, Language::en},  // only exactly "ZH" is plain Chinese
        {{"", "", ""}, Language::en},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseLanguage(c.prefs), c.expected)
            << c.prefs.language << "/" << c.prefs.country << "/" << c.prefs.interfaceLanguage;
    }
}

TEST(LanguageChoice, LogsTheCode) {
    std::vector<std::string> lines;
    DebugLogCapture capture([&](std::string_view l) { lines.emplace_back(l); });
    // The result is dropped on purpose: this test is about the log, which must hold exactly one
    // line.
    chooseLanguage({"zh", "TW", ""});
    EXPECT_EQ(lines, std::vector<std::string>{"language:zh-Hant"});
}

TEST(LanguageChoice, DesktopLocaleReaders) {
    struct Case {
        // The four inputs are the values of the locale variables, with an empty string for one
        // that is not set.
        const char *lcAll, *lcMessages, *lang, *languageList;
        const char *language, *country, *interfaceLanguage;
        Language chosen;
    };
    // The first value that is not empty wins, in the order lcAll, lcMessages, lang: in the third
    // row de_DE hides both Chinese ones. The encoding after the dot and the modifier after the @
    // are cut off, and "C" names no language. The first entry of languageList becomes the
    // interface language, with the script filled in from the country, so zh_HK gives zh-Hant-HK.
    // That is why zh_HK leads to traditional script there but to simplified as the locale.
    const Case cases[] = {
        {"", "", "zh_TW.UTF-8", "", "zh", "TW", "", Language::zhHant},
        {"", "", "zh_HK.UTF-8", "", "zh", "HK", "", Language::zhHans},
        {"de_DE.UTF-8", "zh_TW.UTF-8", "zh_CN.UTF-8", "", "de", "DE", "", Language::en},
        {"", "zh_TW", "en_US.UTF-8", "", "zh", "TW", "", Language::zhHant},
        {"", "", "C.UTF-8", "", "", "", "", Language::en},
        {"", "", "en_GB.UTF-8", "zh_HK:en", "en", "GB", "zh-Hant-HK", Language::zhHant},
        {"", "", "en_GB.UTF-8", "zh_CN:zh", "en", "GB", "zh-Hans-CN", Language::zhHans},
        {"", "", "zh_TW.UTF-8", "zh", "zh", "TW", "zh", Language::zhHant},
        {"", "", "sr_RS@latin", "fr_FR", "sr", "RS", "fr-FR", Language::en},
    };
    for (const Case& c : cases) {
        const LocalePreferences p =
            localePreferencesFrom(c.lcAll, c.lcMessages, c.lang, c.languageList);
        // Names the row by the two inputs, as the expectations below print only the values that
        // differ.
        SCOPED_TRACE(std::string(c.lang) + " / " + c.languageList);
        EXPECT_EQ(p.language, c.language);
        EXPECT_EQ(p.country, c.country);
        EXPECT_EQ(p.interfaceLanguage, c.interfaceLanguage);
        EXPECT_EQ(chooseLanguage(p), c.chosen);
    }
}

// The groups are four characters long and start at positions 3, 11, 19 and 27, counted from 0. The
// second one ends at position 14, so it needs an id of at least 15 characters. A group that does
// not fit or is not hexadecimal adds nothing, and the groups after a bad one still count.
TEST(LaunchSeed, SumsTheHexadecimalGroupsOfTheDeviceId) {
    struct Case {
        const char* id;
        int64_t mod;
    };
    const Case cases[] = {
        {"xxxABCDxxxxABCDxxxxABCDxxxxABCDx", 4 * 0xABCD},
        {"xxxABCDxxx", 0xABCD},           // 10 characters: only the first group
        {"xxxABCDxxxxABCD", 2 * 0xABCD},  // 15: the second group just fits
        {"xxxABCDxxxxABC", 0xABCD},       // 14: it does not
        {"xxxABCDxxxxZZZZxxxxabcdxxxx0010", 0xABCD + 0xABCD + 0x10},  // bad group adds nothing
        {"xxxAB", 0},
        {"", 0},
        {"3d1219c7c4c5404aaa1f6d2a48adfda4", 0x219c + 0x5404 + 0xf6d2 + 0xdfda},
    };
    for (const Case& c : cases) EXPECT_EQ(modDevId(c.id), c.mod) << c.id;
}

TEST(LaunchSeed, AddsTheTimeAndLogsBoth) {
    std::vector<std::string> lines;
    DebugLogCapture capture([&](std::string_view l) { lines.emplace_back(l); });
    // 0xABCD is 43981, and four such groups make 175924. With the time of 1000 added the seed is
    // 176924, the number in the log line below.
    EXPECT_EQ(launchSeed("xxxABCDxxxxABCDxxxxABCDxxxxABCDx", 1000), 1000u + 175924u);
    EXPECT_EQ(lines, std::vector<std::string>{"modDevId:175924,randomSeedNumber:176924"});
}

TEST(LaunchSeed, DeviceIdReaderTakesTheFirstLine) {
    test::TempFolder folder;
    const auto file = folder.path() / "machine-id";
    std::ofstream(file) << "3d1219c7c4c5404aaa1f6d2a48adfda4\nsecond line\n";
    EXPECT_EQ(readDeviceIdFrom(file.string()), "3d1219c7c4c5404aaa1f6d2a48adfda4");
    // A missing file gives an empty id and no error; modDevId counts such an id as 0.
    EXPECT_EQ(readDeviceIdFrom((folder.path() / "missing").string()), "");
}

TEST(LaunchSeed, TheDeviceIdIsAStableHashNeverTheMachineIdItself) {
    const std::string machine = "3d1219c7c4c5404aaa1f6d2a48adfda4";
    const std::string id = deviceIdOfMachine(machine);
    // At 32 hexadecimal digits all four groups read by modDevId are present, as the last one ends
    // at position 30.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(id, machine);
    EXPECT_EQ(id, deviceIdOfMachine(machine));
    // The two machine ids differ in their last digit alone, which must be enough to change the
    // result.
    EXPECT_NE(id, deviceIdOfMachine("3d1219c7c4c5404aaa1f6d2a48adfda5"));
    // This computer's identifier, the same every time it is read.
    EXPECT_EQ(readDeviceId(), readDeviceId());
    EXPECT_EQ(readDeviceId().size(), 32u);
}

// The insets come after the width and height. In portrait the third and fifth numbers, at the two
// ends of the screen, count, and the fourth and sixth, at its sides, do not.
TEST(ScaleMode, ContentConfigurationAtLaunch) {
    struct Case {
        const char* what;
        ScreenInfo screen;
        int mode;
        int height;
        ContentScaling scaling;
        double insetAspectRatio;
    };
    const auto stretch = ContentScaling::zoomStretch;
    const auto letterbox = ContentScaling::letterbox;
    // In the first case the inset of 40 makes s = 41, and the extra height is ceil(960 * 41 /
    // (1280 - 41)) = ceil(31.77) = 32. So the height is 960 + 32 = 992 and the inset ratio is 32 /
    // 41. With insets larger than the screen the formula no longer serves, and the extra is the
    // whole room left, 1280 - 960 = 320. Auto goes over to letterbox above a ratio of 2.2, and
    // Stretch and Keep Ratio ignore the insets.
    const Case cases[] = {
        {"ratio 2.0, portrait, top inset 40",
         {1080, 2160, 40, 0, 0, 0, true},
         scaleModeAuto,
         992,
         stretch,
         32.0 / 41},
        {"same screen held in landscape",
         {2160, 1080, 0, 40, 0, 0, false},
         scaleModeAuto,
         992,
         stretch,
         32.0 / 41},
        {"same screen, Stretch",
         {1080, 2160, 40, 0, 0, 0, true},
         scaleModeZoomStretch,
         960,
         stretch,
         0},
        {"same screen, Keep Ratio",
         {1080, 2160, 40, 0, 0, 0, true},
         scaleModeLetterbox,
         960,
         letterbox,
         0},
        {"ratio 2.3, Auto", {1000, 2300, 40, 0, 40, 0, true}, scaleModeAuto, 960, letterbox, 0},
        {"ratio exactly 2.2 still stretches",
         {1000, 2200, 0, 0, 0, 0, true},
         scaleModeAuto,
         960,
         stretch,
         0},
        {"ratio 1.78, no insets", {1080, 1920, 0, 0, 0, 0, true}, scaleModeAuto, 960, stretch, 0},
        {"side insets do not count in portrait",
         {1080, 2160, 0, 50, 0, 50, true},
         scaleModeAuto,
         960,
         stretch,
         0},
        // s = 600: extra = ceil(960 * 600 / (1280 - 600)) = 848, height held to 1280.
        {"very large insets",
         {1080, 2160, 300, 0, 299, 0, true},
         scaleModeAuto,
         1280,
         stretch,
         848.0 / 600},
        {"insets beyond the whole screen",
         {1080, 2160, 2000, 0, 0, 0, true},
         scaleModeAuto,
         1280,
         stretch,
         320.0 / 2001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContentConfig config = computeContentConfig(c.screen, c.mode);
        // The width and the frame rate are the same in every case; the height, the scaling and the
        // inset ratio are what the screen and the mode decide.
        EXPECT_EQ(config.width, 640);
        EXPECT_EQ(config.height, c.height);
        EXPECT_EQ(config.scaling, c.scaling);
        EXPECT_DOUBLE_EQ(config.insetAspectRatio, c.insetAspectRatio);
        EXPECT_EQ(config.framesPerSecond, 30);
    }
}

// The stored mode is read, used and written back. Anything other than 1, 2 or 3 counts as Auto,
// and the file is then put right with a 1.
TEST(ScaleMode, TheScaleFileAtLaunch) {
    struct Case {
        const char* what;
        // No file and an empty file are separate cases, though both end as Auto.
        const char* content;  // nullptr: no file
        int mode;
        const char* fileAfter;
    };
    // The quoted 2 is valid JSON but a string, so it is not taken for Keep Ratio.
    const Case cases[] = {
        {"no file", nullptr, scaleModeAuto, "1"},    {"Keep Ratio", "2", scaleModeLetterbox, "2"},
        {"Stretch", "3", scaleModeZoomStretch, "3"}, {"Auto", "1", scaleModeAuto, "1"},
        {"a stored 4", "4", scaleModeAuto, "1"},     {"a stored 5", "5", scaleModeAuto, "1"},
        {"not JSON", "two", scaleModeAuto, "1"},     {"not a number", "\"2\"", scaleModeAuto, "1"},
        {"empty", "", scaleModeAuto, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const auto file = folder.path() / "myScaleSettings.json";
        if (c.content != nullptr) std::ofstream(file) << c.content;
        SessionState session;
        // Neither this 0 nor the -1 below is a value that a case expects, so the checks can pass
        // only if the launch really sets both fields.
        session.applicationScaleModeSetting = 0;
        session.insetAspectRatio = -1;
        const ContentConfig config =
            configureContentAtLaunch({1080, 2160, 40, 0, 0, 0, true}, folder.path(), session);
        EXPECT_EQ(session.applicationScaleModeSetting, c.mode);
        // Compared exactly and not within a tolerance, because the session must hold the very
        // number that the configuration returned.
        EXPECT_EQ(session.insetAspectRatio, config.insetAspectRatio);
        std::ifstream in(file);
        // The whole file is compared, so even a newline after the digit would fail.
        std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(after, c.fileAfter);
    }
}

}  // namespace
}  // namespace hb
