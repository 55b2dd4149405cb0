// Reads what the asset tests check straight from the files' bytes: image sizes, MP3 frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hb::assets::testing {

struct ImageSize {
    int width = 0;
    int height = 0;
};

std::optional<std::vector<unsigned char>> readBytes(const std::string& path);

// Size from the PNG's IHDR chunk; nothing when the signature or the chunk is wrong.
std::optional<ImageSize> pngSize(const std::vector<unsigned char>& bytes);
// Size from the JPEG's first start-of-frame marker; nothing when the markers are broken.
std::optional<ImageSize> jpegSize(const std::vector<unsigned char>& bytes);

// A TrueType or OpenType font (or a collection of them).
bool looksLikeFont(const std::vector<unsigned char>& bytes);

struct Mp3Scan {
    int frames = 0;
    int sampleRate = 0;
    double milliseconds = 0;
    std::string error;  // empty when every byte belongs to a valid frame or tag
};

// Walks the MPEG audio frames of the file from its start (after an ID3v2 tag) to its end
// (before an ID3v1 tag), checking every frame header on the way.
Mp3Scan scanMp3(const std::vector<unsigned char>& bytes);

// Asset names written as whole string literals in a C++ source text ("pic/crown.png" gives
// "crown.png"). Names built at run time ("moreGames_" + key + ".png") leave no whole name and
// are skipped, as are texts with blanks (messages such as "usage: shot FILE.png") and lines
// marked "asset-check: not loaded".
std::vector<std::string> assetLiterals(const std::string& source);

}  // namespace hb::assets::testing
