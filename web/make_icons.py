#!/usr/bin/env python3
"""Draws the app's icon (a dark glossy ball with a glowing triangle in its window) as PNG files.

Pure standard library: every pixel is computed with 4x4 supersampling and written with zlib.
Two looks: "any", the ball alone on a transparent ground, filling the square (the manifest's `any`
icons); and full bleed, the ball on the night-blue ground, small enough to stay whole inside the
circle a launcher's mask keeps (the manifest's `maskable` icons, the favicon and the touch icon).
Usage: make_icons.py OUT_DIR            (writes icon-32.png, icon-180.png, icon-192.png, icon-512.png,
                                         icon-maskable-192.png and icon-maskable-512.png)
       make_icons.py --hicolor NAME OUT_DIR
                                        (writes OUT_DIR/hicolor/SIZExSIZE/apps/NAME.png for the desktop's
                                         menus, SIZE 48, 128, 256 and 512)
"""
import math
import struct
import sys
import zlib
from pathlib import Path

# (file, size, look)
WEB_ICONS = [("icon-32.png", 32, "bleed"), ("icon-180.png", 180, "bleed"), ("icon-192.png", 192, "any"),
             ("icon-512.png", 512, "any"), ("icon-maskable-192.png", 192, "maskable"),
             ("icon-maskable-512.png", 512, "maskable")]
HICOLOR_SIZES = [48, 128, 256, 512]
# The ball's radius in the square's half-widths: a maskable icon keeps it well inside the central circle
# of radius 0.8 that every mask leaves; the full-bleed look of the small icons is the desktop's.
BALL_RADIUS = {"any": 0.96, "maskable": 0.6, "bleed": 0.74}


def clamp(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def inside_triangle(x, y):
    # A downward-pointing triangle in the ball's window, as the answer's die shows it.
    ax, ay, bx, by, cx, cy = -0.17, -0.11, 0.17, -0.11, 0.0, 0.19

    def side(px, py, qx, qy):
        return (x - qx) * (py - qy) - (px - qx) * (y - qy)

    d1, d2, d3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def shade(x, y, look="bleed"):
    """Colour at (x, y) in [-1, 1]^2, y growing downwards, as linear RGB in 0..1, or None where the
    "any" look leaves the ground transparent."""
    ball = BALL_RADIUS[look]
    # The ball's own drawing is made for a radius of 0.74: other sizes scale the square around it.
    x, y = x * 0.74 / ball, y * 0.74 / ball
    ball = 0.74
    r = math.hypot(x, y)
    if look == "any" and r >= ball:
        return None
    # Background: deep night blue, lighter towards the centre (full bleed, so maskable icons work).
    colour = mix((0.16, 0.10, 0.34), (0.03, 0.02, 0.09), clamp(r / 1.35))
    if r < ball:
        nx, ny = x / ball, y / ball
        nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
        light = clamp(-0.45 * nx - 0.55 * ny + 0.70 * nz)
        colour = mix((0.01, 0.01, 0.03), (0.20, 0.18, 0.30), light ** 2)
        window = math.hypot(x, y + 0.02)
        if window < 0.36:
            colour = mix((0.02, 0.05, 0.22), (0.05, 0.10, 0.38), clamp(1.0 - window / 0.36))
            if inside_triangle(x, y + 0.02):
                colour = (0.30, 0.58, 1.00)
        # Specular highlight, up and to the left.
        spot = math.hypot(nx + 0.42, ny + 0.48)
        colour = mix(colour, (1.0, 1.0, 1.0), 0.75 * clamp(1.0 - spot / 0.28) ** 2)
    return colour


def render(size, look="bleed"):
    """RGB rows, or RGBA rows (straight alpha, the edge's coverage) for the "any" look."""
    samples = 4
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = ((px + (sx + 0.5) / samples) / size) * 2.0 - 1.0
                    y = ((py + (sy + 0.5) / samples) / size) * 2.0 - 1.0
                    c = shade(x, y, look)
                    if c is None:
                        continue
                    covered += 1
                    for i in range(3):
                        acc[i] += c[i]
            for i in range(3):
                row.append(int(round(255 * clamp(acc[i] / covered))) if covered else 0)
            if look == "any":
                row.append(int(round(255 * covered / (samples * samples))))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels, alpha=False):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6 if alpha else 2, 0, 0, 0)  # 8-bit RGB or RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
            chunk(b"IEND", b""))


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "--hicolor":
        name, out = args[1], Path(args[2])
        for size in HICOLOR_SIZES:
            folder = out / "hicolor" / f"{size}x{size}" / "apps"
            folder.mkdir(parents=True, exist_ok=True)
            (folder / f"{name}.png").write_bytes(png(size, render(size)))
        return
    if len(args) != 1:
        sys.exit("usage: make_icons.py OUT_DIR | make_icons.py --hicolor NAME OUT_DIR")
    out = Path(args[0])
    out.mkdir(parents=True, exist_ok=True)
    for name, size, look in WEB_ICONS:
        (out / name).write_bytes(png(size, render(size, look), alpha=look == "any"))


if __name__ == "__main__":
    main()
