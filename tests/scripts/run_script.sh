#!/usr/bin/env bash
# Plays one script of tests/scripts with the game in a fresh data folder:
#   run_script.sh KAVO SCRIPT [FLAG...]
# A line "# flags: ..." in the script adds flags to the run (for example the scene to open).
# The system language is English, so that a first run shows the English texts.
set -euo pipefail
export LC_ALL=C.UTF-8
unset LANGUAGE
game="$1"
script="$2"
shift 2
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
read -r -a flags <<<"$(sed -n 's/^# flags: *//p' "$script" | head -n 1)"
exec "$game" --data-dir "$data" "${flags[@]}" "$@" --script "$script"
