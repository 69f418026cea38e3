#!/usr/bin/env bash
# Installs the Debian packages that are missing, once; later runs find them and do nothing.
#   tools/deps.sh            what ./run needs: the build and what the app uses at run time
#   tools/deps.sh --test     adds what ./test needs (the test and benchmark libraries, nlohmann/json as
#                            the tests' reference reader, GNU time, Xvfb, xdotool and x11-utils for real
#                            key presses in a real window)
#   tools/deps.sh --web      adds the browser tests' tools (emscripten, Chromium, node)
#   tools/deps.sh --package  adds what the Debian package is built and checked with
#   tools/deps.sh --format   adds clang-format, which tools/check-format.sh runs
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config python3 libsqlite3-dev zlib1g-dev libglfw3-dev
          libgles-dev libegl-dev libicu-dev libegl-mesa0 libgl1-mesa-dri libopenal-dev libstb-dev libvorbis-dev fonts-dejavu-core
          xdg-utils)
for set in "$@"; do
  case "$set" in
    --test) packages+=(libgtest-dev libbenchmark-dev nlohmann-json3-dev time xvfb xauth xdotool x11-utils) ;;
    # npm comes with some builds of node; Debian's own node needs its npm package.
    --web) packages+=(emscripten python3-fonttools brotli zopfli chromium nodejs)
           command -v npm >/dev/null || packages+=(npm) ;;
    --package) packages+=(dpkg-dev file desktop-file-utils appstream lintian) ;;
    --format) packages+=(clang-format) ;;
    *) echo "usage: tools/deps.sh [--test] [--web] [--package] [--format]" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
