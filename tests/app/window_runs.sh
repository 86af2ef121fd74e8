#!/usr/bin/env bash
# The game in a window (under a virtual display): the first frame's screenshot, a screenshot
# that cannot be written, and a script's screenshot.
#   window_runs.sh KAVO WORK_DIR SCRIPT_DIR
set -uo pipefail
game="$1"
work="$2"
scripts="$3"
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "window runs: $*" >&2
  exit 1
}

"$game" --verbose --data-dir "$work/data" --build-set 0 --frames 1 --screenshot "$work/first.png" \
  2>"$work/first.err" || fail "--frames 1 --screenshot failed: $(cat "$work/first.err")"
[ -s "$work/first.png" ] || fail "--frames 1 wrote no screenshot"
grep -q "ran 1 frames" "$work/data/log.txt" || fail "--frames 1 did not stop after one frame"

if "$game" --data-dir "$work/data" --frames 1 --screenshot "$work/missing/dir/shot.png" \
  2>"$work/bad.err"; then
  fail "a screenshot that cannot be written was reported as success"
fi
grep -q "missing/dir/shot.png" "$work/bad.err" || fail "no reason for the failed screenshot"

printf '# flags: --build-set 0\nframes 3\nscreenshot %s\nquit\n' "$work/scripted.png" \
  >"$work/shot.txt"
"$scripts/run_script.sh" "$game" "$work/shot.txt" 2>"$work/script.err" ||
  fail "the script's screenshot failed: $(cat "$work/script.err")"
[ -s "$work/scripted.png" ] || fail "the script wrote no screenshot"
echo "window runs: ok"
