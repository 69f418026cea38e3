#!/usr/bin/env bash
# Prints the bytes the browser build's first download and its music actually transfer (served as a
# host would, precompressed) and its first-frame time after navigation in headless Chromium, against a
# minimal emscripten WebGL page, then Lighthouse's mobile Speed Index and accessibility score.
# Usage: tools/web-bench.sh [runs]   (exits 1 when over a budget)
set -euo pipefail
source "$(dirname "$0")/web-build.sh"
web_build_site
ninja -C "$web_build" ${LUMORA_JOBS:+-j "$LUMORA_JOBS"} lumora_floor >/dev/null
web_install_test_deps
cd "$web_root/web/tests"
status=0
node bench.mjs "$@" || status=$?
# Lighthouse as a phone (LUMORA_LIGHTHOUSE=OFF leaves it out: it takes a minute).
if [ "${LUMORA_LIGHTHOUSE:-ON}" = "ON" ]; then
  node lighthouse.mjs 3 || status=$?
fi
exit "$status"
