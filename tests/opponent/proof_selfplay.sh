#!/bin/sh
# Plays every self-play series recorded in tests/opponent/data in full and compares its match
# lines with the record (a few minutes on one core each for the long ones). With --write, records
# them anew instead. Usage: tests/opponent/proof_selfplay.sh [--write] [ENGINE] [JOBS]
set -eu
write=0
if [ "${1:-}" = "--write" ]; then write=1; shift; fi
engine=${1:-build/halfboard-engine}
jobs=${2:-4}
data=$(dirname "$0")/data
status=0
for file in "$data"/selfplay_*.txt; do
    command=$(head -n 1 "$file")
    case "$command" in
        "selfplay --games "*) ;;
        *) echo "$file: the first line is not a selfplay command" >&2; exit 2 ;;
    esac
    # shellcheck disable=SC2086 # the recorded command line is split into its words on purpose
    out=$("$engine" $command --jobs "$jobs" | grep '^match ')
    if [ "$write" = 1 ]; then
        printf '%s\n%s\n' "$command" "$out" >"$file"
        echo "recorded $file"
    elif printf '%s\n%s\n' "$command" "$out" | cmp -s - "$file"; then
        echo "same: $command"
    else
        echo "DIFFERENT: $command"
        status=1
    fi
done
exit $status
