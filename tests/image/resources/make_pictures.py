#!/usr/bin/env python3
"""Writes the tiny pictures embedded into the image tests (run from here)."""
import struct
import zlib

# 4 x 2 pixels, rows from the top, (r, g, b): magenta is the colour key.
BITMAP = [
    [(255, 0, 255), (10, 20, 30), (255, 0, 255), (200, 100, 50)],
    [(0, 0, 255), (255, 0, 255), (255, 0, 0), (0, 255, 0)],
]

# 3 x 2 pixels (r, g, b, a): opaque, half and clear.
PICTURE = [
    [(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0)],
    [(10, 20, 30, 255), (200, 200, 200, 64), (255, 255, 255, 255)],
]


def bmp(rows):
    width, height = len(rows[0]), len(rows)
    pad = (4 - width * 3 % 4) % 4
    data = b""
    for row in reversed(rows):
        data += b"".join(bytes((b, g, r)) for r, g, b in row) + b"\0" * pad
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    return head + header + data


def png(rows):
    width, height = len(rows[0]), len(rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


write("PictorelTests/bitmap/141.bmp", bmp(BITMAP))
write("PictorelTests/png/PNG_STONE.png", png(PICTURE))
# A PNG signature and header cut short: found, but not decodable.
write("PictorelTests/png/PNG_BROKEN.png", png(PICTURE)[:40])
