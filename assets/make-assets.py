#!/usr/bin/env python3
"""Draws the background photograph and the program icon of the game.

background.jpg: a sunset over calm water with a stony shore, 960 x 720,
progressive (four scans), 2x1 chroma subsampling, JFIF density 72 x 72 dpi (cjpeg encodes it).
raadhetwoord.xpm: a 32 x 32 sun in the standard 16 colours with a transparency mask,
compiled into the program for its window.
icons/hicolor/: the same picture for the desktop's icon theme, named after the application id:
PNGs of 32 to 256 pixels, each pixel of the 32 x 32 picture scaled up to a square, and an SVG
of the same squares.

Run from anywhere: python3 assets/make-assets.py [--icons]
(needs python3 alone, and libjpeg-turbo-progs for the photograph; --icons draws only the icons).
"""
import math
import os
import random
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 960, 720
HORIZON = 250
SHORE = 400
SUN_X, SUN_Y, SUN_R = 600, 226, 40
APP_ID = "nl.raadhetwoord.RaadHetWoord"
ICON_SIZES = (32, 48, 64, 128, 256)


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def sky(x, y):
    t = y / HORIZON
    top, mid, low = (38, 30, 92), (196, 84, 92), (252, 168, 72)
    c = mix(top, mid, t / 0.6) if t < 0.6 else mix(mid, low, (t - 0.6) / 0.4)
    d = math.hypot(x - SUN_X, y - SUN_Y)
    if d < SUN_R:
        return (255, 236, 170)
    glow = math.exp(-((d - SUN_R) / 120.0) ** 2) * 0.7
    c = mix(c, (255, 210, 120), glow)
    # a few thin clouds
    band = math.sin(y * 0.09 + math.sin(x * 0.004) * 3.0)
    if y < HORIZON - 60 and band > 0.93:
        c = mix(c, (120, 60, 90), 0.35)
    return c


def water(x, y):
    depth = (y - HORIZON) / (SHORE - HORIZON)
    c = mix((214, 120, 84), (40, 36, 80), depth ** 0.6)
    ripple = math.sin(y * 0.9 + math.sin(x * 0.05) * 1.5)
    spread = SUN_R * (0.8 + depth * 2.2)
    dx = abs(x - SUN_X)
    if dx < spread and ripple > -0.2:
        c = mix(c, (255, 214, 140), (1 - dx / spread) * 0.8)
    return mix(c, (20, 20, 50), 0.08 * (ripple + 1))


def shore_colour(rng):
    base = rng.choice([(92, 84, 78), (120, 108, 96), (70, 64, 62), (140, 126, 110)])
    return tuple(b + rng.randint(-12, 12) for b in base)


def draw_background():
    rng = random.Random(1043)
    pixels = bytearray(W * H * 3)
    for y in range(H):
        for x in range(W):
            if y < HORIZON:
                c = sky(x, y)
            elif y < SHORE:
                c = water(x, y)
            else:
                c = (58, 50, 44)
            n = rng.randint(-3, 3)
            i = (y * W + x) * 3
            pixels[i:i + 3] = bytes(clamp(v + n) for v in c)
    # stones on the shore, nearer ones larger
    for _ in range(900):
        cy = rng.uniform(SHORE - 6, H + 10)
        scale = 0.4 + (cy - SHORE) / (H - SHORE) * 1.6
        rx, ry = rng.uniform(8, 22) * scale, rng.uniform(5, 12) * scale
        cx = rng.uniform(-20, W + 20)
        colour = shore_colour(rng)
        for y in range(max(0, int(cy - ry)), min(H, int(cy + ry) + 1)):
            for x in range(max(0, int(cx - rx)), min(W, int(cx + rx) + 1)):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if d <= 1:
                    light = 1.15 - 0.45 * ((y - cy) / ry + 1) / 2 - 0.15 * d
                    i = (y * W + x) * 3
                    pixels[i:i + 3] = bytes(clamp(v * light) for v in colour)
    return pixels


def write_jpeg(pixels):
    ppm = os.path.join(HERE, "background.ppm")
    jpg = os.path.join(HERE, "background.jpg")
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (W, H))
        f.write(pixels)
    # Progressive by spectral selection only: a DC scan, then one AC scan per
    # component. Without successive-approximation passes it decodes in half the time.
    scans = os.path.join(HERE, "background.scans")
    with open(scans, "w") as f:
        f.write("0 1 2: 0 0 0 0;\n0: 1 63 0 0;\n1: 1 63 0 0;\n2: 1 63 0 0;\n")
    subprocess.run(["cjpeg", "-progressive", "-scans", scans, "-sample", "2x1", "-quality", "80",
                    "-outfile", jpg, ppm], check=True)
    os.remove(ppm)
    os.remove(scans)
    data = bytearray(open(jpg, "rb").read())
    assert data[6:11] == b"JFIF\0"
    data[13] = 1  # density in dots per inch
    data[14:18] = struct.pack(">HH", 72, 72)
    open(jpg, "wb").write(data)


PALETTE = {  # the standard 16 colours
    "k": (0, 0, 0), "m": (128, 0, 0), "g": (0, 128, 0), "o": (128, 128, 0),
    "n": (0, 0, 128), "p": (128, 0, 128), "t": (0, 128, 128), "s": (192, 192, 192),
    "e": (128, 128, 128), "r": (255, 0, 0), "l": (0, 255, 0), "y": (255, 255, 0),
    "b": (0, 0, 255), "f": (255, 0, 255), "a": (0, 255, 255), "w": (255, 255, 255),
}


def draw_icon():
    rows = []
    for y in range(32):
        row = ""
        for x in range(32):
            dx, dy = x - 15.5, y - 15.5
            d = math.hypot(dx, dy)
            angle = math.atan2(dy, dx)
            if d < 8:
                row += "w" if math.hypot(dx + 3, dy + 3) < 2.5 else "y"
            elif d < 9.5:
                row += "r"
            elif d < 15 and math.cos(angle * 8) > 0.75:
                row += "y" if d < 12.5 else "r"
            else:
                row += " "
        rows.append(row)
    return rows


def write_xpm(rows):
    used = sorted({c for row in rows for c in row} - {" "})
    lines = ['"32 32 %d 1",' % (len(used) + 1), '"  c None",']
    lines += ['"%s c #%02X%02X%02X",' % ((c,) + PALETTE[c]) for c in used]
    lines += ['"%s",' % row for row in rows]
    lines[-1] = lines[-1].rstrip(",")
    with open(os.path.join(HERE, "raadhetwoord.xpm"), "w") as f:
        f.write("/* XPM */\nstatic const char* const raadhetwoord[] = {\n")
        f.write("\n".join(lines) + "\n};\n")


def icon_path(folder, extension):
    path = os.path.join(HERE, "icons", "hicolor", folder, "apps", APP_ID + extension)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def write_png(rows, size):
    n = len(rows)
    raw = b""
    for y in range(size):  # nearest neighbour, so the pixels stay squares
        row = rows[y * n // size]
        raw += b"\0" + b"".join(bytes(PALETTE[c] + (255,)) if c != " " else b"\0\0\0\0"
                                for c in (row[x * n // size] for x in range(size)))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(icon_path("%dx%d" % (size, size), ".png"), "wb") as f:
        f.write(png)


def write_svg(rows):
    """One rectangle per run of equal pixels in a row."""
    rects = []
    for y, row in enumerate(rows):
        x = 0
        while x < len(row):
            end = x
            while end < len(row) and row[end] == row[x]:
                end += 1
            if row[x] != " ":
                rects.append('  <rect x="%d" y="%d" width="%d" height="1" fill="#%02X%02X%02X"/>'
                             % ((x, y, end - x) + PALETTE[row[x]]))
            x = end
    with open(icon_path("scalable", ".svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" '
                'viewBox="0 0 32 32" shape-rendering="crispEdges">\n')
        f.write("\n".join(rects) + "\n</svg>\n")


if __name__ == "__main__":
    if sys.argv[1:] not in ([], ["--icons"]):
        sys.exit("usage: make-assets.py [--icons]")
    if not sys.argv[1:]:
        write_jpeg(draw_background())
    icon = draw_icon()
    write_xpm(icon)
    for size in ICON_SIZES:
        write_png(icon, size)
    write_svg(icon)
