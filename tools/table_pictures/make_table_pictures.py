#!/usr/bin/env python3
"""Draws the room's table pictures and layouts.

Writes <data>/Stonewick/{Ground.bmp,Table.png,Chair.png,Enter.png,
Config1V1.ini,Config2V2.ini} and the program's own table marks
<resources>/png/TABLE_*.png and <resources>/bitmap/260.bmp.
Usage: make_table_pictures.py <data folder> <hallmoor resources folder>
"""
import math
import os
import struct
import sys
import zlib

TABLE_W, TABLE_H = 180, 140
CHAIR = 56
SMALL_CHAIR = 52
ENTER_W, ENTER_H = 40, 20


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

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

    def rect(self, x0, y0, x1, y1, rgba):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.blend(x, y, rgba)

    def ellipse(self, cx, cy, rx, ry, rgba, edge=None):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d <= 1.0:
                    colour = rgba
                    if edge is not None and d > 0.82:
                        colour = edge
                    self.blend(x, y, colour)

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

    def bmp(self, path):
        stride = (self.w * 3 + 3) & ~3
        data = b""
        for y in range(self.h - 1, -1, -1):
            line = b"".join(bytes((p[2], p[1], p[0])) for p in self.px[y * self.w:(y + 1) * self.w])
            data += line + b"\x00" * (stride - len(line))
        head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(head + info + data)


def ground(w, h, base):
    c = Canvas(w, h, base + (255,))
    for y in range(h):
        for x in range(w):
            wave = math.sin((x + y) * 0.35) * 6 + math.sin(x * 0.9 - y * 0.2) * 3
            p = c.px[y * w + x]
            for i in range(3):
                p[i] = max(0, min(255, int(base[i] + wave)))
    return c


def table_frame(c, ox, busy):
    # A round wooden table with a small board on it.
    cx, cy = ox + TABLE_W / 2, 70
    c.ellipse(cx + 3, cy + 5, 46, 40, (0, 0, 0, 70))
    c.ellipse(cx, cy, 46, 40, (176, 120, 64, 255), (120, 76, 36, 255))
    board = (222, 178, 96, 255) if not busy else (232, 196, 120, 255)
    c.rect(int(cx - 22), int(cy - 20), int(cx + 22), int(cy + 20), board)
    for i in range(5):
        gx = int(cx - 18 + i * 9)
        c.rect(gx, int(cy - 18), gx + 1, int(cy + 18), (90, 60, 30, 255))
        gy = int(cy - 18 + i * 9)
        c.rect(int(cx - 18), gy, int(cx + 19), gy + 1, (90, 60, 30, 255))
    if busy:
        for (sx, sy, col) in ((-9, -9, (20, 20, 20, 255)), (0, 0, (245, 245, 245, 255)), (9, -9, (20, 20, 20, 255)),
                              (0, 9, (245, 245, 245, 255))):
            c.ellipse(cx + sx, cy + sy, 4, 4, col)


def chair_frame(c, ox, size, facing_right):
    c.rect(ox + 6, 6, ox + size - 6, size - 6, (0, 0, 0, 50))
    c.rect(ox + 4, 4, ox + size - 8, size - 8, (150, 40, 40, 255))
    c.rect(ox + 8, 8, ox + size - 12, size - 12, (196, 70, 60, 255))
    back = ox + 4 if facing_right else ox + size - 14
    c.rect(back, 4, back + 6, size - 8, (110, 28, 28, 255))


def write_kind(folder):
    os.makedirs(folder, exist_ok=True)
    ground(60, 60, (40, 92, 120)).bmp(os.path.join(folder, "Ground.bmp"))

    table = Canvas(TABLE_W * 2, TABLE_H)
    for frame in range(2):
        table_frame(table, frame * TABLE_W, frame == 1)
    table.png(os.path.join(folder, "Table.png"))

    chair = Canvas(CHAIR * 2, CHAIR)
    chair_frame(chair, 0, CHAIR, True)
    chair_frame(chair, CHAIR, CHAIR, False)
    chair.png(os.path.join(folder, "Chair.png"))

    enter = Canvas(ENTER_W * 4, ENTER_H)
    colours = ((70, 150, 70), (128, 128, 128), (40, 100, 40), (100, 190, 100))
    for i, col in enumerate(colours):
        enter.rect(i * ENTER_W + 1, 1, (i + 1) * ENTER_W - 1, ENTER_H - 1, col + (255,))
        enter.rect(i * ENTER_W + 14, 6, (i + 1) * ENTER_W - 14, ENTER_H - 6, (250, 250, 250, 255))
    enter.png(os.path.join(folder, "Enter.png"))

    with open(os.path.join(folder, "Config1V1.ini"), "w", encoding="utf-8", newline="\r\n") as f:
        f.write("""[Color]
Color_Name=255,255,255
Color_Member=255,64,0
Color_Master=0,255,255

[Position]
Point_Mode=4,4
Point_Lock=79,2
Point_Enter=0,0
Point_TableID=90,122
Point_UserCount=136,4
Point_Chair1=4,42
Point_Chair2=120,42
Point_Ready1=60,40
Point_Ready2=104,40
Rect_Name1=0,100,64,138
Rect_Name2=116,100,180,138
DrawStyle1=0
DrawStyle2=0

[Attribute]
ShowUser=1
ShowChair=1
ShowTable=1
ShowFocus=1
ShowEnter=0
CustomUser=0
ShowTableID=1
RenderImage=0
TableItemCount=2
ChairItemCount=2
""")
    with open(os.path.join(folder, "Config2V2.ini"), "w", encoding="utf-8", newline="\r\n") as f:
        f.write("""[Color]
Color_Name=255,255,160

[Position]
Point_Mode=64,2
Point_Lock=79,92
Point_Enter=70,118
Point_TableID=90,70
Point_UserCount=136,4
Point_Chair1=4,24
Point_Chair2=124,24
Point_Chair3=4,84
Point_Chair4=124,84
Point_Ready1=40,22
Point_Ready2=124,22
Point_Ready3=40,82
Point_Ready4=124,82
Rect_Name1=0,4,70,22
Rect_Name2=110,4,180,22
Rect_Name3=0,122,66,140
Rect_Name4=114,122,180,140
DrawStyle1=16
DrawStyle2=18
DrawStyle3=32
DrawStyle4=34

[Attribute]
ShowEnter=1
RenderImage=0
TableItemCount=2
ChairItemCount=4
""")


def digit_strip():
    # Seven-segment digits, 9 x 14 each.
    segs = {0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg", 5: "acdfg", 6: "acdefg", 7: "abc",
            8: "abcdefg", 9: "abcdfg"}
    c = Canvas(90, 14)
    ink = (255, 236, 160, 255)
    for d, on in segs.items():
        x = d * 9
        parts = {"a": (x + 2, 1, x + 7, 3), "g": (x + 2, 6, x + 7, 8), "d": (x + 2, 11, x + 7, 13),
                 "f": (x + 1, 2, x + 3, 7), "b": (x + 6, 2, x + 8, 7), "e": (x + 1, 7, x + 3, 12),
                 "c": (x + 6, 7, x + 8, 12)}
        for s in on:
            c.rect(*parts[s], ink)
    return c


def write_marks(resources):
    png = os.path.join(resources, "png")
    bitmap = os.path.join(resources, "bitmap")
    os.makedirs(png, exist_ok=True)
    os.makedirs(bitmap, exist_ok=True)
    ready = Canvas(16, 16)
    ready.ellipse(8, 8, 7.5, 7.5, (40, 170, 60, 255), (20, 110, 30, 255))
    for i in range(4):
        ready.rect(4 + i, 7 + i, 6 + i, 9 + i, (255, 255, 255, 255))
    for i in range(6):
        ready.rect(7 + i, 10 - i, 9 + i, 12 - i, (255, 255, 255, 255))
    ready.png(os.path.join(png, "TABLE_READY.png"))
    lock = Canvas(22, 25)
    lock.ellipse(11, 8, 7, 7, (150, 150, 160, 255))
    for y in range(2, 15):
        for x in range(7, 16):
            if ((x + 0.5 - 11) / 4) ** 2 + ((y + 0.5 - 8) / 4) ** 2 <= 1:
                lock.px[y * 22 + x] = [0, 0, 0, 0]
    lock.rect(3, 11, 19, 24, (212, 170, 40, 255))
    lock.rect(10, 15, 12, 20, (90, 60, 10, 255))
    lock.png(os.path.join(png, "TABLE_LOCKER.png"))
    digit_strip().png(os.path.join(png, "TABLE_NUMBER_NB.png"))
    back = Canvas(30, 30)
    back.ellipse(15, 15, 14.5, 14.5, (60, 40, 20, 200), (30, 20, 10, 230))
    back.png(os.path.join(png, "TABLE_NUMBER_BK.png"))
    ground(50, 50, (52, 100, 84)).bmp(os.path.join(bitmap, "260.bmp"))
    key = Canvas(36, 36)
    key.ellipse(11, 11, 9, 9, (214, 172, 44, 255), (150, 116, 20, 255))
    key.ellipse(11, 11, 3.5, 3.5, (70, 50, 14, 255))
    for i in range(16):
        key.rect(15 + i, 15 + i, 19 + i, 19 + i, (214, 172, 44, 255))
    key.rect(24, 27, 27, 31, (214, 172, 44, 255))
    key.rect(28, 23, 31, 27, (214, 172, 44, 255))
    key.png(os.path.join(png, "TABLE_PASSWORD.png"))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    write_kind(os.path.join(sys.argv[1], "Stonewick"))
    write_marks(sys.argv[2])


if __name__ == "__main__":
    main()
