#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DHB_BUILD_TESTS=OFF -DHB_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build
if [ -x build/halfboard ]; then
  exec build/halfboard "$@"
else
  exec build/halfboard-engine deal --seed 1
fi
