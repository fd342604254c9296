#!/usr/bin/env python3
"""Draws the pictures of the registration and password-recovery windows and
of the own-user panel into resources/hallmoor: the shared background, the
two title bands, the password-strength bar, the registration buttons, the
panel's frame pieces, experience bar, signature frame and service buttons. Run from the source
tree root (or give it as the one argument); the output is written over the
old files."""

import importlib.util
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
_spec = importlib.util.spec_from_file_location("logon_pictures", HERE.parent / "logon_pictures/make_logon_pictures.py")
logon = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(logon)
Picture = logon.Picture

WIDTH, HEIGHT = 490, 586


def register_back():
    # The body in the colour the labels are painted with, so they blend.
    back = Picture(WIDTH, HEIGHT, (151, 118, 89, 255))
    back.gradient(0, 0, WIDTH, 35, (96, 70, 46), (128, 98, 70))
    back.frame(20, 44, WIDTH - 20, HEIGHT - 60, (200, 170, 140, 255))
    back.frame(0, 0, WIDTH, HEIGHT, (70, 50, 32, 255))
    for i in range(4):
        back.disc(36 + i * 26, HEIGHT - 30, 8, (30, 30, 30, 255) if i % 2 == 0 else (240, 240, 240, 255))
    return back


def title_band(colour):
    """A band of stones standing for the window's title."""
    band = Picture(120, 24)
    band.gradient(0, 0, 120, 24, colour, tuple(max(0, c - 40) for c in colour))
    for i in range(5):
        band.disc(14 + i * 23, 12, 7, (30, 30, 30, 255) if i % 2 == 0 else (245, 245, 245, 255))
    return band


def password_level():
    """Two rows of three columns: the empty bar above, the lit bar below."""
    level = Picture(120, 20)
    lit = [(220, 70, 50), (230, 170, 40), (80, 170, 60)]
    for column in range(3):
        left = column * 40
        level.rect(left + 1, 1, left + 39, 9, (210, 200, 186, 255))
        level.frame(left, 0, left + 40, 10, (150, 130, 110, 255))
        level.rect(left + 1, 11, left + 39, 19, lit[column] + (255,))
        level.frame(left, 10, left + 40, 20, (150, 130, 110, 255))
    return level


PANEL_HEIGHT = 252


def panel_piece(width, left_edge, right_edge):
    piece = Picture(width, PANEL_HEIGHT)
    piece.gradient(0, 0, width, PANEL_HEIGHT, (236, 226, 210), (214, 198, 176))
    piece.rect(0, 0, width, 2, (150, 118, 89, 255))
    piece.rect(0, PANEL_HEIGHT - 2, width, PANEL_HEIGHT, (150, 118, 89, 255))
    if left_edge:
        piece.rect(0, 0, 2, PANEL_HEIGHT, (150, 118, 89, 255))
    if right_edge:
        piece.rect(width - 2, 0, width, PANEL_HEIGHT, (150, 118, 89, 255))
    return piece


def experience_bar():
    """Left half: the filled bar; right half: the empty bar."""
    bar = Picture(40, 10)
    bar.gradient(0, 0, 20, 10, (250, 200, 80), (220, 140, 30))
    bar.gradient(20, 0, 40, 10, (236, 236, 236), (200, 200, 200))
    return bar


def under_write_frame():
    colour = (120, 150, 200, 255)
    left, middle, right = Picture(4, 20), Picture(8, 20), Picture(4, 20)
    for part in (left, middle, right):
        part.rect(0, 1, part.width, 19, (250, 252, 255, 255))
        part.rect(0, 0, part.width, 1, colour)
        part.rect(0, 19, part.width, 20, colour)
    left.rect(0, 0, 1, 20, colour)
    right.rect(3, 0, 4, 20, colour)
    return left, middle, right


WHITE = (255, 255, 255, 255)
INK = (70, 50, 32, 255)


def chest_mark(p, left, top, cell):
    """百宝箱: a chest with its lid, band and lock, in a 36 x 30 cell."""
    gold = (250, 215, 70, 255)
    p.rect(left + 8, top + 13, left + 28, top + 25, WHITE)
    p.rect(left + 9, top + 7, left + 27, top + 12, WHITE)
    p.rect(left + 8, top + 12, left + 28, top + 14, INK)
    p.rect(left + 16, top + 10, left + 20, top + 17, gold)
    p.frame(left + 8, top + 7, left + 28, top + 25, INK)


def friends_mark(p, left, top, cell):
    """好友: two people side by side."""
    for cx, shade in ((left + 13, WHITE), (left + 23, (235, 245, 255, 255))):
        p.disc(cx, top + 10, 4, shade)
        p.rect(cx - 5, top + 16, cx + 6, top + 25, shade)
        p.frame(cx - 5, top + 16, cx + 6, top + 25, INK)


def mail_mark(p, left, top, cell):
    """邮件: an envelope with its flap."""
    p.rect(left + 7, top + 8, left + 29, top + 23, WHITE)
    p.frame(left + 7, top + 8, left + 29, top + 23, INK)
    for d in range(11):
        p.put(left + 7 + d, top + 8 + d * 7 // 11, INK)
        p.put(left + 28 - d, top + 8 + d * 7 // 11, INK)


def gear_mark(p, left, top, cell):
    """设置: a gear wheel."""
    cx, cy = left + 18, top + 15
    for dx, dy in ((0, -8), (0, 8), (-8, 0), (8, 0), (-6, -6), (6, 6), (-6, 6), (6, -6)):
        p.rect(cx + dx - 2, cy + dy - 2, cx + dx + 3, cy + dy + 3, WHITE)
    p.disc(cx, cy, 7, WHITE)
    p.disc(cx, cy, 3, INK)


def card_mark(p, left, top, cell):
    """个人信息设置: a card with a person and a pencil, in a 16 x 16 cell."""
    p.rect(left + 2, top + 3, left + 13, top + 13, WHITE)
    p.frame(left + 2, top + 3, left + 13, top + 13, INK)
    p.disc(left + 6, top + 7, 1, INK)
    p.rect(left + 4, top + 10, left + 9, top + 12, INK)
    for d in range(6):
        p.put(left + 9 + d, top + 11 - d, (200, 90, 40, 255))
        p.put(left + 10 + d, top + 11 - d, (200, 90, 40, 255))


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "resources/hallmoor"
    register_back().write_png(root / "png/DLG_REGISTER_BACK.png")
    title_band((200, 150, 90)).write_png(root / "png/REGISTER_TITLE.png")
    title_band((110, 150, 190)).write_png(root / "png/FINDPASSWORD_TITLE.png")
    password_level().write_png(root / "png/PASSWORD_LEVEL.png")
    logon.button_strip(100, 32, (220, 140, 50), (140, 80, 20)).write_png(root / "png/BT_REGISTER_ENTER.png")
    logon.button_strip(100, 32, (200, 176, 150), (120, 92, 66)).write_png(root / "png/BT_REGISTER_QUIT.png")
    panel_piece(20, True, False).write_bmp(root / "bitmap/170.bmp")
    panel_piece(10, False, False).write_bmp(root / "bitmap/171.bmp")
    panel_piece(20, False, True).write_bmp(root / "bitmap/172.bmp")
    experience_bar().write_png(root / "png/PNG_EXPERIENCE.png")
    for name, part in zip(("L", "M", "R"), under_write_frame()):
        part.write_png(root / f"png/UNDER_WRITE_{name}.png")
    faces = [((200, 120, 60), chest_mark), ((80, 150, 200), friends_mark), ((210, 180, 60), mail_mark),
             ((120, 170, 100), gear_mark)]
    for index, (face, mark) in enumerate(faces, start=1):
        strip = logon.marked_strip(36, 30, face, tuple(c // 2 for c in face), mark)
        strip.write_png(root / f"png/BT_USER_INFO_{index}.png")
    # Left of the "昵 称：" line, which it must leave free.
    logon.marked_strip(16, 16, (200, 176, 150), (120, 92, 66), card_mark).write_png(root / "png/BT_USER_INFO_SET.png")


if __name__ == "__main__":
    main()
