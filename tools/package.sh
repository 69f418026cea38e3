#!/usr/bin/env bash
# Builds the Debian package of the desktop app in ./run's release tree (build/release) and prints its
# path on the last line. Its library dependencies come from dpkg-shlibdeps (dpkg-dev, file).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/deps.sh" --package
build="$here/build/release"
if [ ! -f "$build/build.ninja" ]; then
  (cd "$here" && cmake --preset release >/dev/null)
fi
ninja -C "$build" ${LUMORA_JOBS:+-j "$LUMORA_JOBS"} >/dev/null
out="$build/package"
rm -f "$out"/lumora_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb="$(ls "$out"/lumora_*.deb)"
echo "$deb"
