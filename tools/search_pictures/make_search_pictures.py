#!/usr/bin/env python3
"""Draws the pictures of the user search window into resources/hallmoor: its
logo (a magnifier over a person) and the remote list's icon strip (thirteen
icons of 20 x 20 on the mask colour: two online marks, the plain user, then
3 + member order 1 to 4 and 8 + master order 1 to 4; cells 3 and 8 repeat the
plain user).
Run from the source tree root (or give it as the one argument); the output is
written over the old files."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "logon_pictures"))
from make_logon_pictures import Picture  # noqa: E402

MASK = (255, 0, 255, 255)
WHITE = (255, 255, 255, 255)
INK = (40, 70, 120, 255)


def search_logo():
    logo = Picture(140, 130)
    logo.disc(50, 36, 18, (120, 150, 200, 255))
    logo.rect(26, 58, 74, 100, (120, 150, 200, 255))
    logo.disc(88, 70, 26, INK)
    logo.disc(88, 70, 20, (210, 230, 250, 255))
    for step in range(22):
        logo.rect(104 + step, 88 + step, 112 + step, 96 + step, INK)
    return logo


def remote_icons():
    plain = (90, 120, 170)
    colours = [(170, 170, 170), (60, 170, 60), plain, plain,
               (230, 190, 60), (230, 150, 40), (220, 100, 40), (200, 40, 40), plain,
               (60, 140, 220), (40, 110, 200), (30, 80, 170), (20, 50, 130)]
    icons = Picture(20 * len(colours), 20)
    icons.rect(0, 0, 20 * len(colours), 20, MASK)
    for i, colour in enumerate(colours):
        left = i * 20
        icons.disc(left + 10, 10, 7, colour + (255,))
        if i not in (0, 1, 2, 3, 8):
            icons.disc(left + 10, 10, 3, WHITE)
    return icons


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "resources/hallmoor"
    search_logo().write_png(root / "png/SEARCH_LOGO.png")
    remote_icons().write_bmp(root / "bitmap/419.bmp")


if __name__ == "__main__":
    main()
