#!/usr/bin/env bash
# Runs one play-screen script headless on a fresh documents folder: run_script.sh BIN SCRIPT OUTDIR
# [ARGS...]. Screenshots land in OUTDIR; the documents folder is removed afterwards.
set -euo pipefail
bin=$1 script=$2 out=$3
shift 3
mkdir -p "$out"
docs=$(mktemp -d)
trap 'rm -rf "$docs"' EXIT
# A script may ask for more launch options in a line "# launch: --screen 1138x640".
read -r -a extra <<<"$(sed -n 's/^# launch: //p' "$script" | head -n 1)"
cd "$out"
"$bin" --headless --script "$script" --documents "$docs" "${extra[@]}" "$@"
