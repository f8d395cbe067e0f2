#!/usr/bin/env bash
# The browser build against the desktop build on this machine, a benchmark that prints figures: builds the page
# (scripts/build-web.sh), then tests/web/bench_web.py plays the autopilot's route in headless Chromium and
# natively under Xvfb and writes BUILD_DIR/bench-web.json (frame times per room and their ratios, the page's
# transfer size, the time to the start menu, the world's pace on the real clock, memory).
# Usage: scripts/bench-web.sh BUILD_DIR [JOBS] [bench_web.py options: --size W H, --frames N, --seconds S]
# BUILD_DIR is a desktop build whose assets, shaders and tonalwayfarer-autopilot targets have been built.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [JOBS] [--size W H] [--frames N] [--seconds S]" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
shift
jobs="$(nproc)"
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then jobs="$1"; shift; fi
[ -x "$build/game/tonalwayfarer-autopilot" ] || { echo "$0: no $build/game/tonalwayfarer-autopilot" >&2; exit 1; }
"$root/scripts/install-deps.sh" web webtest
"$root/scripts/build-web.sh" "$build" "$jobs"
echo "bench-web: load average $(cut -d' ' -f1-3 /proc/loadavg) before the run"
/usr/bin/python3 "$root/tests/web/bench_web.py" "$build/web" "$build/game" "$build/bench-web.json" "$@"
