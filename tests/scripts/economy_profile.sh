#!/usr/bin/env bash
# Plays tests/scripts/economy.txt headless in a data folder of its own, then reads the save file
# with kavo-save and checks what the pack, the promo code and the purchase left in the profile.
#   economy_profile.sh KAVO KAVO_SAVE SCRIPTS_DIR
set -euo pipefail
export LC_ALL=C.UTF-8

# What the profile holds afterwards. The seed fixes what the pack holds, so every value is
# exact; when the tables change (assets/tables/promo.json, shop.json, packs.json), update them
# here:
#   coins:  5 of a new game + 250 of the promo code KAVO2027 - 50 for the bundle pack_one
#   packs:  1 of a new game + 1 bought - 1 opened
#   pieces: 25 of a new game (the pack held a set, not pieces)
#   sets:   set 0 of a new game and the set the pack held (27, the Sunflower, a Rare set)
want_coins=205
want_packs=1
want_pieces=25
want_sets="0 27"

game="$1"
save="$2"
script="$3/economy.txt"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
read -r -a flags <<<"$(sed -n 's/^# flags: *//p' "$script" | head -n 1)"
"$game" --headless --data-dir "$data" "${flags[@]}" --script "$script"
profile="$("$save" dump "$data/GameData1.dat")"
number() { sed -n "s/.*\"$1\":\(-\{0,1\}[0-9]*\).*/\1/p" <<<"$profile"; }
# The ids of the unlocked sets, from the list of 100 flags.
unlocked() {
  local list id=0 sets=()
  list="$(sed -n 's/.*"_UnlockedSetList":\[\([^]]*\)\].*/\1/p' <<<"$profile")"
  IFS=, read -r -a flags <<<"$list"
  for flag in "${flags[@]}"; do
    [ "$flag" = true ] && sets+=("$id")
    id=$((id + 1))
  done
  echo "${sets[*]}"
}
fail=0
check() {
  if [ "$2" != "$3" ]; then
    echo "economy_profile: the save file should show $1 $3, not ${2:-nothing}: $profile" >&2
    fail=1
  fi
}
check "coins" "$(number _Coins)" "$want_coins"
check "packs" "$(number _Packs)" "$want_packs"
check "auto-build pieces" "$(number _AutoBuildPieces)" "$want_pieces"
check "the unlocked sets" "$(unlocked)" "$want_sets"
check "the promo code claimed" "$(grep -o '"_PromoClaimed":[a-z]*' <<<"$profile")" \
  '"_PromoClaimed":true'
exit "$fail"
