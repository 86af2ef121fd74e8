#!/usr/bin/env bash
# Builds the optimised game and its tools (no tests, no benchmarks) into build/release/, the
# build that the package is made from and that other CI steps can run. Extra arguments are
# more targets to build. Prints the build's CPU time on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release -DKAVO_BENCH=OFF >/dev/null
targets=(kavo kavo-save kavo-sim kavo-model kavo-content "$@")
TIMEFORMAT='release build: %U s user, %S s system, %R s wall'
time cmake --build --preset release --target "${targets[@]}" ${KAVO_BUILD_JOBS:+-j "$KAVO_BUILD_JOBS"}
