#!/usr/bin/env python3
"""Draws the pictures of the user service window and of the settings dialog
into resources/hallmoor: the service bar's buttons (three faces of 145 x 23),
its logo and page icons; the settings bar's buttons (three faces of 140 x 40
in five rows, one picture per page) and its logo; the exit dialog's three
buttons (four cells of 90 x 90 each); the skin-colour popup's hue bar (three
rows of 122 x 10), its marker and the preset cells (eight of 20 x 20, hovered
below).
Run from the source tree root (or give it as the first argument); the output
is written over the old files. The settings bar's buttons carry their pages'
names, written with kestrimo-picture-text (tools/picture_text): give its path
as the second argument or in KESTRIMO_PICTURE_TEXT."""

import colorsys
import os
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "logon_pictures"))
from make_logon_pictures import Picture, button_strip  # noqa: E402

INK = (70, 90, 130, 255)
WHITE = (255, 255, 255, 255)


def bar_buttons(width, height):
    """Three faces side by side: normal, hover, current."""
    strip = Picture(3 * width, height)
    faces = [((236, 242, 250), (206, 220, 238), (150, 170, 200)),
             ((250, 250, 255), (224, 234, 248), (3, 112, 218)),
             ((90, 140, 210), (50, 100, 170), (30, 70, 130))]
    for cell, (top, bottom, rim) in enumerate(faces):
        left = cell * width
        strip.gradient(left + 1, 1, left + width - 1, height - 1, top, bottom)
        strip.frame(left, 0, left + width, height, rim + (255,))
    return strip


def bar_logo():
    """A person before a key: the user's own services."""
    logo = Picture(96, 64)
    logo.disc(36, 20, 12, (120, 150, 200, 255))
    logo.rect(20, 34, 52, 58, (120, 150, 200, 255))
    logo.disc(66, 40, 9, (230, 180, 60, 255))
    logo.disc(66, 40, 4, WHITE)
    logo.rect(72, 38, 90, 42, (230, 180, 60, 255))
    logo.rect(84, 42, 88, 48, (230, 180, 60, 255))
    return logo


def page_icons():
    """Two 20 x 20 icons: the profile card and the padlock."""
    icons = Picture(40, 20)
    icons.frame(2, 4, 18, 16, INK)
    icons.disc(7, 9, 2, INK)
    icons.rect(10, 8, 16, 9, INK)
    icons.rect(10, 11, 16, 12, INK)
    icons.frame(26, 4, 34, 11, INK)
    icons.rect(24, 10, 36, 18, INK)
    icons.rect(29, 13, 31, 16, WHITE)
    return icons


def collocate_buttons(width, height):
    """Three faces (normal, current, hover) in five rows: notify, custom,
    system, and two spare rows."""
    strip = bar_buttons(width, height)
    sheet = Picture(3 * width, 5 * height)
    marks = [
        lambda p, x, y: (p.frame(x, y, x + 18, y + 12, INK), p.triangle([(x + 4, y + 12), (x + 4, y + 17), (x + 9, y + 12)], INK)),
        lambda p, x, y: (p.disc(x + 9, y + 5, 4, INK), p.rect(x + 3, y + 11, x + 16, y + 17, INK)),
        lambda p, x, y: (p.disc(x + 9, y + 9, 8, INK), p.disc(x + 9, y + 9, 3, WHITE)),
        lambda p, x, y: p.rect(x + 2, y + 7, x + 16, y + 11, INK),
        lambda p, x, y: p.rect(x + 7, y + 2, x + 11, y + 16, INK),
    ]
    for row in range(5):
        for column in range(3):
            left, top = column * width, row * height
            for y in range(height):
                for x in range(width):
                    sheet.put(left + x, top + y, strip.pixels[y][column * width + x])
            marks[row](sheet, left + 14, top + height // 2 - 9)
    return sheet


# The settings pages by the rows of their buttons: notify, custom, system.
COLLOCATE_NAMES = ["消息设置", "个性设置", "系统设置"]


def name_collocate_buttons(path, tool, width, height):
    """Writes each page's name beside its mark, white on the dark hover face."""
    for row, name in enumerate(COLLOCATE_NAMES):
        for column in range(3):
            colour = "FFFFFF" if column == 2 else "%02X%02X%02X" % INK[:3]
            subprocess.run([tool, str(path), str(column * width + 38), str(row * height), str(width - 44), str(height),
                            colour, "12", "1", name], check=True)


def collocate_logo():
    """A gear: the settings."""
    logo = Picture(96, 64)
    logo.disc(48, 32, 22, (140, 160, 190, 255))
    for dx, dy in ((0, -24), (0, 24), (-24, 0), (24, 0)):
        logo.rect(48 + dx - 5, 32 + dy - 5, 48 + dx + 5, 32 + dy + 5, (140, 160, 190, 255))
    logo.disc(48, 32, 9, WHITE)
    return logo


def enquire_button(face, edge, mark):
    """A big square button with a mark in each of its four cells, above the
    middle where the button's text stands."""
    # 80 pixels: three of them at x 30, w + 60 and 2w + 90 leave 30 pixels
    # on either side of the 360-pixel exit dialog.
    strip = button_strip(80, 80, face, edge)
    for cell in range(4):
        mark(strip, cell * 80 + 40, 20)
    return strip


def mark_switch(p, x, y):
    p.disc(x - 8, y, 7, WHITE)
    p.disc(x + 8, y, 7, INK)


def mark_server(p, x, y):
    p.rect(x - 12, y - 8, x + 12, y + 8, WHITE)
    p.rect(x - 3, y - 3, x + 3, y + 3, INK)


def mark_plaza(p, x, y):
    p.disc(x, y + 2, 9, WHITE)
    p.rect(x - 1, y - 10, x + 1, y + 2, INK)


PRESET_HUES = [28, 207, 279, 101, 30, 14, 321, 42]


def hue_colour(hue, saturation=0.55, value=0.85):
    r, g, b = colorsys.hsv_to_rgb(hue / 360.0, saturation, value)
    return (int(r * 255), int(g * 255), int(b * 255), 255)


def skin_bar():
    bar = Picture(122, 30)
    for x in range(122):
        colour = hue_colour(x * 360 / 121)
        for row in range(3):
            shade = tuple(max(0, c - row * 30) for c in colour[:3]) + (255,)
            bar.rect(x, row * 10, x + 1, row * 10 + 10, shade)
    return bar


def skin_marker():
    marker = Picture(7, 20)
    marker.triangle([(0, 0), (6, 0), (3, 5)], INK)
    marker.rect(3, 5, 4, 20, INK)
    return marker


def skin_items():
    items = Picture(160, 40)
    for i, hue in enumerate(PRESET_HUES):
        for row in range(2):
            left, top = i * 20, row * 20
            items.rect(left, top, left + 20, top + 20, hue_colour(hue, 0.6, 0.95 if row else 0.8))
            items.frame(left, top, left + 20, top + 20, WHITE if row else INK)
    return items


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "resources/hallmoor"
    bar_buttons(145, 23).write_png(root / "png/SERVICE_BAR_BT.png")
    bar_logo().write_png(root / "png/SERVICE_BAR_LOGO.png")
    page_icons().write_png(root / "png/SERVICE_BAR_IMAGE.png")
    tool = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("KESTRIMO_PICTURE_TEXT")
    if not tool:
        sys.exit("give the path of kestrimo-picture-text (second argument or KESTRIMO_PICTURE_TEXT)")
    collocate_buttons(140, 40).write_png(root / "png/COLLOCATE_BAR_BT.png")
    name_collocate_buttons(root / "png/COLLOCATE_BAR_BT.png", tool, 140, 40)
    collocate_logo().write_png(root / "png/COLLOCATE_BAR_LOGO.png")
    enquire_button((110, 160, 210), (40, 80, 130), mark_switch).write_png(root / "png/BT_ENQUIRE_SWITCH.png")
    enquire_button((120, 180, 120), (50, 110, 50), mark_server).write_png(root / "png/BT_ENQUIRE_SERVER.png")
    enquire_button((210, 120, 100), (140, 60, 40), mark_plaza).write_png(root / "png/BT_ENQUIRE_PLAZA.png")
    skin_bar().write_png(root / "png/SKIN_COLOR.png")
    skin_marker().write_png(root / "png/SKIN_BUTTON.png")
    skin_items().write_png(root / "png/SKIN_ITEM.png")


if __name__ == "__main__":
    main()
