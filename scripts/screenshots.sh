#!/usr/bin/env bash
# Renders every screen of the game headless, in landscape and in portrait, into docs/screens/
# (at half size, to keep the pictures small). Run after a build: bash scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
game=$root/build/halfboard
out=$root/docs/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The pictures and sounds of the build, and the test catalogue so the more-games page has icons.
mkdir -p "$work/assets/data"
ln -s "$root/build/pic" "$work/assets/pic"
ln -s "$root/build/sound" "$work/assets/sound"
cp "$root/tests/scenes/fixtures/moreGames.json" "$work/assets/data/moreGames.json"
mkdir -p "$out"
for orientation in landscape portrait; do
    if [ "$orientation" = landscape ]; then screen=480x320; else screen=320x480; fi
    mkdir -p "$work/$orientation/docs"
    (cd "$work/$orientation" &&
        "$game" --headless --assets "$work/assets" --documents "$work/$orientation/docs" \
            --screen "$screen" --script "$root/tests/scripts/screens.hbs")
    for f in "$work/$orientation"/*.png; do
        cp "$f" "$out/$(basename "$f" .png)-$orientation.png"
    done
done
# The keyboard: the board's cell cursor and the focus ring in the pause menu.
mkdir -p "$work/keyboard/docs"
(cd "$work/keyboard" &&
    "$game" --headless --assets "$work/assets" --documents "$work/keyboard/docs" \
        --screen 480x320 --script "$root/tests/scripts/play_keyboard.hbs")
cp "$work/keyboard"/keyboard-*.png "$out/"
ls "$out"
