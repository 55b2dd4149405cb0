#!/usr/bin/env bash
# The game in a real window on a virtual X server, from a first launch: the instruction closed by
# a click, the main menu's play button, the city map's "Play", and a match on screen.
# Usage: window_game.sh HALFBOARD WORKDIR. Exit status 77 (skipped) without xvfb-run or xdotool.
set -uo pipefail
game=$1
work=$2/window-game
for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done
if [ -z "${HB_IN_XVFB:-}" ]; then
    HB_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
rm -rf "$work"
mkdir -p "$work/docs"
cd "$work"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# The display's own libraries keep a few allocations until the process ends (see window_demo.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

"$game" --log --screen 960x640 --documents "$work/docs" >log.txt 2>&1 &
pid=$!
fail() {
    echo "FAIL: $*"
    echo "---- log"
    cat log.txt
    kill -9 "$pid" 2>/dev/null
    exit 1
}
win=$(timeout 30 xdotool search --sync --name '^Halfboard$' | head -1)
[ -n "$win" ] || fail "no window appeared"
xdotool windowfocus --sync "$win" 2>/dev/null || true
# until PATTERN shows in the log, do the action again (a slow machine may still be fading in)
until_logged() {
    local pattern=$1
    shift
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        "$@"
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            grep -q -- "$pattern" log.txt && return 0
            sleep 0.2
        done
    done
    return 1
}
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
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
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
grep -q "saveData()" log.txt || fail "the settings were never written"
echo "window game passed"
