#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour sanitizers) in build/fuzz
# and runs each for SECONDS (default 20) from its seed corpus in fuzz/corpus. New inputs found
# on the way go to a scratch folder, not into the repository. Stops at the first finding.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
jobs="${KAVO_FUZZ_JOBS:-2}"
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DKAVO_FUZZ=ON -DKAVO_TESTS=OFF -DKAVO_BENCH=OFF \
  >/dev/null
cmake --build build/fuzz --target fuzz -j "$jobs"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
run() {
  local name="$1"
  mkdir -p "$scratch/$name"
  if ! "build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build/fuzz/${name}-" "$scratch/$name" "fuzz/corpus/$name" \
    >"$scratch/$name.log" 2>&1; then
    tail -n 60 "$scratch/$name.log"
    echo "fuzz: $name found a fault; the input is in build/fuzz/${name}-*" >&2
    return 1
  fi
  echo "fuzz: $name: $(grep -o '#[0-9]*.*DONE.*' "$scratch/$name.log" | tail -n 1 || true)"
}
export -f run
export seconds scratch
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}'
