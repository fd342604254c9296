#!/usr/bin/env python3
"""Draws the pictures the skinned-control tests use: the button strips, four
cells side by side (normal, hover, pressed, disabled), as a 24-bit BMP with
a magenta see-through corner and as a PNG with alpha; and the eight pieces
of a test frame, each a solid colour of its own size. Run from the source
tree root."""

import struct
import sys
import zlib
from pathlib import Path

CELL_W, CELL_H = 72, 26
FACES = [(224, 236, 248), (200, 224, 248), (150, 190, 230), (220, 220, 220)]
EDGES = [(70, 110, 160), (40, 100, 170), (30, 70, 130), (170, 170, 170)]
MAGENTA = (255, 0, 255)


def pixel(x, y):
    """RGBA of the strip at (x, y)."""
    cell, cx = divmod(x, CELL_W)
    corner = (cx == 0 or cx == CELL_W - 1) and (y == 0 or y == CELL_H - 1)
    if corner:
        return MAGENTA + (0,)
    if cx in (0, CELL_W - 1) or y in (0, CELL_H - 1):
        return EDGES[cell] + (255,)
    return FACES[cell] + (255,)


# Frame pieces: bitmap id, width, height, colour. Borders: left 6, right 5,
# top 7, bottom 4.
FRAME_PIECES = [
    (310, 6, 4, (200, 40, 40)),    # bottom-left
    (311, 1, 4, (40, 200, 40)),    # bottom
    (312, 5, 4, (40, 40, 200)),    # bottom-right
    (313, 6, 1, (200, 200, 40)),   # left
    (314, 5, 1, (40, 200, 200)),   # right
    (315, 6, 7, (200, 40, 200)),   # top-left
    (316, 1, 7, (120, 80, 40)),    # top
    (317, 5, 7, (40, 80, 120)),    # top-right
]


def write_bmp(path, width, height, pixel=pixel):
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b, _ = pixel(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * (stride - len(row)))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.write_bytes(header + info + data)


def write_png(path, width, height):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            raw += bytes((r, g, b, a)) if a else bytes((0, 0, 0, 0))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out = root / "tests/frameloom/resources/FrameloomTest"
    write_bmp(out / "bitmap/300.bmp", 4 * CELL_W, CELL_H)
    write_png(out / "png/BT_SKIN_TEST.png", 4 * CELL_W, CELL_H)
    for number, width, height, colour in FRAME_PIECES:
        write_bmp(out / f"bitmap/{number}.bmp", width, height, lambda x, y, c=colour: c + (255,))


if __name__ == "__main__":
    main()
