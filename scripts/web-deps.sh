#!/usr/bin/env bash
# Builds the game's libraries as static WebAssembly libraries for the browser build, from Debian 12's own
# source packages, and installs them into BUILD_DIR/web-deps/prefix (include/, lib/, lib/pkgconfig/).
# Usage: scripts/web-deps.sh [--record-checks] BUILD_DIR
#        scripts/web-deps.sh --choose-revisions   (prints the revision each library would be built from, one
#                                                  "LIB REVISION" a line, from the cached lists as they are; builds,
#                                                  fetches and installs nothing)
#
# Versions: each library is pinned to its upstream version, the one Debian 12 ships, and built from the newest
# Debian revision of it that the archive serves in bookworm, bookworm-updates and bookworm-security, so that a
# security revision Debian replaces never breaks the build: the next run takes its successor. The source lists
# come through a private apt configuration in the cache below (the machine's own apt sources and lists stay
# untouched), fetched again once they are a day old, and at once when a revision they name cannot be downloaded.
# An upstream version the archive no longer serves at all stops the build, naming what it does serve.
#
# Stamps and the cache: a library's stamp names its upstream version, the Debian revision, emscripten's version,
# a digest of its recipe (the shell code that builds it and its recorded check answers) and the stamps of the
# libraries it is built against. BUILD_DIR/web-deps/stamps holds the stamps the prefix was put together from: a
# run where they all still hold returns at once. The built libraries are kept outside the build folder, one entry
# per stamp, in ${XDG_CACHE_HOME:-~/.cache}/tonalwayfarer/web-deps (libs/NAME-HASH: the installed files, the
# stamp and the build's logs; sources/: the downloaded source packages; apt/: the lists), so that `make clean` or
# a second clone on the same machine copies them instead of building them again, and only a library whose stamp
# changed is built. A lock per entry keeps two builds on one machine from building one entry at once (the second
# waits and takes it). The folder can be deleted at any time. Builds run with one job per core; TW_WEB_JOBS sets
# another number.
#
# Configure checks: SDL2's configure runs about 160 CMake checks, each a full emcc compile and link (2-3 s
# of CPU, most of it emcc's JavaScript glue), which was most of SDL2's cost. The answers of a full configure
# run are kept in scripts/web-deps/NAME-checks.cmake (SDL2's, and FreeType's two) and given to cmake -C, so
# CMake skips those checks. A file's key line names the upstream version, the emscripten package and a hash of
# the options it was recorded with; when one differs the file is left out, with a warning, and every check
# runs (a new Debian revision of the same upstream version keeps the answers). Only the check_* results are kept
# (no paths, options or versions). To record them again, after a new version, options or emscripten:
#   scripts/web-deps.sh --record-checks BUILD_A     (builds everything, running every check; rewrites them)
#   scripts/web-deps.sh BUILD_B                      (builds everything again with the new answers)
#   scripts/web-deps-compare.sh BUILD_A BUILD_B      (same headers, generated SDL_config.h among them, and the
#                                                    same symbols in every object of every library)
#
# Times, built with Debian's emscripten 3.1.6 on the shared 2-core machine, each library from nothing: wall and
# CPU (user + sys) time. Before: the recipe of one job and every check, while other builds ran (load 3 at the
# start, then 9-17): 51 min, CPU 1283 s. Then: 2 jobs (from nproc) and the recorded checks, sources already
# downloaded, an empty ccache, while other builds ran (load 12-20): 40 min wall in all, with 0.28 of a core for
# it on average, and CPU 669 s. Now: the same recipes from an empty cache, sources downloaded in the run, while
# other builds ran (load 9-15): 22 min wall in all, CPU 621 s. On an idle 2-core machine that comes to about 6
# minutes: half the CPU time plus the steps that use one core (unpacking, configure, archiving, install); the
# machine was never idle to measure it. Wall times here say more about the load.
#                                   before                 then                   now
#   zlib           1.2.13.dfsg        23 s (cpu 18 s)       88 s (cpu 21 s)        59 s (cpu 19 s)
#   bullet         3.24+dfsg         432 s (cpu 210 s)     607 s (cpu 172 s)      315 s (cpu 142 s)
#   assimp         5.2.5~ds0         360 s (cpu 207 s)     916 s (cpu 225 s)      473 s (cpu 202 s)
#   freetype       2.12.1+dfsg        86 s (cpu 65 s)      157 s (cpu 47 s)       102 s (cpu 47 s)
#   libsdl2        2.26.5+dfsg      2044 s (cpu 742 s)     562 s (cpu 175 s)      306 s (cpu 177 s)
#   libsdl2-mixer  2.6.2+dfsg        133 s (cpu 32 s)       61 s (cpu 20 s)        33 s (cpu 19 s)
# Installed: libz.a 99 KB, libminizip.a 19 KB, libBulletCollision.a 1.1 MB, libBulletDynamics.a 895 KB,
# libLinearMath.a 140 KB, libassimp.a 3.0 MB, libfreetype.a 829 KB, libSDL2.a 939 KB, libSDL2_mixer.a 168 KB;
# the cache holds them in 15 MB, their sources in 36 MB and the source lists in 58 MB. From the cache (after
# `make clean`, or in a second clone) the prefix is put together in 1.5 s of CPU (4 to 14 s of wall at a load of
# 8-11); a run with every stamp current takes 0.5 s of CPU (1.5 to 4 s of wall at a load of 11), most of it
# install-deps.sh and apt's configuration. SDL2's CMake puts ccache before emcc when it finds it, so a warm
# ccache makes SDL2 quicker still. What went: SDL2's checks (its configure was 23 minutes of wall and about
# 440 s of CPU under that load), the one job, and the pyenv shim before every emcc (see EMSDK_PYTHON below),
# which cost bullet a quarter of its CPU time.
#
# What needed working around (each fix also has a one-line note where it is made):
# - emcc finds its `acorn` module only with NODE_PATH at Debian's Node.js module folder.
# - Emscripten's ports (SDL2, FreeType, zlib...) would be downloaded and cannot be had: none is used.
# - zlib's CMake wants a Windows resource file, so zlib goes through `emconfigure ./configure --static`.
# - Debian's Assimp source has no bundled zlib/unzip and links the system minizip: minizip's unzip and ioapi
#   are built from Debian's zlib source into libminizip.a with a minizip.pc for Assimp to find.
# - Debian's Assimp patch adds `find_package(draco CONFIG REQUIRED)`, removed here (no draco in the browser).
# - Assimp includes stb and utf8cpp from system paths: the headers of libstb-dev and libutfcpp-dev are copied
#   into a folder of their own, so no other host header can leak into a wasm build.
# - Assimp reports a failed import by throwing and catching inside the library: it is built with -fexceptions,
#   and whatever links it must link with -fexceptions too, or a bad file aborts instead of returning null.
#
# - SDL2 2.26's audio calls autoResumeAudioContext, which Emscripten 3.1.6 lacks: pages link
#   src/platform/web/page/sdl2-audio-resume.js with --pre-js (it resumes the AudioContext on the first key/click/touch).
# - SDL2 is built with video, render, joystick, haptic, hidapi, sensor, power and threads off: audio, events,
#   timers and files are what the game uses (windows and input are GLFW's).
#
# Linking all of them (packaging/web/Web.cmake does it; -I also $PREFIX/include/{bullet,SDL2,freetype2}):
#   NODE_PATH=/usr/share/nodejs em++ -O2 -std=c++17 -fexceptions -I$PREFIX/include ... main.cpp -o page.js
#     $PREFIX/lib/{libassimp.a,libminizip.a,libBulletDynamics.a,libBulletCollision.a,libLinearMath.a,
#     libfreetype.a,libSDL2_mixer.a,libSDL2.a,libz.a}
#     -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
#     --pre-js src/platform/web/page/sdl2-audio-resume.js --preload-file DIR@/fonts
#   The libraries go by path: emcc takes -lSDL2 as a request for its own downloaded SDL2 port, which fails.
#   -sFULL_ES3 is not needed. emcc writes only the .js (and .wasm/.data); the page is our own.
set -euo pipefail
shopt -s inherit_errexit

record=0 choose=0
[ "${1:-}" = --record-checks ] && { record=1; shift; }
if [ "${1:-}" = --choose-revisions ] && [ $# -eq 1 ] && [ $record -eq 0 ]; then choose=1; fi
[ $# -eq 1 ] || { echo "usage: $0 [--record-checks] BUILD_DIR | --choose-revisions" >&2; exit 2; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
web=""
if [ $choose -eq 0 ]; then
  mkdir -p "$1"
  web="$(cd "$1" && pwd)/web-deps"
fi
prefix="$web/prefix"
stamps="$web/stamps"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tonalwayfarer/web-deps"

# The upstream versions Debian 12 ships, which the binary packages of a bookworm machine match; each is built
# from the newest Debian revision of it that the archive serves.
libs=(zlib bullet assimp freetype sdl2 mixer)
declare -A source_package=([zlib]=zlib [bullet]=bullet [assimp]=assimp [freetype]=freetype [sdl2]=libsdl2
                           [mixer]=libsdl2-mixer)
declare -A upstream=([zlib]=1.2.13.dfsg [bullet]=3.24+dfsg [assimp]=5.2.5~ds0 [freetype]=2.12.1+dfsg
                     [sdl2]=2.26.5+dfsg [mixer]=2.6.2+dfsg)
# What each library is built against; those come before it in libs.
declare -A needs=([assimp]=zlib [freetype]=zlib [mixer]=sdl2)
# The archive's lists are fetched again when older than this (minutes), so a new revision is seen within a day.
lists_max_age=1440
declare -A revision stamp

if [ $choose -eq 0 ]; then
  "$here/install-deps.sh" web
  emscripten_version="$(dpkg-query -W -f='${Version}' emscripten)"
fi

# --- private apt, in the cache ----------------------------------------------------------------------------

apt_dir="$cache/apt"
apt_lock="$cache/apt.lock"
export APT_CONFIG="$apt_dir/apt.conf"

# Prints the mirror URI the machine's own sources give for SUITE, from one-line and deb822 files alike.
machine_uri() {
  local suite="$1" f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v s="$suite" '$1=="deb"{ i=2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                        if ($(i+1)==s) { print $i; exit } }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v s="$suite" 'BEGIN{RS=""; FS="\n"}
      { uri=""; hit=0; deb=0
        for (i=1;i<=NF;i++) { if ($i ~ /^#/) continue
          if ($i ~ /^URIs:/) { split($i,a," "); uri=a[2] }
          if ($i ~ /^Types:/ && $i ~ /[ \t]deb([ \t]|$)/) deb=1
          if ($i ~ /^Suites:/) { n=split($i,a," "); for (j=2;j<=n;j++) if (a[j]==s) hit=1 } }
        if (hit && deb && uri!="") { print uri; exit } }' "$f"
  done
}

# Fetches the source lists again; when that fails (no network), the lists already there are used. Fresh lists
# forget which revisions could not be downloaded.
update_lists() {
  if apt-get update -qq; then touch "$apt_dir/updated"; rm -f "$apt_dir/unavailable"
  else echo "web-deps: apt-get update failed; using the source lists fetched before" >&2
  fi
}
started="$(date +%s)"
lists_fresh() { [ -f "$apt_dir/updated" ] && [ "$(stat -c %Y "$apt_dir/updated")" -ge "$started" ]; }

# Writes the private apt configuration (the machine's own apt sources and lists stay untouched) and fetches the
# lists when the sources changed or the lists are older than a day. Shared by every build on the machine, under
# a lock.
setup_apt() {
  mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,state,etc/sources.list.d,etc/preferences.d,etc/apt.conf.d}
  (
    flock -x 9
    touch "$apt_dir/state/status"
    local main sec
    main="$(machine_uri bookworm | head -n1)"; main="${main:-http://deb.debian.org/debian}"
    sec="$(machine_uri bookworm-security | head -n1)"; sec="${sec:-http://deb.debian.org/debian-security}"
    local key="signed-by=/usr/share/keyrings/debian-archive-keyring.gpg"
    cat > "$apt_dir/sources.list.new" <<EOS
deb-src [$key] $main bookworm main
deb-src [$key] $main bookworm-updates main
deb-src [$key] $sec bookworm-security main
EOS
    cat > "$apt_dir/apt.conf.new" <<EOS
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/etc/sources.list.d";
Dir::Etc::Preferences "$apt_dir/etc/preferences";
Dir::Etc::PreferencesParts "$apt_dir/etc/preferences.d";
Dir::Etc::Parts "$apt_dir/etc/apt.conf.d";
Dir::State "$apt_dir/state";
Dir::State::Lists "$apt_dir/lists";
Dir::State::status "$apt_dir/state/status";
Dir::Cache "$apt_dir/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
APT::Sandbox::User "root";
EOS
    mv "$apt_dir/apt.conf.new" "$apt_dir/apt.conf"
    if ! cmp -s "$apt_dir/sources.list.new" "$apt_dir/sources.list"; then
      mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
      rm -f "$apt_dir/updated"
    else
      rm "$apt_dir/sources.list.new"
    fi
    if [ ! -f "$apt_dir/updated" ] || [ -n "$(find "$apt_dir/updated" -mmin +"$lists_max_age")" ]; then
      update_lists
    fi
  ) 9>"$apt_lock"
}

# Sets revision[LIB] for every library: the newest Debian version of its pinned upstream version that the
# lists name in any of the three suites, leaving out those found not to download since the lists were fetched.
resolve_revisions() {
  # The answer is kept beside the lists with what it was found from; while the lists, the revisions left out and
  # the pins stay the same, it is read back instead of asking apt-cache (half a second) again.
  local memo="$apt_dir/revisions" key known="" l v
  key="lists $(stat -c %.9Y "$apt_dir/updated" 2>/dev/null || true)"
  if [ -f "$apt_dir/unavailable" ]; then key+=" left out $(<"$apt_dir/unavailable")"; fi
  for l in "${libs[@]}"; do key+=" ${source_package[$l]}=${upstream[$l]}"; done
  key="${key//$'\n'/ }"
  if [ -f "$memo" ]; then
    { read -r known; if [ "$known" = "$key" ]; then while read -r l v; do revision[$l]="$v"; done; fi; } < "$memo"
  fi
  if [ "$known" = "$key" ]; then return 0; fi
  find_revisions
  { echo "$key"; for l in "${libs[@]}"; do echo "$l ${revision[$l]}"; done; } > "$memo.$$"
  mv "$memo.$$" "$memo"
}
find_revisions() {
  local served l v up best pkg
  served="$( (flock -s 9; apt-cache madison "${source_package[@]}") 9>"$apt_lock" |
            awk -F' [|] ' '{ sub(/^ +/, "", $1) } $3 ~ / Sources$/ { print $1, $2 }')"
  local -A left_out=()
  if [ -f "$apt_dir/unavailable" ]; then while read -r v; do left_out[$v]=1; done < "$apt_dir/unavailable"; fi
  for l in "${libs[@]}"; do
    best=""
    while read -r pkg v; do
      up="${v#*:}"; up="${up%-*}"
      [ "$pkg" = "${source_package[$l]}" ] && [ "$up" = "${upstream[$l]}" ] || continue
      [ -z "${left_out[$pkg=$v]:-}" ] || continue
      if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best="$v"; fi
    done <<<"$served"
    if [ -z "$best" ]; then
      local named gone
      named="$(awk -v p="${source_package[$l]}" '$1 == p { print $2 }' <<<"$served" | sort -u | paste -sd' ')"
      gone="$(grep -s "^${source_package[$l]}=" "$apt_dir/unavailable" | cut -d= -f2 | paste -sd' ' || true)"
      echo "web-deps: the archive serves no Debian 12 revision of ${source_package[$l]} ${upstream[$l]}, the" \
           "version pinned here (the lists name: ${named:-none}${gone:+; not downloadable: $gone})" >&2
      return 1
    fi
    revision[$l]="$best"
  done
}
if [ $choose -eq 1 ]; then
  mkdir -p "$cache"
  find_revisions
  for l in "${libs[@]}"; do echo "$l ${revision[$l]}"; done
  exit 0
fi

# --- stamps and the cache ---------------------------------------------------------------------------------

# Recorded answers of a library's configure checks: with them CMake skips the checks, each a full emcc compile
# and link. They hold for one upstream version, one emscripten and one set of options, which the file's key
# line names; a file recorded for anything else is left out, and the checks run.
checks_file() { printf '%s' "$here/web-deps/$1-checks.cmake"; }
checks_key() {
  local name="$1"; shift
  printf 'key: %s=%s emscripten=%s options=%s' "$name" "${upstream[$name]}" "$emscripten_version" \
    "$(printf '%s\n' "$@" | sed "s|$web|BUILD|g" | sha256sum | cut -c1-16)"
}

# A digest of how each library is built: the shell code of its recipe and of the steps every recipe shares, and
# its recorded check answers. Any change to them changes the stamp, so no cache entry outlives the code that
# made it. Sets recipe[LIB].
declare -A recipe
digest_recipes() {
  local l tmp; tmp="$(mktemp -d)"
  for l in "${libs[@]}"; do
    { declare -f unpack cmake_build "build_$l"; cat "$(checks_file "$l")" 2>/dev/null || true; } > "$tmp/$l"
  done
  while read -r sum l; do recipe[${l##*/}]="${sum:0:12}"; done < <(sha256sum "${libs[@]/#/$tmp/}")
  rm -rf "$tmp"
}

# Sets stamp[LIB] for every library: upstream version, the Debian revision built, emscripten, recipe, and the
# stamps of the libraries it is built against.
make_stamps() {
  local l d s
  for l in "${libs[@]}"; do
    s="$l ${upstream[$l]} (Debian ${revision[$l]}) emscripten $emscripten_version recipe ${recipe[$l]}"
    for d in ${needs[$l]:-}; do s+="; ${stamp[$d]}"; done
    stamp[$l]="$s"
  done
}

is_current() { local s; [ -f "$stamps/$1" ] && read -r s < "$stamps/$1" && [ "$s" = "${stamp[$1]}" ]; }
# The cache entry of LIB's stamp: its installed files (prefix/), the stamp, the build's logs.
entry_of() {
  if [ $record -eq 1 ]; then printf '%s' "$web/recorded/$1"
  else printf '%s/libs/%s-%s' "$cache" "$1" "$(printf '%s' "${stamp[$1]}" | sha256sum | cut -c1-16)"
  fi
}
have_entry() { [ $record -eq 0 ] && [ -f "$(entry_of "$1")/stamp" ]; }

# Downloads LIB's source package (at its revision) into the cache, once; fails when the archive does not have it.
fetch_source() {
  local pkg="${source_package[$1]}" ver="${revision[$1]}" dir="$cache/sources"
  local done_mark="$dir/${pkg}_${ver#*:}.dsc.fetched"
  [ -f "$done_mark" ] && return 0
  mkdir -p "$dir"
  (
    flock -x 8; flock -s 9
    [ -f "$done_mark" ] && exit 0
    cd "$dir" && apt-get source --download-only -qq "$pkg=$ver" >"$web/fetch.log" 2>&1 && touch "$done_mark"
  ) 8>"$cache/sources.lock" 9>"$apt_lock"
}

# Unpacks LIB's downloaded source package (Debian's patches applied) into a fresh folder; prints it.
unpack() {
  local pkg="${source_package[$1]}" ver="${revision[$1]}" dir="$web/src/${source_package[$1]}"
  rm -rf "$dir"; mkdir -p "$web/src"
  dpkg-source --no-check -x "$cache/sources/${pkg}_${ver#*:}.dsc" "$dir" >/dev/null
  printf '%s' "$dir"
}

# Builds LIB into its cache entry, under the entry's lock: a second build on this machine that wants the same
# entry waits, then takes it as it is. The library is installed into a staging folder, with the prefix's path in
# its text files (pkg-config and CMake files) replaced by a mark that assembling sets to the build's own prefix.
build_entry() {
  local l="$1" entry; entry="$(entry_of "$l")"
  mkdir -p "$(dirname "$entry")"
  (
    flock -n -x 9 || { echo "web-deps: $l: waiting for another run, which is building it"; flock -x 9; }
    if have_entry "$l"; then echo "web-deps: $l ${upstream[$l]}, Debian's ${revision[$l]}, from the cache"; exit 0; fi
    echo "web-deps: building $l ${upstream[$l]}, Debian's ${revision[$l]}"
    stage="$web/stage-$l"
    rm -rf "$stage"
    # Wall time depends on what else the shared machine runs; the CPU time is the steadier figure.
    TIMEFORMAT="web-deps: $l done in %0R s (cpu %0U s user + %0S s sys)"
    time "build_$l"
    [ -d "$stage$prefix" ] || { echo "web-deps: $l installed nothing" >&2; exit 1; }
    local tmp="$entry.new.$$" f
    rm -rf "$tmp"; mkdir -p "$tmp/logs"
    mv "$stage$prefix" "$tmp/prefix"
    rm -rf "$stage"
    (cd "$tmp/prefix" && grep -rlIF "$prefix" . || true) > "$tmp/relocate"
    while IFS= read -r f; do sed -i "s|$prefix_re|@WEB_DEPS_PREFIX@|g" "$tmp/prefix/$f"; done < "$tmp/relocate"
    cp "$web/$l".*.log "$tmp/logs/"
    printf '%s\n' "${stamp[$l]}" > "$tmp/stamp"
    rm -rf "$entry"; mv "$tmp" "$entry"
  ) 9>"$entry.lock"
}

# Copies LIB's cache entry into the prefix.
assemble() {
  local entry f; entry="$(entry_of "$1")"
  cp -R "$entry/prefix/." "$prefix/"
  while IFS= read -r f; do sed -i "s|@WEB_DEPS_PREFIX@|$prefix|g" "$prefix/$f"; done < "$entry/relocate"
  touch "$entry/stamp"
}

# --- the libraries ----------------------------------------------------------------------------------------

# Writes the check answers of a configured build's CMakeCache.txt, as an initial cache for cmake -C. The
# check_* macros keep their results as INTERNAL entries whose help text begins "Have ", "Test ", "Result of"
# or "CHECK_TYPE_SIZE"; nothing else (paths found, options, versions) is recorded.
record_checks() {
  local name="$1" cmake_cache="$2" key="$3" out; out="$(checks_file "$name")"
  mkdir -p "$(dirname "$out")"
  { echo "# The configure check answers of $name for the browser build, recorded by"
    echo "# \`scripts/web-deps.sh --record-checks BUILD_DIR\`; loaded with cmake -C, so CMake skips those checks."
    echo "# $key"
    awk '/^\/\// { help = substr($0, 3); next }
         /^[A-Za-z0-9_]+:INTERNAL=/ && help ~ /^(Have |Test |Result of |CHECK_TYPE_SIZE)/ {
           i = index($0, ":INTERNAL="); name = substr($0, 1, i - 1); val = substr($0, i + 10)
           gsub(/[\\"$]/, "\\\\&", val); gsub(/[\\"$]/, "\\\\&", help)
           printf "set(%s \"%s\" CACHE INTERNAL \"%s\")\n", name, val, help }
         { help = "" }' "$cmake_cache" | LC_ALL=C sort
  } > "$out.new"
  if [ "$(grep -c '^set(' "$out.new")" -gt 0 ]; then mv "$out.new" "$out"; echo "web-deps: recorded $out"
  else rm -f "$out.new" "$out"; fi
}

# cmake_build NAME SRC BUILD [CMAKE ARGS...]: configures (with NAME's recorded check answers when they hold),
# builds, and installs into the staging folder (the prefix's own path below it).
cmake_build() {
  local name="$1" src="$2" bld="$3"; shift 3
  local key seed=() checks; key="$(checks_key "$name" "$@")"; checks="$(checks_file "$name")"
  if [ $record -eq 0 ] && [ -f "$checks" ]; then
    if grep -qxF "# $key" "$checks"; then seed=(-C "$checks")
    else echo "web-deps: $checks is for another $name, emscripten or options; running every check (refresh it with --record-checks)" >&2
    fi
  fi
  rm -rf "$bld"
  emcmake cmake "${seed[@]}" -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$web/$name.configure.log" 2>&1 ||
    { tail -n 40 "$web/$name.configure.log" >&2; return 1; }
  [ $record -eq 0 ] || record_checks "$name" "$bld/CMakeCache.txt" "$key"
  cmake --build "$bld" -j"$jobs" >"$web/$name.build.log" 2>&1 || { tail -n 40 "$web/$name.build.log" >&2; return 1; }
  DESTDIR="$stage" cmake --install "$bld" >"$web/$name.install.log" 2>&1 ||
    { tail -n 40 "$web/$name.install.log" >&2; return 1; }
}

build_zlib() {
  local src; src="$(unpack zlib)"
  # zlib's CMake wants a Windows resource file; its own configure script does not.
  (cd "$src" && CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix" >"$web/zlib.configure.log" 2>&1 &&
     emmake make -j"$jobs" libz.a >"$web/zlib.build.log" 2>&1 &&
     emmake make install DESTDIR="$stage" >"$web/zlib.install.log" 2>&1) ||
    { tail -n 40 "$web"/zlib.*.log >&2; return 1; }
  # Debian's Assimp links the system minizip (its bundled unzip is stripped): build the reading half from here.
  local mz="$src/contrib/minizip" obj="$web/build-minizip" to="$stage$prefix"
  rm -rf "$obj"; mkdir -p "$obj" "$to/include/minizip"
  for f in unzip ioapi; do
    emcc -O2 -I"$to/include" -DNOCRYPT -c "$mz/$f.c" -o "$obj/$f.o"
  done
  emar rcs "$to/lib/libminizip.a" "$obj/unzip.o" "$obj/ioapi.o"
  cp "$mz/unzip.h" "$mz/ioapi.h" "$to/include/minizip/"
  cat > "$to/lib/pkgconfig/minizip.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: minizip
Description: zip and unzip of zlib's contrib, reading half
Version: 1.2.13
Requires: zlib
Libs: -L\${libdir} -lminizip
Cflags: -I\${includedir}/minizip
EOF
}

build_bullet() {
  local src; src="$(unpack bullet)"
  # The game links only these three; soft bodies, inverse dynamics and Bullet3 would be built for nothing.
  sed -i 's/^SUBDIRS( *BulletInverseDynamics BulletSoftBody BulletCollision BulletDynamics LinearMath Bullet3Common)/SUBDIRS(BulletCollision BulletDynamics LinearMath)/' \
    "$src/src/CMakeLists.txt"
  grep -q '^SUBDIRS(BulletCollision BulletDynamics LinearMath)' "$src/src/CMakeLists.txt"
  cmake_build bullet "$src" "$web/build-bullet" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DUSE_GLUT=OFF -DBUILD_EGL=OFF -DINSTALL_LIBS=ON
}

build_assimp() {
  local src; src="$(unpack assimp)"
  # Debian's patch makes draco a hard dependency; the browser build has no draco.
  sed -i '/find_package(draco/d; /target_link_libraries(assimp \${DRACO_LIBRARIES})/d' \
    "$src/code/CMakeLists.txt" "$src/cmake-modules/assimp-plain-config.cmake.in"
  if grep -q 'find_package(draco' "$src/code/CMakeLists.txt"; then echo "web-deps: draco still required" >&2; return 1; fi
  # Only stb and utf8cpp from the host: a folder of their own keeps every other host header out of reach.
  local hostinc="$web/host-include"
  rm -rf "$hostinc"; mkdir -p "$hostinc"
  cp -r /usr/include/stb /usr/include/utf8cpp "$hostinc/"
  # Assimp reports failed imports by throwing inside the library; without catching, a bad file would abort.
  cmake_build assimp "$src" "$web/build-assimp" \
    -DCMAKE_CXX_FLAGS="-fexceptions -I$hostinc -I$hostinc/utf8cpp" -DCMAKE_C_FLAGS="-I$hostinc" \
    -DASSIMP_BUILD_ALL_IMPORTERS_BY_DEFAULT=OFF -DASSIMP_BUILD_COLLADA_IMPORTER=ON -DASSIMP_BUILD_OBJ_IMPORTER=ON \
    -DASSIMP_BUILD_ALL_EXPORTERS_BY_DEFAULT=OFF -DASSIMP_NO_EXPORT=ON -DASSIMP_BUILD_TESTS=OFF \
    -DASSIMP_BUILD_ASSIMP_TOOLS=OFF -DASSIMP_BUILD_SAMPLES=OFF -DASSIMP_BUILD_DRACO=OFF -DASSIMP_BUILD_ZLIB=OFF \
    -DASSIMP_WARNINGS_AS_ERRORS=OFF -DASSIMP_INSTALL_PDB=OFF -DASSIMP_BUILD_DOCS=OFF -DASSIMP_DOUBLE_PRECISION=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_freetype() {
  local src; src="$(unpack freetype)"
  cmake_build freetype "$src" "$web/build-freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_sdl2() {
  local src; src="$(unpack sdl2)"
  cmake_build sdl2 "$src" "$web/build-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_VIDEO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_mixer() {
  local src; src="$(unpack mixer)"
  cmake_build mixer "$src" "$web/build-mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS="" -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

# Every library's stamp in the build folder is the one its entry would have now.
all_current() {
  local l
  for l in "${libs[@]}"; do is_current "$l" || return 1; done
}

mkdir -p "$cache"
setup_apt
resolve_revisions
digest_recipes
make_stamps

all_current && [ $record -eq 0 ] && exit 0

# The lists may name a revision the archive has dropped since (a newer one took its place) or does not have yet
# (a mirror still syncing): the lists are fetched again, once, and a revision that still does not download is
# left out for the revision before it. Sources are all downloaded before anything is built.
mkdir -p "$web"
refetched=0
while true; do
  failed=""
  for l in "${libs[@]}"; do
    have_entry "$l" || fetch_source "$l" || { failed="$l"; break; }
  done
  [ -z "$failed" ] && break
  echo "web-deps: ${source_package[$failed]} ${revision[$failed]} does not download" \
       "($(grep -m1 '^E:' "$web/fetch.log" || tail -n1 "$web/fetch.log"))" >&2
  if [ $refetched -eq 0 ] && ! lists_fresh; then
    echo "web-deps: fetching the archive's lists again" >&2
    (flock -x 9; update_lists) 9>"$apt_lock"
    refetched=1
  else
    echo "web-deps: leaving ${revision[$failed]} out until the lists are fetched again" >&2
    echo "${source_package[$failed]}=${revision[$failed]}" >> "$apt_dir/unavailable"
  fi
  resolve_revisions
  make_stamps
done
all_current && [ $record -eq 0 ] && exit 0

# emcc runs its JavaScript optimizer under Debian's node, which finds acorn only here.
NODE_PATH="$(dirname "$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn/package.json$')")")"
export NODE_PATH
# emcc's wrapper runs whatever `python3` PATH finds first; where that is a pyenv shim, each of the thousand
# emcc calls pays for a dozen shell starts. Debian's emscripten is made for Debian's python.
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
jobs="${TW_WEB_JOBS:-$(nproc)}"
prefix_re="$(printf '%s' "$prefix" | sed 's/[][\.*^$|]/\\&/g')"

# The prefix is put together again from the entries, in order, so it holds exactly the libraries of the stamps;
# a library missing from the cache is built against the ones before it.
rm -rf "$prefix" "$stamps"
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$stamps"
for l in "${libs[@]}"; do
  if have_entry "$l"; then echo "web-deps: $l ${upstream[$l]}, Debian's ${revision[$l]}, from the cache"
  else build_entry "$l"
  fi
  assemble "$l"
  printf '%s\n' "${stamp[$l]}" > "$stamps/$l"
done
