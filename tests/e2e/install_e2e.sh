#!/usr/bin/env bash
# The installed game: `make install` into a scratch DESTDIR, or the Debian package unpacked with dpkg-deb -x.
# Either tree is started from / under Xvfb; it must find its data, show the menu and end on Escape with status 0,
# and it must write nothing into the tree it runs from.
# Usage: install_e2e.sh install|package <build folder> <project version>; needs DISPLAY (run through
# scripts/xvfb-exec.sh).
set -u
. "$(dirname "$0")/checks.sh"
mode=$1
build=$(cd "$2" && pwd)
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
check_log=$scratch/log
finish() { checks_summary; exit; }

root=$scratch/root
if [ "$mode" = install ]; then
  DESTDIR=$root cmake --install "$build" --prefix /usr/local >"$scratch/log" 2>&1
  check "cmake --install into a DESTDIR succeeds" test $? -eq 0
  prefix=/usr/local
else
  # The package is made here from the build's own CPack configuration, into the scratch folder.
  (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg") >"$scratch/log" 2>&1
  deb=$(ls "$scratch"/pkg/tonalwayfarer_*_amd64.deb 2>/dev/null | head -n 1)
  check "cpack makes tonalwayfarer_<version>_amd64.deb" test -n "$deb"
  [ -n "$deb" ] || finish
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  has_dependency() { grep -qE "(^|, )$1( |,|$)" <<<"$depends"; }
  for lib in libglfw3 libglew2.2 libassimp5 libfreetype6 libsdl2-mixer-2.0-0 libc6 fonts-dejavu-core; do
    check "Depends names $lib" has_dependency "$lib"
  done
  check "the package is in section games" test "$(dpkg-deb -f "$deb" Section)" = games
  if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$deb" >"$scratch/log" 2>&1
    check "lintian finds no error or warning" test $? -eq 0
    cat "$scratch/log"
  fi
  dpkg-deb -x "$deb" "$root"
  prefix=/usr
  # The package relies on fonts-dejavu-core, a dependency: in an unpacked tree the system's copy stands in for
  # the installed dependency, exactly where the package's relative link expects it.
  check "the font is a relative link to fonts-dejavu-core" \
    test "$(readlink "$root/usr/share/games/tonalwayfarer/res/SHOWG.ttf")" = ../../../fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  mkdir -p "$root/usr/share" && ln -s /usr/share/fonts "$root/usr/share/fonts"
fi

data=$root$prefix/share/games/tonalwayfarer
game=$root$prefix/games/tonalwayfarer
for file in "$game" "$data/res/SHOWG.ttf" "$data/shader/lightning.vs" "$data/res/BLENDER/GUI/backgroundMenu.png" \
            "$root$prefix/share/applications/tonalwayfarer.desktop" "$root$prefix/share/metainfo/tonalwayfarer.metainfo.xml" \
            "$root$prefix/share/man/man6/tonalwayfarer.6.gz" \
            "$root$prefix/share/icons/hicolor/48x48/apps/tonalwayfarer.png" \
            "$root$prefix/share/icons/hicolor/128x128/apps/tonalwayfarer.png" \
            "$root$prefix/share/icons/hicolor/256x256/apps/tonalwayfarer.png"; do
  check "installed: ${file#"$root"}" test -e "$file"
done
icon_is() { [ "$(identify -format '%wx%h' "$root$prefix/share/icons/hicolor/$1/apps/tonalwayfarer.png")" = "$1" ]; }
for size in 48x48 128x128 256x256; do check "the $size icon is $size pixels" icon_is $size; done
[ -x "$game" ] || finish

# Asked without a display: the installed copy must answer before it looks for a window.
version_out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --version)
version_status=$?
check "--version ends with status 0 without a display" test "$version_status" = 0
check "--version prints 'tonalwayfarer $version'" test "$version_out" = "tonalwayfarer $version"

touch "$scratch/before"
sleep 1
# Its records go to a folder of the test's own, never the developer's.
(cd / && XDG_DATA_HOME="$scratch/data" exec "$game" >"$scratch/log" 2>&1) &
pid=$!
wid=$(timeout 60 xdotool search --sync --name '^Tonalwayfarer$' 2>/dev/null | head -n 1)
check "the installed game opens its window" test -n "$wid"
[ -n "$wid" ] && xdotool windowfocus --sync "$wid" 2>/dev/null
menu_shown() { import -window root "$scratch/menu.png" 2>/dev/null &&
               [ "$(identify -format '%[fx:standard_deviation>0.05]' "$scratch/menu.png")" = 1 ]; }
shown=1
for _ in $(seq 1 60); do sleep 0.5; menu_shown && { shown=0; break; }; done
check "the menu shows a picture" test $shown -eq 0
xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
status=timeout
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; wait "$pid" 2>/dev/null; else wait "$pid"; status=$?; fi
check "Escape in the menu ends with status 0" test "$status" = 0
runs_from_installed_data() {
  grep -q "running from $(cd "$data" && pwd -P)\$" "$scratch/log" &&
    ! grep -qE "Unable to|Failed to open|Texture loading failed|failed" "$scratch/log"
}
check "it found the installed data from /" runs_from_installed_data
check "it wrote nothing into the installed tree" test -z "$(find "$root" -newer "$scratch/before" -print -quit)"
finish
