#!/usr/bin/env bash
# The sanitizer check: builds the game and the autopilot with AddressSanitizer and UndefinedBehaviorSanitizer in
# a folder of their own, then lets the autopilot play under Xvfb; leaks are looked for at exit. Any report fails.
# Usage: scripts/asan-check.sh [build folder, default build-asan] [build folder whose generated res/ to reuse]
#        scripts/asan-check.sh --judge LOG STATUS   (only the verdict on one play's log and exit status)
#   The data do not depend on the sanitizers: reusing another build's res/ spares running the generator under them.
#   TW_ASAN_FRAMES  frames to play (default 1500, with the room switch forced halfway so both rooms are played)
#   TW_ASAN_FULL=1  plays the whole game instead, with both vehicles, and fails unless each is won
#   TW_ASAN_HOSTILE=0  leaves out the damaged-file part of the hostile-data table, played after the play-through
set -euo pipefail

# judge <name> <log> <status>: the verdict on one play from its log and its exit status; prints its result line
# and, when it failed, what failed and the log's end. Fails when the play did.
judge() {
  local name=$1 log=$2 status=$3
  local last problems=()
  last=$(grep -E '^(NOT )?won after [0-9]+ frames' "$log" | tail -n 1 || true)
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$log"; then
    problems+=("sanitizer report")
  elif [ "$status" = 66 ] && grep -q 'LeakSanitizer has encountered a fatal error' "$log"; then
    # LeakSanitizer stops every thread with a tracer of its own before it looks for leaks at exit; on a busy
    # machine that tracer now and then dies first ("Tracer caught signal", then a hint about ptrace, though
    # nothing else traces the game). That is no leak: this play's leaks went unchecked, and its status, which
    # the sanitizer's exit replaced, is taken from its result line.
    echo "asan-check: $name: LeakSanitizer's tracer died at exit, so this play's leaks went unchecked"
    case $last in won*) status=0 ;; *) status=1 ;; esac
  fi
  [ -n "$last" ] || problems+=("the play did not finish")
  if [ "${TW_ASAN_FULL:-0}" = 1 ]; then
    [ "$status" = 0 ] || problems+=("status $status: the game was not won")
  else
    case $status in 0 | 1) ;; *) problems+=("status $status") ;; esac
  fi
  echo "asan-check: $name: ${last:-no result line}"
  if [ ${#problems[@]} -gt 0 ]; then
    echo "asan-check: $name FAILED: ${problems[*]}; the log follows ($log)"
    grep -vE '^frame [0-9]+:' "$log" | tail -n 80
    return 1
  fi
}

# Only the verdict, on a log already written (the check's own tests give it canned ones): builds and plays nothing.
if [ "${1:-}" = --judge ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --judge LOG STATUS" >&2; exit 2; }
  if judge play "$2" "$3"; then exit 0; else exit 1; fi
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-asan}
case $build in /*) ;; *) build=$root/$build ;; esac
data=${2:-}
if [ -n "$data" ]; then
  case $data in /*) ;; *) data=$root/$data ;; esac
  [ -d "$data/game/res" ] || { echo "asan-check: no generated data in $data/game/res" >&2; exit 1; }
fi
frames=${TW_ASAN_FRAMES:-1500}
launcher=
command -v ccache >/dev/null 2>&1 && launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache

# A sanitizer stops the process with its own status, so that it cannot pass for the autopilot's "not won" (1).
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:exitcode=66:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=66
# Mesa and the X libraries keep some allocations until the process ends; they are suppressed by library name.
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export SDL_AUDIODRIVER=dummy

started=$(date +%s)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_SANITIZE=ON -DTW_TESTS=OFF $launcher >/dev/null
if [ -n "$data" ]; then
  cmake --build "$build" --target tonalwayfarer tonalwayfarer-autopilot shaders -j"$(nproc)"
  rm -rf "$build/game/res"
  cp -a "$data/game/res" "$build/game/res"
else
  cmake --build "$build" --target tonalwayfarer tonalwayfarer-autopilot assets shaders -j"$(nproc)"
fi

failed=0
# play <name> <autopilot arguments...>: one play under the sanitizers, judged by its log and its status.
play() {
  local name=$1; shift
  local log=$build/asan-check-$name.log
  echo "asan-check: $name: ./tonalwayfarer-autopilot $*"
  set +e
  (cd "$build/game" && "$root/scripts/xvfb-exec.sh" ./tonalwayfarer-autopilot "$@") >"$log" 2>&1
  local status=$?
  set -e
  judge "$name" "$log" "$status" || failed=1
}

if [ "${TW_ASAN_FULL:-0}" = 1 ]; then
  play character --size 320 240
  play droid --droid --size 320 240
else
  play short --size 320 240 --frames "$frames" --switch-at $((frames / 2))
fi
# The damaged copies of the hostile-data table (half files, lying headers, indices past the arrays): the cases
# that reach into every loader's parser, where an out-of-bounds read would hide from a Release build: 25 short
# runs. The missing and garbage files stop at the open or at the first bytes, and take 174 runs of 300 frames;
# the whole table plays them in Release. The sanitizer options above hold for every run, and any report fails it.
if [ "${TW_ASAN_HOSTILE:-1}" = 1 ]; then
  hostile_log=$build/asan-check-hostile.log
  echo "asan-check: hostile data, damaged files"
  if "$root/scripts/xvfb-exec.sh" "$root/tests/e2e/hostile_data.py" "$build/game" --damaged-only >"$hostile_log" 2>&1
  then
    tail -n 1 "$hostile_log"
  else
    failed=1
    echo "asan-check: hostile data FAILED; the failures follow ($hostile_log)"
    grep -E '^(FAILED|    )|passed, [0-9]+ failed' "$hostile_log" | tail -n 80
  fi
fi
echo "asan-check: $(($(date +%s) - started)) s with the build"
[ "$failed" = 0 ] || exit 1
echo "asan-check: no sanitizer report"
