#!/usr/bin/env bash
# Builds the browser version into build/web/site (emscripten, optimised), installing what it needs first
# when it is missing (Debian packages as root or through sudo; the npm packages of web/closure and
# of the browser tests, from their lock files). Prints the site folder. The other tools/web-*.sh scripts source it for
# the same steps.
set -euo pipefail

web_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web_build="$web_root/build/web"
web_site="$web_build/site"

# web_install_debs PACKAGE...: installs those of the packages that are not installed yet.
web_install_debs() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

web_build_site() {
  web_install_debs cmake ninja-build emscripten g++ libvorbis-dev brotli zopfli python3 python3-fonttools libstb-dev \
    fonts-dejavu-core
  # Emscripten's optimiser needs Debian's acorn module for builds at -O2 and above.
  export NODE_PATH=/usr/share/nodejs
  web_install_npm "$web_root/web/closure"
  # A build folder configured from elsewhere (the browser build once had a project of its own) is
  # configured afresh.
  if ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$web_root" "$web_build/CMakeCache.txt" 2>/dev/null; then
    rm -rf "$web_build"
  fi
  if [ ! -f "$web_build/build.ninja" ]; then
    (cd "$web_root" && cmake --preset web >/dev/null)
  fi
  ninja -C "$web_build" ${LUMORA_JOBS:+-j "$LUMORA_JOBS"} lumora_site >/dev/null
}

# web_install_npm FOLDER: the folder's npm packages from its lock file, when the lock changed since.
web_install_npm() {
  command -v npm >/dev/null || web_install_debs npm
  if [ ! -f "$1/node_modules/.package-lock.json" ] || [ "$1/package-lock.json" -nt "$1/node_modules/.package-lock.json" ]; then
    (cd "$1" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
}

web_install_test_deps() {
  web_install_debs chromium
  web_install_npm "$web_root/web/tests"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  web_build_site
  echo "$web_site"
fi
