// Every file of the asset manifest is in the build with the manifest's sizes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/assets/asset_files.h"
#include "tests/assets/test_paths.h"
#include "tools/art/manifest.h"

namespace hb::assets::testing {
namespace {

// Holds the built files against the asset manifest and checks the byte readers those comparisons
// rest on. The path of an entry is put together from the build folder, the folder of its kind and
// its name; the bytes read there go to the reader for that kind, and the size found is compared
// with the entry. Further tests look at the manifest alone: unique names, a default for every
// pressed look, and the layout of the piece sheets. The last test feeds the readers small handmade
// headers, good and damaged.
std::string pathOf(const AssetEntry& e) {
    return buildDir() + "/" + std::string(assetFolder(e.kind)) + "/" + std::string(e.name);
}

TEST(AssetManifest, EveryFileIsBuiltWithItsSize) {
    ASSERT_FALSE(buildDir().empty()) << "HB_BUILD_DIR is not set";
    for (const AssetEntry& e : assetManifest) {
        SCOPED_TRACE(std::string(e.name));
        const auto bytes = readBytes(pathOf(e));
        // ASSERT rather than EXPECT, because the bytes are dereferenced below; the first missing
        // file therefore ends the whole test.
        ASSERT_TRUE(bytes.has_value()) << "missing: " << pathOf(e);
        std::optional<ImageSize> size;
        switch (e.kind) {
            case AssetKind::png:
                size = pngSize(*bytes);
                break;
            case AssetKind::jpeg:
                size = jpegSize(*bytes);
                break;
            case AssetKind::font:
                EXPECT_TRUE(looksLikeFont(*bytes));
                // Goes on to the next manifest entry, not just out of the switch, as there is no
                // image size to compare.
                continue;
            case AssetKind::mp3:
                continue;  // sound_test.cpp
        }
        ASSERT_TRUE(size.has_value()) << "not a readable image header";
        EXPECT_EQ(size->width, e.width);
        EXPECT_EQ(size->height, e.height);
        // A sheet's frames lie side by side from the left and fill its height.
        EXPECT_EQ(e.frameHeight, e.height);
        // Together with the next check this allows spare width on the right, but less than one
        // frame of it. Five frames of 50 in a sheet of 256 pass, since 250 <= 256 and 250 > 206;
        // four would fail, since 200 is not above 206.
        EXPECT_LE(e.frameWidth * e.frameCount, e.width);
        EXPECT_GT(e.frameWidth * e.frameCount, e.width - e.frameWidth);
    }
}

TEST(AssetManifest, NamesAreUniqueAndEveryPressedLookHasItsDefault) {
    std::set<std::string> names;
    for (const AssetEntry& e : assetManifest)
        EXPECT_TRUE(names.insert(std::string(e.name)).second) << "listed twice: " << e.name;
    for (const std::string& n : names) {
        const size_t over = n.rfind("Over.png");
        // "Over.png" has 8 characters and must end the name. For "startOver.png" it is found at 5,
        // 5 + 8 equals the size of 13, and the default looked for is "start.png".
        if (over == std::string::npos || over + 8 != n.size()) continue;
        const std::string plain = n.substr(0, over) + ".png";
        EXPECT_TRUE(names.count(plain)) << n << " has no default look " << plain;
    }
}

// The piece sheets are addressed by frame index in the fixed order of the piece set.
TEST(AssetManifest, PieceSheetsHoldSevenFramesOfThePieceSize) {
    for (const char* name :
         {"piecesRed.png", "piecesBlack.png", "pieces2Red.png", "pieces2Black.png",
          "pieces3Red.png", "pieces3Black.png", "piece3Cover.png"}) {
        SCOPED_TRACE(name);
        const AssetEntry* found = nullptr;
        for (const AssetEntry& e : assetManifest)
            if (e.name == name) found = &e;
        // Stops here when the name is not listed, before found is dereferenced.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->frameCount, pieceKinds);
        EXPECT_EQ(found->frameWidth, pieceFrameWidth);
        EXPECT_EQ(found->frameHeight, pieceFrameHeight);
    }
}

// The readers must refuse damaged bytes, or the checks above would pass on garbage.
TEST(AssetHeaders, DamagedFilesAreRefused) {
    // Exactly the 33 bytes pngSize asks for. The width bytes 0, 0, 1, 0 make 256 and the height
    // bytes 0, 0, 0, 2 make 2, so a reader with the wrong byte order would be noticed.
    const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0,
                                            13,   'I', 'H', 'D', 'R',  0,    0,    1,    0, 0, 0,
                                            0,    2,   8,   6,   0,    0,    0,    0,    0, 0, 0};
    ASSERT_TRUE(pngSize(png).has_value());
    EXPECT_EQ(pngSize(png)->width, 256);
    EXPECT_EQ(pngSize(png)->height, 2);

    std::vector<unsigned char> badSignature = png;
    badSignature[1] = 'Q';
    std::vector<unsigned char> notHeader = png;
    notHeader[12] = 'X';
    // The signature and the chunk type are still whole in these 20 bytes, so only the length check
    // can refuse them.
    const std::vector<unsigned char> truncated(png.begin(), png.begin() + 20);
    for (const auto& bytes : {badSignature, notHeader, truncated})
        EXPECT_FALSE(pngSize(bytes).has_value());

    // JPEG: SOI, an APP0 segment, then a baseline frame header of 640 x 480.
    const std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0,    4, 0,    0, 0xFF, 0xC0,
                                             0,    11,   8,    1,    0xE0, 2, 0x80, 1, 0,    0};
    ASSERT_TRUE(jpegSize(jpeg).has_value());
    // The frame header starts at byte 8; its height bytes 1, 0xE0 make 480 and its width bytes 2,
    // 0x80 make 640.
    EXPECT_EQ(jpegSize(jpeg)->width, 640);
    EXPECT_EQ(jpegSize(jpeg)->height, 480);
    // Each of the three reaches a different refusal: scan data before a frame header, a byte other
    // than 0xFF where a marker belongs, and a segment length below 2.
    const std::vector<unsigned char> noFrame = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2};
    const std::vector<unsigned char> brokenMarker = {0xFF, 0xD8, 0x12, 0xE0, 0, 4, 0, 0};
    const std::vector<unsigned char> zeroLength = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0};
    for (const auto& bytes : {noFrame, brokenMarker, zeroLength})
        EXPECT_FALSE(jpegSize(bytes).has_value());

    // 13 bytes, so the minimum length is met and the tag has to decide.
    EXPECT_FALSE(looksLikeFont({'<', 'h', 't', 'm', 'l', '>', 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace hb::assets::testing
