#!/usr/bin/env bash
# Makes the Debian package and checks it as a player's machine would see it: unpacked into a
# temporary root, its game starts headless with the packaged content (no KAVO_ASSETS_DIR) and
# exits 0; lintian finds no error; the desktop entry is valid. Then makes a web bundle of a
# stand-in web build and checks what it holds. Warnings of lintian are printed, not fatal.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(scripts/package.sh | tail -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dpkg-deb -x "$deb" "$work/root"
for program in kavo kavo-save kavo-sim kavo-model kavo-content; do
  test -x "$work/root/usr/games/$program" || { echo "check-package: no $program" >&2; exit 1; }
done
env -u KAVO_ASSETS_DIR -u KAVO_DATA_DIR "$work/root/usr/games/kavo" --headless --frames 3 \
  --data-dir "$work/data"
grep -q "content from '$work/root/usr/share/kavo-bricks'" "$work/data/log.txt" || {
  echo "check-package: the packaged game did not read the packaged content:" >&2
  head -n 3 "$work/data/log.txt" >&2
  exit 1
}
env -u KAVO_ASSETS_DIR "$work/root/usr/games/kavo-content" check
desktop-file-validate "$work/root/usr/share/applications/kavo-bricks.desktop"
for size in 48 128 256; do
  test -f "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/kavo-bricks.png"
done
# Errors of lintian fail the check; its warnings are printed.
lintian --fail-on error "$deb"
echo "check-package: $deb passes"

# The web bundle of a stand-in build: the page and the game's files are in it, the build
# system's files are not, and a missing build is refused.
mkdir -p "$work/web/CMakeFiles"
echo '<!doctype html><title>Kavo Bricks</title>' >"$work/web/index.html"
echo 'wasm' >"$work/web/kavo.wasm"
echo 'cache' >"$work/web/CMakeCache.txt"
zip=$(KAVO_WEB_DIR="$work/web" scripts/package.sh --web | tail -n 1)
listing=$(unzip -Z1 "$zip")
for want in index.html kavo.wasm README.md; do
  grep -q "/$want\$" <<<"$listing" || { echo "check-package: $zip has no $want" >&2; exit 1; }
done
if grep -q CMakeCache <<<"$listing"; then
  echo "check-package: $zip holds the build system's files" >&2
  exit 1
fi
rm -f "$zip"
if KAVO_WEB_DIR="$work/no-web" scripts/package.sh --web 2>/dev/null; then
  echo "check-package: a web bundle was made without a web build" >&2
  exit 1
fi
echo "check-package: the web bundle holds the web build"
