#!/usr/bin/env bash
# Installs the Debian packages the game needs, and only when one is missing, so a second run is instant.
# Usage: scripts/install-deps.sh build|test|bench|demo|package|pictures|web|webtest
# The browser sets (web: building the wasm libraries, webtest: running pages in headless Chromium) stand alone
# when asked for by themselves, since a browser build needs none of the native libraries.
set -euo pipefail

build_pkgs=(build-essential cmake pkg-config libglfw3-dev libglew-dev libglm-dev libassimp-dev libstb-dev
            libfreetype-dev libbullet-dev libsdl2-mixer-dev libasound2-dev libmp3lame-dev fonts-dejavu-core
            nlohmann-json3-dev)
test_pkgs=(libgtest-dev xvfb xauth xdotool imagemagick x11-utils mesa-utils libgl1-mesa-dri
           dpkg-dev file lintian desktop-file-utils appstream)
package_pkgs=(dpkg-dev file)
pictures_pkgs=(xvfb xauth xdotool imagemagick libgl1-mesa-dri)
bench_pkgs=(xvfb xauth libbenchmark-dev libgl1-mesa-dri)
demo_pkgs=(xvfb xauth ffmpeg imagemagick libgl1-mesa-dri)
web_pkgs=(emscripten node-acorn cmake make pkg-config dpkg-dev xz-utils bzip2 debian-archive-keyring
          libstb-dev libutfcpp-dev nlohmann-json3-dev fonts-dejavu-core)
webtest_pkgs=(python3 python3-selenium chromium chromium-driver)

wanted=("${build_pkgs[@]}")
web_only=$#
for set in "$@"; do case "$set" in web|webtest) ;; *) web_only=0 ;; esac; done
[ "$web_only" -gt 0 ] && wanted=()
for set in "$@"; do
  case "$set" in
    build) ;;
    test) wanted+=("${test_pkgs[@]}") ;;
    bench) wanted+=("${bench_pkgs[@]}") ;;
    demo) wanted+=("${demo_pkgs[@]}") ;;
    package) wanted+=("${package_pkgs[@]}") ;;
    pictures) wanted+=("${pictures_pkgs[@]}") ;;
    web) wanted+=("${web_pkgs[@]}") ;;
    webtest) wanted+=("${webtest_pkgs[@]}") ;;
    *) echo "install-deps: unknown set '$set'" >&2; exit 2 ;;
  esac
done

# One dpkg-query for them all: the browser build asks at every page build, where a query per package cost seconds.
declare -A installed=()
while read -r p status; do
  [ "$status" = "install ok installed" ] && installed[$p]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for p in "${wanted[@]}"; do [ -n "${installed[$p]:-}" ] || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
