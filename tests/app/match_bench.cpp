// Cost of the saved match after every action: encoding, decoding and a full save with fsync, on
// a file saved by the game after 30 actions.
#include <benchmark/benchmark.h>

#include "app/match_file.h"
#include "tests/app/temp_folder.h"

namespace {

// A fuzz seed: a selector byte, then the file.
std::string sampleText() {
    return hb::test::readFile(std::string(HB_SOURCE_DIR) +
                              "/tests/fuzz/match_corpus/after-30-actions.json")
        .substr(1);
}

hb::SavedMatch sample() {
    std::string error;
    return hb::decodeMatchText(sampleText(), error).value_or(hb::SavedMatch{});
}

void encodeMatch(benchmark::State& state) {
    const hb::SavedMatch s = sample();
    for (auto _ : state) benchmark::DoNotOptimize(hb::encodeMatchText(s));
    state.counters["bytes"] = static_cast<double>(hb::encodeMatchText(s).size());
}
BENCHMARK(encodeMatch)->Unit(benchmark::kMicrosecond);

void decodeMatch(benchmark::State& state) {
    const std::string text = sampleText();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(hb::decodeMatchText(text, error));
}
BENCHMARK(decodeMatch)->Unit(benchmark::kMicrosecond);

void saveMatch(benchmark::State& state) {
    hb::test::TempFolder folder;
    const hb::SavedMatch s = sample();
    for (auto _ : state) benchmark::DoNotOptimize(hb::saveMatch(s, folder.path()));
}
BENCHMARK(saveMatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
