#!/usr/bin/env bash
# The game's window on a virtual X server without a window manager: F11 fills the whole screen
# (the window itself, not only what the game draws) and gives the window back as it was, Alt+Enter
# does the same, closing ends the game with the window's place and the settings written, the next
# launch opens full screen again, a remembered window too large for the screen is fitted, and the
# device key turns the window within the screen.
# Usage: window_fullscreen.sh HALFBOARD ENGINE WORKDIR. Exit status 77 (skipped) without xvfb-run or
# xdotool.
set -uo pipefail
game=$1
engine=$2
work=$3/window-fullscreen
# shellcheck source=../window_support.sh
source "$(dirname "$0")/../window_support.sh"
docs=$work/docs
mkdir -p "$docs"
screen=$(xdotool getdisplaygeometry) # "1280 1024"
read -r sw sh <<<"$screen"

# "W H X Y" of the window's inside as the X server has it.
geometry() {
    xdotool getwindowgeometry --shell "$win" |
        awk -F= '/^WIDTH/{w=$2}/^HEIGHT/{h=$2}/^X/{x=$2}/^Y/{y=$2}END{print w" "h" "x" "y}'
}
# Presses KEYS (if any), then waits until the window's geometry starts with WANT.
until_geometry() {
    local want=$1
    shift
    [ $# -gt 0 ] && xdotool key --window "$win" "$@"
    for _ in $(seq 30); do
        case "$(geometry)" in "$want"*) return 0 ;; esac
        sleep 0.1
    done
    return 1
}
# Closes the game as the window's close button does (SDL turns SIGTERM into the same quit): it
# must end by itself, with status 0. The time it took is printed, not judged (machines differ);
# one that does not end within 10 s has hung.
close_game() {
    local t0 t1 status
    t0=$(date +%s%N)
    kill -TERM "$pid"
    (sleep 10 && kill -KILL "$pid") >/dev/null 2>&1 &
    local watchdog=$!
    wait "$pid"
    status=$?
    t1=$(date +%s%N)
    kill "$watchdog" 2>/dev/null
    [ "$status" -eq 0 ] || fail "exit status $status after closing (137: it hung)"
    echo "closed in $(((t1 - t0) / 1000000)) ms"
}
# W H [tall]: within the screen and of the shape 3:2 (2:3 when tall), give or take a pixel's
# rounding.
fits() {
    local d=$(($1 * 2 - $2 * 3))
    [ -n "${3:-}" ] && d=$(($2 * 2 - $1 * 3))
    [ "$1" -le "$sw" ] && [ "$2" -le "$sh" ] && [ "${d#-}" -le 3 ]
}

start_game "$game" --log --screen 960x640 --documents "$docs"
until_logged "showOverlay: orientationInstruction" true || fail "no orientation instruction"
before=$(geometry)
case "$before" in "960 640 "*) ;; *) fail "the window opened as $before" ;; esac
until_geometry "$screen " F11 || fail "F11 left the window at $(geometry) on a $screen screen"
sleep 0.3
until_logged "screenshot: halfboard-window-1" xdotool key --window "$win" F12 || fail "no screenshot"
file halfboard-window-1.png | grep -q "$sw x $sh," || fail "the scene was not drawn for the whole screen"
until_geometry "$before" F11 || fail "F11 gave back $(geometry), not $before"
until_geometry "$screen " alt+Return || fail "Alt+Enter did not fill the screen"
# The instruction closed by keyboard, then the sound switch off with Space (a change the menu
# writes only on leaving it): closing the window must not lose it.
until_logged "hideOverlay: orientationInstruction" xdotool key --window "$win" Tab space ||
    fail "the keys left the instruction open"
sleep 0.5
xdotool key --window "$win" space
sleep 0.3
close_game
grep -q '"fullscreen":true' "$docs/myWindowSettings.json" || fail "the full screen was not kept"
grep -q '"height":640,"width":960' "$docs/myWindowSettings.json" || fail "the size was not kept"
"$engine" settings --documents "$docs" | grep -q '"musicOn":false' ||
    fail "the sound switch was lost on closing"

# The next launch opens full screen, and F11 gives the window it had.
start_game "$game" --log --documents "$docs"
until_geometry "$screen " || fail "the second launch opened at $(geometry), not full screen"
until_geometry "$before" F11 || fail "back from full screen at $(geometry), not $before"
close_game

# A remembered window larger than the screen is fitted, its shape kept; Ctrl+R turns it, still
# within the screen.
echo '{"x":0,"y":0,"width":2400,"height":1600,"fullscreen":false}' >"$docs/myWindowSettings.json"
start_game "$game" --log --documents "$docs"
read -r w h _ <<<"$(geometry)"
fits "$w" "$h" || fail "a 2400 x 1600 window on a $screen screen opened as $w x $h"
xdotool key --window "$win" ctrl+r
for _ in $(seq 30); do
    read -r w h _ <<<"$(geometry)"
    fits "$w" "$h" tall && break
    sleep 0.1
done
fits "$w" "$h" tall || fail "Ctrl+R turned the window to $w x $h on a $screen screen"
close_game
echo "window full screen passed"
