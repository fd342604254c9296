#!/usr/bin/env python3
"""Draws the pictures of the room's panels into <resources>:

bitmap/393.bmp close button, 231.bmp collect button, 232.bmp and 233.bmp
start and cancel of the rated search, 234.bmp the auto-pair play button,
270-272.bmp the play guide's three buttons (each a strip of four cells:
normal, hover, pressed, disabled), and png/PNG_AUTO_PAIR_TABLE.png.
Usage: make_panel_pictures.py <hallmoor resources folder>
"""
import math
import os
import struct
import sys
import zlib


class Picture:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def polygon(self, points, colour):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            cuts = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= y + 0.5 < y1) or (y1 <= y + 0.5 < y0):
                    cuts.append(x0 + (y + 0.5 - y0) * (x1 - x0) / (y1 - y0))
            cuts.sort()
            for a, b in zip(cuts[::2], cuts[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, colour)

    def bmp(self, path):
        stride = (self.w * 3 + 3) & ~3
        body = b""
        for y in range(self.h - 1, -1, -1):
            row = b"".join(bytes((p[2], p[1], p[0])) for p in self.px[y * self.w:(y + 1) * self.w])
            body += row + b"\x00" * (stride - len(row))
        head = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(head + info + body)

    def png(self, path):
        rows = b"".join(b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                        for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))




def shade(colour, cell):
    if cell == 3:
        grey = sum(colour) // 3
        return (grey, grey, grey)
    factor = (1.0, 1.15, 0.85)[cell]
    return tuple(min(255, int(c * factor)) for c in colour)


# The buttons' colour key: what lies outside their rounded faces shows
# whatever they stand on (a panel, a caption).
KEY = (255, 0, 255)


def strip(cw, ch, face, draw):
    """Four cells of a button; draw(picture, x0, cell) adds the symbol."""
    pic = Picture(cw * 4, ch, KEY)
    for cell in range(4):
        x0 = cell * cw
        colour = shade(face, cell)
        r = min(cw, ch) // 5
        pic.rect(x0 + r, 0, x0 + cw - r, ch, colour)
        pic.rect(x0, r, x0 + cw, ch - r, colour)
        for cx, cy in ((x0 + r, r), (x0 + cw - r, r), (x0 + r, ch - r), (x0 + cw - r, ch - r)):
            pic.disc(cx, cy, r, colour)
        draw(pic, x0, cell)
    return pic


WHITE = (255, 255, 255)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    bitmap = os.path.join(root, "bitmap")

    def cross(p, x0, cell):
        p.line(x0 + 7, 7, x0 + 16, 16, 2.5, WHITE)
        p.line(x0 + 16, 7, x0 + 7, 16, 2.5, WHITE)
    strip(23, 23, (200, 70, 50), cross).bmp(os.path.join(bitmap, "393.bmp"))

    def gift(p, x0, cell):
        p.rect(x0 + 10, 20, x0 + 40, 45, (230, 60, 60) if cell != 3 else (170, 170, 170))
        p.rect(x0 + 8, 14, x0 + 42, 21, (240, 90, 80) if cell != 3 else (190, 190, 190))
        p.rect(x0 + 23, 14, x0 + 27, 45, (250, 215, 60))
        p.disc(x0 + 20, 11, 4, (250, 215, 60))
        p.disc(x0 + 30, 11, 4, (250, 215, 60))
    strip(50, 55, (120, 170, 220), gift).bmp(os.path.join(bitmap, "231.bmp"))

    # The search buttons carry their caption ("开始匹配", "取消匹配") in the
    # middle, so their marks stand at the left end.
    def play(p, x0, cell, centre=13, h=30):
        p.polygon([(x0 + centre - h * 0.25, h * 0.2), (x0 + centre + h * 0.35, h / 2), (x0 + centre - h * 0.25, h * 0.8)],
                  WHITE)
    strip(95, 30, (60, 160, 70), play).bmp(os.path.join(bitmap, "232.bmp"))

    def stop(p, x0, cell):
        p.rect(x0 + 9, 9, x0 + 21, 21, WHITE)
    strip(95, 30, (200, 70, 50), stop).bmp(os.path.join(bitmap, "233.bmp"))

    strip(125, 50, (230, 140, 40), lambda p, x0, c: play(p, x0, c, 125 / 2, 50)).bmp(os.path.join(bitmap, "234.bmp"))

    def star(p, x0, cell):
        points = []
        for i in range(10):
            r = 16 if i % 2 == 0 else 7
            a = -math.pi / 2 + i * math.pi / 5
            points.append((x0 + 62.5 + r * math.cos(a), 26 + r * math.sin(a)))
        p.polygon(points, (250, 215, 60))
    strip(125, 50, (200, 90, 60), star).bmp(os.path.join(bitmap, "270.bmp"))

    def pair(p, x0, cell):
        p.disc(x0 + 50, 25, 12, (20, 20, 20))
        p.disc(x0 + 75, 25, 12, (245, 245, 245))
    strip(125, 50, (60, 130, 190), pair).bmp(os.path.join(bitmap, "271.bmp"))

    def four(p, x0, cell):
        for i, colour in enumerate(((20, 20, 20), (245, 245, 245), (20, 20, 20), (245, 245, 245))):
            p.disc(x0 + 32 + i * 20, 25, 8, colour)
    strip(125, 50, (90, 150, 80), four).bmp(os.path.join(bitmap, "272.bmp"))

    table = Picture(220, 160, (0, 0, 0, 0))
    table.rect(10, 10, 210, 150, (150, 100, 50, 255))
    table.rect(18, 18, 202, 142, (222, 180, 110, 255))
    for i in range(15):
        x = 30 + i * 160 // 14
        table.rect(x, 28, x + 1, 133, (90, 60, 30, 255))
        y = 28 + i * 105 // 14
        table.rect(30, y, 191, y + 1, (90, 60, 30, 255))
    table.disc(87, 69, 5, (20, 20, 20, 255))
    table.disc(121, 88, 5, (245, 245, 245, 255))
    table.disc(110, 80, 5, (20, 20, 20, 255))
    table.png(os.path.join(root, "png", "PNG_AUTO_PAIR_TABLE.png"))


if __name__ == "__main__":
    main()
