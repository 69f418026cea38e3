#!/usr/bin/env python3
"""Draws the desktop's icon of the game: the ball, its window and the triangle inside, on a clear
background, as PNG files at the sizes a desktop asks for and as a scalable SVG of the same shapes.

Pure standard library: every pixel is computed with 4x4 supersampling and written as RGBA with zlib.
Usage: desktop_icons.py NAME OUT_DIR    (OUT_DIR/hicolor/SIZExSIZE/apps/NAME.png for SIZE 16, 24, 32, 48,
                                         64, 128 and 256, and OUT_DIR/hicolor/scalable/apps/NAME.svg)
       desktop_icons.py --window OUT_DIR
                                        (OUT_DIR/lumora-SIZE.png, SIZE 16, 32, 48, 64 and 128: what the
                                         window hands the window manager as its own icon)
"""
import math
import struct
import sys
import zlib
from pathlib import Path

MENU_SIZES = [16, 24, 32, 48, 64, 128, 256]
WINDOW_SIZES = [16, 32, 48, 64, 128]

# The shapes, in a square from -1 to 1 with y growing downwards; the SVG draws the same numbers.
BALL = 0.92
WINDOW_Y, WINDOW_R = 0.02, 0.46
TRIANGLE = [(-0.26, -0.12), (0.26, -0.12), (0.0, 0.30)]
GLARE_X, GLARE_Y, GLARE_R = -0.40, -0.46, 0.30
BODY_DARK, BODY_LIT = (0.02, 0.02, 0.05), (0.24, 0.21, 0.36)
WINDOW_DEEP, WINDOW_NEAR = (0.02, 0.04, 0.18), (0.06, 0.11, 0.40)
TRIANGLE_COLOUR = (0.30, 0.58, 1.00)
# A light rim, so that the dark ball stands out on a dark panel too.
RIM, RIM_WIDTH = (0.42, 0.38, 0.62), 0.05


def lerp(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def in_triangle(x, y):
    (ax, ay), (bx, by), (cx, cy) = TRIANGLE
    d = [(x - bx) * (ay - by) - (ax - bx) * (y - by), (x - cx) * (by - cy) - (bx - cx) * (y - cy),
         (x - ax) * (cy - ay) - (cx - ax) * (y - ay)]
    return all(v <= 0 for v in d) or all(v >= 0 for v in d)


def sample(x, y):
    """The colour at (x, y) and whether the ball covers it."""
    if math.hypot(x, y) >= BALL:
        return None
    # The body, lit from the top left like the glare.
    lit = max(0.0, 1.0 - math.hypot(x - GLARE_X, y - GLARE_Y) / 1.5)
    colour = lerp(BODY_DARK, BODY_LIT, lit * lit)
    window = math.hypot(x, y - WINDOW_Y)
    if window < WINDOW_R:
        colour = lerp(WINDOW_DEEP, WINDOW_NEAR, 1.0 - window / WINDOW_R)
        if in_triangle(x, y):
            colour = TRIANGLE_COLOUR
    colour = lerp(colour, RIM, (math.hypot(x, y) - (BALL - RIM_WIDTH)) / RIM_WIDTH)
    glare = max(0.0, 1.0 - math.hypot(x - GLARE_X, y - GLARE_Y) / GLARE_R)
    return lerp(colour, (1.0, 1.0, 1.0), 0.8 * glare * glare)


def pixels(size):
    n = 4
    rows = []
    for py in range(size):
        row = bytearray([0])  # no filter
        for px in range(size):
            total, covered = [0.0, 0.0, 0.0], 0
            for sy in range(n):
                for sx in range(n):
                    c = sample((px + (sx + 0.5) / n) / size * 2 - 1, (py + (sy + 0.5) / n) / size * 2 - 1)
                    if c is not None:
                        covered += 1
                        total = [t + v for t, v in zip(total, c)]
            alpha = covered / (n * n)
            # Straight (not premultiplied) colour, as PNG keeps it.
            colour = [t / covered if covered else 0.0 for t in total]
            row += bytes(int(round(255 * v)) for v in colour) + bytes([int(round(255 * alpha))])
        rows.append(bytes(row))
    return b"".join(rows)


def rgba_png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels(size), 9)) + \
        chunk(b"IEND", b"")


def hex_colour(c):
    return "#" + "".join(f"{int(round(255 * v)):02x}" for v in c)


def svg():
    points = " ".join(f"{x},{y}" for x, y in TRIANGLE)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="-1 -1 2 2">
  <defs>
    <radialGradient id="body" gradientUnits="userSpaceOnUse" cx="{GLARE_X}" cy="{GLARE_Y}" r="1.5">
      <stop offset="0" stop-color="{hex_colour(BODY_LIT)}"/>
      <stop offset="1" stop-color="{hex_colour(BODY_DARK)}"/>
    </radialGradient>
    <radialGradient id="window" gradientUnits="userSpaceOnUse" cx="0" cy="{WINDOW_Y}" r="{WINDOW_R}">
      <stop offset="0" stop-color="{hex_colour(WINDOW_NEAR)}"/>
      <stop offset="1" stop-color="{hex_colour(WINDOW_DEEP)}"/>
    </radialGradient>
    <radialGradient id="glare" gradientUnits="userSpaceOnUse" cx="{GLARE_X}" cy="{GLARE_Y}" r="{GLARE_R}">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.8"/>
      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <circle r="{BALL}" fill="url(#body)"/>
  <circle r="{BALL - RIM_WIDTH / 2}" fill="none" stroke="{hex_colour(RIM)}" stroke-opacity="0.5"
          stroke-width="{RIM_WIDTH}"/>
  <circle cy="{WINDOW_Y}" r="{WINDOW_R}" fill="url(#window)"/>
  <polygon points="{points}" fill="{hex_colour(TRIANGLE_COLOUR)}"/>
  <circle cx="{GLARE_X}" cy="{GLARE_Y}" r="{GLARE_R}" fill="url(#glare)"/>
</svg>
"""


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--window":
        out = Path(args[1])
        out.mkdir(parents=True, exist_ok=True)
        for size in WINDOW_SIZES:
            (out / f"lumora-{size}.png").write_bytes(rgba_png(size))
        return
    if len(args) != 2:
        sys.exit("usage: desktop_icons.py NAME OUT_DIR | desktop_icons.py --window OUT_DIR")
    name, out = args[0], Path(args[1])
    for size in MENU_SIZES:
        folder = out / "hicolor" / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"{name}.png").write_bytes(rgba_png(size))
    scalable = out / "hicolor" / "scalable" / "apps"
    scalable.mkdir(parents=True, exist_ok=True)
    (scalable / f"{name}.svg").write_text(svg())


if __name__ == "__main__":
    main()
