#!/usr/bin/env bash
# The balance report of the three simulated players: 3, 10 and 30 minutes a day at a person's
# pace, on one seed, each in a fresh data folder and a process of its own (in parallel). Each
# writes OUT/<M>-minutes/days.csv and balance.png; the three summaries are printed as one table,
# then the goals each player misses (kavo-sim --check-balance).
#   scripts/balance.sh [KAVO_SIM] [OUT] [SEED]
set -euo pipefail
sim="${1:-build/release/kavo-sim}"
out="${2:-docs/balance}"
seed="${3:-1}"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
pids=()
for minutes in 3 10 30; do
  days=60
  [ "$minutes" = 3 ] && days=90
  "$sim" --days "$days" --minutes "$minutes" --seed "$seed" --report "$out/$minutes-minutes" \
    --check-balance >"$logs/$minutes.out" 2>"$logs/$minutes.err" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
first=1
for minutes in 3 10 30; do
  if [ "$first" = 1 ]; then
    grep -A1 '^minutes  complete' "$logs/$minutes.out"
    first=0
  else
    grep -A1 '^minutes  complete' "$logs/$minutes.out" | tail -n 1
  fi
done
for minutes in 3 10 30; do
  sed "s/^/$minutes minutes: /" "$logs/$minutes.err"
done
exit "$status"
