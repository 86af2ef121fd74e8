#!/usr/bin/env bash
# Plays one script of tests/scripts with the game in a fresh data folder:
#   run_script.sh KAVO SCRIPT [FLAG...]
# A line "# flags: ..." in the script adds flags to the run (for example the scene to open).
# Lines "# profile: TEXT" are checked after the run: each TEXT must appear in the save file as
# kavo-save (next to the game) dumps it, for example  # profile: "_Coins":160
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
"$game" --data-dir "$data" "${flags[@]}" "$@" --script "$script"
mapfile -t expected < <(sed -n 's/^# profile: *//p' "$script")
if ((${#expected[@]} > 0)); then
  dump="$("$(dirname "$game")/kavo-save" dump "$data/GameData1.dat")"
  for want in "${expected[@]}"; do
    if [[ "$dump" != *"$want"* ]]; then
      echo "$script: the profile does not hold $want" >&2
      echo "$dump" >&2
      exit 1
    fi
  done
fi
