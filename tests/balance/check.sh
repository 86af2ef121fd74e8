#!/usr/bin/env bash
# The balance check: the 10-minute player's 60 days on a fixed seed (an optimised kavo-sim; a
# minute on two cores), against the figures in ten_minutes.txt. Fails naming each figure that
# moved; also when a day opened with nothing in reach before the collection was complete.
#   tests/balance/check.sh KAVO_SIM
set -euo pipefail
sim="$1"
here="$(cd "$(dirname "$0")" && pwd)"
out="$("$sim" --days 60 --minutes 10 --seed 1)"
header="$(grep '^minutes  complete' <<<"$out")"
row="$(grep -A1 '^minutes  complete' <<<"$out" | tail -n 1)"
expected="$(grep -v '^#' "$here/ten_minutes.txt" | tail -n 1)"
read -r -a names <<<"$header"
read -r -a got <<<"$row"
read -r -a want <<<"$expected"
fail=0
for i in "${!names[@]}"; do
  if [ "${got[$i]:-}" != "${want[$i]:-}" ]; then
    echo "balance: ${names[$i]} moved: ${want[$i]:-none} -> ${got[$i]:-none}" >&2
    fail=1
  fi
done
if [ "${got[5]:-1}" != 0 ]; then
  echo "balance: ${got[5]:-?} days opened with nothing in reach before the collection was complete" >&2
  fail=1
fi
[ "$fail" = 0 ] && echo "balance: $row"
exit "$fail"
