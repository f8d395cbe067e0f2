#!/usr/bin/env bash
# The whole game played by the autopilot through the real frame function: all ten good notes of the rock
# room, the plectrum, the room switch, all ten of the classical room, its goal item and the game-won screen,
# without touching a bad note. Frames are fixed at 1/60 s, so a run repeats itself exactly. The win is kept in
# the records of a folder of the test's own, which `tonalwayfarer --records` then reads back.
# With --runs N the game is won N times in a row in one process, each run started from the game-won screen, and
# every run must meet the first one's room switch, win and clock exactly.
# Usage: autopilot_e2e.sh <game folder> [--droid] [--runs N]; needs DISPLAY (run through scripts/xvfb-exec.sh).
set -u
. "$(dirname "$0")/checks.sh"
game_dir=$1
shift
cd "$game_dir" || exit 1
work=$(mktemp -d)
log=$work/log
trap 'rm -rf "$work"' EXIT

./tonalwayfarer-autopilot --size 400 300 --data-dir "$work/data" "$@" >"$work/whole" 2>&1
status=$?
./tonalwayfarer --records --data-dir "$work/data" >"$work/records" 2>&1
# With --runs N the first run's events are the ones checked below; the runs' own lines are compared after.
sed '/: new run from the rock room$/,$d' "$work/whole" >"$log"
runs=1
previous=
for arg in "$@"; do
  [ "$previous" = --runs ] && runs=$arg
  previous=$arg
done


switch_frame=$(sed -n 's/^frame \([0-9]*\): room switch to the classical room$/\1/p' "$log" | head -n 1)
won_frame=$(sed -n 's/^frame \([0-9]*\): game won$/\1/p' "$log" | head -n 1)
# Notes collected before and after the room switch.
rock_notes=$(awk '/room switch/ {exit} /note collected/ {n++} END {print n + 0}' "$log")
classic_notes=$(awk '/room switch/ {after = 1; next} after && /note collected/ {n++} END {print n + 0}' "$log")
rock_last=$(awk '/room switch/ {exit} /note collected/ {last = $0} END {print last}' "$log")
classic_last=$(awk '/room switch/ {after = 1; next} after && /note collected/ {last = $0} END {print last}' "$log")

# The run's clock as the autopilot printed it: "run 1: won, clock 3:02.15 (10929 steps), ..."
clock_steps=$(sed -n 's/^run 1: won, clock [0-9:.]* (\([0-9]*\) steps).*$/\1/p' "$log")
vehicle=character
for arg in "$@"; do [ "$arg" = --droid ] && vehicle=droid; done

status_zero() { [ "$status" = 0 ]; }
# The whole game's record is the run's clock to the step (world seconds are steps / 60), with its vehicle.
game_record_is_the_clock() {
  [ -n "$clock_steps" ] && python3 - "$work/data/records.json" "$clock_steps" "$vehicle" <<'PY'
import json, sys
game = json.load(open(sys.argv[1]))["game"]
sys.exit(0 if abs(game["seconds"] * 60 - int(sys.argv[2])) < 1e-6 and game["vehicle"] == sys.argv[3] else 1)
PY
}
records_list_the_game() { grep -qE "^  whole game +[0-9:.]+  $vehicle " "$work/records"; }
has_frame() { [ -n "$1" ]; }
ten_notes() { [ "$1" = 10 ] && [[ "$2" == *"(10/10)" ]]; }
no_bad_note() { ! grep -q "bad note hit" "$log"; }
in_order() { [ -n "$switch_frame" ] && [ -n "$won_frame" ] && [ "$switch_frame" -lt "$won_frame" ]; }

check "the autopilot ends with status 0 (game won)" status_zero
check "all ten good notes of the rock room" ten_notes "$rock_notes" "$rock_last"
check "the plectrum switches to the classical room" has_frame "$switch_frame"
check "all ten good notes of the classical room" ten_notes "$classic_notes" "$classic_last"
check "the goal item wins the game after the switch" in_order
check "no bad note touched" no_bad_note
check "the records hold the run's clock time as the whole game's" game_record_is_the_clock
check "tonalwayfarer --records lists the whole game's time" records_list_the_game

# "run 2: won, clock 2:42.90 (9774 steps), room switch at frame 3093 and win at frame 9775 of the run, ..."
run_course() { sed -n "s/^run $1: \(won, clock .* of the run\),.*$/\1/p" "$work/whole"; }
every_run_is_the_first() {
  local first n
  first=$(run_course 1)
  [ -n "$first" ] || return 1
  for n in $(seq 2 "$runs"); do
    [ "$(run_course "$n")" = "$first" ] || { echo "run $n: $(run_course "$n")"; echo "run 1: $first"; return 1; }
  done
}
if [ "$runs" -gt 1 ]; then
  check "every run played again wins in the same frames and time as the first" every_run_is_the_first
fi

if [ -n "$switch_frame" ] && [ -n "$won_frame" ]; then
  echo "frames: rock room $switch_frame, classical room $((won_frame - switch_frame)), total $won_frame"
fi
if [ "$failed" -gt 0 ]; then
  echo "--- autopilot output (events only)"
  grep -v '^trace\|^layout' "$log" | tail -n 60
fi
checks_summary
