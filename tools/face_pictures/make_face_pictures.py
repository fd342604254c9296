#!/usr/bin/env python3
"""Draws the sheet of system faces of the face library.

Writes <resources>/png/USER_FACE_IMAGE.png: cells of 48 x 48, six faces a
row; each face takes two cell rows, the face above and its offline (grey)
variant below. Faces 0-5 are men, 6-11 women, 12-23 figures for members.
Usage: make_face_pictures.py <Facelore resources folder>
"""
import math
import os
import struct
import sys
import zlib

CELL = 48
COLUMNS = 6
FACES = 24


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0, 0, 0, 0] for _ in range(w * h)]

    def blend(self, x, y, rgba):
        if 0 <= x < self.w and 0 <= y < self.h:
            r, g, b, a = rgba
            d = self.px[y * self.w + x]
            fa = a / 255.0
            out_a = fa + d[3] / 255.0 * (1 - fa)
            if out_a <= 0:
                return
            for i, c in enumerate((r, g, b)):
                d[i] = int((c * fa + d[i] * d[3] / 255.0 * (1 - fa)) / out_a + 0.5)
            d[3] = int(out_a * 255 + 0.5)

    def ellipse(self, cx, cy, rx, ry, rgba, top_only=False):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            if top_only and y + 0.5 > cy:
                continue
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d <= 1.0:
                    self.blend(x, y, rgba)

    def rect(self, x0, y0, x1, y1, rgba):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.blend(x, y, rgba)

    def arc(self, cx, cy, r, start, end, rgba, width=1.5):
        steps = 40
        for i in range(steps + 1):
            t = math.radians(start + (end - start) * i / steps)
            self.ellipse(cx + r * math.cos(t), cy + r * math.sin(t), width, width, rgba)

    def png(self, path):
        rows = b""
        for y in range(self.h):
            rows += b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                    chunk(b"IEND", b""))


BACKS = [(96, 150, 210), (110, 180, 120), (210, 150, 80), (150, 110, 190), (80, 170, 180), (200, 110, 110)]
SKINS = [(250, 214, 180), (236, 190, 150), (214, 164, 120), (250, 222, 196), (226, 180, 140), (204, 150, 110)]
HAIRS = [(40, 30, 20), (90, 60, 30), (20, 20, 20), (140, 90, 40), (60, 40, 30), (30, 30, 40)]
FIGURES = [  # body colour, ear kind, snout colour
    ((240, 170, 60), "cat", (250, 230, 200)),
    ((150, 100, 60), "bear", (210, 170, 130)),
    ((245, 245, 245), "rabbit", (250, 200, 210)),
    ((250, 250, 250), "panda", (40, 40, 40)),
    ((120, 120, 130), "cat", (220, 220, 225)),
    ((230, 120, 40), "fox", (250, 245, 235)),
    ((170, 200, 220), "robot", (80, 90, 110)),
    ((120, 190, 90), "frog", (230, 240, 200)),
    ((250, 210, 80), "chick", (240, 140, 40)),
    ((200, 160, 120), "dog", (120, 80, 50)),
    ((160, 140, 200), "robot", (240, 220, 90)),
    ((250, 190, 200), "pig", (240, 150, 170)),
]


def eyes_and_mouth(c, ox, oy, eye_y=22, smile=True):
    for ex in (17, 31):
        c.ellipse(ox + ex, oy + eye_y, 2.6, 3.0, (255, 255, 255, 255))
        c.ellipse(ox + ex, oy + eye_y + 0.5, 1.5, 1.8, (30, 30, 40, 255))
    if smile:
        c.arc(ox + 24, oy + 27, 6, 30, 150, (170, 60, 60, 255), 1.0)


def person(c, ox, oy, index):
    female = index >= 6
    k = index % 6
    c.ellipse(ox + 24, oy + 24, 23, 23, BACKS[k] + (255,))
    hair = HAIRS[(k + (3 if female else 0)) % 6] + (255,)
    if female:
        c.ellipse(ox + 24, oy + 28, 17, 18, hair)
        c.rect(ox + 7, oy + 26, ox + 41, oy + 44, hair)
    c.ellipse(ox + 24, oy + 36, 11, 10, (255, 255, 255, 230) if not female else BACKS[(k + 2) % 6] + (255,))
    c.ellipse(ox + 24, oy + 23, 13, 15, SKINS[k] + (255,))
    c.ellipse(ox + 24, oy + 14, 14, 9, hair, top_only=True)
    if female:
        c.ellipse(ox + 12, oy + 20, 3, 9, hair)
        c.ellipse(ox + 36, oy + 20, 3, 9, hair)
        c.ellipse(ox + 15, oy + 29, 2.5, 1.5, (240, 150, 150, 200))
        c.ellipse(ox + 33, oy + 29, 2.5, 1.5, (240, 150, 150, 200))
    eyes_and_mouth(c, ox, oy)


def figure(c, ox, oy, index):
    body, kind, snout = FIGURES[index - 12]
    c.ellipse(ox + 24, oy + 24, 23, 23, BACKS[index % 6] + (255,))
    b = body + (255,)
    if kind in ("cat", "fox"):
        for side in (-1, 1):
            for t in range(10):
                c.rect(ox + 24 + side * (8 + t // 2) - 2, oy + 6 + t, ox + 24 + side * (14 - t // 3) + 2, oy + 7 + t, b)
    elif kind in ("bear", "panda", "dog"):
        ear = (40, 40, 40, 255) if kind == "panda" else b
        c.ellipse(ox + 12, oy + 11, 6, 6, ear)
        c.ellipse(ox + 36, oy + 11, 6, 6, ear)
    elif kind == "rabbit":
        c.ellipse(ox + 17, oy + 9, 4, 10, b)
        c.ellipse(ox + 31, oy + 9, 4, 10, b)
    elif kind == "robot":
        c.rect(ox + 23, oy + 3, ox + 25, oy + 10, (90, 90, 100, 255))
        c.ellipse(ox + 24, oy + 4, 3, 3, snout + (255,))
    c.ellipse(ox + 24, oy + 26, 17, 16, b)
    if kind == "robot":
        c.rect(ox + 11, oy + 16, ox + 37, oy + 38, b)
    if kind == "panda":
        c.ellipse(ox + 17, oy + 23, 5, 6, (40, 40, 40, 255))
        c.ellipse(ox + 31, oy + 23, 5, 6, (40, 40, 40, 255))
    elif kind in ("cat", "fox", "bear", "dog", "pig", "rabbit"):
        c.ellipse(ox + 24, oy + 32, 7, 5, snout + (255,))
    elif kind == "chick":
        c.ellipse(ox + 24, oy + 30, 4, 3, snout + (255,))
    eyes_and_mouth(c, ox, oy, 23, kind not in ("chick", "robot"))
    if kind == "robot":
        c.rect(ox + 18, oy + 31, ox + 30, oy + 33, snout + (255,))


def offline(c, ox, oy):
    for y in range(CELL):
        for x in range(CELL):
            src = c.px[(oy + y) * c.w + ox + x]
            grey = int(0.3 * src[0] + 0.59 * src[1] + 0.11 * src[2])
            grey = int(grey * 0.6 + 255 * 0.25)
            c.px[(oy + y + CELL) * c.w + ox + x] = [grey, grey, grey, src[3]]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows = (FACES + COLUMNS - 1) // COLUMNS
    c = Canvas(COLUMNS * CELL, rows * 2 * CELL)
    for i in range(FACES):
        ox, oy = (i % COLUMNS) * CELL, (i // COLUMNS) * 2 * CELL
        if i < 12:
            person(c, ox, oy, i)
        else:
            figure(c, ox, oy, i)
        offline(c, ox, oy)
    folder = os.path.join(sys.argv[1], "png")
    os.makedirs(folder, exist_ok=True)
    c.png(os.path.join(folder, "USER_FACE_IMAGE.png"))


if __name__ == "__main__":
    main()
