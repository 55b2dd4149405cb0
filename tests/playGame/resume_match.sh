#!/usr/bin/env bash
# A match closed and resumed plays on as the unbroken match: resume_match.sh BIN SCRIPTS_DIR.
# Runs unbroken.hbs on one documents folder, close.hbs and then reopen.hbs on another, and
# compares the positions each printed; then a best-of-three match closed between two rounds,
# round_close.hbs and round_reopen.hbs, on a third; last, on a fourth, a match that ends
# (ended.hbs) leaves no saved match.
set -euo pipefail
bin=$1 scripts=$2
one=$(mktemp -d) two=$(mktemp -d) three=$(mktemp -d) four=$(mktemp -d)
trap 'rm -rf "$one" "$two" "$three" "$four"' EXIT
"$bin" --headless --script "$scripts/ended.hbs" --documents "$four"
if [ -e "$four/savedmatch.json" ]; then echo "a match that ended left its saved match"; exit 1; fi
"$bin" --headless --script "$scripts/round_close.hbs" --documents "$three"
"$bin" --headless --script "$scripts/round_reopen.hbs" --documents "$three"
positions() { grep -E '^[^ ]+/[^ ]+/[^ ]+/[^ ]+ ' || true; }
unbroken=$("$bin" --headless --script "$scripts/unbroken.hbs" --documents "$one" | positions)
closed=$("$bin" --headless --script "$scripts/close.hbs" --documents "$two" | positions)
test -f "$two/savedmatch.json" || { echo "no saved match after close.hbs"; exit 1; }
reopened=$("$bin" --headless --script "$scripts/reopen.hbs" --documents "$two" | positions)
echo "unbroken:"; echo "$unbroken"; echo "closed:"; echo "$closed"; echo "reopened:"; echo "$reopened"
want=$(printf '%s\n%s\n' "$(sed -n 1p <<<"$unbroken")" "$(sed -n 2p <<<"$unbroken")")
[ "$(wc -l <<<"$unbroken")" -eq 2 ] || { echo "unbroken.hbs printed no two positions"; exit 1; }
[ "$closed" = "$(sed -n 1p <<<"$unbroken")" ] || { echo "the first parts differ"; exit 1; }
[ "$(sed -n 1,2p <<<"$reopened")" = "$want" ] || { echo "the resumed match differs"; exit 1; }
[ "$(sed -n 3p <<<"$reopened")" = "$(sed -n 2p <<<"$unbroken")" ] || {
    echo "Play after the menu did not go on with the match"; exit 1; }
echo "the resumed match plays on as the unbroken one"
