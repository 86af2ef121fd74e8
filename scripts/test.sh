#!/usr/bin/env bash
# Installs what is missing, builds everything with sanitizers and warnings as errors,
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
KAVO_TEST_DEPS=1 scripts/install-deps.sh
# ccache (installed above) keeps compiled objects outside the clone; paths inside the clone hash
# relative to it, so another clone of the same commit compiles nothing again.
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
cmake --preset ci >/dev/null
cmake --build --preset ci
# The optimised game and tools (build/release), made before the tests: the package check and the
# balance check below run them, and the catalog test builds its large sets with this kavo-sim
# (the sanitizers take over a minute for each of them).
scripts/build-release.sh
export KAVO_LARGE_SET_TOOLS_DIR="$(pwd)/build/release"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --preset ci -j "$(nproc)"
# The Debian package, made from the optimised game and tools built above, unpacked and started
# as installed; the web bundle of a stand-in.
scripts/check-package.sh
# The economy's balance: the 10-minute player's 60 days at a person's pace on the optimised
# kavo-sim built above (build/release), against tests/balance/ten_minutes.txt (about a minute
# on two cores).
tests/balance/check.sh build/release/kavo-sim
# The web build (warnings as errors; SDL2 and Bullet for the web cached outside the clone) and
# its browser tests in headless Chromium; KAVO_WEB_TESTS=0 leaves this out.
if [ "${KAVO_WEB_TESTS:-1}" != 0 ]; then
  echo "== web build"
  scripts/web/build.sh
  echo "== web tests (headless Chromium)"
  python3 tests/web/run_web_tests.py --build build/web --desktop build/ci/kavo
fi
# Every reader of outside data, fuzzed for a short while under the sanitizers (clang build in
# build/fuzz); KAVO_FUZZ_SECONDS=0 leaves this out.
if [ "${KAVO_FUZZ_SECONDS:-20}" != 0 ]; then
  KAVO_FUZZ_JOBS="$(nproc)" scripts/fuzz.sh "${KAVO_FUZZ_SECONDS:-20}"
fi
