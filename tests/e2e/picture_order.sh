#!/usr/bin/env bash
# The faster passes draw the same picture as the game first did: the autopilot plays the whole route twice, once
# drawing the way the game first did (--reference-passes), and every tenth frame of both must be equal within
# rounding, from the rock room through the translucent tiles of the classical room to the game-won screen, with
# particle bursts and the help screen among them.
# Usage: picture_order.sh <game folder> <source folder>; needs DISPLAY (run through scripts/xvfb-exec.sh).
set -u
. "$(dirname "$0")/checks.sh"
game_dir=$1
source_dir=$2
cd "$game_dir" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
every=10

play() {  # play <name> [autopilot options...]
  local name=$1; shift
  ./tonalwayfarer-autopilot --size 400 300 --shots "$work/$name" --every $every --help-every 70 "$@" \
    >"$work/$name.log" 2>&1
  echo $? >"$work/$name.status"
}
play reference --reference-passes &
play faster &
wait


won() { [ "$(cat "$work/$1.status")" = 0 ]; }
# The same lines but the traces and the resident memory, which two processes never share to the KiB.
play_lines() { grep -v '^trace' "$work/$1.log" | sed 's/, [0-9]* KiB resident$//'; }
same_play() { diff <(play_lines reference) <(play_lines faster) >/dev/null; }
# A burst sparkles for 0.2 s (12 frames) after the frame that collects the note.
burst_photographed() {
  awk -v every=$every '/note collected/ { f = $2 + 0; for (s = f + 1; s <= f + 12; s++) if (s % every == 0) n++ }
                       END { exit !(n > 0) }' "$work/faster.log"
}
# A picture every tenth frame of the play, then the autopilot's eight of the game-won screen, one every tenth
# frame after the win too: the count the play's own last line fixes.
won_screen_shots=8
pictures_taken() {
  local frames
  frames=$(sed -n 's/^won after \([0-9][0-9]*\) frames.*/\1/p' "$work/faster.log")
  echo $(( ${frames:-0} / every + won_screen_shots ))
}
pictures_equal() {
  "$source_dir/tests/e2e/picture_compare.py" "$work/reference" "$work/faster" --count "$(pictures_taken)"
}

check "the reference play wins" won reference
check "the faster play wins" won faster
check "both plays take the same route" same_play
check "a particle burst is among the pictures" burst_photographed
check "every picture equal within rounding" pictures_equal
checks_summary
