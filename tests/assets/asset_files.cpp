// Reads what the asset tests check straight from the files' bytes: image sizes, MP3 frames.
#include "tests/assets/asset_files.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace hb::assets::testing {

// Turns raw file bytes into the few facts the asset tests compare, without any image or sound
// library. The bytes come from readBytes, which tells an unopenable file (nullopt) from an empty
// one (an empty vector). The image readers and the MP3 scan take that vector, check lengths before
// they index into it, and report bad data through nullopt or an error text instead of throwing.
// Separately, assetLiterals scans C++ source text one line at a time for asset names. Nothing is
// shared between calls.
std::optional<std::vector<unsigned char>> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

namespace {

// The caller must make sure that at + 3 is inside the vector, as nothing is checked here. The
// bytes are widened to uint32_t before the shift, because a top byte of 0x80 or more would not fit
// a signed int.
uint32_t be32(const std::vector<unsigned char>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

unsigned be16(const std::vector<unsigned char>& b, size_t at) {
    return (unsigned{b[at]} << 8) | b[at + 1];
}

}  // namespace

std::optional<ImageSize> pngSize(const std::vector<unsigned char>& b) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the 8-byte signature plus one whole IHDR chunk: 4 for the length, 4 for the
    // type, 13 of data and 4 of checksum. The reads below stay within them; the checksum is not
    // compared.
    if (b.size() < 33) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (b[i] != signature[i]) return std::nullopt;
    if (be32(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
        return std::nullopt;
    // The chunk's data starts at byte 16 with the width, followed by the height at byte 20.
    return ImageSize{static_cast<int>(be32(b, 16)), static_cast<int>(be32(b, 20))};
}

std::optional<ImageSize> jpegSize(const std::vector<unsigned char>& b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    size_t at = 2;
    // Each round needs four bytes: the two of the marker and the two of the segment length.
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const unsigned char marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const unsigned length = be16(b, at + 2);
        // The length counts its own two bytes, so a smaller value cannot be valid.
        if (length < 2) return std::nullopt;
        // Start of frame: baseline, extended, progressive, lossless (not DHT, JPG or DAC).
        const bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // Nine bytes reach the end of the width: marker 2, length 2, sample precision 1,
            // height 2, width 2. The height comes first, hence at + 5 for it and at + 7 for the
            // width.
            if (at + 9 > b.size()) return std::nullopt;
            return ImageSize{static_cast<int>(be16(b, at + 7)), static_cast<int>(be16(b, at + 5))};
        }
        if (marker == 0xDA) return std::nullopt;  // scan data before any frame header
        // Skips the marker and its segment. An APP0 segment at byte 2 with length 4 leads to the
        // next marker at 2 + 2 + 4 = 8.
        at += 2 + length;
    }
    return std::nullopt;
}

bool looksLikeFont(const std::vector<unsigned char>& b) {
    if (b.size() < 12) return false;
    // Only the leading tag is compared, so a match says nothing about the tables that follow.
    const uint32_t tag = be32(b, 0);
    return tag == 0x00010000u || tag == 0x74727565u /* true */ || tag == 0x4F54544Fu /* OTTO */ ||
           tag == 0x74746366u /* ttcf */;
}

Mp3Scan scanMp3(const std::vector<unsigned char>& b) {
    Mp3Scan scan;
    size_t at = 0;
    size_t end = b.size();
    if (end >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
        // ID3v2: a 28-bit size in four 7-bit bytes after the 10-byte header.
        const size_t size =
            (size_t{b[6]} << 21) | (size_t{b[7]} << 14) | (size_t{b[8]} << 7) | b[9];
        // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is expected at byte
        // 267. A size pointing past the end skips the loop and ends as "no audio frames".
        at = 10 + size;
    }
    // The ID3v1 tag is the last 128 bytes; moving end back keeps it from being read as a frame.
    if (end >= 128 && b[end - 128] == 'T' && b[end - 127] == 'A' && b[end - 126] == 'G') end -= 128;

    // Bit rates in kbit/s for MPEG-1 and MPEG-2/2.5 layer III; sample rates for MPEG-1.
    static const int rates1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                   112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int samples1[4] = {44100, 48000, 32000, 0};
    long long totalSamples = 0;
    // Frames must follow each other without gaps: each one's computed length gives the place of
    // the next header. On an error the frames and sample rate counted so far stay in the result,
    // while milliseconds stays 0, so callers must look at error first.
    while (at < end) {
        if (at + 4 > end) {
            scan.error = "truncated frame header at byte " + std::to_string(at);
            return scan;
        }
        const uint32_t h = be32(b, at);
        // A frame header starts with eleven set bits.
        if ((h & 0xFFE00000u) != 0xFFE00000u) {
            scan.error = "no frame sync at byte " + std::to_string(at);
            return scan;
        }
        const unsigned version = (h >> 19) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const unsigned layer = (h >> 17) & 3;    // 1: layer III
        const unsigned rateIndex = (h >> 12) & 15;
        const unsigned srIndex = (h >> 10) & 3;
        const unsigned padding = (h >> 9) & 1;
        // Must come before the table lookups: sample rate index 3 would give a divisor of 0 below.
        // Bit rate index 0 means a free format, whose length cannot be computed from the header.
        if (version == 1 || layer != 1 || srIndex == 3 || rateIndex == 0 || rateIndex == 15) {
            scan.error = "bad layer III frame header at byte " + std::to_string(at);
            return scan;
        }
        const bool mpeg1 = version == 3;
        const int bitrate = (mpeg1 ? rates1 : rates2)[rateIndex] * 1000;
        // MPEG-2 halves the MPEG-1 sample rates and MPEG-2.5 quarters them: 44100 becomes 22050 or
        // 11025.
        const int divisor = mpeg1 ? 1 : (version == 2 ? 2 : 4);
        const int sampleRate = samples1[srIndex] / divisor;
        const int samplesPerFrame = mpeg1 ? 1152 : 576;
        // The integer division rounds down as the format wants: 1152 / 8 * 128000 / 44100 gives
        // 417, and the padding bit adds one byte.
        const size_t length =
            static_cast<size_t>(samplesPerFrame / 8 * bitrate / sampleRate) + padding;
        // A sampleRate of 0 means that no frame has been accepted yet.
        if (scan.sampleRate != 0 && scan.sampleRate != sampleRate) {
            scan.error = "sample rate changes at byte " + std::to_string(at);
            return scan;
        }
        if (at + length > end) {
            scan.error = "truncated frame at byte " + std::to_string(at);
            return scan;
        }
        scan.sampleRate = sampleRate;
        ++scan.frames;
        totalSamples += samplesPerFrame;
        at += length;
    }
    // Also keeps the division below from running with a sample rate of 0.
    if (scan.frames == 0) {
        scan.error = "no audio frames";
        return scan;
    }
    scan.milliseconds = 1000.0 * static_cast<double>(totalSamples) / scan.sampleRate;
    return scan;
}

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isAssetName(const std::string& s) {
    for (const char* ext : {".png", ".jpg", ".mp3", ".dat"})
        if (endsWith(s, ext)) return true;
    return false;
}

}  // namespace

std::vector<std::string> assetLiterals(const std::string& source) {
    std::vector<std::string> names;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        // The mark drops the whole line, including names written before it.
        if (line.find("asset-check: not loaded") != std::string::npos) continue;
        // Cut a line comment that starts outside a literal, then read the literals left.
        bool inLiteral = false;
        // Both states start afresh on every line, so a literal or comment spanning several lines
        // is not followed.
        bool inChar = false;
        std::string current;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (inLiteral) {
                if (c == '\\' && i + 1 < line.size()) {
                    // Keeps the character after the backslash and drops the backslash, so an
                    // escaped quote does not end the literal: say\"hi\".png is read as
                    // say"hi".png.
                    current += line[++i];
                } else if (c == '"') {
                    inLiteral = false;
                    if (isAssetName(current)) {
                        const size_t slash = current.rfind('/');
                        const std::string base =
                            slash == std::string::npos ? current : current.substr(slash + 1);
                        // A bare extension is the tail of a name built at run time; blanks
                        // and format marks belong to messages and patterns, not file names.
                        if (base.size() > 4 && base.find_first_of("%{} \t") == std::string::npos)
                            names.push_back(base);
                    }
                } else {
                    current += c;
                }
            } else if (inChar) {
                if (c == '\\')
                    ++i;
                else if (c == '\'')
                    inChar = false;
            } else if (c == '"') {
                inLiteral = true;
                current.clear();
            } else if (c == '\'' &&
                       (i == 0 || !std::isalnum(static_cast<unsigned char>(line[i - 1])))) {
                inChar = true;  // a character literal, not a digit separator
            } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
                // Reached only outside literals, so two slashes inside a string do not cut the
                // line.
                break;
            }
        }
    }
    return names;
}

}  // namespace hb::assets::testing
