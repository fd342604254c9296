#!/usr/bin/env python3
"""Draws the whisper window's icon into resources/hallmoor/icon/367.png: two
speech bubbles, a white one in front of a blue one, on a see-through
32 x 32 square. Run from the source tree root (or give it as the one
argument); the output is written over the old file."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "logon_pictures"))
from make_logon_pictures import Picture  # noqa: E402

SIZE = 32
BLUE = (40, 110, 200, 255)
DARK = (20, 60, 120, 255)
WHITE = (255, 255, 255, 255)
DOTS = (90, 100, 120, 255)


def bubble(picture, left, top, right, bottom, tail, edge, face):
    """A rounded box with a tail pointing down from tail (x)."""
    radius = 4
    for colour, inset in ((edge, 0), (face, 1)):
        l, t, r, b = left + inset, top + inset, right - inset, bottom - inset
        picture.rect(l + radius, t, r - radius, b, colour)
        picture.rect(l, t + radius, r, b - radius, colour)
        for cx, cy in ((l + radius, t + radius), (r - radius - 1, t + radius),
                       (l + radius, b - radius - 1), (r - radius - 1, b - radius - 1)):
            picture.disc(cx, cy, radius, colour)
        picture.triangle(((tail - 3 + inset, b - 1), (tail + 3 - inset, b - 1), (tail - 4 + 2 * inset, b + 5 - inset)),
                         colour)


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path.cwd()
    picture = Picture(SIZE, SIZE)
    bubble(picture, 1, 2, 22, 16, 7, DARK, BLUE)
    bubble(picture, 9, 10, 31, 25, 24, DARK, WHITE)
    for x in (14, 19, 24):
        picture.disc(x + 1, 17, 1, DOTS)
    picture.write_png(root / "resources" / "hallmoor" / "icon" / "367.png")


if __name__ == "__main__":
    main()
