#!/usr/bin/env bash
# Fuzzes the settings loader with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer
# for a fixed number of inputs, starting from the committed seed corpus.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${HB_FUZZ_RUNS:-150000}
out=build-fuzz
mkdir -p "$out"

sources=(
  app/debug_log.cpp app/documents.cpp app/settings.cpp app/settings_file.cpp
  tests/fuzz/settings_fuzz.cpp
)
clang++ -std=c++20 -O1 -g -I. -Wall -Wextra -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
  "${sources[@]}" -o "$out/settings_fuzz"

# New inputs go to a scratch corpus, so the committed one stays as it is.
rm -rf "$out/corpus"
mkdir -p "$out/corpus"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$out/settings_fuzz" -runs="$runs" -seed=1 -max_len=4096 -timeout=10 \
  -dict=tests/fuzz/settings.dict -print_final_stats=1 "$out/corpus" tests/fuzz/corpus \
  2>"$out/fuzz.log" || { tail -60 "$out/fuzz.log"; exit 1; }
grep -E '^(stat::number_of_executed_units|stat::new_units_added|Done)' "$out/fuzz.log" || true
