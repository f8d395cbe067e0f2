#!/usr/bin/env bash
# Runs a command on a private Xvfb display (24-bit, larger than the window) on Mesa's software renderer.
# Xvfb picks a free display number itself (-displayfd), so parallel test processes never collide.
set -u
tmp=$(mktemp -d)
exec 3<> "$tmp/fd"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do
  num=$(cat "$tmp/fd" 2>/dev/null | tr -d '\n')
  [ -n "$num" ] && break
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
