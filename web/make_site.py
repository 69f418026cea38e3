#!/usr/bin/env python3
"""Assembles the served folder of the browser build: our page, manifest, icons, the offline worker
(with the file list and a content version filled in), the compiled lumora.{js,wasm,data} and the
raw assets (the language files), which the game fetches from RawAssets/ beside the page.

Usage: make_site.py --web WEB_DIR --build BUILD_DIR --data DATA_DIR --out SITE_DIR
"""
import argparse
import hashlib
import json
import shutil
import subprocess
import sys
from pathlib import Path

PAGE_FILES = ["index.html", "manifest.webmanifest"]
BUILD_FILES = ["lumora.js", "lumora.wasm", "lumora.data"]
ICONS = ["icon-32.png", "icon-180.png", "icon-192.png", "icon-512.png"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True, type=Path)
    parser.add_argument("--build", required=True, type=Path)
    parser.add_argument("--data", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)

    # Icons take a while to draw: only when the drawing script is newer than them.
    icon_dir = args.build / "icons"
    painter = args.web / "make_icons.py"
    if any(not (icon_dir / i).exists() or (icon_dir / i).stat().st_mtime < painter.stat().st_mtime for i in ICONS):
        subprocess.run([sys.executable, str(painter), str(icon_dir)], check=True)

    sources = [(args.web / f, f) for f in PAGE_FILES] + [(args.build / f, f) for f in BUILD_FILES] + \
              [(icon_dir / f, f) for f in ICONS] + \
              [(f, "RawAssets/" + f.name) for f in sorted((args.data / "RawAssets").glob("*.json"))]
    # A language file removed from data/ must not linger in the site.
    shutil.rmtree(args.out / "RawAssets", ignore_errors=True)
    (args.out / "RawAssets").mkdir()
    digest = hashlib.sha256()
    for source, name in sources:
        if not source.exists():
            sys.exit(f"make_site: {source} is missing")
        shutil.copyfile(source, args.out / name)
        digest.update(name.encode())
        digest.update(source.read_bytes())

    worker = (args.web / "service-worker.js").read_text()
    digest.update(worker.encode())
    files = ["./"] + [name for _, name in sources]
    worker = worker.replace("__LUMORA_VERSION__", digest.hexdigest()[:16])
    worker = worker.replace("__LUMORA_FILES__", json.dumps(files))
    (args.out / "service-worker.js").write_text(worker)


if __name__ == "__main__":
    main()
