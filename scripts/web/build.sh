#!/usr/bin/env bash
# Builds the web release of the game into build/web/ (a folder of static files): installs what
# a fresh Debian machine lacks, builds SDL2 and Bullet for the web once (cached outside the
# clone, see deps.sh), then the game with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/../.."
KAVO_WEB_PACKAGES=1 scripts/install-deps.sh
# Debian's emscripten finds Debian's JavaScript modules (acorn) only through NODE_PATH.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
prefix="$(scripts/web/deps.sh | tail -1)"
export KAVO_WEB_DEPS="$prefix"
# Objects kept by ccache are found again from another clone: paths inside the clone are hashed
# relative to it.
export CCACHE_BASEDIR="$(pwd)"
jobs="${KAVO_WEB_JOBS:-$(nproc)}"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "web build: $(pwd)/build/web"
