#!/usr/bin/env python3
"""Draws the pictures of the props catalogue into resources/Itemvault (one
button strip of four 120 x 120 cells and one 40 x 40 package picture per
prop, and the empty button) and the store window's own pictures into
resources/hallmoor. Run from the source tree root (or give it as the one
argument); the output is written over the old files."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "logon_pictures"))
from make_logon_pictures import Picture  # noqa: E402

# Prop id -> (main colour, mark): the mark is drawn on the card.
PROPS = {
    1: ((180, 180, 190), "disc"), 2: ((160, 160, 175), "disc2"),
    3: ((230, 190, 60), "disc"), 4: ((220, 170, 40), "disc2"), 5: ((200, 140, 20), "disc3"),
    11: ((90, 170, 90), "box"), 12: ((60, 150, 120), "box"), 13: ((40, 120, 160), "box"),
    14: ((120, 80, 170), "box"), 17: ((220, 80, 120), "flower"),
    18: ((70, 130, 220), "horn"), 19: ((220, 90, 40), "horn"),
    30: ((120, 110, 90), "board"), 40: ((150, 150, 60), "cross"), 60: ((170, 100, 60), "cross"),
    50: ((90, 120, 150), "flag"), 70: ((200, 120, 160), "star"), 80: ((230, 170, 30), "ingot"),
}


def shade(colour, amount):
    return tuple(min(255, max(0, c + amount)) for c in colour)


def draw_mark(pic, left, top, size, colour, mark):
    cx, cy = left + size // 2, top + size // 2
    r = size // 4
    white = (255, 255, 255, 255)
    dark = shade(colour, -70) + (255,)
    if mark.startswith("disc"):
        count = int(mark[4:] or 1)
        for i in range(count):
            pic.disc(cx - (count - 1) * r // 2 + i * r, cy, r * 2 // 3, white)
    elif mark == "box":
        pic.rect(cx - r, cy - r // 2, cx + r, cy + r, white)
        pic.rect(cx - 1, cy - r // 2, cx + 2, cy + r, dark)
        pic.rect(cx - r - 2, cy - r // 2 - 4, cx + r + 2, cy - r // 2, dark)
    elif mark == "flower":
        for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            pic.disc(cx + dx * r // 2, cy + dy * r // 2, r // 2, white)
        pic.disc(cx, cy, r // 3, (250, 210, 60, 255))
    elif mark == "horn":
        pic.triangle(((cx - r, cy), (cx + r, cy - r), (cx + r, cy + r)), white)
        pic.rect(cx - r - r // 2, cy - r // 4, cx - r + 1, cy + r // 4, white)
    elif mark == "board":
        pic.rect(cx - r, cy - r, cx + r, cy + r, (230, 200, 140, 255))
        pic.disc(cx - r // 3, cy, r // 3, (20, 20, 20, 255))
        pic.disc(cx + r // 3, cy, r // 3, white)
    elif mark == "cross":
        for d in range(-r, r + 1):
            for w in range(-1, 2):
                pic.put(cx + d + w, cy + d, white)
                pic.put(cx + d + w, cy - d, white)
    elif mark == "flag":
        pic.rect(cx - r, cy - r, cx - r + 3, cy + r, white)
        pic.rect(cx - r + 3, cy - r, cx + r, cy, white)
    elif mark == "star":
        pic.triangle(((cx, cy - r), (cx - r, cy + r // 2), (cx + r, cy + r // 2)), white)
        pic.triangle(((cx, cy + r), (cx - r, cy - r // 2), (cx + r, cy - r // 2)), white)
    elif mark == "ingot":
        pic.triangle(((cx - r, cy), (cx + r, cy), (cx, cy + r)), white)
        pic.disc(cx, cy - r // 4, r // 2, white)


def card(pic, left, top, size, colour, mark, rim):
    pic.gradient(left + 1, top + 1, left + size - 1, top + size - 1, shade(colour, 40), shade(colour, -30))
    pic.frame(left, top, left + size, top + size, rim)
    if mark:
        draw_mark(pic, left, top, size, colour, mark)


def button_strip(colour, mark):
    """Four cells: normal, hover, pressed, disabled."""
    strip = Picture(480, 120)
    cells = [(colour, (90, 70, 40, 255)), (shade(colour, 25), (250, 200, 60, 255)),
             (shade(colour, -25), (60, 40, 20, 255)), ((170, 170, 170), (130, 130, 130, 255))]
    for index, (face, rim) in enumerate(cells):
        card(strip, index * 120 + 4, 4, 112, face, mark, rim)
    return strip


def small_picture(colour, mark):
    pic = Picture(40, 40)
    card(pic, 0, 0, 40, colour, mark, (90, 70, 40, 255))
    return pic


def price_icons():
    """Two 16 x 16 icons: ingots, silver."""
    icons = Picture(32, 16)
    icons.triangle(((1, 7), (14, 7), (8, 14)), (230, 170, 30, 255))
    icons.disc(8, 6, 4, (240, 190, 50, 255))
    icons.disc(24, 8, 6, (200, 200, 210, 255))
    icons.disc(24, 8, 3, (150, 150, 165, 255))
    return icons


def price_plate():
    """The plate under each price."""
    pic = Picture(100, 18)
    pic.gradient(1, 1, 99, 17, (255, 250, 235), (246, 232, 200))
    pic.frame(0, 0, 100, 18, (214, 190, 140, 255))
    return pic


def treasure():
    """The balances' sign: ingots over silver."""
    pic = Picture(24, 48)
    pic.triangle(((2, 12), (21, 12), (12, 21)), (230, 170, 30, 255))
    pic.disc(12, 9, 6, (240, 190, 50, 255))
    pic.disc(12, 36, 9, (200, 200, 210, 255))
    pic.disc(12, 36, 4, (150, 150, 165, 255))
    return pic


def package_back():
    """The package grid: 6 x 8 cells of 45 pixels."""
    pic = Picture(270, 360)
    for row in range(8):
        for column in range(6):
            x, y = column * 45, row * 45
            pic.rect(x + 1, y + 1, x + 44, y + 44, (246, 240, 226, 255))
            pic.frame(x, y, x + 45, y + 45, (196, 180, 150, 255))
    return pic


def hover_frame():
    pic = Picture(45, 45)
    pic.frame(0, 0, 45, 45, (240, 150, 30, 255))
    pic.frame(1, 1, 44, 44, (250, 200, 60, 255))
    return pic


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "resources"
    vault = root / "Itemvault/png"
    vault.mkdir(parents=True, exist_ok=True)
    for prop, (colour, mark) in PROPS.items():
        button_strip(colour, mark).write_png(vault / f"PROPERTY_{prop}.png")
        small_picture(colour, mark).write_png(vault / f"PROPERTY_{prop}_SMALL.png")
    button_strip((215, 205, 185), None).write_png(vault / "PROPERTY_DEFAULT.png")
    lobby = root / "hallmoor/png"
    price_icons().write_png(lobby / "PROPERTY_PRICE.png")
    price_plate().write_png(lobby / "PNG_STORE_PRICE.png")
    treasure().write_png(lobby / "PNG_STORE_TREASURE.png")
    package_back().write_png(lobby / "PROPERTY_PACKAGE.png")
    hover_frame().write_png(lobby / "HOVER_FRAME.png")


if __name__ == "__main__":
    main()
