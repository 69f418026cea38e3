#!/usr/bin/env python3
# Renders the reveal of one answer at 0.2 s steps from the ask (0.0 s to 2.2 s) and lays the balls
# side by side, in two rows of six: docs/reveal.png by default.
#   tools/reveal-strip.py [OUT.png] [LANGUAGE]
# Each picture is its own run from a fresh store with the same seed, so every step shows the same
# answer and the strip is the same on every machine. Needs only Python's standard library.
import importlib.util
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
_spec = importlib.util.spec_from_file_location("skins_sheet", os.path.join(HERE, "skins-sheet.py"))
sheet = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sheet)

WIDTH, HEIGHT = 540, 960
# The ball's window on the picture: the play area puts the ball's centre at 49% of the height.
CELL = int(WIDTH * 0.46)
CENTRE = (WIDTH // 2, int(HEIGHT * 0.49))
STEPS = [i * 0.2 for i in range(12)]
COLUMNS = 6
SEED = 3


def picture_at(seconds, language, folder):
    store = os.path.join(folder, f"{seconds:.1f}.db")
    picture = os.path.join(folder, f"{seconds:.1f}.png")
    # The tap is one frame; then the frames up to the moment, at the scripts' 1/60 s.
    frames = round(seconds * 60) - 1
    script = "frames 2\nclick TutorialOk\nwait 0.6\ntap\n" + (f"frames {frames}\n" if frames > 0 else "")
    subprocess.run([os.path.join(ROOT, "run"), "--screenshot", picture, "--screen", f"{WIDTH}x{HEIGHT}", "--store",
                    store, "--seed", str(SEED), "--device-language", language, "--script", "-"],
                   input=script.encode(), check=True, stdout=subprocess.DEVNULL)
    width, height, rows = sheet.read_png(picture)
    assert (width, height) == (WIDTH, HEIGHT), picture
    x0, y0 = CENTRE[0] - CELL // 2, CENTRE[1] - CELL // 2
    return [row[x0 * 3:(x0 + CELL) * 3] for row in rows[y0:y0 + CELL]]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs", "reveal.png")
    language = sys.argv[2] if len(sys.argv) > 2 else "English"
    with tempfile.TemporaryDirectory() as folder:
        cells = [picture_at(t, language, folder) for t in STEPS]
    rows = []
    for first in range(0, len(cells), COLUMNS):
        group = cells[first:first + COLUMNS]
        for y in range(CELL):
            rows.append(b"".join(cell[y] for cell in group))
    sheet.write_png(out, COLUMNS * CELL, rows)
    print(out)


if __name__ == "__main__":
    main()
