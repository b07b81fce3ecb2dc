#!/usr/bin/env python3
"""Draws our own plain stand-ins for the backdrops of the picture pages (the pictures' own parts come
from client/games/pictures/tools). Sizes are in points; files are @2x.
Run from the resources folder: python3 tools/make_picture_page_standins.py"""
import math
import random

from make_standins import Canvas, circle, ellipse, hexc, poly, rect

S = 2  # pixels per point
WHITE = hexc('#ffffff')


class Pic:
    """A canvas measured in points."""
    def __init__(self, w, h):
        self.c = Canvas(int(round(w * S)), int(round(h * S)))

    def fill(self, shape, color, box=None, ss=3):
        f = lambda x, y: shape(x / S, y / S)
        b = None
        if box:
            x0, y0, x1, y1 = box
            b = (max(0, int(x0 * S) - 1), max(0, int(y0 * S) - 1),
                 min(self.c.w, int(math.ceil(x1 * S)) + 1), min(self.c.h, int(math.ceil(y1 * S)) + 1))
        self.c.fill(f, color, ss, b)

    def solid(self, color):
        r, g, b, a = color
        for k in range(0, len(self.c.px), 4):
            self.c.px[k:k + 4] = [r, g, b, a]

    def save(self, name):
        self.c.save(name + '@2x.png')


def dot(p, x, y, r, color):
    p.fill(circle(x, y, r), color, (x - r, y - r, x + r, y + r))


def page_backdrops():
    # Emblem page: a hawk, a hill and a small sheep in the corners.
    p = Pic(55, 55)
    p.fill(poly([(4, 30), (27, 20), (51, 30), (27, 26)]), hexc('#8d6e63'))
    p.fill(ellipse(27, 30, 6, 9), hexc('#6d4c41'))
    dot(p, 27, 20, 4, hexc('#6d4c41'))
    p.save('ic_picture_velto_bgHawk')
    p = Pic(225, 63)
    p.fill(ellipse(150, 70, 130, 45), hexc('#c5d8a4'))
    p.fill(ellipse(60, 75, 90, 30), hexc('#a5c28a'))
    p.save('ic_picture_velto_bgM')
    p = Pic(40, 13)
    p.fill(ellipse(20, 6.5, 12, 5), WHITE)
    p.fill(ellipse(32, 5, 4, 3), hexc('#999999'))
    p.save('ic_picture_velto_bgSheep')
    # Star atlas page: stars on the night sky.
    p = Pic(207, 384)
    p.solid(hexc('#0d1b3e'))
    rnd = random.Random(8)
    for _ in range(120):
        x, y, r = rnd.uniform(0, 207), rnd.uniform(0, 384), rnd.choice((0.4, 0.6, 0.9))
        dot(p, x, y, r, hexc('#fff7d6', rnd.randint(140, 255)))
    p.save('ic_yutu_horoscope_star_background')
    # Blessings page: a wall band and a wave band, both tiled.
    p = Pic(20, 5)
    p.fill(rect(0, 0, 20, 5), hexc('#b5533c'))
    p.fill(rect(0, 2.2, 20, 2.8), hexc('#eae5bb'))
    p.fill(rect(9.7, 0, 10.3, 2.5), hexc('#eae5bb'))
    p.save('ic_picture_baifu_wall')
    p = Pic(17, 26)
    p.fill(lambda x, y: y > 14 + 4 * math.sin(x / 17 * 2 * math.pi), hexc('#4f8fb0'))
    p.fill(lambda x, y: y > 20 + 3 * math.sin(x / 17 * 2 * math.pi + 1), hexc('#2f6f90'))
    p.save('ic_picture_baifu_wave')


def main():
    page_backdrops()


if __name__ == '__main__':
    main()
