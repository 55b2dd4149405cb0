#!/usr/bin/env bash
# The web build: the engine's bench signature under node, then the game in headless Chromium
# (tests/web). Reuses the pictures and sounds of the native build in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/web.sh --build

want=$(build/halfboard-engine bench --seconds 0 | grep '^Nodes searched:')
got=$(node build-web/halfboard-engine.js bench --seconds 0 | grep '^Nodes searched:')
echo "native: $want; node: $got"
if [ "$want" != "$got" ]; then
  echo "the search under node differs from the native one" >&2
  exit 1
fi

node --test tests/web/
