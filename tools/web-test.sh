#!/usr/bin/env bash
# Builds the browser version when needed and runs its browser tests in headless Chromium
# (web/tests, node's test runner). Installs emscripten, chromium and the test package when missing.
set -euo pipefail
source "$(dirname "$0")/web-common.sh"
web_build_site
web_install_test_deps
cd "$web_root/web/tests"
exec node --test --test-concurrency=1 "$@"
