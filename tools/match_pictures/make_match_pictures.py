#!/usr/bin/env python3
"""Draws the pictures of the room's match panel into resources/hallmoor: the
tab bar's buttons, logo and page icons, the pages' background, the bracket
board, the game icon, the flower and the digit strip, and the panel's close
button. Run from the source tree root (or give it as the one argument); the
output is written over the old files."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "logon_pictures"))
from make_logon_pictures import Picture, close_strip  # noqa: E402

CLEAR = (0, 0, 0, 0)


def bar_buttons():
    """Three frames side by side: normal, hover, selected."""
    width, height = 130, 28
    strip = Picture(3 * width, height)
    faces = [((248, 240, 222), (222, 206, 172)), ((255, 248, 232), (236, 222, 190)), ((70, 140, 220), (30, 90, 170))]
    for frame, (top, bottom) in enumerate(faces):
        left = frame * width
        strip.gradient(left + 1, 1, left + width - 1, height - 1, top, bottom)
        strip.frame(left, 0, left + width, height, (150, 120, 80, 255))
    return strip


def bar_logo():
    logo = Picture(120, 48)
    logo.disc(24, 24, 18, (60, 60, 60, 255))
    logo.disc(50, 24, 18, (250, 250, 250, 255))
    logo.frame(0, 0, 120, 48, (150, 120, 80, 255))
    return logo


def bar_icons():
    """Three 20 x 20 icons: information, bracket, rules."""
    icons = Picture(60, 20)
    icons.rect(3, 3, 17, 17, (60, 120, 200, 255))
    icons.rect(9, 5, 11, 7, (255, 255, 255, 255))
    icons.rect(9, 9, 11, 15, (255, 255, 255, 255))
    for y in (4, 9, 14):
        icons.rect(22, y, 30, y + 2, (200, 60, 40, 255))
    icons.rect(30, 4, 32, 16, (200, 60, 40, 255))
    icons.rect(32, 9, 38, 11, (200, 60, 40, 255))
    icons.rect(43, 2, 57, 18, (250, 246, 230, 255))
    icons.frame(43, 2, 57, 18, (110, 90, 60, 255))
    for y in (6, 10, 14):
        icons.rect(46, y, 54, y + 1, (110, 90, 60, 255))
    return icons


def page_background():
    back = Picture(914, 640)
    back.gradient(0, 0, 914, 640, (247, 238, 214), (232, 214, 176))
    back.frame(0, 0, 914, 640, (170, 140, 96, 255))
    return back


def bracket_board():
    """The board under the bracket: name plates on both sides and the centre,
    the sixteenth row clear of the bottom edge."""
    board = Picture(900, 628)
    board.rect(0, 0, 900, 628, (120, 40, 30, 255))
    board.frame(0, 0, 900, 628, (230, 190, 90, 255))
    for row in range(16):
        y = 19 + 38 * row
        board.rect(60, y, 195, y + 30, (150, 60, 40, 255))
        board.rect(710, y, 845, y + 30, (150, 60, 40, 255))
    board.disc(449, 170, 22, (230, 190, 90, 255))
    return board


def game_icon():
    icon = Picture(30, 30)
    icon.rect(2, 2, 28, 28, (220, 180, 110, 255))
    icon.frame(2, 2, 28, 28, (90, 60, 30, 255))
    icon.disc(11, 15, 5, (20, 20, 20, 255))
    icon.disc(19, 15, 5, (250, 250, 250, 255))
    return icon


def flower():
    picture = Picture(20, 20)
    for dx, dy in ((0, -5), (5, 0), (0, 5), (-5, 0)):
        picture.disc(10 + dx, 10 + dy, 4, (230, 60, 110, 255))
    picture.disc(10, 10, 3, (250, 220, 60, 255))
    return picture


# Seven segments of a 7 x 11 digit: (left, top, right, bottom).
SEGMENTS = {
    "a": (1, 0, 6, 1), "b": (6, 1, 7, 5), "c": (6, 6, 7, 10), "d": (1, 10, 6, 11),
    "e": (0, 6, 1, 10), "f": (0, 1, 1, 5), "g": (1, 5, 6, 6),
}
DIGITS = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"]


def number_strip():
    """Digits 0 to 9, a comma and a point, 8 pixels apart."""
    strip = Picture(12 * 8, 12)
    colour = (255, 230, 80, 255)
    for index, segments in enumerate(DIGITS):
        for name in segments:
            left, top, right, bottom = SEGMENTS[name]
            strip.rect(index * 8 + left, top, index * 8 + right, bottom, colour)
    strip.rect(10 * 8 + 3, 9, 10 * 8 + 5, 12, colour)
    strip.rect(11 * 8 + 3, 9, 11 * 8 + 5, 11, colour)
    return strip


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "resources/hallmoor"
    bar_buttons().write_png(root / "png/MATCH_BAR_BT.png")
    bar_logo().write_png(root / "png/MATCH_BAR_LOGO.png")
    bar_icons().write_png(root / "png/MATCH_BAR_IMAGE.png")
    page_background().write_png(root / "png/PNG_MATCH_BACKGROUND.png")
    bracket_board().write_png(root / "png/PNG_MATCH_TABLE.png")
    game_icon().write_png(root / "png/PNG_MATCH_GAME.png")
    flower().write_png(root / "png/PNG_MATCH_FLOWER.png")
    number_strip().write_png(root / "png/PNG_MATCH_NUMBER.png")
    close_strip().write_bmp(root / "bitmap/393.bmp")


if __name__ == "__main__":
    main()
