#!/usr/bin/env bash
# Plays one script of tests/scripts with the game in a fresh data folder:
#   run_script.sh KAVO SCRIPT [FLAG...]
# A line "# flags: ..." in the script adds flags to the run (for example the scene to open).
# Lines "# profile: TEXT" are checked after the run: each TEXT must appear in the save file as
# kavo-save (next to the game) dumps it, for example  # profile: "_Coins":160
# Lines "# preferences: TEXT" are checked the same way in the preference store's file,
# preferences.json of the data folder, for example  # preferences: "Theme":0
# A line "# save: JSON" starts the run from that profile instead of a new game: the save file is
# written with kavo-save write before the game starts.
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
save="$(sed -n 's/^# save: *//p' "$script" | head -n 1)"
if [[ -n "$save" ]]; then
  printf '%s\n' "$save" | "$(dirname "$game")/kavo-save" write - "$data/GameData1.dat"
fi
"$game" --data-dir "$data" "${flags[@]}" "$@" --script "$script"
# TEXT must appear in WHAT's text, else the run fails showing it.
holds() {
  local what="$1" text="$2" want="$3"
  if [[ "$text" != *"$want"* ]]; then
    echo "$script: the $what does not hold $want" >&2
    echo "$text" >&2
    exit 1
  fi
}
mapfile -t expected < <(sed -n 's/^# profile: *//p' "$script")
if ((${#expected[@]} > 0)); then
  dump="$("$(dirname "$game")/kavo-save" dump "$data/GameData1.dat")"
  for want in "${expected[@]}"; do
    holds profile "$dump" "$want"
  done
fi
mapfile -t expected < <(sed -n 's/^# preferences: *//p' "$script")
if ((${#expected[@]} > 0)); then
  [[ -f "$data/preferences.json" ]] || {
    echo "$script: the run left no preferences.json" >&2
    exit 1
  }
  prefs="$(cat "$data/preferences.json")"
  for want in "${expected[@]}"; do
    holds "preference store" "$prefs" "$want"
  done
fi
