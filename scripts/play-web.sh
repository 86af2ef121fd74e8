#!/usr/bin/env bash
# Builds the game for a browser into build/web/ and serves it at http://127.0.0.1:8080/ on this
# machine (Ctrl+C stops the server). Installs what a fresh Debian machine lacks.
#   scripts/play-web.sh [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web/build.sh
exec python3 scripts/web/serve.py build/web "$@"
