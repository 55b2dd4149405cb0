#!/usr/bin/env bash
# The demo in a real window on a virtual X server: a click on a button, the back key, Ctrl+R to
# turn the window, F12 for a screenshot, and a clean exit on SIGTERM.
# Usage: window_demo.sh HALFBOARD WORKDIR. Exit status 77 (skipped) without xvfb-run or xdotool.
set -uo pipefail
game=$1
work=$2/window-demo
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
mkdir -p "$work"
cd "$work"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# Under the sanitizers: the display's own libraries (D-Bus, the GL driver) keep a few allocations
# until the process ends, which the leak checker would count. Our code's leaks are checked by the
# headless tests, which load none of them.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

"$game" --demo --log --screen 960x640 >log.txt 2>&1 &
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
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
grep -q "system event: applicationExit" log.txt || fail "no exit event"
for shot in halfboard-window-1.png halfboard-window-2.png; do
    [ -s "$shot" ] || fail "no screenshot $shot"
done
echo "window demo passed"
