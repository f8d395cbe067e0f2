# Sourced by the end-to-end scripts: named checks, counted into the closing "N passed, N failed" line.
# A script that keeps a log of the game sets check_log to it, and a failed check shows the log's tail.
passed=0
failed=0
check_log=""

check() {  # check <name> <command...>
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "ok: $name"
  else
    failed=$((failed + 1)); echo "FAILED: $name"
    if [ -n "$check_log" ] && [ -f "$check_log" ]; then tail -n 20 "$check_log"; fi
  fi
}

# Prints the closing line; its status is the run's verdict.
checks_summary() { echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; }
