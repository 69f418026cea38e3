#!/usr/bin/env python3
# Renders the ball in each skin of the catalogue with an answer showing (in turn in each language of the
# app's language table) and tiles the balls into one contact sheet: docs/skins.png by default.
#   tools/skins-sheet.py [OUT.png]
# Each skin is worn from a fresh store (a first run sets the skin in use, a second asks and takes the
# picture), so the sheet is the same on every machine. Needs only Python's standard library.
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# The skins in shop order, from the catalogue that the shop and the renderer read.
with open(os.path.join(ROOT, "data", "Shop", "BallCatalogue.json"), encoding="utf-8") as catalogue:
    SKINS = [entry["ballType"] for entry in json.load(catalogue)["balls"]]
# Each language of the table, through the first device language that reads as it.
sys.path.insert(0, HERE)
import language_table  # noqa: E402

LANGUAGES = [devices[0] for _, _, _, devices in language_table.rows(ROOT)]
WIDTH, HEIGHT = 540, 960
# The ball's square on the picture: the play area puts its centre at 49% of the height.
CELL = int(WIDTH * 0.64)
CENTRE = (WIDTH // 2, int(HEIGHT * 0.49))
COLUMNS = 5
BACKGROUND = (13, 11, 32)


def read_png(path):
    data = open(path, "rb").read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA only"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[i] for i in range(stride) if i % channels < 3) if channels == 4 else bytes(line))
        previous = line
    return width, height, rows


def write_png(path, width, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    # Every row through the Paeth predictor: a much smaller file than raw rows.
    def paeth(row, previous):
        out = bytearray(len(row))
        for x in range(len(row)):
            a = row[x - 3] if x >= 3 else 0
            b = previous[x]
            c = previous[x - 3] if x >= 3 else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            out[x] = (row[x] - (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        return bytes(out)
    previous = bytes(len(rows[0]))
    filtered = []
    for row in rows:
        filtered.append(b"\4" + paeth(row, previous))
        previous = row
    raw = b"".join(filtered)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def run(args, script):
    subprocess.run([os.path.join(ROOT, "run")] + args + ["--script", "-"], input=script.encode(), check=True,
                   stdout=subprocess.DEVNULL)


def ball_picture(skin, index, folder):
    store = os.path.join(folder, skin + ".db")
    picture = os.path.join(folder, skin + ".png")
    language = ["--device-language", LANGUAGES[index % len(LANGUAGES)]]
    run(["--headless", "--store", store] + language,
        "pref set GameStartCount int 3\npref set RateUsStatus string \"BannedToShow\"\n"
        f"pref set DEFAULTInUse int 0\npref set {skin}InUse int 1\nquit\n")
    run(["--screenshot", picture, "--screen", f"{WIDTH}x{HEIGHT}", "--store", store, "--seed", str(index + 1)] + language,
        "frames 2\ntap\nwait 2.5\n")
    width, height, rows = read_png(picture)
    assert (width, height) == (WIDTH, HEIGHT), picture
    x0, y0 = CENTRE[0] - CELL // 2, CENTRE[1] - CELL // 2
    return [row[x0 * 3:(x0 + CELL) * 3] for row in rows[y0:y0 + CELL]]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs", "skins.png")
    with tempfile.TemporaryDirectory() as folder:
        cells = [ball_picture(skin, i, folder) for i, skin in enumerate(SKINS)]
    rows_of_cells = [cells[i:i + COLUMNS] for i in range(0, len(cells), COLUMNS)]
    sheet_width = COLUMNS * CELL
    rows = []
    for group in rows_of_cells:
        # A short last row is centred.
        pad = bytes(BACKGROUND) * ((COLUMNS - len(group)) * CELL // 2)
        for y in range(CELL):
            line = pad + b"".join(cell[y] for cell in group) + pad
            rows.append(line + bytes(BACKGROUND) * (sheet_width - len(line) // 3))
    write_png(out, sheet_width, rows)
    print(out)


if __name__ == "__main__":
    main()
