#!/usr/bin/env bash
# --records: the records of the player's folder ($XDG_DATA_HOME/tonalwayfarer, or the folder --data-dir names) on
# stdout, status 0, no window (no display is given); it creates nothing where there are no records yet.
# Usage: records_command_line.sh <game executable>
set -u
. "$(dirname "$0")/checks.sh"
game=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {  # run <arguments...>: stdout, stderr and status of the game without a display, its data home in $out
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$out/data" HOME="$out/home" "$game" "$@" \
    >"$out/stdout" 2>"$out/stderr"
  status=$?
}

run --records
check "--records with no records yet ends with status 0" test "$status" = 0
check "--records names the file" grep -qF "Records in $out/data/tonalwayfarer/records.json:" "$out/stdout"
check "--records shows no time yet for each of the three" test "$(grep -c 'none yet$' "$out/stdout")" = 3
check "--records writes nothing on stderr" test ! -s "$out/stderr"
check "--records creates no folder" test ! -e "$out/data"

mkdir -p "$out/data/tonalwayfarer"
cat >"$out/data/tonalwayfarer/records.json" <<'JSON'
{
  "version": 1,
  "game": {"seconds": 312.45, "vehicle": "droid", "date": "2026-12-14"},
  "rock": {"seconds": 75.51666666666667, "vehicle": "character", "date": "2026-12-13"}
}
JSON
run --records
check "--records ends with status 0" test "$status" = 0
check "--records shows the whole game's time" grep -qE '^  whole game +5:12\.45  droid +2026-12-14$' "$out/stdout"
check "--records shows the rock room's time" grep -qE '^  rock room +1:15\.51  character +2026-12-13$' "$out/stdout"
check "--records shows no classical time yet" grep -qE '^  classical room +none yet$' "$out/stdout"
check "--records writes nothing on stderr" test ! -s "$out/stderr"

mkdir -p "$out/elsewhere"
cp "$out/data/tonalwayfarer/records.json" "$out/elsewhere/"
sed -i 's/312.45/299.5/' "$out/elsewhere/records.json"
cd "$out"; run --data-dir elsewhere --records; cd - >/dev/null
check "--data-dir before --records ends with status 0" test "$status" = 0
check "--data-dir names the folder, relative to the working directory" \
  grep -qF "Records in $out/elsewhere/records.json:" "$out/stdout"
check "--data-dir's records are the ones shown" grep -qE '^  whole game +4:59\.50 ' "$out/stdout"

echo "not json" >"$out/data/tonalwayfarer/records.json"
run --records
check "--records with a damaged file still ends with status 0" test "$status" = 0
check "--records says in one line that the file was damaged" test "$(wc -l <"$out/stderr")" = 1
check "--records keeps the damaged file aside" test -f "$out/data/tonalwayfarer/records.json.bad"
check "--records then shows fresh records" test "$(grep -c 'none yet$' "$out/stdout")" = 3

# With anything else on the command line the game starts as it always did: no display, status 1.
for args in "--records extra" "--records --data-dir" "--records 1 2 3"; do
  # shellcheck disable=SC2086
  run $args
  check "'$args' starts the game as before (status 1 without a display)" test "$status" = 1
  check "'$args' prints no records" test -z "$(grep 'Records in' "$out/stdout")"
done

checks_summary
