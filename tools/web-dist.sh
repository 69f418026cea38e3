#!/usr/bin/env bash
# Packs the browser version for a static host: builds the site (tools/web-build.sh), copies it with
# the README's screenshots (screenshots/, which the AppStream entry links to) into
# build/web/dist/lumora-web-VERSION/, and packs that folder into a .tar.gz beside it. Prints the
# archive's path on the last line.
set -euo pipefail
source "$(dirname "$0")/web-build.sh"
web_build_site
version="$(sed -n 's/^project(Lumora VERSION \([0-9.]*\).*/\1/p' "$web_root/CMakeLists.txt")"
name="lumora-web-$version"
dist="$web_build/dist"
rm -rf "${dist:?}/$name" "$dist/$name.tar.gz"
mkdir -p "$dist/$name/screenshots"
cp -R "$web_site/." "$dist/$name/"
cp "$web_root"/docs/*.png "$dist/$name/screenshots/"
# The same bytes for the same site: sorted names, no owners, the files' time fixed.
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -C "$dist" -cf - "$name" | gzip -9n > "$dist/$name.tar.gz"
echo "$dist/$name.tar.gz"
