#!/usr/bin/env bash
# Builds the browser version when needed and tests it: the backend's unit tests (GoogleTest compiled
# to wasm, under node), then the browser tests in headless Chromium (web/tests, node's test runner).
# Installs emscripten, chromium and the test package when missing. Extra arguments go to node --test.
set -euo pipefail
source "$(dirname "$0")/web-build.sh"
web_build_site
web_install_debs libgtest-dev
ninja -C "$web_build" ${LUMORA_JOBS:+-j "$LUMORA_JOBS"} lumora_web_tests >/dev/null
/usr/bin/node --no-experimental-fetch "$web_build/lumora_web_tests.js"
web_install_test_deps
cd "$web_root/web/tests"
exec /usr/bin/node --test --test-concurrency=1 "$@"
