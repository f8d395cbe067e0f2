#!/usr/bin/env bash
# Compares the wasm libraries two runs of scripts/web-deps.sh installed, e.g. one whose configure ran every
# check (--record-checks) and one that used the recorded answers: the same files, the same headers (the
# generated SDL_config.h, ftoption.h... among them), the same pkg-config and CMake files once each prefix's
# own path is set aside, and the same symbols, defined and undefined, in each object of each library.
# Prints what differs and fails if anything does.
# Usage: scripts/web-deps-compare.sh BUILD_DIR_A BUILD_DIR_B
set -euo pipefail
shopt -s inherit_errexit

[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR_A BUILD_DIR_B" >&2; exit 2; }
a="$(cd "$1/web-deps/prefix" && pwd)"
b="$(cd "$2/web-deps/prefix" && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# Every file of PREFIX as text: headers and text files with the prefix's path replaced, each archive as the
# symbols of its members (name and kind, not addresses).
describe() {
  local p="$1" f
  (cd "$p" && find . -type f | LC_ALL=C sort) | while read -r f; do
    echo "=== $f"
    case "$f" in
      *.a) llvm-nm-14 --print-file-name "$p/$f" 2>/dev/null | sed "s|^$p/||" |
             awk 'NF == 4 { print $1, $3, $4; next } { print }' | LC_ALL=C sort ;;
      *) if grep -Iq . "$p/$f" || [ ! -s "$p/$f" ]; then sed "s|$p|PREFIX|g" "$p/$f"; else sha256sum < "$p/$f"; fi ;;
    esac
  done
}

describe "$a" > "$out/a"
describe "$b" > "$out/b"
if diff -u "$out/a" "$out/b" > "$out/diff"; then
  echo "web-deps: same libraries: $(grep -c '^=== ' "$out/a") files, $(grep -c ' [A-Za-z] ' "$out/a") symbols"
else
  head -n 100 "$out/diff"
  echo "web-deps: the libraries differ ($(grep -c '^[-+][^-+]' "$out/diff") lines)" >&2
  exit 1
fi
