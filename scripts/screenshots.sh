#!/usr/bin/env bash
# Renders every screen of the game headless into docs/screens/<language>/, in each of the game's
# languages (en, zh-Hant, zh-Hans: the locale the game is started with picks it) and in landscape
# and in portrait, at half size to keep the pictures small. Run after a build:
#   bash scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
game=$root/build/halfboard
out=$root/docs/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The pictures, sounds and more-games catalogue of the build: what a player gets.
mkdir -p "$work/assets/data"
ln -s "$root/build/pic" "$work/assets/pic"
ln -s "$root/build/sound" "$work/assets/sound"
ln -s "$root/build/data/moreGames.json" "$work/assets/data/moreGames.json"
# The folder holds only these pictures; those of the former layout (all in one folder) go too.
mkdir -p "$out"
rm -f "$out"/*.png
for lang in en zh-Hant zh-Hans; do
    rm -rf "${out:?}/$lang"
    mkdir -p "$out/$lang"
    for orientation in landscape portrait; do
        if [ "$orientation" = landscape ]; then screen=480x320; else screen=320x480; fi
        run=$work/$lang-$orientation
        mkdir -p "$run/docs"
        (cd "$run" &&
            "$game" --headless --assets "$work/assets" --documents "$run/docs" --lang "$lang" \
                --screen "$screen" --script "$root/tests/scripts/screens.hbs")
        for f in "$run"/*.png; do
            cp "$f" "$out/$lang/$(basename "$f" .png)-$orientation.png"
        done
    done
done
# The keyboard, in English: the board's cell cursor and the focus ring in the pause menu.
mkdir -p "$work/keyboard/docs"
(cd "$work/keyboard" &&
    "$game" --headless --assets "$work/assets" --documents "$work/keyboard/docs" --lang en \
        --screen 480x320 --script "$root/tests/scripts/play_keyboard.hbs")
cp "$work/keyboard"/keyboard-*.png "$out/en/"
# 256 colours keep the folder small (about a tenth of the size) and look the same at this size.
if command -v pngquant >/dev/null; then
    pngquant --force --ext .png --quality 85-100 --speed 1 "$out"/*/*.png
else
    echo "pngquant is not installed (apt-get install pngquant): the pictures stay full colour" >&2
fi
ls "$out"/*
