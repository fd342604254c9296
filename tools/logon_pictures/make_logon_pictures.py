#!/usr/bin/env python3
"""Draws the pictures of the lobby's logon road into resources/hallmoor: the
logon window's background and buttons, the connecting window, and the game
list tree's images. Run from the source tree root (or give it as the one
argument); the output is written over the old files."""

import struct
import sys
import zlib
from pathlib import Path

MAGENTA = (255, 0, 255, 255)
CLEAR = (0, 0, 0, 0)


class Picture:
    """An RGBA canvas with the few shapes the pictures need."""

    def __init__(self, width, height, fill=CLEAR):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.rect(left, top, right, top + 1, colour)
        self.rect(left, bottom - 1, right, bottom, colour)
        self.rect(left, top, left + 1, bottom, colour)
        self.rect(right - 1, top, right, bottom, colour)

    def gradient(self, left, top, right, bottom, upper, lower):
        span = max(bottom - top - 1, 1)
        for y in range(top, bottom):
            t = (y - top) / span
            colour = tuple(round(a + (b - a) * t) for a, b in zip(upper, lower)) + (255,)
            self.rect(left, y, right, y + 1, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(cy - radius, cy + radius + 1):
            for x in range(cx - radius, cx + radius + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def triangle(self, points, colour):
        (x0, y0), (x1, y1), (x2, y2) = points

        def side(ax, ay, bx, by, px, py):
            return (bx - ax) * (py - ay) - (by - ay) * (px - ax)

        for y in range(min(y0, y1, y2), max(y0, y1, y2) + 1):
            for x in range(min(x0, x1, x2), max(x0, x1, x2) + 1):
                a = side(x0, y0, x1, y1, x, y)
                b = side(x1, y1, x2, y2, x, y)
                c = side(x2, y2, x0, y0, x, y)
                if (a >= 0 and b >= 0 and c >= 0) or (a <= 0 and b <= 0 and c <= 0):
                    self.put(x, y, colour)

    def write_png(self, path):
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)
            for colour in row:
                raw += bytes(colour)

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data + chunk(b"IEND", b""))

    def write_bmp(self, path):
        """24-bit; see-through pixels become magenta."""
        stride = (self.width * 3 + 3) & ~3
        rows = []
        for row in reversed(self.pixels):
            line = bytearray()
            for r, g, b, a in row:
                line += bytes((b, g, r)) if a else bytes((255, 0, 255))
            rows.append(bytes(line) + b"\0" * (stride - len(line)))
        data = b"".join(rows)
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(header + info + data)


def button_strip(width, height, face, edge):
    """Four cells side by side: normal, hover, pressed, disabled."""
    strip = Picture(4 * width, height)
    shades = [0, 24, -30, None]
    for cell, shade in enumerate(shades):
        left = cell * width
        if shade is None:
            top, bottom, rim = (200, 200, 200), (170, 170, 170), (140, 140, 140, 255)
        else:
            top = tuple(min(255, max(0, c + shade + 20)) for c in face)
            bottom = tuple(min(255, max(0, c + shade - 20)) for c in face)
            rim = edge + (255,)
        strip.gradient(left + 1, 1, left + width - 1, height - 1, top, bottom)
        strip.frame(left, 0, left + width, height, rim)
    return strip


def marked_strip(width, height, face, edge, mark):
    """A button strip with mark(strip, left, top, cell) drawn into each cell."""
    strip = button_strip(width, height, face, edge)
    for cell in range(4):
        mark(strip, cell * width, 0, cell)
    return strip


def house_mark(p, left, top, cell):
    """The site's home page: a white house in the middle of an 80 x 24 cell."""
    white = (255, 255, 255, 255)
    cx = left + 40
    p.triangle([(cx - 10, top + 11), (cx, top + 3), (cx + 10, top + 11)], white)
    p.rect(cx - 7, top + 11, cx + 8, top + 21, white)
    p.rect(cx - 2, top + 15, cx + 3, top + 21, (70, 110, 160, 255))


def globe_mark(p, left, top, cell):
    """The web site: a white globe with its meridian and equator."""
    white, line = (255, 255, 255, 255), (70, 130, 60, 255)
    cx, cy = left + 40, top + 12
    p.disc(cx, cy, 9, white)
    p.rect(cx - 9, cy, cx + 10, cy + 1, line)
    p.rect(cx, cy - 9, cx + 1, cy + 10, line)
    for y in range(cy - 8, cy + 9):
        half = int((64 - (y - cy) ** 2 * 64 / 81) ** 0.5 * 0.55) if abs(y - cy) < 9 else 0
        p.put(cx - half, y, line)
        p.put(cx + half, y, line)


def close_strip():
    strip = button_strip(20, 20, (180, 90, 60), (110, 50, 30))
    for cell in range(4):
        cx = cell * 20 + 10
        for d in range(-4, 5):
            for w in (0, 1):
                strip.put(cx + d + w, 10 + d, (255, 255, 255, 255))
                strip.put(cx + d + w, 10 - d, (255, 255, 255, 255))
    return strip


def logon_back():
    back = Picture(720, 440)
    back.gradient(0, 0, 720, 440, (170, 136, 104), (120, 92, 66))
    back.gradient(0, 0, 720, 35, (96, 70, 46), (128, 98, 70))
    back.rect(360, 80, 366, 434, (151, 118, 89, 255))
    back.frame(0, 0, 720, 440, (70, 50, 32, 255))
    for i in range(5):
        back.disc(40 + i * 34, 400, 10, (30, 30, 30, 255) if i % 2 == 0 else (240, 240, 240, 255))
    return back


def status_image():
    status = Picture(420, 110)
    status.gradient(30, 35, 411, 101, (250, 244, 232), (226, 212, 190))
    status.frame(30, 35, 411, 101, (120, 92, 66, 255))
    status.gradient(31, 36, 410, 40, (151, 118, 89), (170, 136, 104))
    return status


def status_line():
    line = Picture(230, 16)
    line.gradient(0, 0, 230, 8, (210, 200, 186), (190, 178, 160))
    line.gradient(0, 8, 230, 16, (120, 190, 90), (70, 140, 50))
    return line


def status_point():
    point = Picture(12, 12)
    point.disc(6, 6, 5, (250, 250, 250, 255))
    point.disc(6, 6, 3, (70, 140, 50, 255))
    return point


def folder(p, left, colour, edge):
    """A folder 14 wide and 11 high, its tab at the top left."""
    p.rect(left + 2, 4, left + 8, 6, edge)
    p.rect(left + 2, 5, left + 16, 15, colour)
    p.frame(left + 2, 5, left + 16, 15, edge)


def stone(p, cx, cy, radius, black):
    p.disc(cx, cy, radius, (30, 30, 30, 255))
    if not black:
        p.disc(cx, cy, radius - 1, (245, 245, 245, 255))


def catalogue(p, left):
    """The game list: a red cover with the lines of its entries."""
    p.rect(left + 3, 2, left + 15, 16, (200, 60, 40, 255))
    p.frame(left + 3, 2, left + 15, 16, (120, 30, 20, 255))
    p.rect(left + 4, 2, left + 5, 16, (150, 40, 30, 255))
    for y in (5, 8, 11):
        p.rect(left + 7, y, left + 13, y + 1, (255, 255, 255, 255))


def board(p, left):
    """A game without its own logo: a small board with a black and a white stone."""
    p.rect(left + 2, 2, left + 16, 16, (222, 178, 104, 255))
    p.frame(left + 2, 2, left + 16, 16, (120, 84, 40, 255))
    for k in range(5, 16, 3):
        p.rect(left + 3, k, left + 15, k + 1, (120, 84, 40, 255))
        p.rect(left + k, 3, left + k + 1, 15, (120, 84, 40, 255))
    stone(p, left + 8, 8, 3, True)
    stone(p, left + 11, 11, 3, False)


def page(p, left):
    """A web page: a sheet with a folded corner and lines of text."""
    sheet, edge, line = (255, 255, 255, 255), (110, 90, 160, 255), (120, 90, 180, 255)
    p.rect(left + 4, 2, left + 14, 16, sheet)
    p.frame(left + 4, 2, left + 14, 16, edge)
    p.triangle([(left + 11, 2), (left + 13, 2), (left + 13, 4)], (200, 190, 230, 255))
    for y in (6, 9, 12):
        p.rect(left + 6, y, left + 12, y + 1, line)


def helper(p, left):
    """The assistant: an orange disc with a white question mark."""
    white = (255, 255, 255, 255)
    p.disc(left + 9, 9, 7, (200, 120, 40, 255))
    p.rect(left + 7, 5, left + 11, 6, white)
    p.rect(left + 11, 6, left + 12, 9, white)
    p.rect(left + 9, 9, left + 11, 10, white)
    p.rect(left + 9, 10, left + 10, 12, white)
    p.rect(left + 9, 13, left + 10, 14, white)
    p.rect(left + 6, 6, left + 7, 7, white)


def room(p, left):
    """A game room: a green disc with a light."""
    p.disc(left + 9, 9, 6, (60, 160, 80, 255))
    p.disc(left + 7, 7, 2, (170, 230, 180, 255))


def list_images():
    """Twelve 18x18 images on magenta: root, type, node, unknown kind,
    (spare), placeholder, (spare), server, (spare x2), page, assistant."""
    images = Picture(12 * 18, 18, MAGENTA)
    catalogue(images, 0)
    folder(images, 18, (240, 196, 90, 255), (150, 110, 30, 255))
    stone(images, 18 + 8, 11, 3, True)
    stone(images, 18 + 12, 11, 3, False)
    folder(images, 36, (240, 210, 130, 255), (150, 110, 30, 255))
    board(images, 54)
    for dot in range(3):
        images.disc(90 + 4 + dot * 5, 9, 2, (230, 170, 40, 255))
    room(images, 126)
    page(images, 180)
    helper(images, 198)
    return images


def list_arrow():
    arrow = Picture(22, 11)
    arrow.triangle([(3, 1), (8, 5), (3, 9)], (110, 110, 110, 255))
    arrow.triangle([(12, 3), (20, 3), (16, 8)], (110, 110, 110, 255))
    return arrow


def combo_drop():
    """Four 22x18 cells: normal, hover, pressed, disabled."""
    drop = Picture(4 * 22, 18)
    faces = [(236, 228, 216), (246, 238, 226), (214, 202, 186), (224, 224, 224)]
    arrows = [(90, 70, 50), (120, 90, 60), (70, 50, 30), (160, 160, 160)]
    for cell in range(4):
        left = cell * 22
        drop.rect(left, 0, left + 22, 18, faces[cell] + (255,))
        drop.triangle([(left + 7, 7), (left + 15, 7), (left + 11, 11)], arrows[cell] + (255,))
    return drop


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "resources/hallmoor"
    logon_back().write_png(root / "png/DLG_LOGON_BACK.png")
    button_strip(110, 36, (220, 140, 50), (140, 80, 20)).write_png(root / "png/BT_LOGON_ENTER.png")
    button_strip(72, 24, (200, 176, 150), (120, 92, 66)).write_png(root / "png/BT_LOGON_ITEM.png")
    marked_strip(80, 24, (120, 160, 200), (60, 90, 130), house_mark).write_png(root / "png/BT_LOGON_LINK_1.png")
    marked_strip(80, 24, (140, 190, 120), (70, 120, 60), globe_mark).write_png(root / "png/BT_LOGON_LINK_2.png")
    close_strip().write_bmp(root / "bitmap/389.bmp")
    combo_drop().write_bmp(root / "bitmap/193.bmp")
    status_image().write_png(root / "png/STATUS_IMAGE.png")
    status_line().write_png(root / "png/STATUS_LINE.png")
    status_point().write_png(root / "png/STATUS_POINT.png")
    button_strip(44, 22, (200, 176, 150), (120, 92, 66)).write_bmp(root / "bitmap/423.bmp")
    list_images().write_bmp(root / "bitmap/210.bmp")
    list_arrow().write_png(root / "png/SERVER_LIST_ARROW.png")


if __name__ == "__main__":
    main()
