#!/usr/bin/env bash
# Builds the libraries the web build needs that Debian ships no web build of (SDL2, Bullet),
# from Debian's own source packages at the desktop packages' versions, into a cache folder
# outside the clone keyed by that version. A second run finds them there and builds nothing.
#
# Prints the prefix folder (include/ and lib/ of both libraries) on its last line.
set -euo pipefail

CACHE="${KAVO_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kavo-bricks/web-deps}"
JOBS="${KAVO_WEB_JOBS:-$(nproc)}"
[ "$JOBS" -gt 4 ] && JOBS=4
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

version_of() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || apt-cache policy "$1" | awk '/Candidate:/ {print $2}'; }
SDL_VERSION="$(version_of libsdl2-dev)"
BULLET_VERSION="$(version_of libbullet-dev)"
if [ -z "$SDL_VERSION" ] || [ -z "$BULLET_VERSION" ]; then
  echo "web deps: the versions of libsdl2-dev and libbullet-dev are unknown (apt-get update?)" >&2
  exit 1
fi
# Epochs and colons make poor folder names.
key() { echo "$1" | tr ':~+' '_._'; }
PREFIX="$CACHE/sdl2-$(key "$SDL_VERSION")-bullet-$(key "$BULLET_VERSION")"
if [ -f "$PREFIX/.done" ]; then
  echo "$PREFIX"
  exit 0
fi

# Our own apt configuration: the same archive as the system's, with source entries.
APT_DIR="$CACHE/apt"
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/src"
SOURCES="$APT_DIR/sources.list"
: >"$SOURCES"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  grep -E '^deb ' "$f" | grep -E 'debian' | sed 's/^deb /deb-src /' >>"$SOURCES" || true
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk '
    /^Types:/ {types=$0; next}
    /^URIs:/ {uri=$2; next}
    /^Suites:/ {$1=""; suites=$0; next}
    /^Components:/ {$1=""; comps=$0; next}
    /^Signed-By:/ {signed=$2; next}
    /^$/ { if (uri ~ /debian/ && types ~ /deb/) { n=split(suites, s, " "); for (i=1;i<=n;i++) print "deb-src [signed-by=" signed "] " uri " " s[i] comps }; uri=""; types=""; suites=""; comps=""; signed="" }
    END { if (uri ~ /debian/ && types ~ /deb/) { n=split(suites, s, " "); for (i=1;i<=n;i++) print "deb-src [signed-by=" signed "] " uri " " s[i] comps } }
  ' "$f" >>"$SOURCES"
done
APT=(-o "Dir::Etc::SourceList=$SOURCES" -o "Dir::Etc::SourceParts=/nonexistent"
     -o "Dir::State::Lists=$APT_DIR/lists" -o "APT::Sandbox::User=root")
if [ ! -f "$APT_DIR/lists/.updated" ]; then
  apt-get "${APT[@]}" update -qq
  touch "$APT_DIR/lists/.updated"
fi

fetch() {  # package version -> folder of the unpacked source
  local pkg="$1" ver="$2" dir="$APT_DIR/src/$1-$(key "$2")"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${APT[@]}" source -qq --only-source "$pkg=$ver" >/dev/null)
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

SDL_SRC="$(fetch libsdl2 "$SDL_VERSION")"
BULLET_SRC="$(fetch bullet "$BULLET_VERSION")"
rm -rf "$PREFIX.tmp" && mkdir -p "$PREFIX.tmp"

echo "web deps: building SDL2 $SDL_VERSION for the web" >&2
rm -rf "$CACHE/build-sdl2" && mkdir -p "$CACHE/build-sdl2"
emcmake cmake -S "$SDL_SRC" -B "$CACHE/build-sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$PREFIX.tmp" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >"$CACHE/build-sdl2.log" 2>&1 ||
  { tail -30 "$CACHE/build-sdl2.log" >&2; exit 1; }
cmake --build "$CACHE/build-sdl2" -j"$JOBS" >>"$CACHE/build-sdl2.log" 2>&1 &&
  cmake --install "$CACHE/build-sdl2" >>"$CACHE/build-sdl2.log" 2>&1 ||
  { tail -30 "$CACHE/build-sdl2.log" >&2; exit 1; }

echo "web deps: building Bullet $BULLET_VERSION for the web" >&2
rm -rf "$CACHE/build-bullet" && mkdir -p "$CACHE/build-bullet"
emcmake cmake -S "$BULLET_SRC" -B "$CACHE/build-bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$PREFIX.tmp" -DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF \
  -DUSE_DOUBLE_PRECISION=OFF >"$CACHE/build-bullet.log" 2>&1 ||
  { tail -30 "$CACHE/build-bullet.log" >&2; exit 1; }
cmake --build "$CACHE/build-bullet" -j"$JOBS" >>"$CACHE/build-bullet.log" 2>&1 &&
  cmake --install "$CACHE/build-bullet" >>"$CACHE/build-bullet.log" 2>&1 ||
  { tail -30 "$CACHE/build-bullet.log" >&2; exit 1; }

rm -rf "$CACHE/build-sdl2" "$CACHE/build-bullet"
touch "$PREFIX.tmp/.done"
rm -rf "$PREFIX" && mv "$PREFIX.tmp" "$PREFIX"
echo "$PREFIX"
