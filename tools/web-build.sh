#!/usr/bin/env bash
# Builds the browser version into build/web/site (emscripten, optimised), installing what it needs
# first when it is missing. Prints the site folder.
set -euo pipefail
source "$(dirname "$0")/web-common.sh"
web_build_site
echo "$web_site"
