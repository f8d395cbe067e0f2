#!/usr/bin/env bash
# One browser test as a CTest entry: tests/web/TEST.py run on the page the build folder holds (BUILD_DIR/web, which
# `make web` writes), with its output kept in BUILD_DIR/web-TEST.log and its picture in BUILD_DIR/web-TEST.png.
# Without a page the test is skipped (status 77, CTest's SKIP_RETURN_CODE for these entries) with one line;
# with TW_WEB_REQUIRED=1, as `make test` sets it, a missing page fails instead.
# Usage: tests/web/page_test.sh BUILD_DIR TEST [ARG...]
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR TEST [ARG...]" >&2; exit 2; }
build=$1
name=$2
shift 2
page=$build/web
if [ ! -f "$page/index.html" ] || [ ! -f "$page/tonalwayfarer.wasm" ]; then
  if [ "${TW_WEB_REQUIRED:-0}" = 1 ]; then
    echo "$name: no page in $page, though this run needs it (scripts/build-web.sh builds it)"
    exit 1
  fi
  echo "$name: skipped, no page in $page ('make web' builds it)"
  exit 77
fi
/usr/bin/python3 "$(dirname "$0")/$name.py" "$page" "$build/web-$name.png" "$@" 2>&1 | tee "$build/web-$name.log"
