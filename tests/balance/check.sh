#!/usr/bin/env bash
# The balance check: the three simulated players on a fixed seed at a person's pace (an
# optimised kavo-sim, the three in parallel), each held to its goals (kavo-sim --check-balance,
# tools/kavo-sim/balance_goals.cpp):
#   10 minutes a day for 60 days: the collection completes between day 35 and day 50;
#   3 minutes a day for 90 days: 80 % of the sets are owned by day 90;
#   30 minutes a day for 60 days: the collection does not complete before day 14;
#   all three: no day opens with nothing in reach before the collection is complete, and coins
#   never exceed what the shop could take in three days while sets are missing.
# A goal that does not hold fails the check with the figure that moved. The rows in
# reference.txt are the summaries as the tables stand: printed next to today's for reading, never
# compared (quests, the game pass or the simulated player's menu round move them a little).
#   tests/balance/check.sh KAVO_SIM [SEED]
set -euo pipefail
sim="$1"
seed="${2:-1}"
here="$(cd "$(dirname "$0")" && pwd)"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
players=(10 3 30)
pids=()
for minutes in "${players[@]}"; do
  days=60
  [ "$minutes" = 3 ] && days=90
  "$sim" --days "$days" --minutes "$minutes" --seed "$seed" --check-balance \
    >"$logs/$minutes.out" 2>"$logs/$minutes.err" &
  pids+=($!)
done
status=0
for i in "${!players[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
    echo "${players[$i]}" >>"$logs/failed"
  fi
done

row_of() { grep -A1 '^minutes  complete' "$1" | tail -n 1; }
grep "^minutes  complete" "$logs/10.out" || true
for minutes in "${players[@]}"; do
  row="$(row_of "$logs/$minutes.out" || true)"
  reference="$(grep -v '^#' "$here/reference.txt" | awk -v m="$minutes" '$1 == m' || true)"
  echo "${row:-$minutes: no summary}"
  if [ -n "$reference" ] && [ "$reference" != "$row" ]; then
    echo "${reference}   (reference, seed 1)"
  fi
done
for minutes in "${players[@]}"; do
  # The figure that moved, named by kavo-sim for each goal that does not hold.
  grep 'BALANCE: ' "$logs/$minutes.err" | sed "s/^kavo-sim: BALANCE: /balance: $minutes minutes: /" >&2 ||
    true
  if grep -qx "$minutes" "$logs/failed" 2>/dev/null && ! grep -q 'BALANCE: ' "$logs/$minutes.err"; then
    echo "balance: $minutes minutes: kavo-sim failed:" >&2
    tail -n 20 "$logs/$minutes.err" >&2
  fi
done
[ "$status" = 0 ] && echo "balance: every goal holds on seed $seed"
exit "$status"
