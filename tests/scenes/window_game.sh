#!/usr/bin/env bash
# The game in a real window on a virtual X server, from a first launch: the instruction closed by
# a click, the main menu's play button, the city map's "Play", and a match on screen.
# Usage: window_game.sh HALFBOARD WORKDIR. Exit status 77 (skipped) without xvfb-run or xdotool.
set -uo pipefail
game=$1
work=$2/window-game
# shellcheck source=../window_support.sh
source "$(dirname "$0")/../window_support.sh"
mkdir -p "$work/docs"
start_game "$game" --log --screen 960x640 --documents "$work/docs"
for _ in $(seq 50); do
    grep -q "showOverlay: orientationInstruction" log.txt && break
    sleep 0.2
done
grep -q "showOverlay: orientationInstruction" log.txt || fail "no orientation instruction"
# The instruction's blue panel is centred 50 units above the middle of the 960 x 640 screen.
until_logged "hideOverlay: orientationInstruction" click 480 270 || fail "the click left the instruction open"
sleep 1.3  # the menu's title drops in
# The play button stands at three quarters of the width, 24 above the middle.
until_logged "gotoScene: gameSites" click 720 296 || fail "the play button did not open the city map"
sleep 0.5
# "Play" is the plate in the top-right corner.
until_logged "gotoScene: playGame" click 836 36 || fail "\"Play\" did not start a match"
sleep 1
until_logged "screenshot: halfboard-window-" xdotool key --clearmodifiers F12 || fail "no screenshot"
stop_game
grep -q "saveData()" log.txt || fail "the settings were never written"
echo "window game passed"
