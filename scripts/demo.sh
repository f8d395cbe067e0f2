#!/usr/bin/env bash
# Records a whole play-through by the autopilot under Xvfb: a screenshot every half second of game time,
# assembled into <build>/demo.mp4.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
cd "$build/game"
SDL_AUDIODRIVER=dummy "$root/scripts/xvfb-exec.sh" ./tonalwayfarer-autopilot --shots "$shots" --every 30
ffmpeg -loglevel error -y -framerate 8 -pattern_type glob -i "$shots/shot*.png" \
       -vf "scale=960:-2" -c:v libx264 -pix_fmt yuv420p "$root/$build/demo.mp4"
echo "demo: $root/$build/demo.mp4 ($(ls "$shots" | wc -l) frames)"
