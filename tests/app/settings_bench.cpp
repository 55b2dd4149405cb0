// Cost of writing and reading the settings file: encoding, decoding and a full save with fsync.
#include <benchmark/benchmark.h>

#include "app/settings_file.h"
#include "rules/random.h"
#include "tests/app/temp_folder.h"

namespace {

// One fixed record for all three benchmarks, so their times can be set against each other.
hb::GameSettings record() {
    hb::GameSettings s;
    s.deviceId = "3d1219c7c4c5404aaa1f6d2a48adfda4";
    s.highestScore = 987;
    s.finishedCityIndex = 42;
    return s;
}

void encodeSettings(benchmark::State& state) {
    const hb::GameSettings s = record();
    for (auto _ : state) benchmark::DoNotOptimize(hb::encodeSettingsText(s));
}
BENCHMARK(encodeSettings);

void decodeSettings(benchmark::State& state) {
    // Encoding draws random numbers, so the seed gives every run the same text to decode.
    hb::programRandom().seed(1);
    const std::string text = hb::encodeSettingsText(record());
    for (auto _ : state) benchmark::DoNotOptimize(hb::decodeSettingsText(text));
}
BENCHMARK(decodeSettings);

void saveSettings(benchmark::State& state) {
    // Made outside the timed loop, so creating the folder is not counted in the cost of a save.
    hb::test::TempFolder folder;
    const hb::GameSettings s = record();
    for (auto _ : state) benchmark::DoNotOptimize(hb::saveData(s, folder.path()));
}
BENCHMARK(saveSettings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
