#!/usr/bin/env python3
"""Draws the program's pictures: the 384 x 103 16-colour "LOGO" bitmap, the
32 x 32 16-colour "ICON" and the setup program's 164 x 314 welcome and finish
picture. Usage: make_images.py LOGO.bmp ICON.ico [WIZARD.bmp]"""
import struct
import sys

# The standard 16-colour VGA palette (B, G, R, 0).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128),
           (128, 0, 128), (0, 128, 128), (192, 192, 192), (128, 128, 128),
           (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
           (0, 255, 255), (255, 255, 255)]
BLACK, NAVY, GRAY, SILVER, BLUE, CYAN, YELLOW, WHITE = 0, 1, 8, 7, 9, 11, 14, 15

# 5 x 7 glyphs for the letters of the name.
FONT = {
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
}


def canvas(w, h, colour):
    return [[colour] * w for _ in range(h)]


def text(pixels, word, x0, y0, scale, colour):
    for n, ch in enumerate(word):
        for gy, row in enumerate(FONT[ch]):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels[y0 + gy * scale + dy][x0 + (n * 6 + gx) * scale + dx] = colour


def beam(pixels, x0, y0, x1, colour):
    """A widening light beam from a point, as a remote control sends it."""
    for x in range(x0, x1):
        half = (x - x0) // 6
        for y in range(y0 - half, y0 + half + 1):
            if 0 <= y < len(pixels) and (x + y) % 3 == 0:
                pixels[y][x] = colour


def rows_4bpp(pixels):
    w = len(pixels[0])
    stride = ((w * 4 + 31) // 32) * 4
    out = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for x in range(0, w, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < w else 0
            line.append(hi << 4 | lo)
        line.extend(b"\0" * (stride - len(line)))
        out += line
    return bytes(out)


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in
                    [(p[2], p[1], p[0]) for p in PALETTE])


def info_header(w, h, size):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, size, 2835, 2835, 16, 16)


def write_bmp(path, px):
    bits = rows_4bpp(px)
    header = info_header(len(px[0]), len(px), len(bits)) + palette_bytes()
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(bits), 0, 0, 14 + len(header)))
        f.write(header + bits)


def make_logo(path):
    w, h = 384, 103
    px = canvas(w, h, NAVY)
    for y in range(h):
        for x in range(w):
            if y < 4 or y >= h - 4:
                px[y][x] = SILVER
    beam(px, 20, 51, 110, CYAN)
    for y in range(44, 59):
        for x in range(8, 22):
            px[y][x] = GRAY
    px[51][21] = YELLOW
    text(px, "MIRABEAM", 128, 36, 5, WHITE)
    text(px, "MIRABEAM", 126, 34, 5, YELLOW)
    write_bmp(path, px)


def make_wizard(path):
    """The left band of the setup program's first and last pages: the remote
    and its beam across the top, the name below it, read downwards."""
    w, h = 164, 314
    px = canvas(w, h, NAVY)
    for y in range(h):
        for x in range(w - 3, w):
            px[y][x] = SILVER
    for y in range(52, 70):
        for x in range(10, 30):
            px[y][x] = GRAY
    px[61][29] = YELLOW
    beam(px, 30, 61, 150, CYAN)
    for row, word in enumerate(("MIRA", "BEAM")):
        text(px, word, 24 + 2, 130 + row * 62 + 2, 5, WHITE)
        text(px, word, 24, 130 + row * 62, 5, YELLOW)
    write_bmp(path, px)


def make_icon(path):
    w = h = 32
    px = canvas(w, h, BLACK)
    for y in range(10, 22):
        for x in range(2, 12):
            px[y][x] = GRAY
    beam(px, 12, 16, 31, YELLOW)
    text_px = rows_4bpp(px)
    mask = bytearray()
    for _ in range(h):
        mask += b"\0\0\0\0"  # 32 pixels, 4 bytes a row, all opaque
    dib = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 4, 0, len(text_px) + len(mask), 0, 0, 16, 0)
    dib += palette_bytes() + text_px + bytes(mask)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", w, h, 16, 0, 1, 4, len(dib), 22))
        f.write(dib)


if __name__ == "__main__":
    make_logo(sys.argv[1])
    make_icon(sys.argv[2])
    if len(sys.argv) > 3:
        make_wizard(sys.argv[3])
