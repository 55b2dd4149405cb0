#!/usr/bin/env bash
# The demo in a real window on a virtual X server: a click on a button, the back key, Ctrl+R to
# turn the window, F12 for a screenshot, and a clean exit on SIGTERM.
# Usage: window_demo.sh HALFBOARD WORKDIR. Exit status 77 (skipped) without xvfb-run or xdotool.
set -uo pipefail
game=$1
work=$2/window-demo
# shellcheck source=../window_support.sh
source "$(dirname "$0")/../window_support.sh"
start_game "$game" --demo --log --screen 960x640
# "From Right" stands at (730, 320) of the 960 x 640 landscape demo.
until_logged "gotoScene: demoSecond (fromRight" \
    xdotool mousemove --window "$win" 730 320 click 1 || fail "the click did not change the scene"
sleep 0.5
until_logged "screenshot: halfboard-window-1.png" xdotool key --clearmodifiers F12 ||
    fail "F12 saved no screenshot"
until_logged "gotoScene: demo (fromLeft" xdotool key Escape || fail "the back key did not go back"
until_logged "orientation: portrait" xdotool key ctrl+r || fail "Ctrl+R did not turn the window"
sleep 0.5
until_logged "screenshot: halfboard-window-2.png" xdotool key --clearmodifiers F12 ||
    fail "F12 saved no screenshot"
stop_game
grep -q "system event: applicationExit" log.txt || fail "no exit event"
for shot in halfboard-window-1.png halfboard-window-2.png; do
    [ -s "$shot" ] || fail "no screenshot $shot"
done
echo "window demo passed"
