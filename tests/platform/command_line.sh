#!/usr/bin/env bash
# The game's command line: scripts that fail or are malformed give status 1 and 2 and name the
# line; wrong arguments give status 2. Usage: command_line.sh HALFBOARD WORKDIR
set -uo pipefail
game=$1
work=$2/command-line
mkdir -p "$work"
cd "$work"
failures=0
expect_status() {  # expect_status WANTED TEXT-ON-STDERR ARGS...
    local want=$1 text=$2
    shift 2
    "$game" "$@" >out.txt 2>err.txt
    local got=$?
    if [ "$got" -ne "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" err.txt; }; then
        echo "FAIL: halfboard $* -> status $got (wanted $want, and \"$text\" on stderr)"
        cat err.txt
        failures=$((failures + 1))
    fi
}
printf 'wait 100\nexpect scene demo\n' >ok.hbs
printf 'wait 100\n# a comment\nexpect scene elsewhere\n' >fails.hbs
printf 'wait 100\ntap one two\n' >malformed.hbs
expect_status 0 "" --demo --headless --script ok.hbs
expect_status 1 "fails.hbs:3: expected scene elsewhere, found demo" --demo --headless --script fails.hbs
expect_status 2 "malformed.hbs:2: tap:" --demo --headless --script malformed.hbs
expect_status 2 "--script" --headless
expect_status 2 "screen" --headless --script ok.hbs --screen 12
expect_status 2 "insets" --headless --script ok.hbs --insets a,b,c,d
expect_status 2 "orientation" --headless --script ok.hbs --orientation sideways
expect_status 2 "" --headless --script ok.hbs --no-such-option
"$game" --help >help.txt 2>&1 || { echo "FAIL: --help"; failures=$((failures + 1)); }
grep -q -- "--orientation" help.txt || { echo "FAIL: --help lists no options"; failures=$((failures + 1)); }
if [ "$failures" -ne 0 ]; then
    echo "$failures command-line checks failed"
    exit 1
fi
echo "command-line checks passed"
