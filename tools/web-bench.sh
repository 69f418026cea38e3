#!/usr/bin/env bash
# Prints the gzip size of the browser build's first download and its first-frame time after navigation
# in headless Chromium. Usage: tools/web-bench.sh [runs]   (exits 1 when the download is over budget)
set -euo pipefail
source "$(dirname "$0")/web-build.sh"
web_build_site
web_install_test_deps
cd "$web_root/web/tests"
exec node bench.mjs "$@"
