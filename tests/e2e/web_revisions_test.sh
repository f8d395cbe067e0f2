#!/usr/bin/env bash
# web-deps.sh --choose-revisions against a fake apt-cache printing canned `madison` lines: each library takes the
# newest Debian revision of its pinned upstream version (whatever order the lines come in, and never a newer
# upstream version), the revision before it once the newest is left out after a failed download, and the choice
# stops, naming what the lists hold, when every revision is left out.
# Usage: web_revisions_test.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
web_deps="$here/../../scripts/web-deps.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin"
export XDG_CACHE_HOME="$scratch/cache" PATH="$scratch/bin:$PATH"
unavailable="$XDG_CACHE_HOME/tonalwayfarer/web-deps/apt/unavailable"
mkdir -p "$(dirname "$unavailable")"

main=http://deb.debian.org/debian
sec=http://deb.debian.org/debian-security
cat > "$scratch/madison" <<EOS
      zlib | 1:1.2.13.dfsg-1 | $main bookworm/main Sources
    bullet | 3.24+dfsg-2 | $main bookworm/main Sources
    bullet | 3.24+dfsg-2 | $main bookworm/main amd64 Packages
    assimp | 5.2.5~ds0-1 | $main bookworm/main Sources
  freetype | 2.12.1+dfsg-5+deb12u3 | $main bookworm-updates/main Sources
  freetype | 2.12.1+dfsg-5 | $main bookworm/main Sources
  freetype | 2.13.0+dfsg-1 | $main bookworm-backports/main Sources
  freetype | 2.12.1+dfsg-5+deb12u4 | $sec bookworm-security/main Sources
  freetype | 2.12.1+dfsg-6 | $main bookworm/main amd64 Packages
   libsdl2 | 2.26.5+dfsg-1 | $main bookworm/main Sources
libsdl2-mixer | 2.6.2+dfsg-1 | $main bookworm/main Sources
EOS
cat > "$scratch/bin/apt-cache" <<EOS
#!/bin/sh
[ "\$1" = madison ] || { echo "fake apt-cache: only madison" >&2; exit 100; }
cat "$scratch/madison"
EOS
chmod +x "$scratch/bin/apt-cache"

failures=0
# expect <case> <left out, one a line> <status> <what the output must hold>...: whole lines ("LIB REVISION")
# when the choice is to succeed, else parts of the message.
expect() {
  local case=$1 left_out=$2 want_status=$3 status=0 out want match=-qxF
  [ "$want_status" = 0 ] || match=-qF
  shift 3
  if [ -n "$left_out" ]; then printf '%s\n' "$left_out" > "$unavailable"; else rm -f "$unavailable"; fi
  out="$("$web_deps" --choose-revisions 2>&1)" || status=$?
  for want in "$@"; do
    if ! grep $match -- "$want" <<<"$out"; then
      echo "FAILED: $case: no \"$want\" in:"; sed 's/^/    /' <<<"$out"; failures=$((failures + 1)); return
    fi
  done
  if [ "$status" != "$want_status" ]; then
    echo "FAILED: $case: status $status, expected $want_status:"; sed 's/^/    /' <<<"$out"
    failures=$((failures + 1)); return
  fi
  echo "ok: $case"
}

expect "the newest revision of each pinned version" "" 0 \
  "zlib 1:1.2.13.dfsg-1" "bullet 3.24+dfsg-2" "assimp 5.2.5~ds0-1" "freetype 2.12.1+dfsg-5+deb12u4" \
  "sdl2 2.26.5+dfsg-1" "mixer 2.6.2+dfsg-1"
expect "the newest left out after a failed download" "freetype=2.12.1+dfsg-5+deb12u4" 0 \
  "freetype 2.12.1+dfsg-5+deb12u3" "zlib 1:1.2.13.dfsg-1"
expect "the two newest left out" $'freetype=2.12.1+dfsg-5+deb12u4\nfreetype=2.12.1+dfsg-5+deb12u3' 0 \
  "freetype 2.12.1+dfsg-5"
expect "every revision left out" \
  $'freetype=2.12.1+dfsg-5+deb12u4\nfreetype=2.12.1+dfsg-5+deb12u3\nfreetype=2.12.1+dfsg-5' 1 \
  "web-deps: the archive serves no Debian 12 revision of freetype 2.12.1+dfsg" \
  "not downloadable: 2.12.1+dfsg-5+deb12u4 2.12.1+dfsg-5+deb12u3 2.12.1+dfsg-5"
[ "$failures" = 0 ]
