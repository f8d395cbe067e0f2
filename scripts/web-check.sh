#!/usr/bin/env bash
# The browser half of `make test`: builds the page (scripts/build-web.sh, the wasm libraries first when they
# are not yet in BUILD_DIR/web-deps) and plays it in headless Chromium through every tests/web/run_*.py.
# Usage: scripts/web-check.sh BUILD_DIR [JOBS]     (BUILD_DIR: a desktop build whose assets target has run)
# Each test is run as `run_NAME.py PAGE_DIR SHOT.png`, its output kept in BUILD_DIR/web-run_NAME.log.
set -euo pipefail

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 BUILD_DIR [JOBS]" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
"$root/scripts/install-deps.sh" web webtest
"$root/scripts/build-web.sh" "$build" "${2:-$(nproc)}"

failed=0
for t in "$root"/tests/web/run_*.py; do
  name="$(basename "$t" .py)"
  echo "web-check: $name"
  TIMEFORMAT="web-check: $name took %0R s"
  time /usr/bin/python3 "$t" "$build/web" "$build/web-$name.png" > "$build/web-$name.log" 2>&1 || failed=1
  tail -n 5 "$build/web-$name.log"
done
[ "$failed" -eq 0 ] || { echo "web-check: FAILED (the whole logs are in $build/web-run_*.log)"; exit 1; }
echo "web-check: passed"
