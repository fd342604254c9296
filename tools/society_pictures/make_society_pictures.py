#!/usr/bin/env python3
"""Draws the pictures of the society window into resources/hallmoor: the page
bar's buttons, logo and page icons, and the challenge and exchange pages'
pictures. Run from the source tree root (or give it as the first argument);
the output is written over the old files. The academy map carries the
institutes' names, written with kestrimo-picture-text (tools/picture_text):
give its path as the second argument or in KESTRIMO_PICTURE_TEXT."""

import os
import subprocess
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


# The institutes by number, with their anchors on the page; the first four
# are of the second level.
INSTITUTES = [("岳麓棋院", (350, 290)), ("白鹿洞棋院", (490, 275)), ("应天棋院", (485, 170)), ("嵩阳棋院", (360, 175)),
              ("岭南棋院", (540, 400)), ("徂徕棋院", (630, 80)), ("华山棋院", (215, 120)), ("蜀山棋院", (55, 225)),
              ("长白棋院", (780, 0)), ("丽江棋院", (55, 400)), ("京城棋院", (495, 40)), ("东林棋院", (710, 215)),
              ("宝岛棋院", (800, 390))]
SECOND_LEVEL = 4
# The picture stands at (8, 10) on the page; an institute's plot covers
# (16, 16) to (124, 114) from its anchor.
PICTURE_AT = (8, 10)
PLOT = (16, 16, 124, 114)
PLAQUE_HEIGHT = 18
ROOF = (150, 40, 30, 255)
WALL = (176, 132, 64, 255)
PLAQUE = (250, 240, 214, 255)


def plot_of(anchor):
    return (anchor[0] + PLOT[0] - PICTURE_AT[0], anchor[1] + PLOT[1] - PICTURE_AT[1],
            anchor[0] + PLOT[2] - PICTURE_AT[0], anchor[1] + PLOT[3] - PICTURE_AT[1])


def hall(back, cx, base, width, height, roof_rise):
    """A hall of width x height standing on base, centred on cx, with its roof."""
    back.rect(cx - width // 2, base - height, cx + width // 2, base, WALL)
    back.frame(cx - width // 2, base - height, cx + width // 2, base, INK)
    back.rect(cx - 5, base - 14, cx + 5, base, INK)
    back.triangle([(cx - width // 2 - 8, base - height + 2), (cx, base - height - roof_rise),
                   (cx + width // 2 + 8, base - height + 2)], ROOF)


def challenge_background():
    """The academy map: the thirteen institutes on a field, each a courtyard
    with its hall (a second-level institute has a tower behind it) over a
    plaque that carries its name."""
    back = Picture(924, 520, (214, 206, 170, 255))
    for number, (_, anchor) in enumerate(INSTITUTES, 1):
        left, top, right, bottom = plot_of(anchor)
        cx = (left + right) // 2
        ground = bottom - PLAQUE_HEIGHT - 4
        back.rect(left + 4, ground - 6, right - 4, ground, (190, 176, 136, 255))
        if number <= SECOND_LEVEL:
            hall(back, cx, ground - 24, 30, 22, 12)
        hall(back, cx, ground - 2, 70, 30, 14)
        back.rect(left, bottom - PLAQUE_HEIGHT, right, bottom, PLAQUE)
        back.frame(left, bottom - PLAQUE_HEIGHT, right, bottom, INK)
    return back


def name_institutes(path, tool):
    """Writes each institute's name on its plaque."""
    for name, anchor in INSTITUTES:
        left, _, right, bottom = plot_of(anchor)
        subprocess.run([tool, str(path), str(left), str(bottom - PLAQUE_HEIGHT), str(right - left), str(PLAQUE_HEIGHT),
                        "785028", "12", "1", name], check=True)


def challenge_marker():
    marker = Picture(24, 24)
    marker.disc(12, 12, 10, (214, 0, 0, 255))
    marker.rect(11, 5, 13, 14, WHITE)
    marker.rect(11, 16, 13, 18, WHITE)
    return marker


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "resources/hallmoor"
    tool = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("KESTRIMO_PICTURE_TEXT")
    if not tool:
        sys.exit("give the path of kestrimo-picture-text (tools/picture_text) to write the institutes' names")
    bar_buttons(140, 32).write_png(root / "png/SOCIETY_BAR_BT.png")
    bar_logo().write_png(root / "png/SOCIETY_BAR_LOGO.png")
    page_icons().write_png(root / "png/SOCIETY_BAR_IMAGE.png")
    game_results().write_png(root / "png/SOCIETY_GAME_RESULT.png")
    exchange_background().write_png(root / "png/SOCIETY_EXCHANGE_BACKGROUND.png")
    challenge_background().write_png(root / "png/SOCIETY_CHALLENGE_BACKGROUND.png")
    name_institutes(root / "png/SOCIETY_CHALLENGE_BACKGROUND.png", tool)
    challenge_marker().write_png(root / "png/SOCIETY_CHALLENGE_CURRENT_CHALLENGE.png")


if __name__ == "__main__":
    main()
