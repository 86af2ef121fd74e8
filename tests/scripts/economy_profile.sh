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
python3 - "$profile" <<'CHECK'
import json, sys
p = json.loads(sys.argv[1])
problems = [what for what, ok in [
    ("coins 210 or more", p["_Coins"] >= 210),
    ("one pack or more", p["_Packs"] >= 1),
    ("25 pieces or more", p["_AutoBuildPieces"] >= 25),
    ("the promo code claimed", p["_PromoClaimed"] is True),
] if not ok]
for what in problems:
    print("economy_profile: the save file should show " + what + ": " + sys.argv[1], file=sys.stderr)
sys.exit(1 if problems else 0)
CHECK
