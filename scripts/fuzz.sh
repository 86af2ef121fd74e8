#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour sanitizers) in build/fuzz
# and runs each for SECONDS (default 20) from its seed corpus: fuzz/corpus, and for the content
# targets the files of assets/ they read. New inputs found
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
  # Every target with a corpus of its own, and the content targets (whose seeds come from
  # assets/, with only what a run found kept under fuzz/corpus).
  mapfile -t targets < <({
    for dir in fuzz/corpus/*/; do basename "$dir"; done
    printf 'content_%s\n' catalog model scene services tables
  } | sort -u)
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
run() {
  local name="$1" corpora=()
  mkdir -p "$scratch/$name"
  # A content target writes its seeds, the files of its kind as they are in assets/.
  if [[ "$name" == content_* ]]; then
    KAVO_FUZZ_SEEDS="$scratch/$name-seeds" "build/fuzz/${name}_fuzz" || return 1
    corpora+=("$scratch/$name-seeds")
  fi
  [ -d "fuzz/corpus/$name" ] && corpora+=("fuzz/corpus/$name")
  if ! "build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build/fuzz/${name}-" "$scratch/$name" "${corpora[@]}" \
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
