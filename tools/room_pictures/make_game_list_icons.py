#!/usr/bin/env python3
"""Draws the table list's small images: <resources>/bitmap/230.bmp.

24 images of 20 x 18 pixels side by side; magenta is transparent.
0 none, 1-3 locks, 4 red ring, 5 blue ring, 6-7 grey rings, 9 shield,
11 coins, 12 lecturer, 13-14 the halves of "VS", 15-16 the halves of a
lecturer's picture.
Usage: make_game_list_icons.py <hallmoor resources folder>
"""
import os
import struct
import sys

CELL_W, CELL_H, COUNT = 20, 18, 24
KEY = (255, 0, 255)


class Strip:
    def __init__(self):
        self.w, self.h = CELL_W * COUNT, CELL_H
        self.px = [KEY] * (self.w * self.h)

    def put(self, cell, x, y, colour):
        if 0 <= x < CELL_W and 0 <= y < CELL_H:
            self.px[y * self.w + cell * CELL_W + x] = colour

    def rect(self, cell, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(cell, x, y, colour)

    def ring(self, cell, cx, cy, outer, inner, colour):
        for y in range(CELL_H):
            for x in range(CELL_W):
                d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if inner * inner <= d <= outer * outer:
                    self.put(cell, x, y, colour)

    def disc(self, cell, cx, cy, r, colour):
        self.ring(cell, cx, cy, r, 0, colour)

    def glyph(self, cell, x0, y0, rows, colour, scale=2):
        for j, row in enumerate(rows):
            for i, c in enumerate(row):
                if c == "#":
                    self.rect(cell, x0 + i * scale, y0 + j * scale, x0 + (i + 1) * scale, y0 + (j + 1) * scale, colour)

    def bmp(self, path):
        stride = (self.w * 3 + 3) & ~3
        body = b""
        for y in range(self.h - 1, -1, -1):
            row = b"".join(bytes((b, g, r)) for r, g, b in self.px[y * self.w:(y + 1) * self.w])
            body += row + b"\x00" * (stride - len(row))
        head = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(head + info + body)


def lock(strip, cell, body):
    strip.ring(cell, 10, 7, 5, 3, (90, 90, 90))
    strip.rect(cell, 4, 7, 16, 9, KEY)
    strip.rect(cell, 5, 8, 15, 16, body)
    strip.rect(cell, 9, 10, 11, 14, (40, 40, 40))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    strip = Strip()
    lock(strip, 1, (214, 170, 40))
    lock(strip, 2, (200, 60, 40))
    lock(strip, 3, (60, 120, 200))
    for cell, colour in ((4, (214, 0, 0)), (5, (20, 80, 214)), (6, (150, 150, 150)), (7, (100, 100, 100))):
        strip.ring(cell, 10, 9, 7, 4, colour)
    # Shield.
    for y in range(2, 16):
        half = 6 if y < 10 else max(0, 6 - (y - 9))
        strip.rect(9, 10 - half, y, 10 + half, y + 1, (40, 110, 190))
    strip.rect(9, 9, 4, 11, 13, (240, 240, 240))
    # Coins.
    for cx, cy in ((7, 11), (13, 11), (10, 6)):
        strip.disc(11, cx, cy, 4, (230, 180, 30))
        strip.disc(11, cx, cy, 2, (250, 220, 90))
    # Lecturer: a head over a board.
    strip.disc(12, 10, 5, 3, (120, 70, 30))
    strip.rect(12, 4, 9, 16, 16, (60, 130, 60))
    strip.rect(12, 6, 11, 14, 14, (230, 230, 230))
    # "VS" in two halves: V at the right of 13, S at the left of 14.
    red = (214, 0, 0)
    strip.glyph(13, 8, 2, ["#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#..", "..#.."], red)
    strip.glyph(14, 1, 2, [".###", "#...", "#...", ".##.", "...#", "...#", "###."], (20, 80, 214))
    # The lecturer's picture: an easel split over 15 and 16.
    for cell, x0, x1 in ((15, 8, 20), (16, 0, 12)):
        strip.rect(cell, x0, 2, x1, 14, (250, 245, 225))
        strip.rect(cell, x0, 2, x1, 3, (120, 70, 30))
        strip.rect(cell, x0, 13, x1, 14, (120, 70, 30))
    strip.rect(15, 8, 2, 9, 14, (120, 70, 30))
    strip.rect(16, 11, 2, 12, 14, (120, 70, 30))
    strip.rect(15, 12, 14, 13, 18, (120, 70, 30))
    strip.rect(16, 7, 14, 8, 18, (120, 70, 30))
    strip.disc(15, 16, 8, 2, (30, 30, 30))
    strip.disc(16, 4, 8, 2, (240, 240, 240))
    strip.ring(16, 4, 8, 2.2, 1.6, (30, 30, 30))
    strip.bmp(os.path.join(sys.argv[1], "bitmap", "230.bmp"))


if __name__ == "__main__":
    main()
