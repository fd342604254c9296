#!/usr/bin/env python3
"""Draws the pictures of the game window: board tiles, stone sheets, the
selection mark, the view's background, flags, clock digits, betting panel,
button strips and the players panel's parts. Writes them into
resources/Stonewick/ (bitmaps as 24-bit BMP, pictures with alpha as PNG).
Run from the source tree root, or give the root as the argument."""

import math
import struct
import sys
import zlib
from pathlib import Path

MAGENTA = (255, 0, 255)


class Canvas:
    """RGBA pixels, rows from the top, with a few drawing helpers."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [list(fill) for _ in range(width * height)]

    def get(self, x, y):
        return self.px[y * self.w + x]

    def put(self, x, y, rgba):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(rgba)

    def blend(self, x, y, rgb, alpha):
        """Lays colour rgb with coverage alpha (0 to 1) over the pixel."""
        if not (0 <= x < self.w and 0 <= y < self.h) or alpha <= 0:
            return
        alpha = min(alpha, 1.0)
        r, g, b, a = self.get(x, y)
        da = a / 255.0
        oa = alpha + da * (1 - alpha)
        if oa <= 0:
            return
        mix = [(c * alpha + d * da * (1 - alpha)) / oa for c, d in zip(rgb, (r, g, b))]
        self.put(x, y, [int(round(v)) for v in mix] + [int(round(oa * 255))])

    def rect(self, x0, y0, x1, y1, rgb, alpha=1.0):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(x, y, rgb, alpha)

    def disc(self, cx, cy, radius, shade, x0=0, y0=0, x1=None, y1=None):
        """A disc with smooth edges; shade(dx, dy) gives the colour at an
        offset from the centre, relative to the radius."""
        x1 = self.w if x1 is None else x1
        y1 = self.h if y1 is None else y1
        for y in range(y0, y1):
            for x in range(x0, x1):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                cover = radius + 0.5 - d
                if cover > 0:
                    self.blend(x, y, shade(dx / radius, dy / radius), min(cover, 1.0))

    def ring(self, cx, cy, radius, width, rgb):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cover = width / 2 + 0.5 - abs(d - radius)
                if cover > 0:
                    self.blend(x, y, rgb, min(cover, 1.0))

    def line(self, x0, y0, x1, y1, width, rgb):
        """A thick line with round ends, smooth edges."""
        minx, maxx = int(min(x0, x1) - width), int(max(x0, x1) + width) + 1
        miny, maxy = int(min(y0, y1) - width), int(max(y0, y1) + width) + 1
        vx, vy = x1 - x0, y1 - y0
        length2 = vx * vx + vy * vy or 1e-9
        for y in range(max(0, miny), min(self.h, maxy)):
            for x in range(max(0, minx), min(self.w, maxx)):
                px, py = x + 0.5 - x0, y + 0.5 - y0
                t = max(0.0, min(1.0, (px * vx + py * vy) / length2))
                d = math.hypot(px - t * vx, py - t * vy)
                cover = width / 2 + 0.5 - d
                if cover > 0:
                    self.blend(x, y, rgb, min(cover, 1.0))

    def polygon(self, points, rgb, alpha=1.0):
        """A filled polygon, 4x4 samples per pixel."""
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            for x in range(max(0, int(min(xs))), min(self.w, int(max(xs)) + 1)):
                inside = 0
                for sy in range(4):
                    for sx in range(4):
                        if point_in(points, x + (sx + 0.5) / 4, y + (sy + 0.5) / 4):
                            inside += 1
                if inside:
                    self.blend(x, y, rgb, alpha * inside / 16)

    def paste(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                self.put(x0 + x, y0 + y, other.get(x, y))


def point_in(points, x, y):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def write_bmp(canvas, path, key=None):
    """24 bits; transparent pixels take the key colour (or black)."""
    stride = (canvas.w * 3 + 3) & ~3
    rows = []
    for y in range(canvas.h - 1, -1, -1):
        row = bytearray()
        for x in range(canvas.w):
            r, g, b, a = canvas.get(x, y)
            if a < 128 and key is not None:
                r, g, b = key
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * (stride - len(row)))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + info + data)


def write_png(canvas, path):
    raw = bytearray()
    for y in range(canvas.h):
        raw.append(0)
        for x in range(canvas.w):
            raw += bytes(canvas.get(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


# Board tiles: 250x250 wood (or cloth), seamless when tiled.
BOARD_STYLES = {
    141: ((222, 178, 108), (196, 146, 80)),   # light maple
    142: ((186, 128, 72), (150, 96, 50)),     # walnut
    143: ((132, 170, 118), (104, 142, 94)),   # green felt
    144: ((206, 200, 184), (176, 170, 154)),  # stone grey
    145: ((188, 208, 226), (160, 184, 208)),  # analysis: pale blue
}


def board_tile(light, dark):
    c = Canvas(250, 250)
    for y in range(250):
        for x in range(250):
            # Periodic grain: whole waves across the tile keep it seamless.
            u = 2 * math.pi * x / 250
            v = 2 * math.pi * y / 250
            grain = 0.5 + 0.25 * math.sin(9 * v + 1.6 * math.sin(2 * u) + 0.8 * math.sin(3 * v))
            grain += 0.15 * math.sin(23 * v + 2 * math.sin(u)) + 0.1 * math.sin(2 * u + 5 * v)
            c.put(x, y, mix(light, dark, max(0.0, min(1.0, grain * 0.6))) + (255,))
    return c


# Stone sheets: cells 0 black, 1 white, 2 black last move, 3 white last
# move, 4 proposed fifth-move point.
STONE_STYLES = {
    1: dict(black=((90, 90, 96), (8, 8, 10)), white=((255, 255, 255), (200, 200, 196)), mark=(230, 40, 40)),
    2: dict(black=((70, 70, 70), (20, 20, 20)), white=((250, 250, 250), (226, 226, 226)), mark=(240, 120, 20)),
    3: dict(black=((70, 80, 120), (10, 14, 40)), white=((255, 252, 240), (214, 204, 180)), mark=(220, 30, 60)),
    4: dict(black=((110, 80, 60), (24, 12, 6)), white=((250, 250, 255), (190, 200, 220)), mark=(30, 170, 60)),
    5: dict(black=((100, 104, 112), (0, 0, 0)), white=((255, 255, 255), (196, 198, 204)), mark=(235, 30, 30)),
}


def stone_shade(top, bottom):
    def shade(dx, dy):
        # Light from the upper left.
        t = max(0.0, min(1.0, 0.5 + 0.5 * math.hypot(dx + 0.35, dy + 0.35) / 1.2))
        return mix(top, bottom, t)
    return shade


def stone_sheet(style):
    c = Canvas(300, 60)
    for cell in range(4):
        x0 = cell * 60
        colours = style["black"] if cell % 2 == 0 else style["white"]
        # A soft shadow, then the stone.
        c.disc(x0 + 31.5, 31.5, 27.5, lambda dx, dy: (0, 0, 0), x0, 0, x0 + 60, 60)
        for y in range(60):
            for x in range(x0, x0 + 60):
                r, g, b, a = c.get(x, y)
                c.put(x, y, (r, g, b, a * 35 // 100))
        c.disc(x0 + 30, 30, 26.5, stone_shade(*colours), x0, 0, x0 + 60, 60)
        if cell >= 2:
            c.disc(x0 + 30, 30, 6.5, lambda dx, dy: style["mark"], x0, 0, x0 + 60, 60)
    # The proposal: a translucent ring with a light core.
    x0 = 240
    c.disc(x0 + 30, 30, 24, lambda dx, dy: (255, 236, 150), x0, 0, x0 + 60, 60)
    for y in range(60):
        for x in range(x0, x0 + 60):
            r, g, b, a = c.get(x, y)
            c.put(x, y, (r, g, b, a * 70 // 100))
    c.ring(x0 + 30, 30, 24, 3, (220, 120, 20))
    return c


def selection_mark():
    c = Canvas(32, 32, MAGENTA + (0,))
    red = (220, 20, 20, 255)
    for i in range(9):
        for t in range(2):
            for (x, y) in ((i, t), (t, i), (31 - i, t), (31 - t, i), (i, 31 - t), (t, 31 - i),
                           (31 - i, 31 - t), (31 - t, 31 - i)):
                c.put(x, y, red)
    return c


def board_cursor(on_point):
    """The board's cursors, hot spot at the centre: a thin cross off the
    points (150), and over a point a ring for the stone with its cross (151)."""
    c = Canvas(32, 32)
    arms = [d for d in range(-9, 10) if abs(d) >= 3]
    cross = [(16 + d, 16) for d in arms] + [(16, 16 + d) for d in arms]
    # A light edge keeps the cross visible on dark stones.
    for (x, y) in cross:
        for (hx, hy) in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            c.put(hx, hy, (255, 255, 255, 200))
    for (x, y) in cross:
        c.put(x, y, (30, 30, 30, 255))
    if on_point:
        for y in range(32):
            for x in range(32):
                dist = math.hypot(x + 0.5 - 16.5, y + 0.5 - 16.5)
                cover = 1.0 - abs(dist - 11.0)
                if cover > 0:
                    c.blend(x, y, (200, 30, 30), min(cover, 1.0))
    return c


def view_background():
    c = Canvas(50, 50)
    for y in range(50):
        for x in range(50):
            d = 0.5 + 0.5 * math.sin(2 * math.pi * (x + y) / 50)
            c.put(x, y, mix((46, 66, 92), (52, 74, 102), d) + (255,))
    return c


# A 5x7 pixel font for the labels the pictures carry.
FONT = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    ":": ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "s": ["00000", "00000", "01111", "10000", "01110", "00001", "11110"],
    "/": ["00001", "00001", "00010", "00100", "01000", "10000", "10000"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
}


def glyph(c, ch, x0, y0, scale, rgb, shadow=None):
    rows = FONT[ch]
    for gy, row in enumerate(rows):
        for gx, bit in enumerate(row):
            if bit == "1":
                if shadow:
                    c.rect(x0 + gx * scale + 1, y0 + gy * scale + 1, x0 + (gx + 1) * scale + 1,
                           y0 + (gy + 1) * scale + 1, shadow)
                c.rect(x0 + gx * scale, y0 + gy * scale, x0 + (gx + 1) * scale, y0 + (gy + 1) * scale, rgb)


def digit_strip():
    """15 glyphs of 9x16 on magenta: 0-9 : - + s /. Each glyph is the
    pixel font at twice its size, hard-edged so the key colour stays
    exact."""
    c = Canvas(135, 16, MAGENTA + (255,))
    for i, ch in enumerate("0123456789:-+s/"):
        x0 = i * 9
        rows = FONT[ch]
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for yy in range(2):
                        for xx in range(1 if gx in (0, 4) else 2):
                            # Five columns squeezed into 8 pixels: 1,2,2,2,1.
                            px = x0 + [0, 1, 3, 5, 7][gx] + xx
                            c.put(px, 1 + gy * 2 + yy, (255, 226, 110, 255))
    return c


def flag_sheet():
    """Two rows (black, white) of four 33x33 faces: 0 idle, 1 to move,
    2 winner, 3 loser."""
    c = Canvas(132, 66)
    for row in range(2):
        cloth = (24, 24, 28) if row == 0 else (246, 246, 246)
        edge = (200, 200, 200) if row == 0 else (90, 90, 90)
        for face in range(4):
            x0, y0 = face * 33, row * 33
            plate = [(70, 84, 104), (236, 160, 40), (220, 190, 40), (110, 110, 116)][face]
            c.disc(x0 + 16.5, y0 + 16.5, 15.5, lambda dx, dy, p=plate: mix(p, (20, 20, 20), 0.25 * (dy + 1)))
            c.line(x0 + 11, y0 + 6, x0 + 11, y0 + 27, 2, (230, 230, 230))
            wave = [(x0 + 12, y0 + 7), (x0 + 18, y0 + 5), (x0 + 25, y0 + 8), (x0 + 25, y0 + 17), (x0 + 18, y0 + 15),
                    (x0 + 12, y0 + 17)]
            c.polygon(wave, edge)
            inner = [(x0 + 13, y0 + 8), (x0 + 18, y0 + 6.5), (x0 + 24, y0 + 9), (x0 + 24, y0 + 16),
                     (x0 + 18, y0 + 14), (x0 + 13, y0 + 16)]
            c.polygon(inner, cloth)
            if face == 2:
                star = []
                for k in range(10):
                    ang = -math.pi / 2 + k * math.pi / 5
                    rad = 5 if k % 2 == 0 else 2.2
                    star.append((x0 + 22 + rad * math.cos(ang), y0 + 24 + rad * math.sin(ang)))
                c.polygon(star, (255, 250, 200))
    return c


def bet_panel():
    c = Canvas(74, 169)
    for y in range(169):
        for x in range(74):
            c.put(x, y, mix((236, 240, 246), (206, 216, 230), y / 168) + (255,))
    c.rect(0, 0, 74, 1, (120, 140, 170))
    c.rect(0, 168, 74, 169, (120, 140, 170))
    c.rect(0, 0, 1, 169, (120, 140, 170))
    c.rect(73, 0, 74, 169, (120, 140, 170))
    c.rect(4, 24, 70, 25, (170, 184, 204))
    c.rect(4, 166, 70, 167, (120, 130, 150))
    return c


def bet_scale():
    c = Canvas(60, 20)
    for i, rgb in enumerate([(222, 40, 40), (150, 200, 40), (40, 90, 220)]):
        c.rect(i * 20, 0, i * 20 + 20, 20, mix(rgb, (0, 0, 0), 0.35))
        for y in range(1, 19):
            for x in range(i * 20 + 1, i * 20 + 19):
                c.put(x, y, mix(rgb, (255, 255, 255), 0.3 * (1 - abs(x - i * 20 - 10) / 9)) + (255,))
    return c


# Buttons: strips of four cells (normal, hover, pressed, disabled).
BIG = (84, 24)
SMALL = (27, 24)
CELL_FACES = [((248, 250, 252), (206, 218, 232)), ((255, 255, 255), (186, 214, 244)),
              ((176, 200, 228), (214, 226, 240)), ((226, 226, 226), (210, 210, 210))]
CELL_EDGES = [(96, 120, 150), (52, 108, 176), (40, 76, 124), (170, 170, 170)]


def button_strip(size, icon):
    w, h = size
    c = Canvas(4 * w, h)
    for cell in range(4):
        top, bottom = CELL_FACES[cell]
        for y in range(h):
            for x in range(w):
                edge = x in (0, w - 1) or y in (0, h - 1)
                corner = x in (0, w - 1) and y in (0, h - 1)
                if corner:
                    c.put(cell * w + x, y, mix(top, CELL_EDGES[cell], 0.5) + (255,))
                elif edge:
                    c.put(cell * w + x, y, CELL_EDGES[cell] + (255,))
                else:
                    c.put(cell * w + x, y, mix(top, bottom, y / (h - 1)) + (255,))
        ink = (150, 150, 150) if cell == 3 else (30, 52, 84)
        shift = 1 if cell == 2 else 0
        icon(c, cell * w + shift, shift, w, h, ink, cell == 3)
    return c


def arrows(directions, bar=None):
    """Triangles pointing left (-1) or right (+1), side by side, with an
    optional bar at the start (-1) or the end (+1)."""
    def draw(c, x0, y0, w, h, ink, _grey):
        n = len(directions)
        span = 7 * n + (3 if bar else 0)
        x = x0 + (w - span) / 2
        if bar == -1:
            c.rect(int(x), y0 + 7, int(x) + 2, y0 + 17, ink)
            x += 3
        for d in directions:
            if d < 0:
                c.polygon([(x + 7, y0 + 7), (x + 7, y0 + 17), (x, y0 + 12)], ink)
            else:
                c.polygon([(x, y0 + 7), (x, y0 + 17), (x + 7, y0 + 12)], ink)
            x += 7
        if bar == 1:
            c.rect(int(x) + 1, y0 + 7, int(x) + 3, y0 + 17, ink)
    return draw


def stone_icon(kind):
    def draw(c, x0, y0, w, h, ink, grey):
        cx, cy = x0 + w / 2, y0 + h / 2
        black = (150, 150, 150) if grey else (20, 20, 24)
        white = (235, 235, 235) if grey else (255, 255, 255)
        if kind == "black":
            c.disc(cx, cy, 7, lambda dx, dy: black)
        elif kind == "white":
            c.disc(cx, cy, 7, lambda dx, dy: ink)
            c.disc(cx, cy, 6, lambda dx, dy: white)
        else:
            c.disc(cx - 3, cy, 6, lambda dx, dy: black)
            c.disc(cx + 4, cy, 6, lambda dx, dy: ink)
            c.disc(cx + 4, cy, 5, lambda dx, dy: white)
    return draw


def letter_icon(text):
    def draw(c, x0, y0, w, h, ink, _grey):
        width = 6 * len(text) - 1
        for i, ch in enumerate(text):
            glyph(c, ch, int(x0 + (w - width) / 2) + 6 * i, y0 + 5, 1, ink)
            glyph(c, ch, int(x0 + (w - width) / 2) + 6 * i, y0 + 12, 1, ink)
    return draw


def shape_icon(kind):
    """The big buttons' symbols, centred."""
    def draw(c, x0, y0, w, h, ink, grey):
        cx, cy = x0 + w / 2, y0 + h / 2
        accent = (150, 150, 150) if grey else {
            "start": (40, 150, 60), "cancel": (200, 60, 40), "swap": (40, 110, 200), "submit": (40, 150, 60),
            "pass": (120, 90, 40), "draw": (120, 80, 160), "resign": (200, 60, 40), "undo": (40, 110, 200),
            "back": (40, 110, 200), "addtime": (200, 130, 20), "setting": (90, 100, 120),
            "analyse": (40, 130, 150), "save": (60, 80, 160), "bet": (200, 150, 20), "edit": (120, 90, 40),
            "operate": (90, 100, 120)}[kind]
        if kind == "start":
            c.polygon([(cx - 5, cy - 7), (cx - 5, cy + 7), (cx + 7, cy)], accent)
        elif kind in ("cancel", "resign"):
            c.line(cx - 5, cy - 5, cx + 5, cy + 5, 3, accent)
            c.line(cx - 5, cy + 5, cx + 5, cy - 5, 3, accent)
            if kind == "resign":
                c.ring(cx, cy, 8.5, 1.5, accent)
        elif kind == "swap":
            c.line(cx - 7, cy - 3, cx + 5, cy - 3, 2, accent)
            c.polygon([(cx + 4, cy - 7), (cx + 9, cy - 3), (cx + 4, cy + 1)], accent)
            c.line(cx + 7, cy + 4, cx - 5, cy + 4, 2, accent)
            c.polygon([(cx - 4, cy), (cx - 9, cy + 4), (cx - 4, cy + 8)], accent)
        elif kind == "submit":
            c.line(cx - 7, cy, cx - 2, cy + 5, 3, accent)
            c.line(cx - 2, cy + 5, cx + 7, cy - 6, 3, accent)
        elif kind == "pass":
            c.polygon([(cx - 8, cy - 6), (cx - 8, cy + 6), (cx, cy)], accent)
            c.polygon([(cx, cy - 6), (cx, cy + 6), (cx + 8, cy)], accent)
        elif kind == "draw":
            c.rect(int(cx - 7), int(cy - 4), int(cx + 7), int(cy - 1), accent)
            c.rect(int(cx - 7), int(cy + 2), int(cx + 7), int(cy + 5), accent)
        elif kind in ("undo", "back"):
            for k in range(14):
                a = math.pi * (0.1 + k / 13 * 1.1)
                c.disc(cx + 1 + 6 * math.cos(a), cy + 2 - 6 * math.sin(a), 1.3, lambda dx, dy: accent)
            c.polygon([(cx - 9, cy + 1), (cx - 2, cy + 1), (cx - 5.5, cy + 6)], accent)
            if kind == "back":
                c.polygon([(cx + 6, cy + 3), (cx + 10, cy + 7), (cx + 6, cy + 11)], accent)
        elif kind == "addtime":
            c.ring(cx - 1, cy, 7, 2, accent)
            c.line(cx - 1, cy, cx - 1, cy - 4, 1.5, accent)
            c.line(cx - 1, cy, cx + 2, cy, 1.5, accent)
            c.rect(int(cx + 6), int(cy + 3), int(cx + 11), int(cy + 5), accent)
            c.rect(int(cx + 7.5), int(cy + 1.5), int(cx + 9.5), int(cy + 6.5), accent)
        elif kind == "setting":
            for k in range(8):
                a = k * math.pi / 4
                c.line(cx + 5 * math.cos(a), cy + 5 * math.sin(a), cx + 8 * math.cos(a), cy + 8 * math.sin(a), 3,
                       accent)
            c.ring(cx, cy, 4.5, 3, accent)
        elif kind == "analyse":
            c.ring(cx - 2, cy - 2, 5, 2, accent)
            c.line(cx + 2, cy + 2, cx + 7, cy + 7, 3, accent)
        elif kind == "save":
            c.rect(int(cx - 7), int(cy - 7), int(cx + 7), int(cy + 7), accent)
            c.rect(int(cx - 4), int(cy - 7), int(cx + 4), int(cy - 2), (255, 255, 255))
            c.rect(int(cx - 5), int(cy + 1), int(cx + 5), int(cy + 7), (230, 234, 240))
        elif kind == "bet":
            for k, dy in enumerate((5, 1, -3)):
                c.disc(cx, cy + dy, 6, lambda ddx, ddy: mix((250, 220, 90), accent, 0.4 + 0.1 * k))
                c.ring(cx, cy + dy, 6, 1, mix(accent, (0, 0, 0), 0.3))
        elif kind == "edit":
            c.line(cx - 6, cy + 6, cx + 6, cy - 6, 4, accent)
            c.polygon([(cx - 8, cy + 8), (cx - 7, cy + 4), (cx - 4, cy + 7)], ink)
        else:
            for k in range(3):
                c.rect(int(cx - 7), int(cy - 6 + 5 * k), int(cx + 7), int(cy - 4 + 5 * k), accent)
    return draw


BUTTONS = {
    300: (BIG, shape_icon("start")), 301: (BIG, shape_icon("cancel")), 302: (BIG, shape_icon("swap")),
    303: (BIG, shape_icon("submit")), 304: (BIG, shape_icon("pass")), 305: (BIG, shape_icon("draw")),
    306: (BIG, shape_icon("resign")), 307: (BIG, shape_icon("undo")), 308: (BIG, shape_icon("back")),
    309: (BIG, shape_icon("addtime")), 326: (BIG, shape_icon("setting")), 311: (BIG, shape_icon("analyse")),
    312: (BIG, shape_icon("save")), 330: (BIG, shape_icon("bet")), 327: (BIG, shape_icon("edit")),
    328: (BIG, shape_icon("operate")),
    319: (SMALL, arrows([-1, -1], bar=-1)), 320: (SMALL, arrows([1, 1], bar=1)), 321: (SMALL, arrows([-1, -1])),
    322: (SMALL, arrows([-1])), 323: (SMALL, arrows([1])), 324: (SMALL, arrows([1, 1])),
    313: (SMALL, stone_icon("black")), 314: (SMALL, stone_icon("white")), 315: (SMALL, stone_icon("both")),
    317: (SMALL, letter_icon("A")), 316: (SMALL, shape_icon("cancel")), 318: (SMALL, shape_icon("save")),
}


def small_centered(kind):
    """A big-button symbol recentred for a small button."""
    inner = shape_icon(kind)

    def draw(c, x0, y0, w, h, ink, grey):
        tmp = Canvas(BIG[0], BIG[1])
        inner(tmp, 0, 0, BIG[0], BIG[1], ink, grey)
        for y in range(h):
            for x in range(w):
                r, g, b, a = tmp.get(x + BIG[0] // 2 - w // 2, y)
                if a:
                    c.blend(x0 + x, y0 + y, (r, g, b), a / 255)
    return draw


BUTTONS[316] = (SMALL, small_centered("cancel"))
BUTTONS[318] = (SMALL, small_centered("save"))


def panel_part(width, side):
    c = Canvas(width, 220)
    for y in range(220):
        for x in range(width):
            base = mix((44, 62, 88), (30, 42, 62), y / 219)
            edge = 0
            if side == "left":
                edge = max(0, 3 - x)
            elif side == "right":
                edge = max(0, x - (width - 4))
            c.put(x, y, mix(base, (140, 170, 210), edge / 4) + (255,))
        if y == 0:
            for x in range(width):
                c.put(x, y, (120, 150, 190, 255))
    return c


def versus():
    c = Canvas(36, 120)
    c.disc(18, 60, 16, lambda dx, dy: mix((250, 190, 60), (200, 90, 20), (dy + 1) / 2))
    c.ring(18, 60, 16, 1.5, (255, 240, 200))
    glyph(c, "V", 6, 53, 1, (255, 255, 255), (90, 40, 10))
    glyph(c, "V", 7, 53, 1, (255, 255, 255))
    glyph(c, "S", 19, 53, 1, (255, 255, 255), (90, 40, 10))
    glyph(c, "S", 20, 53, 1, (255, 255, 255))
    c.line(18, 8, 18, 40, 1.5, (150, 170, 200))
    c.line(18, 80, 18, 112, 1.5, (150, 170, 200))
    return c


def current_chair():
    c = Canvas(5, 48)
    for y in range(48):
        for x in range(5):
            c.put(x, y, mix((255, 200, 60), (240, 110, 20), y / 47) + (255,))
    return c


def praise_strip():
    def thumb(c, x0, y0, w, h, ink, grey):
        accent = (150, 150, 150) if grey else (230, 130, 30)
        c.rect(x0 + 9, y0 + 8, x0 + 12, y0 + 15, accent)
        c.polygon([(x0 + 13, y0 + 8), (x0 + 16, y0 + 3), (x0 + 18, y0 + 4), (x0 + 17, y0 + 8), (x0 + 22, y0 + 8),
                   (x0 + 21, y0 + 15), (x0 + 13, y0 + 15)], accent)
    return button_strip((30, 19), thumb)


# The bet window's pictures: the horizontal share bar (win, draw, lose),
# its versus mark and its button strips.
BET_SIDE_COLOURS = {"win": (214, 52, 44), "draw": (60, 160, 70), "lose": (44, 92, 200)}


def bet_scale_h():
    c = Canvas(96, 18)
    for i, side in enumerate(("win", "draw", "lose")):
        rgb = BET_SIDE_COLOURS[side]
        for y in range(18):
            for x in range(i * 32, i * 32 + 32):
                c.put(x, y, mix(mix(rgb, (255, 255, 255), 0.35), mix(rgb, (0, 0, 0), 0.25), y / 17) + (255,))
    return c


def bet_versus():
    c = Canvas(48, 48)
    c.disc(24, 24, 21, lambda dx, dy: mix((250, 190, 60), (200, 90, 20), (dy + 1) / 2))
    c.ring(24, 24, 21, 1.5, (255, 240, 200))
    for dx, shade in ((1, (90, 40, 10)), (0, None)):
        glyph(c, "V", 9 + dx, 14 + dx, 2, (255, 255, 255) if shade is None else shade)
        glyph(c, "S", 27 + dx, 20 + dx, 2, (255, 255, 255) if shade is None else shade)
    return c


def side_icon(side):
    def draw(c, x0, y0, w, h, ink, grey):
        rgb = (160, 160, 160) if grey else BET_SIDE_COLOURS[side]
        cx, cy = x0 + w / 2, y0 + h / 2
        c.disc(cx, cy, 13, lambda dx, dy: mix(rgb, (255, 255, 255), 0.3 * (1 - dy) / 2))
        white = (255, 255, 255)
        if side == "win":
            c.polygon([(cx - 7, cy + 5), (cx + 7, cy + 5), (cx, cy - 7)], white)
        elif side == "lose":
            c.polygon([(cx - 7, cy - 5), (cx + 7, cy - 5), (cx, cy + 7)], white)
        else:
            c.rect(int(cx) - 7, int(cy) - 5, int(cx) + 7, int(cy) - 2, white)
            c.rect(int(cx) - 7, int(cy) + 2, int(cx) + 7, int(cy) + 5, white)
    return draw


CHIP_COLOURS = [(200, 200, 210), (90, 170, 90), (60, 120, 210), (170, 70, 190), (220, 160, 40)]


def chip_icon(index):
    def draw(c, x0, y0, w, h, ink, grey):
        rgb = (170, 170, 170) if grey else CHIP_COLOURS[index]
        cx, cy = x0 + w / 2, y0 + h / 2
        c.disc(cx, cy, 14, lambda dx, dy: mix(rgb, (0, 0, 0), 0.2))
        c.disc(cx, cy, 11, lambda dx, dy: mix(rgb, (255, 255, 255), 0.25))
        c.ring(cx, cy, 8, 1.2, (255, 255, 255))
        for k in range(index + 1):
            c.rect(int(cx) - 2 * index - 1 + 4 * k, int(cy) - 1, int(cx) - 2 * index + 1 + 4 * k, int(cy) + 2, ink)
    return draw


def clear_icon(c, x0, y0, w, h, ink, _grey):
    cx, cy = x0 + w / 2, y0 + h / 2
    c.line(cx - 7, cy - 7, cx + 7, cy + 7, 2.5, ink)
    c.line(cx + 7, cy - 7, cx - 7, cy + 7, 2.5, ink)


def submit_icon(c, x0, y0, w, h, ink, grey):
    cx, cy = x0 + w / 2, y0 + h / 2
    tick = (150, 150, 150) if grey else (40, 150, 60)
    c.line(cx - 10, cy, cx - 3, cy + 7, 3, tick)
    c.line(cx - 3, cy + 7, cx + 11, cy - 8, 3, tick)


def close_icon(c, x0, y0, w, h, ink, _grey):
    cx, cy = x0 + w / 2, y0 + h / 2
    c.line(cx - 4, cy - 4, cx + 4, cy + 4, 1.6, ink)
    c.line(cx + 4, cy - 4, cx - 4, cy + 4, 1.6, ink)


def bet_pictures(out):
    write_png(bet_scale_h(), out / "png/PNG_BET_SCALE_H.png")
    write_png(bet_versus(), out / "png/PNG_BET_VS.png")
    for side in ("win", "lose", "draw"):
        write_png(button_strip((100, 40), side_icon(side)), out / f"png/BT_BET_BETON_{side.upper()}.png")
    write_png(button_strip((90, 30), submit_icon), out / "png/BT_BET_SUBMIT.png")
    for index, value in enumerate((100, 1000, 10000, 100000, 1000000)):
        write_png(button_strip((48, 40), chip_icon(index)), out / f"png/BT_BET_BETS_{value}.png")
    write_png(button_strip((48, 40), clear_icon), out / "png/BT_BET_BETS_CLEAR.png")
    write_bmp(button_strip((20, 20), close_icon), out / "bitmap/181.bmp")


# The rule dialog: its background (magenta outside the rounded window) and
# the agree and refuse buttons.
RULE_SIZE = (396, 575)
RULE_SECTIONS = (97, 164, 237, 366, 461, 526)


def rule_background():
    w, h = RULE_SIZE
    c = Canvas(w, h)
    radius = 10
    for y in range(h):
        for x in range(w):
            dx = max(radius - x - 0.5, x + 0.5 - (w - radius), 0)
            dy = max(radius - y - 0.5, y + 0.5 - (h - radius), 0)
            if math.hypot(dx, dy) > radius:
                c.put(x, y, MAGENTA + (255,))
            elif y < 32:
                c.put(x, y, mix((92, 132, 184), (58, 94, 146), y / 31) + (255,))
            else:
                c.put(x, y, (240, 240, 240, 255))
    for y in range(32, h):
        for x in (0, w - 1):
            c.put(x, y, (96, 120, 150, 255))
    for x in range(radius, w - radius):
        c.put(x, h - 1, (96, 120, 150, 255))
    c.rect(0, 32, w, 33, (96, 120, 150))
    for y in RULE_SECTIONS:
        c.rect(14, y, w - 14, y + 1, (196, 204, 214))
        c.rect(14, y + 1, w - 14, y + 2, (255, 255, 255))
    return c


def agree_icon(c, x0, y0, w, h, ink, _grey):
    cx, cy = x0 + w / 2, y0 + h / 2
    c.line(cx - 7, cy, cx - 2, cy + 5, 2.2, ink)
    c.line(cx - 2, cy + 5, cx + 8, cy - 6, 2.2, ink)


def refuse_icon(c, x0, y0, w, h, ink, _grey):
    cx, cy = x0 + w / 2, y0 + h / 2
    c.line(cx - 6, cy - 6, cx + 6, cy + 6, 2.2, ink)
    c.line(cx + 6, cy - 6, cx - 6, cy + 6, 2.2, ink)


def rule_pictures(out):
    write_bmp(rule_background(), out / "bitmap/1000.bmp")
    write_bmp(button_strip((63, 27), agree_icon), out / "bitmap/1002.bmp")
    write_bmp(button_strip((63, 27), refuse_icon), out / "bitmap/1003.bmp")


# The options dialog's style buttons: four cells of 80x80 (normal, hover,
# pressed, disabled), each a swatch of the board or a pair of the stones.
STYLE_CELL = (80, 80)
STYLE_FRAMES = [(150, 160, 176), (52, 108, 176), (220, 60, 40), (190, 190, 190)]


def style_button(paint):
    w, h = STYLE_CELL
    c = Canvas(4 * w, h)
    for cell in range(4):
        x0 = cell * w
        c.rect(x0, 0, x0 + w, h, (244, 246, 250))
        paint(c, x0 + 6, 6, w - 12, h - 12)
        frame = STYLE_FRAMES[cell]
        width = 3 if cell == 2 else 2
        c.rect(x0 + 2, 2, x0 + w - 2, 2 + width, frame)
        c.rect(x0 + 2, h - 2 - width, x0 + w - 2, h - 2, frame)
        c.rect(x0 + 2, 2, x0 + 2 + width, h - 2, frame)
        c.rect(x0 + w - 2 - width, 2, x0 + w - 2, h - 2, frame)
        if cell == 3:
            for y in range(h):
                for x in range(x0, x0 + w):
                    r, g, b, a = c.get(x, y)
                    grey = (r + g + b) // 3
                    c.put(x, y, mix((r, g, b), (grey, grey, grey), 0.7) + (a,))
    return c


def board_swatch(light, dark):
    tile = board_tile(light, dark)

    def paint(c, x0, y0, w, h):
        for y in range(h):
            for x in range(w):
                c.put(x0 + x, y0 + y, tile.get(x + 40, y + 40))
        for i in range(1, 5):
            c.rect(x0, y0 + i * h // 5, x0 + w, y0 + i * h // 5 + 1, (60, 40, 20))
            c.rect(x0 + i * w // 5, y0, x0 + i * w // 5 + 1, y0 + h, (60, 40, 20))
    return paint


def stone_pair(style):
    def paint(c, x0, y0, w, h):
        c.rect(x0, y0, x0 + w, y0 + h, (222, 178, 108))
        cy = y0 + h / 2
        for cx, colours in ((x0 + w * 0.3, style["black"]), (x0 + w * 0.7, style["white"])):
            c.disc(cx, cy, 16, stone_shade(*colours), x0, y0, x0 + w, y0 + h)
    return paint


def option_pictures(out):
    for index, ident in enumerate((141, 142, 143, 144), start=1):
        write_png(style_button(board_swatch(*BOARD_STYLES[ident])), out / f"png/BT_BOARD_STYLE{index}.png")
    for style, colours in STONE_STYLES.items():
        write_png(style_button(stone_pair(colours)), out / f"png/BT_STONE_STYLE{style}.png")
    write_bmp(style_button(lambda c, x0, y0, w, h: c.rect(x0, y0, x0 + w, y0 + h, (226, 230, 238))),
              out / "bitmap/1124.bmp")


# Strokes of the three result characters in a 10x10 box: 胜 won, 负 lost,
# 和 drawn.
RESULT_STROKES = {
    "win": [((1.2, 1), (1.2, 8.4)), ((1.2, 8.4), (0.3, 9.8)), ((1.2, 1), (4, 1)), ((4, 1), (4, 9.8)),
            ((4, 9.8), (3.2, 9.3)), ((1.2, 4), (4, 4)), ((1.2, 6.6), (4, 6.6)),
            ((6.6, 0.4), (5.6, 3)), ((5.9, 2.6), (9.8, 2.6)), ((6.2, 5.8), (9.4, 5.8)), ((7.8, 0.4), (7.8, 9.6)),
            ((5.3, 9.6), (10, 9.6))],
    "loss": [((4.2, 0), (2.2, 2.4)), ((3.6, 1), (7.2, 1)), ((7.2, 1), (6.2, 2.4)),
             ((2, 3.2), (2, 7.6)), ((2, 3.2), (8, 3.2)), ((8, 3.2), (8, 7.6)), ((5, 4.4), (5, 7)),
             ((4.6, 7.8), (1.4, 10)), ((5.4, 7.8), (9, 10))],
    "draw": [((4, 0.3), (1, 1.4)), ((0.3, 3.2), (4.8, 3.2)), ((2.5, 0.9), (2.5, 10)), ((2.5, 3.6), (0.2, 7.6)),
             ((2.7, 4.2), (4.5, 6.2)),
             ((6, 3.6), (6, 8.6)), ((6, 3.6), (9.8, 3.6)), ((9.8, 3.6), (9.8, 8.6)), ((6, 8.4), (9.8, 8.4))],
}

RESULT_COLOURS = {
    # top, bottom, border, ink
    "win": ((196, 44, 36), (120, 18, 20), (250, 214, 96), (255, 226, 110)),
    "loss": ((96, 104, 120), (52, 58, 70), (170, 178, 190), (222, 226, 232)),
    "draw": ((40, 120, 118), (18, 70, 72), (150, 220, 210), (226, 248, 244)),
}


def result_picture(kind):
    """300x166: a framed plate with the result's character; the win plate
    has two stars beside it."""
    top, bottom, border, ink = RESULT_COLOURS[kind]
    c = Canvas(300, 166)
    for y in range(166):
        for x in range(300):
            c.put(x, y, mix(top, bottom, y / 165) + (255,))
    for inset, width in ((3, 3), (10, 1)):
        c.rect(inset, inset, 300 - inset, inset + width, border)
        c.rect(inset, 166 - inset - width, 300 - inset, 166 - inset, border)
        c.rect(inset, inset, inset + width, 166 - inset, border)
        c.rect(300 - inset - width, inset, 300 - inset, 166 - inset, border)
    scale, x0, y0 = 10.5, 97.5, 30
    for (ax, ay), (bx, by) in RESULT_STROKES[kind]:
        c.line(x0 + ax * scale + 3, y0 + ay * scale + 3, x0 + bx * scale + 3, y0 + by * scale + 3, 6, mix(bottom, (0, 0, 0), 0.5))
    for (ax, ay), (bx, by) in RESULT_STROKES[kind]:
        c.line(x0 + ax * scale, y0 + ay * scale, x0 + bx * scale, y0 + by * scale, 6, ink)
    if kind == "win":
        for cx in (50, 250):
            star = []
            for k in range(10):
                ang = -math.pi / 2 + k * math.pi / 5
                rad = 22 if k % 2 == 0 else 9
                star.append((cx + rad * math.cos(ang), 86 + rad * math.sin(ang)))
            c.polygon(star, border)
    return c


def game_icon():
    """32x32 with alpha: a black and a white stone on a board corner."""
    c = Canvas(32, 32)
    c.rect(1, 1, 31, 31, (222, 178, 108))
    for k in (8, 16, 24):
        c.rect(k, 1, k + 1, 31, (120, 84, 40))
        c.rect(1, k, 31, k + 1, (120, 84, 40))
    c.disc(12, 12, 7.5, stone_shade((90, 90, 96), (10, 10, 12)))
    c.disc(20.5, 20.5, 7.5, stone_shade((255, 255, 255), (190, 190, 196)))
    return c


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out = root / "resources/Stonewick"
    for ident, (light, dark) in BOARD_STYLES.items():
        write_bmp(board_tile(light, dark), out / f"bitmap/{ident}.bmp")
    for style, colours in STONE_STYLES.items():
        write_png(stone_sheet(colours), out / f"png/PNG_CHESS{style}.png")
    write_bmp(selection_mark(), out / "bitmap/152.bmp", MAGENTA)
    write_bmp(view_background(), out / "bitmap/148.bmp")
    write_png(flag_sheet(), out / "png/CHESS_FLAG.png")
    write_bmp(digit_strip(), out / "bitmap/167.bmp")
    write_bmp(bet_panel(), out / "bitmap/157.bmp")
    write_png(bet_scale(), out / "png/PNG_BET_SCALE_V.png")
    for ident, (size, icon) in BUTTONS.items():
        write_bmp(button_strip(size, icon), out / f"bitmap/{ident}.bmp")
    write_bmp(panel_part(14, "left"), out / "bitmap/1131.bmp")
    write_bmp(panel_part(6, "middle"), out / "bitmap/1132.bmp")
    write_bmp(panel_part(14, "right"), out / "bitmap/1130.bmp")
    write_png(versus(), out / "png/PNG_USER_VS.png")
    write_png(current_chair(), out / "png/PNG_CURRENT_CHAIR.png")
    praise = praise_strip()
    write_png(praise, out / "png/BT_PRAISE_USER.png")
    write_bmp(praise, out / "bitmap/1133.bmp")
    bet_pictures(out)
    rule_pictures(out)
    option_pictures(out)
    for ident, kind in ((170, "win"), (171, "draw"), (172, "loss")):
        write_bmp(result_picture(kind), out / f"bitmap/{ident}.bmp")
    write_png(game_icon(), out / "icon/128.png")
    for ident, on_point in ((150, False), (151, True)):
        write_png(board_cursor(on_point), out / f"cursor/{ident}.png")


if __name__ == "__main__":
    main()
