#!/usr/bin/env python3
"""Assembles the served folder of the browser build: our page, manifest, icons, the offline worker
(with the file lists and a content version filled in), the compiled lumora.{js,wasm}, the data package
lumora.data (the staged data folder's files one after the other, whose list the page gets), the raw
assets (the language files), the interface sounds and the music, which the game fetches after the
first frame.

The compiled files and the sounds carry a hash of their content in their names (lumora.1a2b3c4d.wasm),
so a host may let browsers keep them for a year; the page learns the names from a table written into
it, and its own texts' language files from the app's language table (localization/Language.h). Every text-like file, and the data package, also gets a gzip and a brotli copy beside it (.gz,
.br) for servers that send precompressed files. The folder can be copied to any static host as it is.

Usage: make_site.py --web WEB_DIR --build BUILD_DIR --data DATA_DIR --stage STAGED_DATA_DIR
                    --sounds SOUNDS_DIR --music MUSIC_DIR --out SITE_DIR
"""
import argparse
import gzip
import hashlib
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

# The language table's reader, beside the other tools.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tools"))
import language_table  # noqa: E402

PAGE_FILES = ["index.html", "manifest.webmanifest"]
BUILD_FILES = ["lumora.js", "lumora.wasm"]
ICONS = ["icon-32.png", "icon-180.png", "icon-192.png", "icon-512.png", "icon-maskable-192.png",
         "icon-maskable-512.png"]
# Already compressed (images, Vorbis): a second compression would gain nothing.
COMPRESSED_SUFFIXES = {".png", ".ogg"}


def hashed_name(name, content):
    path = Path(name)
    return str(path.with_name(f"{path.stem}.{hashlib.sha256(content).hexdigest()[:10]}{path.suffix}"))


def precompress(file):
    """file.gz and file.br beside the file, when they are smaller than it."""
    raw = file.read_bytes()
    # zopfli writes gzip that any gzip reads, about 5% smaller than gzip -9: the size from a host that
    # sends these copies as they are.
    if shutil.which("zopfli"):
        packed = subprocess.run(["zopfli", "-c", str(file)], check=True, capture_output=True).stdout
    else:
        packed = gzip.compress(raw, compresslevel=9, mtime=0)
    gz = file.with_name(file.name + ".gz")
    br = file.with_name(file.name + ".br")
    if len(packed) < len(raw):
        gz.write_bytes(packed)
    if shutil.which("brotli"):
        subprocess.run(["brotli", "-q", "11", "-f", "-o", str(br), str(file)], check=True)
        if br.stat().st_size >= len(raw):
            br.unlink()
    else:
        print("make_site: brotli is missing; only gzip copies are made", file=sys.stderr)


def pack_data(stage):
    """The staged files one after the other, and their list for the page: [path in the game's file
    system, size], in the package's order."""
    files = sorted(f for f in stage.rglob("*") if f.is_file())
    if not files:
        sys.exit(f"make_site: {stage} holds no staged data")
    table = [["/data/" + f.relative_to(stage).as_posix(), f.stat().st_size] for f in files]
    return b"".join(f.read_bytes() for f in files), table


def compact_page(page):
    """The page without its comments and indentation: it is on the first download's path. The page
    holds no text whose layout depends on either (no <pre>, no multi-line strings)."""
    page = re.sub(r"<!--.*?-->\n?", "", page, flags=re.S)
    page = re.sub(r"/\*.*?\*/", "", page, flags=re.S)
    lines = (line.strip() for line in page.splitlines())
    return "\n".join(line for line in lines if line and not line.startswith("//")) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True, type=Path)
    parser.add_argument("--build", required=True, type=Path)
    parser.add_argument("--data", required=True, type=Path)
    parser.add_argument("--stage", required=True, type=Path)
    parser.add_argument("--sounds", required=True, type=Path)
    parser.add_argument("--music", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()

    # Icons take a while to draw: only when the drawing script is newer than them.
    icon_dir = args.build / "icons"
    painter = args.web / "make_icons.py"
    if any(not (icon_dir / i).exists() or (icon_dir / i).stat().st_mtime < painter.stat().st_mtime for i in ICONS):
        subprocess.run([sys.executable, str(painter), str(icon_dir)], check=True)

    # (source, name in the site, name carries a hash, fetched only after the first frame)
    plain = [(args.web / f, f) for f in PAGE_FILES[1:]] + [(icon_dir / f, f) for f in ICONS] + \
            [(f, "RawAssets/" + f.name) for f in sorted((args.data / "RawAssets").glob("*.json"))]
    hashed = [(args.build / f, f) for f in BUILD_FILES]
    package, package_files = pack_data(args.stage)
    packed = args.build / "lumora.data"
    packed.write_bytes(package)
    hashed.append((packed, "lumora.data"))
    # Interface sounds first: the worker fetches the later files in this order.
    sounds = [(f, "RawAssets/Sounds/" + f.name) for f in sorted(args.sounds.glob("*.ogg"))]
    music = [(f, "RawAssets/Music/" + f.name) for f in sorted(args.music.glob("*.ogg"))]
    if not sounds or not music:
        sys.exit(f"make_site: no sounds in {args.sounds if not sounds else args.music}")
    after_first_frame = sounds + music

    # A file left from an earlier build must not linger in the site.
    if args.out.exists():
        shutil.rmtree(args.out)
    (args.out / "RawAssets/Music").mkdir(parents=True)
    (args.out / "RawAssets/Sounds").mkdir(parents=True)
    digest = hashlib.sha256()
    names = {}
    files, later = ["./"], []
    for source, name in plain + hashed + after_first_frame:
        if not source.exists():
            sys.exit(f"make_site: {source} is missing")
        content = source.read_bytes()
        served = hashed_name(name, content) if (source, name) in hashed + after_first_frame else name
        names[name] = served
        (args.out / served).write_bytes(content)
        digest.update(served.encode())
        digest.update(content)
        (later if (source, name) in after_first_frame else files).append(served)

    # The page finds the hashed files through this table (the game's own requests go through it too).
    table = {name: served for name, served in names.items() if name != served}
    page = (args.web / "index.html").read_text()
    if "__LUMORA_ASSETS__" not in page:
        sys.exit("make_site: index.html has no __LUMORA_ASSETS__ table to fill in")
    page = page.replace("__LUMORA_ASSETS__", json.dumps(table, sort_keys=True))
    if "__LUMORA_LANGUAGE_FILES__" not in page:
        sys.exit("make_site: index.html has no __LUMORA_LANGUAGE_FILES__ table to fill in")
    page = page.replace("__LUMORA_LANGUAGE_FILES__", json.dumps(language_table.page_files(), sort_keys=True))
    if "__LUMORA_DATA_FILES__" not in page:
        sys.exit("make_site: index.html has no __LUMORA_DATA_FILES__ list to fill in")
    page = page.replace("__LUMORA_DATA_FILES__", json.dumps(package_files, separators=(",", ":")))
    page = compact_page(page)
    (args.out / "index.html").write_text(page)
    digest.update(page.encode())

    worker = (args.web / "service-worker.js").read_text()
    digest.update(worker.encode())
    worker = worker.replace("__LUMORA_VERSION__", digest.hexdigest()[:16])
    worker = worker.replace("__LUMORA_FILES__", json.dumps(files + ["index.html"]))
    worker = worker.replace("__LUMORA_LATER_FILES__", json.dumps(later))
    (args.out / "service-worker.js").write_text(worker)

    for file in sorted(args.out.rglob("*")):
        if file.is_file() and file.suffix not in COMPRESSED_SUFFIXES:
            precompress(file)


if __name__ == "__main__":
    main()
