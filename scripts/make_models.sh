#!/usr/bin/env bash
# Rebuilds the model of every voxel source under assets/sources/ (or of the ones named) with
# kavo-model. The two hand-built models (cottage, tower) have no source and are left alone.
#   scripts/make_models.sh [NAME ...]      KAVO_MODEL=path/to/kavo-model to pick the tool
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="${KAVO_MODEL:-}"
if [ -z "$tool" ]; then
  for candidate in "$root/build/release/kavo-model" "$root/build/ci/kavo-model"; do
    [ -x "$candidate" ] && tool="$candidate" && break
  done
fi
[ -n "$tool" ] || { echo "make_models: build kavo-model first (cmake --build --preset release)" >&2; exit 1; }
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$root"/assets/sources/*.txt; do names+=("$(basename "$f" .txt)"); done
fi
status=0
for name in "${names[@]}"; do
  ASAN_OPTIONS=detect_leaks=0 "$tool" build "$root/assets/sources/$name.txt" \
    -o "$root/assets/models/$name.json" | head -1 || status=1
done
exit $status
