#!/usr/bin/env python3
"""Stages the data folder that the browser build preloads.

Everything the scene reads comes from data/, except what the build makes into its own data folder.
The sounds are not packed: nothing may sound before the page is touched, so the game fetches the
interface sounds and the music after the first frame from the raw assets beside the page. Staged:
  - the font reduced to the code points the text atlas bakes (Latin, Latin-1, Latin Extended-A,
    Cyrillic, punctuation), about 30 KB instead of 740 KB, made by this script's --subset;
  - the atlases baked for that font (Atlases/).

Usage: stage_data.py --data DIR --built DIR --out DIR
       stage_data.py --subset TTF OUT
"""
import argparse
import shutil
import subprocess
import sys
from pathlib import Path

# The raw assets (the language files) are served beside the page and fetched when needed.
DATA_FOLDERS = ["Scene", "Shop", "Resources/Settings"]
FONT_RANGES = "U+20-7E,U+A0-FF,U+100-17F,U+400-45F,U+2010-2026,U+FFFD"


def subset_font(font, out):
    out.parent.mkdir(parents=True, exist_ok=True)
    try:
        subprocess.run([sys.executable, "-m", "fontTools.subset", str(font), f"--unicodes={FONT_RANGES}",
                        # The text atlas bakes outlines and advances only: no hinting, kerning or
                        # substitutions are read.
                        f"--output-file={out}", "--no-hinting", "--drop-tables+=FFTM,GPOS,GSUB,GDEF,MATH"],
                       check=True, stderr=subprocess.DEVNULL)
    except (subprocess.CalledProcessError, FileNotFoundError):
        print("stage_data: fontTools is missing; shipping the whole font", file=sys.stderr)
        shutil.copyfile(font, out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--subset", nargs=2, type=Path, metavar=("TTF", "OUT"))
    parser.add_argument("--data", type=Path)
    parser.add_argument("--built", type=Path)
    parser.add_argument("--out", type=Path)
    args = parser.parse_args()
    if args.subset:
        subset_font(*args.subset)
        return
    if not (args.data and args.built and args.out):
        parser.error("--data, --built and --out are needed to stage")

    data = args.out / "data"
    if data.exists():
        shutil.rmtree(data)
    for folder in DATA_FOLDERS:
        shutil.copytree(args.data / folder, data / folder)
    shutil.copytree(args.built / "Fonts", data / "Fonts")
    shutil.copytree(args.built / "Atlases", data / "Atlases")


if __name__ == "__main__":
    main()
