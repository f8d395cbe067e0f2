#!/usr/bin/env bash
# Builds the browser smoke page into BUILD_DIR/web-smoke (index.html, smoke.js, smoke.wasm, smoke.data),
# after making sure the wasm libraries are in BUILD_DIR/web-deps/prefix.
# Usage: tests/web/smoke/build.sh BUILD_DIR
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
"$root/scripts/web-deps.sh" "$1"
build="$(cd "$1" && pwd)"
prefix="$build/web-deps/prefix"
out="$build/web-smoke"

# emcc runs its JavaScript optimizer under Debian's node, which finds acorn only here.
NODE_PATH="$(dirname "$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$')")")"
export NODE_PATH

rm -rf "$out"
mkdir -p "$out/data/fonts"
# The font comes from its Debian package at build time, as for the game.
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$out/data/fonts/"
cp "$here/index.html" "$out/"

# By path, not -l: emcc takes -lSDL2 (and a few other names) as a request for its own downloaded port.
libs=(libassimp.a libminizip.a libBulletDynamics.a libBulletCollision.a libLinearMath.a libfreetype.a
      libSDL2_mixer.a libSDL2.a libz.a)
# -fexceptions: Assimp reports failed imports by a throw it catches itself, which needs catching at link too.
em++ -O2 -std=c++17 -fexceptions -Wall -Wextra \
  -I"$prefix/include" -I"$prefix/include/bullet" -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" \
  "$here/smoke.cpp" -o "$out/smoke.js" \
  "${libs[@]/#/$prefix/lib/}" \
  -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 \
  --pre-js "$root/scripts/web-sdl2-audio-resume.js" --preload-file "$out/data/fonts@/fonts"
echo "web smoke page: $out/index.html"
