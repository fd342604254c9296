#!/usr/bin/env python3
"""Draws the room window's pictures into resources/hallmoor: the four frames
around its areas (eight bitmaps each) and the faces of its buttons (PNG
strips of four cells: normal, hover, pressed, disabled; the captions are
drawn by the buttons). Run from the source tree root (or give the tree as
the one argument); the output is written over the old files."""

import struct
import sys
import zlib
from pathlib import Path


def blend(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def rect(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = colour

    def vgradient(self, left, top, right, bottom, upper, lower):
        span = max(bottom - top - 1, 1)
        for y in range(top, bottom):
            self.rect(left, y, right, y + 1, blend(upper, lower, (y - top) / span))

    def write_bmp(self, path):
        stride = (self.width * 3 + 3) & ~3
        body = bytearray()
        for row in reversed(self.pixels):
            line = bytearray()
            for r, g, b, *_ in row:
                line += bytes((b, g, r))
            body += line + bytes(stride - len(line))
        head = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
        path.write_bytes(head + info + body)

    def write_png(self, path):
        raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in self.pixels)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                         + chunk(b"IEND", b""))


EDGE = (120, 140, 160)
LIGHT = (238, 232, 224)
TITLE_TOP = (214, 228, 240)
TITLE_BOTTOM = (176, 200, 222)
INSIDE = (250, 248, 245)


def frame_pieces(top, bottom, side, corner=8, title=True):
    """The eight pieces of a frame in the order the frame set loads them:
    bottom-left, bottom, bottom-right, left, right, top-left, top, top-right."""

    def band(width, height, is_top, left_edge, right_edge):
        c = Canvas(width, height, LIGHT)
        if is_top and title:
            c.vgradient(0, 0, width, height, TITLE_TOP, TITLE_BOTTOM)
        c.rect(0, 0 if is_top else height - 1, width, 1 if is_top else height, EDGE)
        if left_edge:
            c.rect(0, 0, 1, height, EDGE)
            c.rect(side - 1, height - 1 if is_top else 0, side, height if is_top else 1, EDGE)
        if right_edge:
            c.rect(width - 1, 0, width, height, EDGE)
        if not left_edge and not right_edge:
            c.rect(0, height - 1 if is_top else 0, width, height if is_top else 1, EDGE)
        return c

    def upright(is_left):
        c = Canvas(side, 1, LIGHT)
        c.rect(0 if is_left else side - 1, 0, 1 if is_left else side, 1, EDGE)
        c.rect(side - 1 if is_left else 0, 0, side if is_left else 1, 1, EDGE)
        return c

    return [
        band(corner, bottom, False, True, False),
        band(1, bottom, False, False, False),
        band(corner, bottom, False, False, True),
        upright(True),
        upright(False),
        band(corner, top, True, True, False),
        band(1, top, True, False, False),
        band(corner, top, True, False, True),
    ]


# Frame bitmaps by area: the ids in loading order, then top, bottom and side widths.
FRAMES = {
    "chat": ((256, 257, 258, 254, 255, 251, 252, 253), 26, 30, 4),
    "table": ((227, 228, 229, 225, 226, 222, 223, 224), 26, 4, 4),
    "user list": ((248, 249, 250, 246, 247, 243, 244, 245), 26, 56, 4),
    "publicity": ((266, 267, 268, 264, 265, 261, 262, 263), 24, 4, 4),
}

# Button faces: name, cell width, cell height.
BUTTONS = [
    ("BT_TABLE_BUTTON_1", 40, 20), ("BT_TABLE_BUTTON_2", 40, 20), ("BT_TABLE_BUTTON_3", 40, 20),
    ("BT_PLAY_GAME_BUTTON_1", 64, 22), ("BT_PLAY_GAME_BUTTON_2", 64, 22), ("BT_PLAY_GAME_BUTTON_3", 64, 22),
    ("BT_CHANNEL_BUTTON_1", 44, 20), ("BT_CHANNEL_BUTTON_2", 44, 20),
    ("BT_MATCH_BUTTON", 44, 20), ("BT_LECTURE_BUTTON", 44, 20),
    ("BT_STATUS_BUTTON_1", 60, 20), ("BT_STATUS_BUTTON_2", 60, 20), ("BT_STATUS_BUTTON_3", 60, 20),
    ("BT_STATUS_BUTTON_4", 60, 20),
    ("BT_CHAT_BUTTON_1", 40, 20), ("BT_CHAT_BUTTON_2", 40, 20), ("BT_CHAT_BUTTON_3", 40, 20),
    ("BT_CHAT_BUTTON_4", 40, 20),
]
CHECKED = ["BT_STATUS_BUTTON_1_CHECK", "BT_STATUS_BUTTON_2_CHECK", "BT_STATUS_BUTTON_3_CHECK"]

CELLS = [((248, 250, 252), (206, 218, 230)), ((255, 255, 255), (190, 214, 238)),
         ((176, 196, 216), (214, 226, 238)), ((232, 232, 232), (214, 214, 214))]


def button_strip(width, height, checked=False):
    c = Canvas(width * 4, height, (0, 0, 0, 0))
    for i, (upper, lower) in enumerate(CELLS):
        if checked and i != 3:
            upper, lower = (250, 230, 190), (236, 196, 120)
        left = i * width
        for y in range(height):
            colour = blend(upper, lower, y / max(height - 1, 1)) + (255,)
            c.rect(left + 1, y, left + width - 1, y + 1, colour)
        edge = EDGE + (255,)
        c.rect(left + 1, 0, left + width - 1, 1, edge)
        c.rect(left + 1, height - 1, left + width - 1, height, edge)
        c.rect(left, 1, left + 1, height - 1, edge)
        c.rect(left + width - 1, 1, left + width, height - 1, edge)
    return c


def quit_strip():
    """A 23 x 20 button with a cross."""
    width, height = 23, 20
    c = button_strip(width, height)
    for i in range(4):
        for d in range(-4, 5):
            for x in (11 + d, 11 - d):
                c.rect(i * width + x, 10 + d, i * width + x + 1, 11 + d, (150, 40, 40, 255))
    return c


def arrow_strip(pointing_right):
    width, height = 8, 40
    c = Canvas(width * 4, height, (0, 0, 0, 0))
    for i, (upper, lower) in enumerate(CELLS):
        left = i * width
        c.vgradient(left, 0, left + width, height, upper, lower)
        for row in range(7):
            reach = 3 - abs(row - 3)
            for dx in range(reach + 1):
                x = left + 2 + dx if pointing_right else left + 5 - dx
                c.rect(x, 16 + row, x + 1, 17 + row, (60, 80, 110, 255))
    return c


def phrase_strip():
    """An 18 x 20 button with a speech bubble: the menu of set phrases."""
    width, height = 18, 20
    c = button_strip(width, height)
    bubble, ink = (255, 255, 255, 255), (60, 80, 110, 255)
    for i in range(4):
        left = i * width
        c.rect(left + 3, 4, left + 15, 13, ink)
        c.rect(left + 4, 5, left + 14, 12, bubble)
        c.rect(left + 5, 13, left + 7, 14, ink)
        c.rect(left + 5, 14, left + 6, 16, ink)
        for dot in range(3):
            c.rect(left + 6 + 2 * dot, 8, left + 7 + 2 * dot, 9, ink)
    return c


# The expression catalogue shipped with the program: shortcut and face.
EXPRESSIONS = [
    ("微笑", "smile"), ("大笑", "laugh"), ("难过", "sad"), ("惊讶", "surprise"),
    ("眨眼", "wink"), ("生气", "angry"), ("思考", "think"), ("再见", "bye"),
]


def face(kind):
    size = 20
    c = Canvas(size, size, (0, 0, 0, 0))
    yellow, dark = (250, 214, 70, 255), (90, 60, 20, 255)
    for y in range(size):
        for x in range(size):
            d = (x - 9.5) ** 2 + (y - 9.5) ** 2
            if d <= 81:
                c.pixels[y][x] = dark if d > 64 else (yellow if kind != "angry" else (240, 120, 70, 255))
    eyes = [(6, 7), (13, 7)]
    if kind == "wink":
        c.rect(5, 7, 9, 8, dark)
        eyes = [(13, 7)]
    for ex, ey in eyes:
        c.rect(ex, ey, ex + 2, ey + 2 if kind != "surprise" else ey + 3, dark)
    if kind in ("smile", "wink", "bye"):
        for x in range(6, 14):
            c.rect(x, 13 + (1 if 8 <= x <= 11 else 0), x + 1, 14 + (1 if 8 <= x <= 11 else 0), dark)
    elif kind == "laugh":
        c.rect(6, 12, 14, 15, dark)
    elif kind == "sad" or kind == "angry":
        for x in range(6, 14):
            c.rect(x, 14 - (1 if 8 <= x <= 11 else 0), x + 1, 15 - (1 if 8 <= x <= 11 else 0), dark)
    elif kind == "surprise":
        c.rect(8, 12, 12, 16, dark)
    else:
        c.rect(7, 13, 13, 14, dark)
    return c


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(".")
    out = root / "resources" / "hallmoor"
    for ids, top, bottom, side in FRAMES.values():
        for picture_id, piece in zip(ids, frame_pieces(top, bottom, side)):
            piece.write_bmp(out / "bitmap" / f"{picture_id}.bmp")
    for name, width, height in BUTTONS:
        button_strip(width, height).write_png(out / "png" / f"{name}.png")
    for name in CHECKED:
        button_strip(60, 20, checked=True).write_png(out / "png" / f"{name}.png")
    quit_strip().write_png(out / "png" / "BT_QUIT_SERVER.png")
    phrase_strip().write_png(out / "png" / "BT_CHAT_PHRASE.png")
    expression = root / "data" / "Expression"
    expression.mkdir(parents=True, exist_ok=True)
    lines = ["[Expression]"]
    for number, (shortcut, name) in enumerate(EXPRESSIONS, 1):
        face(name).write_png(expression / f"{name}.png")
        lines.append(f"Item{number}={shortcut}|{name}.png")
    (expression / "Expression.ini").write_bytes(("\r\n".join(lines) + "\r\n").encode("utf-8"))
    arrow_strip(True).write_png(out / "png" / "BT_USER_LIST_HIDE.png")
    arrow_strip(False).write_png(out / "png" / "BT_USER_LIST_SHOW.png")


if __name__ == "__main__":
    main()
