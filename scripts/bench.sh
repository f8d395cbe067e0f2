#!/usr/bin/env bash
# Runs the benchmark on Mesa's software renderer under Xvfb and writes <build>/bench.json.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/$build/game"
SDL_AUDIODRIVER=dummy "$root/scripts/xvfb-exec.sh" ./tonalwayfarer-bench --json "$root/$build/bench.json"
echo "figures written to $build/bench.json"
