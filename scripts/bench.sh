#!/usr/bin/env bash
# Builds the optimised benchmark preset, runs every benchmark binary and the window figures,
# prints one table (name, figure, target, ratio to its floor) and writes it as JSON to
# build/bench/results.json. Targets and floors: bench/targets.json.
#
#   scripts/bench.sh [--filter REGEX] [--repetitions N] [--no-window]
#
# The window renderer's benchmark and the window figures need a display: without one they run
# under a virtual display (xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."

filter=""
repetitions=1
window=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --filter) filter="$2"; shift 2 ;;
    --repetitions) repetitions="$2"; shift 2 ;;
    --no-window) window=0; shift ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done

cmake --preset bench >/dev/null
cmake --build --preset bench -j"${KAVO_BUILD_JOBS:-6}"

out=build/bench/raw
rm -rf "$out"
mkdir -p "$out"

display=()
if [[ -z "${DISPLAY:-}" ]]; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

args=(--benchmark_format=console --benchmark_out_format=json)
if [[ -n "$filter" ]]; then
  args+=(--benchmark_filter="$filter")
fi
if [[ "$repetitions" -gt 1 ]]; then
  args+=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true)
fi

status=0
for binary in build/bench/kavo*_bench; do
  [[ -x "$binary" ]] || continue
  name=$(basename "$binary")
  echo "== $name" >&2
  runner=()
  if [[ "$name" == *render* ]]; then
    [[ "$window" -eq 1 ]] || continue
    runner=("${display[@]}")
  fi
  if ! "${runner[@]}" "$binary" "${args[@]}" --benchmark_out="$out/$name.json" >&2; then
    echo "bench.sh: $name failed" >&2
    status=1
  fi
done

if [[ "$window" -eq 1 && -z "$filter" ]]; then
  echo "== window figures" >&2
  "${display[@]}" python3 scripts/window_figures.py build/bench "$out/window.json" || status=1
fi

if [[ -z "$filter" ]]; then
  echo "== soak figures" >&2
  python3 scripts/soak_figures.py build/bench "$out/soak.json" || status=1
fi

echo
python3 scripts/bench_report.py bench/targets.json build/bench/results.json "$out"/*.json
exit "$status"
