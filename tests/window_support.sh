# Sourced by the tests that run the game in a real window: they run again under a virtual X
# server, start the game with `start_game ARGS...` (its log in log.txt) and then find its window in
# `win`, click with `click X Y`, and wait for the log with `until_logged PATTERN ACTION...`.
# Before sourcing, the test sets `work` (a folder made afresh). Exit status 77 (skipped) without
# xvfb-run or xdotool.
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
cd "$work" || exit 1
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# Under the sanitizers: the display's own libraries (D-Bus, the GL driver) keep a few allocations
# until the process ends, which the leak checker would count. Our code's leaks are checked by the
# headless tests, which load none of them.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

fail() {
    echo "FAIL: $*"
    echo "---- log"
    cat log.txt
    kill -9 "$pid" 2>/dev/null
    exit 1
}
start_game() {
    "$@" >log.txt 2>&1 &
    pid=$!
    win=$(timeout 30 xdotool search --sync --name '^Halfboard$' | head -1)
    [ -n "$win" ] || fail "no window appeared"
    xdotool windowfocus --sync "$win" 2>/dev/null || true
}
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
# Ends the game with SIGTERM; fails unless it exits cleanly.
stop_game() {
    kill -TERM "$pid"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
}
