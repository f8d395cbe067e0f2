#!/usr/bin/env bash
# End-to-end checks of the real game under Xvfb: window, menu, keys, picture, exit statuses.
# Usage: game_e2e.sh <game folder>; needs DISPLAY (run through scripts/xvfb-exec.sh).
set -u
. "$(dirname "$0")/checks.sh"
game_dir=$1
cd "$game_dir" || exit 1
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
# The game keeps its records in a folder of this test's own, never in the developer's.
export XDG_DATA_HOME=$shots/data
check_log=$shots/log

start_game() {
  # A background job of a script starts with SIGINT ignored, which the game respects; give it the default so
  # that the signal checks below reach it as they would from a terminal.
  env --default-signal=INT ./tonalwayfarer "$@" >"$shots/log" 2>&1 &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --name '^Tonalwayfarer$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && xdotool windowfocus --sync "$wid" 2>/dev/null
  # A loaded machine may take a while to show the first picture: wait for it rather than for a fixed time.
  for _ in $(seq 1 30); do
    sleep 0.5
    shot first && not_blank first && break
  done
}

# How long the game may take to answer a key or a signal on a loaded machine; a game that takes longer hangs.
answer_limit=60

# Takes shots as <after>.png until one differs from <before>.png, for up to answer_limit seconds.
wait_changed() {  # wait_changed <before> <after>
  local waited=0
  while shot "$2" && ! differs "$1" "$2" && [ "$waited" -lt $((answer_limit * 2)) ]; do
    sleep 0.5; waited=$((waited + 1))
  done
}

# Holds <key> until the picture has changed: the game sees a held key only at its polls, and a busy machine may
# give it a frame a second, so a key held for a fixed time could fall between two of them.
hold_until_changed() {  # hold_until_changed <key> <before> <after>
  xdotool keydown "$1"
  wait_changed "$2" "$3"
  xdotool keyup "$1"
}

# Taps <key>, then waits until the picture has changed: for the toggles, which act when their key is let go. The
# game keeps a press that came and went between two of its polls, so the tap cannot be missed however slowly it
# runs.
tap_until_changed() {  # tap_until_changed <key> <before> <after>
  xdotool keydown "$1"; sleep 0.3; xdotool keyup "$1"
  wait_changed "$2" "$3"
}

# Holds <key> until the game has ended (up to answer_limit seconds); its status lands in $status.
hold_until_ended() {  # hold_until_ended <key>
  xdotool keydown "$1"
  wait_end "$answer_limit"
  xdotool keyup "$1" 2>/dev/null
}

# Waits up to $2 seconds for the game to end; its status lands in $status.
wait_end() {
  local limit=$1 waited=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1; waited=$((waited + 1))
    if [ "$waited" -ge $((limit * 10)) ]; then kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; status=timeout; return; fi
  done
  wait "$pid"; status=$?
}

shot() { import -window root "$shots/$1.png" 2>/dev/null; }
differs() {  # differs <a> <b>: more than 1% of the pixels changed
  local size changed
  size=$(identify -format '%w %h' "$shots/$1.png")
  changed=$(compare -metric AE -fuzz 3% "$shots/$1.png" "$shots/$2.png" null: 2>&1 | cut -d' ' -f1)
  awk -v c="$changed" -v s="$size" 'BEGIN { split(s, d, " "); exit !(c + 0 > d[1] * d[2] / 100) }'
}
status_is() { [ "$status" = "$1" ]; }
window_found() { [ -n "$wid" ]; }
not_blank() { [ "$(identify -format '%[fx:standard_deviation>0.05]' "$shots/$1.png")" = 1 ]; }
found_data_beside_itself() {
  grep -q "running from" "$shots/log" && ! grep -qE "Unable to|Failed to open|Texture loading failed" "$shots/log"
}

# A width of 0 cannot make a window: status 1.
./tonalwayfarer 0 800 0 60 >"$shots/log" 2>&1; status=$?
check "a width of 0 ends with status 1" status_is 1

# A size the window library cannot take, or a negative refresh rate, ends like a width of 0: one line of ours and
# status 1, before any window is asked for (without a display the window library would say something else).
for args in "-5 800 0 60" "800 -5 0 60" "0 800 0 60" "100000 100000 0 60" "16385 800 0 60" "1200 800 0 -1" \
            "abc 800 0 60"; do
  # shellcheck disable=SC2086
  env -u DISPLAY ./tonalwayfarer $args >"$shots/log" 2>&1; status=$?
  check "'$args' ends with status 1" status_is 1
  check "'$args' says why in one line" \
    grep -qxE "Invalid (window size -?[0-9]+x-?[0-9]+: width and height must be 1 to 16384|refresh rate -1: it must be 0 or more)" "$shots/log"
  check "'$args' prints nothing else" test "$(wc -l <"$shots/log")" -eq 1
done

# SIGTERM and SIGINT, in the menu or in play, end the game through the normal shutdown with status 0.
for signal in TERM INT; do
  for phase in menu play; do
    start_game
    if [ "$phase" = play ]; then shot before; hold_until_changed Return before after; fi
    kill -s "$signal" "$pid"
    wait_end "$answer_limit"
    check "SIG$signal in the $phase ends with status 0" status_is 0
  done
done

# Escape in the menu ends the game without playing.
start_game
check "the window opens with its title" window_found
shot menu
check "the menu shows a picture" not_blank menu
hold_until_ended Escape
check "Escape in the menu ends with status 0" status_is 0

# A whole short session: menu, play, help off, drive, quit.
start_game
shot menu2
hold_until_changed Return menu2 play
check "Enter leaves the menu" differs menu2 play
sleep 1
shot play
tap_until_changed F1 play nohelp
check "F1 hides the help screen" differs play nohelp
hold_until_changed w nohelp driven
check "holding W moves the picture" differs nohelp driven
hold_until_ended Escape
check "Escape ends play with status 0" status_is 0

# Started from elsewhere, the game finds its data beside the executable and says so in one line.
(cd / && "$game_dir/tonalwayfarer" >"$shots/log" 2>&1) &
pid=$!
wid=$(timeout 30 xdotool search --sync --name '^Tonalwayfarer$' 2>/dev/null | head -n 1)
[ -n "$wid" ] && xdotool windowfocus --sync "$wid" 2>/dev/null
hold_until_ended Escape
check "started from another folder it runs from its own" found_data_beside_itself

checks_summary
