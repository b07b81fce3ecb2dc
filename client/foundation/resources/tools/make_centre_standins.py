#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the personal centre: the voice-note panel's pause and
volume marks, in the manner of make_standins.py, under the names the screens use.
Run from the resources folder: python3 tools/make_centre_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, arc, rect, circle, poly, hexc

WHITE = hexc('#ffffff')

BLUE = hexc('#16a8ef')


def pause():
    """Two blue bars either side of the small square the button shrinks to."""
    c = Canvas(50, 50)
    c.fill(rect(6, 12, 12, 38, 2), BLUE)
    c.fill(rect(38, 12, 44, 38, 2), BLUE)
    c.save('ic_center_pause@2x.png')


def vol():
    """Three bars rising to the right, as a sound level mark."""
    c = Canvas(34, 10)
    for i, h in enumerate((4, 7, 10)):
        x = 4 + i * 10
        c.fill(rect(x, 10 - h, x + 5, 10, 1), BLUE)
    c.save('ic_center_vol@2x.png')


def loc_small():
    """A white location pin."""
    c = Canvas(24, 32)
    c.fill(circle(12, 11, 9), WHITE)
    c.fill(poly([(5, 16), (19, 16), (12, 30)]), WHITE)
    c.fill(circle(12, 11, 4), hexc('#16a8ef'))
    c.save('ic_hot_loc_small@2x.png')


def hot_bg(name, w, h):
    """A sky-blue gradient with a pale skyline, for the hot-spots panel."""
    c = Canvas(w, h)
    for y in range(h):
        t = y / h
        col = (int(40 + 40 * t), int(120 + 60 * t), int(200 + 30 * t), 255)
        c.fill(rect(0, y, w, y + 1), col, ss=1, box=(0, y, w, y + 1))
    k = w / 320
    for x, bh in [(10, 40), (50, 70), (95, 55), (140, 90), (190, 60), (235, 80), (280, 50)]:
        x0, x1, y0 = int(x * k), int((x + 34) * k), int(h - bh * k)
        c.fill(rect(x0, y0, x1, h), (255, 255, 255, 60), ss=1, box=(x0, y0, x1, h))
    c.save('FullScreen.bundle/Images/' + name)


def diary():
    """The diary book's head, arrow, harvest and tank marks and the chat bubble."""
    w, h = 375, 199
    c = Canvas(w, h)
    for y in range(h):
        t = y / h
        col = (int(22 + 30 * t), int(168 - 40 * t), int(239 - 20 * t), 255)
        c.fill(rect(0, y, w, y + 1), col, ss=1, box=(0, y, w, y + 1))
    for x, r in [(40, 30), (330, 44), (120, 18), (260, 24)]:
        c.fill(circle(x, h - 10, r), (255, 255, 255, 40))
    c.save('ic_diary_bg@2x.png')

    c = Canvas(24, 24)
    c.fill(poly([(8, 4), (18, 12), (8, 20), (6, 18), (13, 12), (6, 6)]), WHITE)
    c.save('ic_diary_back_right@2x.png')

    for name, color in [('ic_diary_fishroom', hexc('#16a8ef')), ('ic_diary_fishtank', hexc('#ff9800'))]:
        c = Canvas(72, 72)
        c.fill(circle(36, 36, 34), color)
        c.fill(poly([(16, 36), (40, 22), (54, 36), (40, 50)]), WHITE)
        c.fill(poly([(50, 36), (62, 26), (62, 46)]), WHITE)
        c.fill(circle(32, 33, 3), color)
        c.save(name + '@2x.png')

    c = Canvas(60, 72)
    c.fill(rect(10, 0, 60, 72, 14), hexc('#f2f6f9'))
    c.fill(poly([(0, 36), (12, 28), (12, 44)]), hexc('#f2f6f9'))
    c.save('ic_diary_chatbubble@2x.png')


def refresh():
    """A round arrow for the ranking feed's refresh button."""
    import math
    c = Canvas(44, 44)
    c.fill(arc(22, 22, 16, 4, 40, 330), WHITE)
    a = math.radians(40)
    x, y = 22 + 14 * math.cos(a), 22 + 14 * math.sin(a)
    c.fill(poly([(x - 7, y - 1), (x + 7, y - 1), (x, y + 8)]), WHITE)
    c.save('ic_center_refresh@2x.png')


def main():
    refresh()
    diary()
    pause()
    vol()
    loc_small()
    hot_bg('ic_hot_bg_default@2x.png', 320, 237)
    # The tall-screen variant the full-screen lookup takes on 750 x 1334 screens.
    hot_bg('ic_hot_bg_defaultx@3x.png', 375, 278)


if __name__ == '__main__':
    main()
