#!/usr/bin/env bash
# Takes the three pictures that show how big models are drawn, each in a fresh data folder, with
# the window game of a build folder (default build/ci):
#   castle-finished.png  the Castle (set 18) finished, in the build scene
#   tower-mid-build.png  the Harbour Tower (set 1) with 30 of its 60 bricks placed
#   collection-model.png the collection showing the finished Castle
#
#   scripts/model_pictures.sh OUT_DIR [BUILD_DIR]
#
# Runs under a virtual display when there is none. Compare two folders of them with
# scripts/compare_pictures.py.
set -euo pipefail
out=${1:?usage: model_pictures.sh OUT_DIR [BUILD_DIR]}
build=${2:-build/ci}
cd "$(dirname "$0")/.."
mkdir -p "$out"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
kavo="$build/kavo"
save="$build/kavo-save"
display=()
if [[ -z "${DISPLAY:-}" ]]; then
  display=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi

progress() {  # DATA_DIR SET_ID PLACED
  mkdir -p "$1/BrickSaves"
  printf '{"id":"%s","currentPieces":%s,"currentTime":95,"bestTime":95,"currentPieceIndex":%s,"currentSpawnIndex":%s}' \
    "$2" "$3" "$3" "$3" >"$1/BrickSaves/$2.json"
}

data=$(mktemp -d)
progress "$data" 18 1938
"${display[@]}" "$kavo" --data-dir "$data" --seed 3 --window 540x960 --build-set 18 --frames 90 \
  --screenshot "$out/castle-finished.png"
rm -rf "$data"

data=$(mktemp -d)
progress "$data" 1 30
"${display[@]}" "$kavo" --data-dir "$data" --seed 3 --window 540x960 --build-set 1 --frames 150 \
  --screenshot "$out/tower-mid-build.png"
rm -rf "$data"

data=$(mktemp -d)
progress "$data" 18 1938
unlocked=$(python3 -c 'print(",".join("true" if i in (0, 18) else "false" for i in range(100)))')
echo "{\"_UnlockedSetList\":[$unlocked],\"_LastVisitDate\":\"0001-01-01\"}" | "$save" write - "$data/GameData1.dat"
echo '{"ints":{"BrickCatalog_SelectedSetId":18}}' >"$data/preferences.json"
"${display[@]}" "$kavo" --data-dir "$data" --seed 3 --window 540x960 --frames 240 \
  --screenshot "$out/collection-model.png"
rm -rf "$data"
