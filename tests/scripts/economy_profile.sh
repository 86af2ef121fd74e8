#!/usr/bin/env bash
# Plays tests/scripts/economy.txt headless in a data folder of its own, then reads the save file
# with kavo-save and checks what the pack, the promo code and the purchase left in the profile.
#   economy_profile.sh KAVO KAVO_SAVE SCRIPTS_DIR
set -euo pipefail
export LC_ALL=C.UTF-8
game="$1"
save="$2"
script="$3/economy.txt"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
read -r -a flags <<<"$(sed -n 's/^# flags: *//p' "$script" | head -n 1)"
"$game" --headless --data-dir "$data" "${flags[@]}" --script "$script"
profile="$("$save" dump "$data/GameData1.dat")"
fail=0
for want in '"_Coins":210' '"_Packs":1' '"_AutoBuildPieces":25' '"_PromoClaimed":true'; do
  if ! grep -q "$want" <<<"$profile"; then
    echo "economy_profile: the save file lacks $want: $profile" >&2
    fail=1
  fi
done
exit "$fail"
