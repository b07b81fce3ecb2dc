#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the personal centre: the voice-note panel's pause and
volume marks, in the manner of make_standins.py, under the names the screens use.
Run from the resources folder: python3 tools/make_centre_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, arc, rect, circle, ring, poly, hexc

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


def badge(name, w, h, bg, mark=None, rad=8):
    """A rounded tile in `bg` with an optional white mark (a list of shapes)."""
    c = Canvas(w, h)
    c.fill(rect(0, 0, w, h, rad), bg, box=(0, 0, w, h))
    for shape in mark or []:
        c.fill(shape, WHITE, box=(0, 0, w, h))
    c.save(name + '@2x.png')


def centre_screens():
    """The personal centre's entries, elements, sex marks, gift card and wardrobe pieces."""
    orange, green, red, grey = hexc('#ff9800'), hexc('#4caf50'), hexc('#f44336'), hexc('#9e9e9e')
    for name, col in (('ic_branch_center', BLUE), ('ic_branch_police', hexc('#3f51b5'))):
        badge(name, 56, 56, col, [circle(28, 22, 9), rect(14, 34, 42, 44, 5)], rad=14)
    entries = (('ic_center_boat', hexc('#00bcd4')), ('ic_center_brush', orange),
               ('ic_center_cate', red), ('ic_center_hot', hexc('#e91e63')))
    for name, col in entries:
        badge(name, 60, 60, col, [circle(30, 30, 12)], rad=30)
    elements = (('gold', hexc('#ffc107')), ('wood', green), ('water', BLUE),
                ('fire', red), ('soil', hexc('#8d6e63')))
    for name, col in elements:
        badge('ic_center_el_' + name, 40, 40, col, [ring(20, 20, 12, 4)], rad=20)
    badge('ic_center_male', 28, 28, BLUE, [ring(12, 16, 7, 3), rect(17, 4, 24, 8)], rad=14)
    badge('ic_center_female', 28, 28, hexc('#e91e63'), [ring(14, 11, 7, 3), rect(12, 18, 16, 26)],
          rad=14)
    badge('ic_center_end', 24, 24, grey, [poly([(8, 6), (18, 12), (8, 18)])], rad=12)
    badge('ic_cell_arrow_right_white', 16, 28, (0, 0, 0, 0),
          [poly([(3, 4), (13, 14), (3, 24), (3, 20), (9, 14), (3, 8)])], rad=0)
    badge('ic_center_new_bg_1', 150, 126, hexc('#fff3e0'), rad=12)
    badge('ic_center_new_title', 188, 46, orange, [rect(20, 18, 168, 28, 5)], rad=10)
    badge('ic_center_new_star', 30, 30, (0, 0, 0, 0),
          [poly([(15, 2), (19, 11), (28, 11), (21, 17), (24, 27), (15, 21), (6, 27), (9, 17),
                 (2, 11), (11, 11)])], rad=0)
    for name, col in (('ic_center_newrod', hexc('#795548')), ('ic_center_newrod4', orange),
                      ('ic_center_newnet', green), ('ic_center_newgas', BLUE)):
        badge(name, 60, 60, col, [rect(26, 8, 34, 52, 3)], rad=10)
    wood, dark = hexc('#c49a6c'), hexc('#8d6e63')
    badge('ic_wardrobe_header', 200, 40, dark, rad=6)
    badge('ic_wardrobe_footer', 200, 30, dark, rad=6)
    badge('ic_wardrobe_vertical', 12, 120, wood, rad=3)
    badge('ic_wardrobe_horizontal', 120, 12, wood, rad=3)
    badge('ic_wardrobe_btnBack', 60, 60, grey, [poly([(36, 14), (20, 30), (36, 46)])], rad=30)
    badge('ic_wardrobe_btnShop', 60, 60, orange, [rect(16, 22, 44, 44, 4)], rad=30)
    pieces = (('coat1', BLUE), ('coat2', green), ('coat3', red), ('trousers1', dark),
              ('trousers2', grey), ('dress1', hexc('#e91e63')), ('dress2', orange),
              ('other1', hexc('#9c27b0')), ('other2', hexc('#009688')), ('shoes1', hexc('#5d4037')))
    for name, col in pieces:
        badge('ic_wardrobe_' + name, 80, 100, col, [rect(30, 8, 50, 20, 6)], rad=10)


def police_map():
    """The police centre's district map: pale land and a river, for the full-screen bundle."""
    w, h = 375, 560
    c = Canvas(w, h)
    c.fill(rect(0, 0, w, h), hexc('#e8f0e0'), ss=1)
    c.fill(poly([(0, 300), (120, 250), (260, 320), (375, 280), (375, 320), (260, 360),
                 (120, 290), (0, 340)]), hexc('#90caf9'), ss=1)
    c.save('FullScreen.bundle/Images/ic_police_center_bottom@2x.png')
    # The tall-screen variant the full-screen lookup takes on 750 x 1334 screens.
    c.save('FullScreen.bundle/Images/ic_police_center_bottomx@3x.png')
    for i in range(1, 17):
        badge('ic_police_flag_%02d' % i, 40, 48, hexc('#3f51b5'),
              [rect(8, 6, 32, 26, 3)], rad=6)


def main():
    refresh()
    centre_screens()
    police_map()
    diary()
    pause()
    vol()
    loc_small()
    hot_bg('ic_hot_bg_default@2x.png', 320, 237)
    # The tall-screen variant the full-screen lookup takes on 750 x 1334 screens.
    hot_bg('ic_hot_bg_defaultx@3x.png', 375, 278)


if __name__ == '__main__':
    main()
