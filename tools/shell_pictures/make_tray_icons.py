#!/usr/bin/env python3
"""Draws the tray's icons into resources/hallmoor/icon: 128.png, the
program's icon (a corner of a board with a black and a white stone), and
416.png, the dim phase of the whisper blink (the whisper icon 367 at a
third of its opacity). 32 x 32, see-through
around. Run from the source tree root (or give it as the one argument); the
output is written over the old files."""

import sys
from pathlib import Path

TOOLS = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS / "logon_pictures"))
sys.path.insert(0, str(TOOLS / "room_pictures"))
from make_logon_pictures import Picture  # noqa: E402
from make_whisper_icon import BLUE, DARK, DOTS, bubble  # noqa: E402
from make_whisper_icon import WHITE as BUBBLE_WHITE  # noqa: E402

SIZE = 32
WOOD = (222, 172, 96, 255)
EDGE = (120, 80, 40, 255)
LINE = (90, 60, 30, 255)
BLACK = (25, 25, 30, 255)
WHITE = (245, 245, 240, 255)
RIM = (120, 120, 120, 255)


def program_icon():
    picture = Picture(SIZE, SIZE)
    picture.rect(1, 1, 31, 31, EDGE)
    picture.rect(2, 2, 30, 30, WOOD)
    for i in range(5):
        picture.rect(6 + 5 * i, 6, 7 + 5 * i, 27, LINE)
        picture.rect(6, 6 + 5 * i, 27, 7 + 5 * i, LINE)
    picture.disc(11, 11, 4, BLACK)
    picture.disc(21, 21, 4, RIM)
    picture.disc(21, 21, 3, WHITE)
    return picture


def dim_icon():
    """The whisper icon's two bubbles, drawn at a third of their opacity."""
    def dim(colour):
        return colour[:3] + (colour[3] // 3,)
    picture = Picture(SIZE, SIZE)
    bubble(picture, 1, 2, 22, 16, 7, dim(DARK), dim(BLUE))
    bubble(picture, 9, 10, 31, 25, 24, dim(DARK), dim(BUBBLE_WHITE))
    for x in (14, 19, 24):
        picture.disc(x + 1, 17, 1, dim(DOTS))
    return picture


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path.cwd()
    icons = root / "resources" / "hallmoor" / "icon"
    program_icon().write_png(icons / "128.png")
    dim_icon().write_png(icons / "416.png")


if __name__ == "__main__":
    main()
