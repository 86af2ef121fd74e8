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
# The pack's reward is drawn at random: it may add coins, packs or pieces, never take any.
number() { sed -n "s/.*\"$1\":\(-\{0,1\}[0-9]*\).*/\1/p" <<<"$profile"; }
fail=0
check() {
  if ! [ "$2" ]; then
    echo "economy_profile: the save file should show $1: $profile" >&2
    fail=1
  fi
}
coins="$(number _Coins)" packs="$(number _Packs)" pieces="$(number _AutoBuildPieces)"
check "coins 205 or more" "$([ "${coins:-0}" -ge 205 ] && echo y)"
check "one pack or more" "$([ "${packs:-0}" -ge 1 ] && echo y)"
check "25 pieces or more" "$([ "${pieces:-0}" -ge 25 ] && echo y)"
check "the promo code claimed" "$(grep -q '"_PromoClaimed":true' <<<"$profile" && echo y)"
exit "$fail"
