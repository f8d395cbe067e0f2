#!/usr/bin/env bash
# --help and --version: their text on stdout, status 0, no window (no display is given). Any other command line
# still starts the game, which without a display ends with status 1 as it always did.
# Usage: command_line.sh <game executable> <version>
set -u
. "$(dirname "$0")/checks.sh"
game=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A game that does start keeps its records in the test's folder, never the developer's.
export XDG_DATA_HOME=$out/data
run() {  # run <arguments...>: stdout, stderr and status of the game without a display
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" "$@" >"$out/stdout" 2>"$out/stderr"
  status=$?
}

run --version
check "--version ends with status 0" test "$status" = 0
check "--version prints the name and the project's version" test "$(cat "$out/stdout")" = "tonalwayfarer $version"
check "--version writes nothing on stderr" test ! -s "$out/stderr"

run --help
check "--help ends with status 0" test "$status" = 0
check "--help prints the usage line" grep -q '^Usage: tonalwayfarer \[width height fullscreen refreshrate\]$' "$out/stdout"
check "--help names both options" grep -q -- '--help | --version' "$out/stdout"
check "--help writes nothing on stderr" test ! -s "$out/stderr"
check "--help names the player's folder option" grep -q -- '--data-dir DIR' "$out/stdout"
check "--help names --records" grep -q -- '--records ' "$out/stdout"
check "--help names --render-scale" grep -q -- '--render-scale auto|100|75|50' "$out/stdout"
check "--help names --reset-settings" grep -q -- '--reset-settings' "$out/stdout"
check "--help names the settings file" grep -q -- 'settings.json' "$out/stdout"
check "--help names the options screen" grep -q 'O on the start menu or in the pause opens the options screen' "$out/stdout"
check "--help names the pause key" grep -q 'P pause and resume' "$out/stdout"
check "--help names the ghost key" grep -q 'G show or hide the ghost' "$out/stdout"
check "--help names play again" grep -q 'Enter play again' "$out/stdout"

# The keys and options of the run clock, the records and the ghost are in the manual and the README as well.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
manual=$source_dir/packaging/tonalwayfarer.6
readme=$source_dir/README.md
for key in P G Enter; do
  check "the manual lists the key $key" grep -q "^\.B $key\$" "$manual"
  check "the README lists the key $key" grep -q "^| $key |" "$readme"
done
check "the manual describes --records" grep -qxF '.B \-\-records' "$manual"
check "the manual describes --data-dir" grep -qF '.BI \-\-data\-dir' "$manual"
check "the manual describes --render-scale" grep -qF '.BR \-\-render\-scale " " auto' "$manual"
check "the manual describes --reset-settings" grep -qxF '.B \-\-reset\-settings' "$manual"
check "the manual names settings.json" grep -qF 'settings.json' "$manual"
check "the manual lists the options screen's key" grep -q '^the options screen, on the start menu or in the pause' "$manual"
check "the README lists the options screen's key" grep -q '^| O | options screen' "$readme"
for option in --records --data-dir --reset-settings settings.json --render-scale; do
  check "the README describes $option" grep -qF -- "$option" "$readme"
done

# These are not requests for information: the game tries to open its window and cannot.
for args in "--help extra" "--version 1 2 3" "-h" "--HELP" "help" "--reset-settings 800 600 0 60"; do
  # shellcheck disable=SC2086
  run $args
  check "'$args' starts the game as before (status 1 without a display)" test "$status" = 1
  check "'$args' prints no usage" test ! -s "$out/stdout" -o -z "$(grep Usage "$out/stdout")"
done

# The scale is taken out before the window's four settings are read; a word it does not know ends the start with
# one line, before any window is asked for.
run --render-scale 60 640 480 0 60
check "an unknown render scale ends with status 1" test "$status" = 1
check "an unknown render scale is named on stderr" grep -q 'Invalid render scale' "$out/stderr"
run 640 480 0 60 --render-scale 50
check "a known render scale starts the game as before (status 1 without a display)" test "$status" = 1
check "a known render scale is taken, not read as a bad setting" test -z "$(grep Invalid "$out/stderr")"
run --render-scale 50 0 480 0 60
check "with a render scale the four window settings are still read" grep -q 'Invalid window size 0x480' "$out/stderr"

checks_summary
