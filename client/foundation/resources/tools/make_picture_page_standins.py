#!/usr/bin/env python3
"""Draws our own plain stand-ins for the pictures of the picture pages: the page backdrops, and the
parts of the tree, light, diamond, school and words pictures. Sizes are in points; files are @2x.
Run from the resources folder: python3 tools/make_picture_page_standins.py"""
import math
import random

from make_standins import Canvas, circle, ellipse, hexc, poly, rect, ring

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


def tree_parts():
    p = Pic(212, 95)
    p.fill(ellipse(106, 95, 140, 70), hexc('#b7d99b'))
    p.fill(ellipse(60, 100, 90, 40), hexc('#9cc97f'))
    p.save('ic_picture_tree_bg')
    p = Pic(90, 90)
    p.fill(ellipse(45, 45, 40, 12), hexc('#5b4a3a', 70))
    p.save('ic_picture_tree_shadow')
    greens = ('#3d9a4a', '#58b35f', '#8acb6b')
    for side in (0, 1):
        for row in (0, 1):
            for variant in range(3):
                p = Pic(10, 10)
                # A leaf leaning away from the trunk, pointing down on the lower row.
                tip = (1 if side == 0 else 9, 9 if row == 0 else 1)
                base = (9 if side == 0 else 1, 1 if row == 0 else 9)
                mx, my = (tip[0] + base[0]) / 2, (tip[1] + base[1]) / 2
                nx, ny = -(tip[1] - base[1]) * 0.35, (tip[0] - base[0]) * 0.35
                p.fill(poly([base, (mx + nx, my + ny), tip, (mx - nx, my - ny)]), hexc(greens[variant]))
                p.save('ic_picture_tree_%d%d%d' % (side, row, variant))
    p = Pic(10, 10)
    dot(p, 5, 5, 4, hexc('#58b35f'))
    p.save('ic_picture_tree_200')


def light_parts():
    p = Pic(122, 122)
    for r, a in ((60, 60), (50, 90), (40, 130)):
        dot(p, 61, 61, r, hexc('#ffd54f', a))
    p.save('ic_picture_baiyuan_foguang')
    p = Pic(77, 113)
    p.fill(ellipse(38.5, 85, 34, 26), hexc('#c58b3c'))
    p.fill(ellipse(38.5, 55, 18, 24), hexc('#d9a35a'))
    dot(p, 38.5, 24, 12, hexc('#e8bd7a'))
    dot(p, 38.5, 11, 5, hexc('#3e2b1c'))
    p.save('ic_picture_baiyuan_fo')
    for name, color in (('red', '#e53935'), ('green', '#43a047')):
        p = Pic(19, 12.67)
        p.fill(ellipse(9.5, 7, 8, 5), hexc(color))
        p.fill(rect(6, 0.5, 13, 2.5, 1), hexc('#8d6e63'))
        dot(p, 9.5, 6, 2, hexc('#fff59d', 200))
        p.save('ic_picture_baiyuan_' + name)


def diamond_part():
    p = Pic(30, 30)
    p.fill(poly([(8, 5), (22, 5), (28, 12), (15, 27), (2, 12)]), hexc('#4fc3f7'))
    p.fill(poly([(8, 5), (22, 5), (28, 12), (2, 12)]), hexc('#b3e5fc'))
    p.fill(poly([(10, 12), (20, 12), (15, 27)]), hexc('#29b6f6'))
    p.save('ic_picture_baiheng_diamond')


def school_parts():
    # The town band is the pictures page's banner (make_client_standins.py).
    p = Pic(14, 14)
    p.solid(hexc('#ffb300'))
    dot(p, 7, 7, 4, hexc('#ffe082'))
    p.save('ic_picture_baifen_sun')
    p = Pic(11, 16)
    p.fill(poly([(5.5, 0.5), (10.5, 5), (0.5, 5)]), hexc('#e53935'))
    p.fill(rect(1.5, 5, 9.5, 15.5), hexc('#8d6e63'))
    p.fill(rect(4, 10, 7, 15.5), hexc('#3e2723'))
    p.save('ic_picture_baifen_create')
    p = Pic(10, 8)
    p.fill(poly([(5, 0.3), (9.7, 3), (0.3, 3)]), hexc('#1e88e5'))
    p.fill(rect(1, 3, 9, 7.7), hexc('#fafafa'))
    p.fill(rect(4, 4.5, 6, 7.7), hexc('#1e88e5'))
    p.save('ic_picture_baifen_school')


def words_parts():
    p = Pic(25, 25)
    p.solid(hexc('#2e7d32'))
    p.fill(lambda x, y: (x + y) % 10 < 4, hexc('#388e3c'))
    p.save('ic_picture_baiyang_bottom')
    p = Pic(99, 38)
    p.fill(rect(0.5, 0.5, 98.5, 37.5, 6), hexc('#fff8e1'))
    p.fill(rect(0.5, 0.5, 3.5, 37.5), hexc('#ffb74d'))
    p.save('ic_picture_baiyang_book')
    p = Pic(19, 20)
    p.fill(ellipse(11, 10, 7, 5), hexc('#ff7a40'))
    p.fill(poly([(0.5, 4), (0.5, 16), (6, 10)]), hexc('#ff7a40'))
    dot(p, 14, 9, 1.2, hexc('#333333'))
    p.save('ic_picture_baiyang_fish')
    p = Pic(14, 7)
    p.fill(rect(0, 1, 14, 6, 2.5), hexc('#8d6e63'))
    p.fill(rect(0, 3, 14, 4), hexc('#a1887f'))
    p.save('ic_picture_baiyang_bolh')
    tiles = {
        'battle': lambda p: (p.fill(poly([(13, 4), (16, 30), (10, 30)]), hexc('#90a4ae')),
                             p.fill(rect(5, 28, 21, 31), hexc('#795548'))),
        'honey': lambda p: (p.fill(ellipse(13, 24, 10, 12), hexc('#ffb300')),
                            p.fill(rect(7, 9, 19, 14, 2), hexc('#8d6e63'))),
        'bear': lambda p: (dot(p, 13, 22, 10, hexc('#8d6e63')), dot(p, 6, 13, 4, hexc('#8d6e63')),
                           dot(p, 20, 13, 4, hexc('#8d6e63'))),
        'waterH': lambda p: p.fill(poly([(13, 6), (22, 26), (13, 34), (4, 26)]), hexc('#29b6f6')),
        'wine': lambda p: (p.fill(rect(9, 14, 17, 36, 2), hexc('#8e24aa')),
                           p.fill(rect(11, 4, 15, 14), hexc('#6a1b9a'))),
    }
    for name, draw in tiles.items():
        p = Pic(26, 40)
        p.fill(rect(0.5, 0.5, 25.5, 39.5, 4), hexc('#fffde7'))
        draw(p)
        p.save('ic_picture_baiyang_' + name)


def main():
    page_backdrops()
    tree_parts()
    light_parts()
    diamond_part()
    school_parts()
    words_parts()


if __name__ == '__main__':
    main()
