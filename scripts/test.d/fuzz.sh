#!/usr/bin/env bash
# Fuzzes every file reader with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer
# for a fixed number of inputs, each from its committed seed corpus: the settings loader with
# its size and depth limits, the scale, leaderboards and window files, the saved match, and the
# script reader.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${HB_FUZZ_RUNS:-150000}
# The other readers are smaller: a fraction of the settings loader's inputs covers them.
other_runs=${HB_FUZZ_OTHER_RUNS:-$((runs / 5))}
jobs=${HB_FUZZ_JOBS:-$(nproc)}
out=build-fuzz
mkdir -p "$out/obj"

# The version header CMake makes from the project's version.
mkdir -p "$out/generated/halfboard"
version=$(sed -n 's/^project(halfboard VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
sed "s/@PROJECT_VERSION@/$version/" cmake/version.h.in >"$out/generated/halfboard/version.h"

flags=(-std=c++20 -O1 -g -I. -I"$out/generated" -Wall -Wextra -Werror -fno-omit-frame-pointer
       -fsanitize=address,undefined -fno-sanitize-recover=undefined)
sdl_packages=(sdl2 SDL2_image SDL2_ttf SDL2_mixer fontconfig)

app=(app/debug_log.cpp app/documents.cpp app/settings.cpp app/settings_file.cpp
     app/scale_mode.cpp app/game_service.cpp app/window_file.cpp app/more_games.cpp
     app/session_state.cpp)
platform=(platform/*.cpp platform/headless/*.cpp platform/sdl/*.cpp)
match=(rules/*.cpp opponent/*.cpp app/match_file.cpp)
targets=(tests/fuzz/settings_fuzz.cpp tests/fuzz/documents_fuzz.cpp tests/fuzz/match_fuzz.cpp
         tests/fuzz/script_fuzz.cpp)

# Every source once, several at a time; the objects are shared by the targets.
object() { echo "$out/obj/$(echo "$1" | tr / _).o"; }
read -r -a sdl_cflags <<<"$(pkg-config --cflags "${sdl_packages[@]}")"
compile() {
  local extra=()
  case "$1" in
    platform/*) extra=("${sdl_cflags[@]}") ;;
    # The saved match's reader is guided by its own coverage, the checks behind the JSON.
    tests/fuzz/* | app/match_file.cpp | rules/match_record.cpp) extra=(-fsanitize=fuzzer-no-link) ;;
  esac
  clang++ "${flags[@]}" "${extra[@]}" -c "$1" -o "$(object "$1")" || touch "$out/obj/failed"
}
rm -f "$out/obj/failed"
for source in "${app[@]}" "${match[@]}" "${platform[@]}" "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  compile "$source" &
done
wait
if [ -e "$out/obj/failed" ]; then
  echo "a fuzz source did not compile"
  exit 1
fi

objects() { for f in "$@"; do object "$f"; done; }
link() {
  local name=$1
  shift
  clang++ "${flags[@]}" -fsanitize=fuzzer "$@" -o "$out/$name"
}
read -r -a sdl_libs <<<"$(pkg-config --libs "${sdl_packages[@]}")"
link settings_fuzz $(objects app/debug_log.cpp app/documents.cpp app/settings.cpp \
  app/settings_file.cpp tests/fuzz/settings_fuzz.cpp)
link documents_fuzz $(objects "${app[@]}" tests/fuzz/documents_fuzz.cpp)
link match_fuzz $(objects "${app[@]}" "${match[@]}" tests/fuzz/match_fuzz.cpp)
link script_fuzz $(objects "${platform[@]}" tests/fuzz/script_fuzz.cpp) "${sdl_libs[@]}"

# Runs one target; new inputs go to a scratch corpus, so the committed one stays as it is.
fuzz() {
  local name=$1 count=$2 seeds=$3
  shift 3
  rm -rf "$out/corpus-$name"
  mkdir -p "$out/corpus-$name"
  printf '\n-- %s, %s runs\n' "$name" "$count"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$out/$name" -runs="$count" -seed=1 -max_len=4096 -timeout=10 -rss_limit_mb=1024 \
    -print_final_stats=1 "$@" "$out/corpus-$name" "$seeds" \
    2>"$out/$name.log" || { tail -60 "$out/$name.log"; exit 1; }
  grep -E '^(stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb|Done)' \
    "$out/$name.log" || true
}
fuzz settings_fuzz "$runs" tests/fuzz/corpus -dict=tests/fuzz/settings.dict
fuzz documents_fuzz "$other_runs" tests/fuzz/documents_corpus
# A saved match is a few kilobytes.
fuzz match_fuzz "$other_runs" tests/fuzz/match_corpus -max_len=16384
fuzz script_fuzz "$other_runs" tests/scripts
