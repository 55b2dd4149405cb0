// Every sound of the manifest is a valid MPEG layer III stream and short.
#include <gtest/gtest.h>

#include <string>

#include "tests/assets/asset_files.h"
#include "tests/assets/test_paths.h"
#include "tools/art/manifest.h"

namespace hb::assets::testing {
namespace {

// Runs the MP3 scan over every sound in the manifest, then proves on handmade streams that the
// scan refuses damage. A sound passes when it has no scan error, runs at 44100 Hz and lasts more
// than 50 ms but less than its entry's limit.
TEST(Sounds, EachDecodesFrameByFrameAndIsShort) {
    int sounds = 0;
    for (const AssetEntry& e : assetManifest) {
        if (e.kind != AssetKind::mp3) continue;
        ++sounds;
        SCOPED_TRACE(std::string(e.name));
        const auto bytes = readBytes(buildDir() + "/sound/" + std::string(e.name));
        ASSERT_TRUE(bytes.has_value()) << "missing";
        const Mp3Scan scan = scanMp3(*bytes);
        EXPECT_EQ(scan.error, "");
        EXPECT_EQ(scan.sampleRate, 44100);
        EXPECT_GT(scan.milliseconds, 50.0);
        EXPECT_LT(scan.milliseconds, e.maxMilliseconds);
    }
    // Guards against a loop that checks nothing; adding or removing a sound in the manifest means
    // changing this number.
    EXPECT_EQ(sounds, 5);
}

// One MPEG-1 layer III frame, 128 kbit/s, 44.1 kHz, no padding: 417 bytes.
std::vector<unsigned char> frame() {
    std::vector<unsigned char> f(417, 0);
    f[0] = 0xFF;
    f[1] = 0xFB;
    // The high half, 9, selects 128 kbit/s; the low half leaves 44.1 kHz and no padding.
    f[2] = 0x90;
    f[3] = 0xC4;
    return f;
}

TEST(Sounds, DamagedStreamsAreRefused) {
    std::vector<unsigned char> two = frame();
    const auto second = frame();
    two.insert(two.end(), second.begin(), second.end());
    const Mp3Scan good = scanMp3(two);
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.frames, 2);
    EXPECT_NEAR(good.milliseconds, 2 * 1152 * 1000.0 / 44100, 0.01);

    // The second frame now ends at 824 instead of 834, so it counts as truncated.
    std::vector<unsigned char> cut(two.begin(), two.end() - 10);
    std::vector<unsigned char> lostSync = two;
    // Byte 417 is the first of the second frame.
    lostSync[417] = 0x00;
    std::vector<unsigned char> badRate = two;
    badRate[2] = 0xF0;  // bit rate index 15 is forbidden
    std::vector<unsigned char> layerOne = two;
    layerOne[1] = 0xFF;  // layer I
    const std::vector<unsigned char> empty;
    for (const auto& bytes : {cut, lostSync, badRate, layerOne, empty})
        EXPECT_NE(scanMp3(bytes).error, "");
}

}  // namespace
}  // namespace hb::assets::testing
