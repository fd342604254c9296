#!/usr/bin/env python3
"""Draws the main window's pictures into resources/hallmoor: the caption
buttons (minimise, maximise, restore, skin colour, close), the tab strip's
cells (three columns normal, pressed, hover; rows inactive and active, with a
close mark on the active tab), the game-list buttons, the navigation
buttons, and the three border sets (the frame around the window, the list
pane with its title strip, the view area with the navigation column) with
the list's title pictures, the view's corner logo and the web panes'
loading picture. Every button is a strip of four cells: normal, hover, pressed,
disabled. Run from the source tree root (or give it as the one argument);
the output is written over the old files."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "logon_pictures"))
from make_logon_pictures import Picture, button_strip  # noqa: E402

WHITE = (255, 255, 255, 255)
INK = (30, 50, 80, 255)
CAPTION = (40, 70, 110)
CELL_SHADES = [0, 30, -25, None]


def caption_button(glyph):
    """Four 26 x 22 cells on the caption's colour, a white glyph each."""
    width, height = 26, 22
    strip = Picture(4 * width, height)
    for cell, shade in enumerate(CELL_SHADES):
        left = cell * width
        face = CAPTION if shade is None else tuple(min(255, max(0, c + shade)) for c in CAPTION)
        strip.rect(left, 0, left + width, height, face + (255,))
        if shade not in (0, None):
            strip.frame(left + 1, 1, left + width - 1, height - 1, (120, 150, 190, 255))
        colour = (150, 150, 150, 255) if shade is None else WHITE
        glyph(strip, left + width // 2, height // 2, colour)
    return strip


def minimise_glyph(picture, cx, cy, colour):
    picture.rect(cx - 5, cy + 3, cx + 6, cy + 5, colour)


def maximise_glyph(picture, cx, cy, colour):
    picture.frame(cx - 5, cy - 5, cx + 6, cy + 6, colour)
    picture.rect(cx - 5, cy - 5, cx + 6, cy - 3, colour)


def restore_glyph(picture, cx, cy, colour):
    picture.frame(cx - 2, cy - 6, cx + 7, cy + 2, colour)
    picture.rect(cx - 6, cy - 2, cx + 3, cy + 7, CAPTION + (255,))
    picture.frame(cx - 6, cy - 2, cx + 3, cy + 7, colour)
    picture.rect(cx - 6, cy - 2, cx + 3, cy, colour)


def skin_glyph(picture, cx, cy, colour):
    for i, tint in enumerate([(230, 90, 80), (240, 200, 60), (90, 180, 90), (80, 140, 230)]):
        picture.disc(cx - 5 + (i % 2) * 9, cy - 4 + (i // 2) * 8, 3, tint + (255,) if colour == WHITE else colour)


def close_glyph(picture, cx, cy, colour):
    for d in range(-5, 6):
        for w in (0, 1):
            picture.put(cx + d + w, cy + d, colour)
            picture.put(cx + d + w, cy - d, colour)


def view_tabs():
    """160 x 26 cells: columns normal, pressed, hover; rows inactive, active.
    The active row's bottom line is the view's colour, read for the seam."""
    width, height = 160, 26
    tabs = Picture(3 * width, 2 * height, (62, 98, 142, 255))
    faces = [[(196, 212, 232), (170, 190, 218), (214, 226, 242)],
             [(244, 247, 252), (226, 234, 246), (250, 252, 255)]]
    for row in range(2):
        for column in range(3):
            left, top = column * width, row * height
            face = faces[row][column]
            lower = tuple(max(0, c - 18) for c in face) if row == 0 else face
            tabs.gradient(left + 1, top + 2, left + width - 1, top + height, face, lower)
            tabs.rect(left + 3, top, left + width - 3, top + 1, (90, 120, 160, 255))
            tabs.rect(left + 1, top + 1, left + 3, top + 2, (90, 120, 160, 255))
            tabs.rect(left + width - 3, top + 1, left + width - 1, top + 2, (90, 120, 160, 255))
            tabs.rect(left, top + 2, left + 1, top + height, (90, 120, 160, 255))
            tabs.rect(left + width - 1, top + 2, left + width, top + height, (90, 120, 160, 255))
            if row == 0:
                tabs.rect(left, top + height - 1, left + width, top + height, (90, 120, 160, 255))
            else:
                # The close mark in the last 13 pixels.
                cx, cy = left + width - 8, top + 9
                for d in range(-3, 4):
                    tabs.put(cx + d, cy + d, (170, 60, 50, 255))
                    tabs.put(cx + d, cy - d, (170, 60, 50, 255))
                    tabs.put(cx + d + 1, cy + d, (170, 60, 50, 255))
                    tabs.put(cx + d + 1, cy - d, (170, 60, 50, 255))
    return tabs


def list_toggle(pointing_left):
    """Four 8 x 48 cells with an arrow for the splitter."""
    width, height = 8, 48
    strip = Picture(4 * width, height)
    for cell, shade in enumerate(CELL_SHADES):
        left = cell * width
        face = (150, 150, 150) if shade is None else tuple(min(255, max(0, c + shade)) for c in (90, 130, 180))
        strip.rect(left, 0, left + width, height, face + (255,))
        tip, back = (left + 1, left + 6) if pointing_left else (left + 6, left + 1)
        strip.triangle([(back, 18), (tip, 24), (back, 30)], WHITE)
    return strip


def lock_button(locked):
    """Four 20 x 20 cells with a padlock, shut or open."""
    strip = button_strip(20, 20, (200, 214, 232), (90, 120, 160))
    for cell in range(4):
        left = cell * 20
        body = (120, 120, 120, 255) if cell == 3 else INK
        strip.rect(left + 5, 9, left + 15, 16, body)
        shackle_right = left + 13 if locked else left + 17
        strip.frame(shackle_right - 8, 4, shackle_right, 11, body)
        if not locked:
            strip.rect(shackle_right - 8, 9, shackle_right - 6, 11, (200, 214, 232, 255))
    return strip


def navigation_button(colour, glyph):
    """Four 44 x 44 cells: a rounded tile with a white sign."""
    size = 44
    strip = Picture(4 * size, size)
    for cell, shade in enumerate(CELL_SHADES):
        left = cell * size
        face = (170, 170, 170) if shade is None else tuple(min(255, max(0, c + shade)) for c in colour)
        strip.rect(left + 3, 1, left + size - 3, size - 1, face + (255,))
        strip.rect(left + 1, 3, left + size - 1, size - 3, face + (255,))
        strip.disc(left + 3, 3, 2, face + (255,))
        strip.disc(left + size - 4, 3, 2, face + (255,))
        strip.disc(left + 3, size - 4, 2, face + (255,))
        strip.disc(left + size - 4, size - 4, 2, face + (255,))
        glyph(strip, left + size // 2, size // 2)
    return strip


def home_sign(p, cx, cy):
    p.triangle([(cx - 12, cy - 1), (cx, cy - 12), (cx + 12, cy - 1)], WHITE)
    p.rect(cx - 8, cy - 1, cx + 9, cy + 11, WHITE)


def society_sign(p, cx, cy):
    for dx in (-8, 8):
        p.disc(cx + dx, cy - 6, 4, WHITE)
        p.rect(cx + dx - 5, cy, cx + dx + 6, cy + 10, WHITE)
    p.disc(cx, cy - 4, 5, WHITE)
    p.rect(cx - 6, cy + 3, cx + 7, cy + 12, WHITE)


def rank_sign(p, cx, cy):
    for i, height in enumerate((12, 20, 8)):
        p.rect(cx - 13 + i * 9, cy + 10 - height, cx - 6 + i * 9, cy + 11, WHITE)


def record_sign(p, cx, cy):
    p.frame(cx - 12, cy - 12, cx + 13, cy + 13, WHITE)
    for i in range(1, 4):
        p.rect(cx - 12 + i * 6, cy - 12, cx - 11 + i * 6, cy + 13, WHITE)
        p.rect(cx - 12, cy - 12 + i * 6, cx + 13, cy - 11 + i * 6, WHITE)
    p.disc(cx - 6, cy - 6, 3, (30, 30, 30, 255))
    p.disc(cx + 6, cy, 3, WHITE)


def match_sign(p, cx, cy):
    p.rect(cx - 9, cy - 12, cx + 10, cy - 2, WHITE)
    p.disc(cx, cy - 2, 8, WHITE)
    p.rect(cx - 2, cy + 4, cx + 3, cy + 9, WHITE)
    p.rect(cx - 8, cy + 9, cx + 9, cy + 12, WHITE)


def lecture_sign(p, cx, cy):
    p.rect(cx - 13, cy - 9, cx - 1, cy + 10, WHITE)
    p.rect(cx + 1, cy - 9, cx + 13, cy + 10, WHITE)
    for row in range(3):
        p.rect(cx - 10, cy - 5 + row * 5, cx - 3, cy - 4 + row * 5, INK)
        p.rect(cx + 4, cy - 5 + row * 5, cx + 11, cy - 4 + row * 5, INK)


def store_sign(p, cx, cy):
    p.rect(cx - 11, cy - 5, cx + 12, cy + 12, WHITE)
    p.frame(cx - 6, cy - 12, cx + 7, cy - 4, WHITE)


def gift_sign(p, cx, cy):
    p.rect(cx - 12, cy - 4, cx + 13, cy + 12, WHITE)
    p.rect(cx - 2, cy - 4, cx + 3, cy + 12, (220, 60, 60, 255))
    p.disc(cx - 5, cy - 8, 4, WHITE)
    p.disc(cx + 5, cy - 8, 4, WHITE)


NAVIGATION = [
    ((60, 130, 200), home_sign),
    ((70, 160, 110), society_sign),
    ((200, 140, 50), rank_sign),
    ((150, 110, 70), record_sign),
    ((200, 80, 70), match_sign),
    ((110, 100, 180), lecture_sign),
    ((210, 110, 40), store_sign),
    ((200, 70, 140), gift_sign),
]


FRAME = (62, 98, 142)
EDGE = (20, 40, 70)
VIEW_EDGE = (120, 150, 190)
LIST_FACE = (236, 240, 246)
# The edges are stretched between the corners; a longer piece keeps the
# stretch small.
EDGE_LENGTH = 16


def border_set(corner, top, side, bottom, draw):
    """The eight pieces, in the order top-left, top, top-right, left, right,
    bottom-left, bottom, bottom-right; `corner` is the corners' width,
    `side` the left and right widths, `top` and `bottom` the heights.
    `draw(picture, piece)` paints each."""
    left_width, right_width = side
    sizes = {"tl": (corner[0], top), "t": (EDGE_LENGTH, top), "tr": (corner[1], top),
             "l": (left_width, EDGE_LENGTH), "r": (right_width, EDGE_LENGTH),
             "bl": (corner[0], bottom), "b": (EDGE_LENGTH, bottom), "br": (corner[1], bottom)}
    pieces = []
    for name in ("tl", "t", "tr", "l", "r", "bl", "b", "br"):
        picture = Picture(*sizes[name], FRAME + (255,))
        draw(picture, name)
        pieces.append(picture)
    return pieces


def outer_edge(picture, name, colour):
    """A one-pixel line along the outer sides of a border piece."""
    if name.startswith("b"):
        picture.rect(0, picture.height - 1, picture.width, picture.height, colour)
    if name in ("tl", "l", "bl"):
        picture.rect(0, 0, 1, picture.height, colour)
    if name in ("tr", "r", "br"):
        picture.rect(picture.width - 1, 0, picture.width, picture.height, colour)


def frame_piece(picture, name):
    """The window's frame: the caption band on top, a dark one-pixel edge."""
    dark = EDGE + (255,)
    if name.startswith("t"):
        picture.rect(0, 0, picture.width, picture.height, CAPTION + (255,))
        picture.rect(0, picture.height - 1, picture.width, picture.height, (52, 84, 124, 255))
        picture.rect(0, 0, picture.width, 1, dark)
    outer_edge(picture, name, dark)
    if name == "tl":
        # Two stones for the program's mark.
        picture.disc(14, 15, 6, (20, 20, 20, 255))
        picture.disc(26, 15, 6, (245, 245, 245, 255))


def list_piece(picture, name):
    """The list pane: a light edge; the title strip on top."""
    edge = VIEW_EDGE + (255,)
    if name.startswith("t"):
        picture.gradient(0, 0, picture.width, picture.height, (232, 238, 246), (206, 218, 234))
        picture.rect(0, 0, picture.width, 1, edge)
    else:
        picture.rect(0, 0, picture.width, picture.height, LIST_FACE + (255,))
    outer_edge(picture, name, edge)


def list_title(part):
    """The title strip's left end, middle and right end, rounded on top."""
    width = {"l": 6, "m": 1, "r": 6}[part]
    title = Picture(width, 28)
    title.gradient(0, 0, width, 28, (240, 245, 252), (200, 214, 234))
    edge = VIEW_EDGE + (255,)
    title.rect(0, 0, width, 1, edge)
    if part != "m":
        outer = 0 if part == "l" else width - 1
        title.rect(outer, 0, outer + 1, 28, edge)
        for corner in range(3):
            for step in range(3 - corner):
                x = outer + step if part == "l" else outer - step
                title.put(x, corner, FRAME + (255,))
        title.put(outer + (3 if part == "l" else -3), 0, FRAME + (255,))
        title.put(outer + (1 if part == "l" else -1), 2, edge)
        title.put(outer + (2 if part == "l" else -2), 1, edge)
    return title


def plaza_piece(picture, name):
    """The view area's surround: the tab band on top, the navigation column
    on the right, a one-pixel line where the view meets it."""
    line = VIEW_EDGE + (255,)
    w, h = picture.width, picture.height
    if name in ("r", "tr", "br"):
        picture.rect(1, 0, w - 1, h, (52, 86, 128, 255))
    if name in ("tl", "t", "tr"):
        picture.rect(0, h - 1, w, h, line)
    if name in ("bl", "b", "br"):
        picture.rect(0, 0, w, 1, line)
    if name in ("tl", "l", "bl"):
        picture.rect(w - 1, 0, w, h, line)
    if name in ("tr", "r", "br"):
        picture.rect(0, 0, 1, h, line)
    if name == "tl":
        picture.rect(0, 0, w - 1, h - 1, FRAME + (255,))
    if name == "tr":
        picture.rect(1, 0, w, h - 1, FRAME + (255,))


def platform_logo():
    """The view's top-left corner: a rounded turn of its edge line."""
    logo = Picture(8, 30, FRAME + (255,))
    line = VIEW_EDGE + (255,)
    logo.rect(7, 27, 8, 30, line)
    logo.put(6, 28, line)
    logo.put(5, 29, line)
    logo.put(4, 29, line)
    return logo


def load_status():
    """What a web pane shows while its page loads: a ring of eight dots,
    darker towards the head of the turn."""
    import math
    size = 40
    picture = Picture(size, size)
    for step in range(8):
        angle = step * math.pi / 4
        x = size // 2 + round(13 * math.cos(angle))
        y = size // 2 + round(13 * math.sin(angle))
        shade = 90 + step * 20
        picture.disc(x, y, 4, (255 - shade, 255 - shade // 2, 255, 255))
    return picture


BORDER_SETS = [
    # Bitmap ids in the pieces' order, the pieces' sizes, the painter.
    ((167, 168, 169, 165, 166, 162, 163, 164), (120, 4), 30, (1, 1), 1, frame_piece),
    ((159, 160, 161, 157, 158, 154, 155, 156), (4, 4), 28, (1, 1), 1, list_piece),
    ((144, 142, 143, 146, 145, 149, 147, 148), (8, 56), 30, (8, 56), 8, plaza_piece),
]


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "resources/hallmoor"
    caption_button(minimise_glyph).write_bmp(root / "bitmap/151.bmp")
    caption_button(maximise_glyph).write_bmp(root / "bitmap/152.bmp")
    caption_button(restore_glyph).write_bmp(root / "bitmap/153.bmp")
    caption_button(skin_glyph).write_bmp(root / "bitmap/150.bmp")
    caption_button(close_glyph).write_bmp(root / "bitmap/137.bmp")
    view_tabs().write_bmp(root / "bitmap/192.bmp")
    list_toggle(True).write_png(root / "png/BT_GAME_LIST_HIDE.png")
    list_toggle(False).write_png(root / "png/BT_GAME_LIST_SHOW.png")
    lock_button(False).write_png(root / "png/BT_LOCK_LIST.png")
    lock_button(True).write_png(root / "png/BT_UNLOCK_LIST.png")
    for index, (colour, sign) in enumerate(NAVIGATION):
        navigation_button(colour, sign).write_png(root / f"png/BT_NAVIGATION_{index}.png")
    for ids, corner, top, side, bottom, draw in BORDER_SETS:
        for bitmap, piece in zip(ids, border_set(corner, top, side, bottom, draw)):
            piece.write_bmp(root / f"bitmap/{bitmap}.bmp")
    for part in ("l", "m", "r"):
        list_title(part).write_png(root / f"png/LIST_TITLE_{part.upper()}.png")
    platform_logo().write_png(root / "png/PLATFORM_LOGO.png")
    load_status().write_png(root / "png/LOAD_STATUS.png")


if __name__ == "__main__":
    main()
