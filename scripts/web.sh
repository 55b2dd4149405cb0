#!/usr/bin/env bash
# The game in a browser: installs what is missing (Debian's emscripten, the npm modules of
# package-lock.json), builds the native pictures and sounds if they are not there yet, builds the
# web version into build-web/ and serves build-web/site/ on http://127.0.0.1:8080/.
#
#   bash scripts/web.sh            build and serve (Ctrl+C stops the server)
#   bash scripts/web.sh --build    build only
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
serve=1
case "${1:-}" in
  --build) serve=0 ;;
  "") ;;
  *) echo "usage: bash scripts/web.sh [--build]" >&2; exit 2 ;;
esac

web=(emscripten fonttools python3-brotli fontconfig webp chromium)
# node and npm may come from elsewhere than Debian; Debian's only when there are none.
command -v node >/dev/null || web+=(nodejs)
command -v npm >/dev/null || web+=(npm)
bash scripts/setup.sh "${web[@]}"
if [ ! -d node_modules/acorn ] || [ ! -d node_modules/playwright-core ] ||
   [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
export NODE_PATH=$root/node_modules
jobs=$(nproc)

# The pictures and sounds come from the native build's generators: reuse build/ when it has them.
if [ ! -e build/pic/.generated ] || [ ! -e build/sound/.generated ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs" --target hb_pictures hb_sounds
fi

# Release throughout: an inline function of the search compiled for size in any one file can be
# the copy the linker keeps, and the search then runs at a third of its speed.
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DHB_WERROR=ON \
  -DHB_NATIVE_BUILD="$root/build" >/dev/null
cmake --build build-web -j "$jobs"

if [ "$serve" = 1 ]; then
  exec node tests/web/serve.js build-web/site 8080
fi
