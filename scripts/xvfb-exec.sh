#!/usr/bin/env bash
# Runs a command on a private Xvfb display (24-bit, larger than the window) on Mesa's software renderer.
# Xvfb picks a free display number itself (-displayfd), so parallel test processes never collide.
set -u
tmp=$(mktemp -d)
exec 3<> "$tmp/fd"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
# Xvfb names its display once it listens: within a tenth of a second on a quiet machine, but many seconds when
# a parallel build and other tests share the two cores, so the wait is long and ends as soon as the name is in.
# The name is whole once its line ends.
for _ in $(seq 1 1200); do
  if [ "$(tail -c 1 "$tmp/fd" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ]; then
    num=$(tr -d '\n' <"$tmp/fd")
    break
  fi
  kill -0 $xvfb 2>/dev/null || break
  sleep 0.05
done
if [ -z "${num:-}" ]; then
  echo "xvfb-exec: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; kill $xvfb 2>/dev/null; rm -rf "$tmp"; exit 1
fi
export DISPLAY=":$num"
export GALLIUM_DRIVER=llvmpipe
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
status=$?
kill $xvfb 2>/dev/null
wait $xvfb 2>/dev/null
rm -rf "$tmp"
exit $status
