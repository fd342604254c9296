#!/usr/bin/env python3
"""Draws the pictures of the society window into resources/hallmoor: the page
bar's buttons, logo and page icons, and the challenge and exchange pages'
pictures. Run from the source tree root (or give it as the one argument);
the output is written over the old files."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "logon_pictures"))
from make_logon_pictures import Picture  # noqa: E402

WHITE = (255, 255, 255, 255)
INK = (120, 80, 40, 255)


def bar_buttons(width, height):
    """Three faces side by side: normal, hover, current."""
    strip = Picture(3 * width, height)
    faces = [((246, 236, 214), (226, 208, 172), (170, 140, 96)),
             ((255, 246, 226), (238, 222, 190), (218, 112, 3)),
             ((214, 150, 70), (170, 100, 30), (120, 70, 20))]
    for cell, (top, bottom, rim) in enumerate(faces):
        left = cell * width
        strip.gradient(left + 1, 1, left + width - 1, height - 1, top, bottom)
        strip.frame(left, 0, left + width, height, rim + (255,))
    return strip


def bar_logo():
    logo = Picture(96, 64)
    logo.triangle([(48, 60), (12, 24), (84, 24)], (196, 160, 100, 255))
    logo.rect(12, 6, 84, 26, (196, 160, 100, 255))
    logo.frame(12, 6, 84, 26, INK)
    logo.disc(48, 28, 10, (250, 240, 220, 255))
    return logo


def page_icons():
    """Five 20 x 20 icons: list, own society, challenge, exchange, help."""
    icons = Picture(100, 20)
    for row in (4, 9, 14):
        icons.rect(3, row, 17, row + 2, INK)
    icons.disc(30, 7, 4, INK)
    icons.rect(23, 12, 38, 18, INK)
    icons.triangle([(50, 2), (43, 17), (57, 17)], (214, 0, 0, 255))
    icons.disc(66, 10, 5, (6, 125, 175, 255))
    icons.disc(74, 10, 5, (4, 167, 0, 255))
    icons.disc(90, 10, 8, INK)
    icons.rect(89, 5, 91, 7, WHITE)
    icons.rect(89, 9, 91, 16, WHITE)
    return icons


def game_results():
    """Seven 20 x 20 frames by result: inviting side won (0, 5), invited
    side won (1, 6), drawn (2), not played (3, 4)."""
    results = Picture(140, 20)
    marks = [(214, 0, 0), (6, 125, 175), (213, 94, 7), None, None, (214, 0, 0), (6, 125, 175)]
    for index, mark in enumerate(marks):
        left = index * 20
        results.frame(left + 1, 1, left + 19, 19, INK)
        if mark is not None:
            results.disc(left + 10, 10, 6, mark + (255,))
    return results


def exchange_background():
    back = Picture(560, 40)
    back.gradient(0, 0, 560, 40, (238, 226, 196), (221, 216, 185))
    back.frame(0, 0, 560, 40, INK)
    return back


def challenge_background():
    """The academy map: thirteen institute plots on a field."""
    back = Picture(900, 520, (214, 206, 170, 255))
    anchors = [(350, 290), (490, 275), (485, 170), (360, 175), (540, 400), (630, 80), (215, 120),
               (55, 225), (780, 0), (55, 400), (495, 40), (710, 215), (800, 390)]
    for ax, ay in anchors:
        left, top = ax + 16 - 8, ay + 16 - 10
        back.rect(left + 20, top + 30, left + 90, top + 90, (176, 132, 64, 255))
        back.triangle([(left + 12, top + 32), (left + 55, top + 8), (left + 98, top + 32)], (150, 40, 30, 255))
        back.frame(left + 20, top + 30, left + 90, top + 90, INK)
    return back


def challenge_marker():
    marker = Picture(24, 24)
    marker.disc(12, 12, 10, (214, 0, 0, 255))
    marker.rect(11, 5, 13, 14, WHITE)
    marker.rect(11, 16, 13, 18, WHITE)
    return marker


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "resources/hallmoor"
    bar_buttons(140, 32).write_png(root / "png/SOCIETY_BAR_BT.png")
    bar_logo().write_png(root / "png/SOCIETY_BAR_LOGO.png")
    page_icons().write_png(root / "png/SOCIETY_BAR_IMAGE.png")
    game_results().write_png(root / "png/SOCIETY_GAME_RESULT.png")
    exchange_background().write_png(root / "png/SOCIETY_EXCHANGE_BACKGROUND.png")
    challenge_background().write_png(root / "png/SOCIETY_CHALLENGE_BACKGROUND.png")
    challenge_marker().write_png(root / "png/SOCIETY_CHALLENGE_CURRENT_CHALLENGE.png")


if __name__ == "__main__":
    main()
