// hb-sound: synthesizes the game's sounds and writes them as MP3 files into a folder.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/art/manifest.h"
#include "tools/sound/synth.h"

namespace {

// Renders each MP3 entry of the asset manifest with the voice of the same name, checks its length
// and encodes it with LAME into the output folder. Bad arguments end with status 2. A missing
// voice or an overlong sound is reported and skipped, so one run lists them all before ending with
// 1, whereas a failed write stops at once.
int usage(const char* problem) {
    std::fprintf(stderr, "hb-sound: %s\nusage: hb-sound --out DIR\n", problem);
    return 2;
}

// Mono, constant bit rate and no header frame: every frame of the file is plain audio.
bool writeMp3(const hb::sound::Pcm& pcm, const std::string& path) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, hb::sound::sampleRate);
    lame_set_out_samplerate(gf, hb::sound::sampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    std::vector<short> samples(pcm.size());
    // Clamping comes first because a sample beyond full scale would not fit a short: 1.5 becomes
    // 1.0 and then 32767, and -1.0 becomes -32767.
    for (size_t i = 0; i < pcm.size(); ++i)
        samples[i] = static_cast<short>(std::lround(std::clamp(pcm[i], -1.0f, 1.0f) * 32767.0f));
    // LAME's worst case is 1.25 bytes per sample plus 7200 for encoding, and the flush needs up to
    // 7200 more. For 44100 samples that is 55125 + 14400 = 69525 bytes.
    std::vector<unsigned char> out(samples.size() * 5 / 4 + 7200 + 7200);
    const int n =
        lame_encode_buffer(gf, samples.data(), samples.data(), static_cast<int>(samples.size()),
                           out.data(), static_cast<int>(out.size()));
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    // The encoder holds back samples until the flush, so its last bytes go right after the first
    // n, within the space left.
    const int tail = lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n);
    lame_close(gf);
    if (tail < 0) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const size_t total = static_cast<size_t>(n + tail);
    const bool wrote = std::fwrite(out.data(), 1, total, f) == total;
    // fclose stands first so the file is closed even after a short write; its result matters
    // because buffered data may only fail to reach the disk here.
    return std::fclose(f) == 0 && wrote;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--out")
            return usage("missing value after --out");
        else
            return usage(("unknown argument '" + arg + "'").c_str());
    }
    if (out.empty()) return usage("--out is required");
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "hb-sound: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    int problems = 0;
    for (const auto& e : hb::assets::assetManifest) {
        if (e.kind != hb::assets::AssetKind::mp3) continue;
        const hb::sound::Voice* voice = nullptr;
        for (const auto& v : hb::sound::voices())
            if (v.name == e.name) voice = &v;
        const std::string name(e.name);
        if (!voice) {
            std::fprintf(stderr, "hb-sound: no voice for %s\n", name.c_str());
            ++problems;
            continue;
        }
        const hb::sound::Pcm pcm = voice->make();
        // Length follows from the sample count: 4410 samples at 44100 Hz last 100 ms. A sound
        // exactly at its limit passes.
        const double ms = 1000.0 * static_cast<double>(pcm.size()) / hb::sound::sampleRate;
        if (ms > e.maxMilliseconds) {
            std::fprintf(stderr, "hb-sound: %s lasts %.0f ms, longer than %d ms\n", name.c_str(),
                         ms, e.maxMilliseconds);
            ++problems;
            continue;
        }
        if (!writeMp3(pcm, out + "/" + name)) {
            std::fprintf(stderr, "hb-sound: cannot write %s/%s\n", out.c_str(), name.c_str());
            return 1;
        }
    }
    return problems == 0 ? 0 : 1;
}
