#!/usr/bin/env bash
# Builds the browser page into BUILD_DIR/web (index.html, tonalwayfarer.js, .wasm, .data): the wasm libraries
# first (scripts/web-deps.sh, at once when they are in place), then src/ with emcc through CMake, with the
# data of the desktop build in BUILD_DIR/game, which must have run its assets target.
# Usage: scripts/build-web.sh BUILD_DIR [JOBS]
set -euo pipefail

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 BUILD_DIR [JOBS]" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${2:-1}"
"$root/scripts/web-deps.sh" "$1"
build="$(cd "$1" && pwd)"
[ -d "$build/game/res" ] || { echo "$0: no $build/game/res; build the desktop assets target first" >&2; exit 1; }

# emcc runs its JavaScript optimizer under Debian's node, which finds acorn only here.
NODE_PATH="$(dirname "$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$')")")"
export NODE_PATH
# emcc's wrapper runs whatever `python3` PATH finds first; a pyenv shim there costs each emcc call a dozen shells.
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"

emcmake cmake -S "$root" -B "$build/web" -DCMAKE_BUILD_TYPE=Release \
  -DTW_WEB_PREFIX="$build/web-deps/prefix" -DTW_GAME_DATA="$build/game" >/dev/null
cmake --build "$build/web" -j"$jobs"
echo "Built: $build/web/index.html (serve the folder over HTTP; tests/web/run_game.py plays it headless)"
