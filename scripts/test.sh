#!/usr/bin/env bash
# Sets up, builds and runs every test: the format check, the tests of a warnings-as-errors build,
# and the tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

step() { printf '\n== %s\n' "$*"; }

step "format check"
files=$(git ls-files '*.cpp' '*.h' | grep -v '^third_party/' || true)
if [ -n "$files" ]; then
  clang-format --dry-run --Werror $files
fi

step "build (warnings are errors)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHB_WERROR=ON >/dev/null
cmake --build build -j "$jobs"

step "tests"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 900

step "build under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHB_WERROR=ON -DHB_SANITIZE=ON \
  -DHB_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$jobs"

step "tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 1800

for extra in scripts/test.d/*.sh; do
  [ -e "$extra" ] || continue
  step "$(basename "$extra" .sh)"
  bash "$extra"
done

step "all tests passed"
