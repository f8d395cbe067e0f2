#!/usr/bin/env bash
# The README's pictures under Xvfb: the start menu of the real game, then the rock room and the classical room
# as the autopilot plays them (the room switch forced half way). Written small, as JPEG, into <docs folder>.
# Usage: scripts/pictures.sh <build folder> <docs folder>
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
docs=$(mkdir -p "${2:-docs}" && cd "${2:-docs}" && pwd)
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
export SDL_AUDIODRIVER=dummy
# The game photographed keeps its records in the scratch folder, never the player's; the autopilot has its own.
export XDG_DATA_HOME=$shots/data

shrink() {  # shrink <png> <name>: 600 x 400, small enough to keep in the repository
  convert "$1" -resize 600x400 -strip -quality 82 "$docs/$2.jpg"
  echo "pictures: $docs/$2.jpg ($(stat -c %s "$docs/$2.jpg") bytes)"
}

# The menu: the game itself, photographed once its first picture is up, then ended with Escape.
cat >"$shots/menu.sh" <<'MENU'
#!/usr/bin/env bash
set -u
cd "$1" && ./tonalwayfarer >/dev/null 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --name '^Tonalwayfarer$' | head -n 1)
for _ in $(seq 1 60); do
  sleep 0.5
  import -window "$wid" "$2" 2>/dev/null &&
    [ "$(identify -format '%[fx:standard_deviation>0.05]' "$2")" = 1 ] && break
done
xdotool windowfocus --sync "$wid" keydown Escape; sleep 0.3; xdotool keyup Escape
wait $pid
MENU
chmod +x "$shots/menu.sh"
"$root/scripts/xvfb-exec.sh" "$shots/menu.sh" "$build/game" "$shots/menu.png"
shrink "$shots/menu.png" menu

# The rooms: frame 300 is well inside the rock room, frame 900 inside the classical room after the forced switch.
(cd "$build/game" && "$root/scripts/xvfb-exec.sh" ./tonalwayfarer-autopilot --switch-at 600 --frames 900 \
                      --shots "$shots" --every 300 >/dev/null) || true  # not won in 900 frames: status 1
shrink "$shots/shot000300.png" rockroom
shrink "$shots/shot000900.png" classicroom
