#!/usr/bin/env bash
# A newcomer's path through the game binary, headless, over three launches on one documents
# folder: the first with no files, the second finding what the first kept, the third after the
# settings file was damaged. Usage: newcomer.sh HALFBOARD SCRIPTS WORKDIR
set -uo pipefail
game=$1
scripts=$2
work=$3/newcomer
rm -rf "$work"
mkdir -p "$work/docs"
cd "$work"
run() {
    "$game" --headless --documents "$work/docs" --script "$scripts/$1" >"$1.out" 2>&1
    local status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: $1 (exit status $status)"
        cat "$1.out"
        exit 1
    fi
}
run newcomer.hbs
[ -s docs/mygamesettings.json ] || { echo "FAIL: no settings file after the first launch"; exit 1; }
[ "$(cat docs/myScaleSettings.json)" = "1" ] || { echo "FAIL: no scale file holding 1"; exit 1; }
run returning.hbs
# The first byte of the scrambled inner record changed, as a damaged disk or a hand edit would.
perl -pi -e 's/("e":")(.)/$1.chr(ord($2) ^ 1)/e' docs/mygamesettings.json
run damaged.hbs
echo "newcomer path passed"
