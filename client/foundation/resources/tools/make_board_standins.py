#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the chat's event cards (dragon-boat race, bit fish, pond
activity, poker and walk trace), in the manner of make_standins.py, under the names the cards use.
Sizes are in points; files are @2x. Run from the resources folder:
python3 tools/make_board_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ellipse, rect, poly, hexc

WHITE = hexc('#ffffff')
ORANGE = hexc('#ff9800')
BLUE = hexc('#16a8ef')
GREEN = hexc('#81c026')
RED = hexc('#f44336')


def fill(c, shape, color, box):
    """Paints within a box held inside the canvas."""
    x0, y0, x1, y1 = box
    c.fill(shape, color, ss=2, box=(max(0, x0), max(0, y0), min(c.w, x1), min(c.h, y1)))


def boat(c, x, y, s, color):
    """A dragon boat of length 100*s at (x, y): hull, head and a row of oars."""
    fill(c, poly([(x, y), (x + 100 * s, y), (x + 90 * s, y + 12 * s), (x + 10 * s, y + 12 * s)]),
         color, (int(x), int(y), int(x + 100 * s) + 1, int(y + 12 * s) + 1))
    fill(c, poly([(x + 100 * s, y), (x + 112 * s, y - 14 * s), (x + 106 * s, y)]), color,
         (int(x + 99 * s), int(y - 15 * s), int(x + 113 * s) + 1, int(y) + 1))
    for k in range(6):
        ox = x + (18 + k * 13) * s
        fill(c, rect(ox, y - 8 * s, ox + 2.5 * s, y), color,
             (int(ox), int(y - 8 * s), int(ox + 3 * s) + 1, int(y) + 1))


def main():
    # Stage banner: 120 x 24 points, clear of the card's corner button.
    c = Canvas(240, 48)
    c.fill(rect(0, 0, 240, 48, 12), hexc('#e3f4fd'), ss=2)
    boat(c, 50, 30, 1.3, BLUE)
    c.save('ic_board_boat_info@2x.png')
    # Result: 195 x 175 points; the labels lie over its lower part, the look button on its foot.
    c = Canvas(390, 350)
    c.fill(rect(0, 0, 390, 350, 20), hexc('#fff5e6'), ss=2)
    c.fill(rect(0, 0, 390, 150, 20), hexc('#ffe0b2'), ss=2, box=(0, 0, 390, 150))
    boat(c, 110, 120, 1.4, ORANGE)
    c.fill(circle(195, 50, 30), hexc('#ffc107'), ss=2, box=(160, 15, 230, 85))
    c.fill(poly([(195, 30), (202, 46), (220, 46), (206, 56), (212, 74), (195, 63), (178, 74),
                 (184, 56), (170, 46), (188, 46)]), WHITE, ss=2, box=(165, 25, 225, 80))
    c.save('ic_board_boat_result@2x.png')
    # Game banner: 160 x 15 points; its top lies under the title, so only its foot is drawn.
    c = Canvas(320, 30)
    boat(c, 100, 22, 0.7, ORANGE)
    c.save('ic_board_boat_game@2x.png')
    # Look button: 32 x 29 points.
    c = Canvas(64, 58)
    c.fill(rect(0, 0, 64, 58, 14), ORANGE)
    c.fill(circle(28, 26, 12), WHITE)
    c.fill(circle(28, 26, 7), ORANGE)
    c.fill(poly([(36, 34), (40, 31), (52, 44), (48, 47)]), WHITE)
    c.save('ic_board_btn_boat_look@2x.png')
    # Bit fish: 121 x 73 points, a gold coin with a fish.
    c = Canvas(242, 146)
    c.fill(circle(121, 73, 68), hexc('#ffc107'), ss=2, box=(50, 2, 192, 144))
    c.fill(circle(121, 73, 56), hexc('#ffb300'), ss=2, box=(62, 14, 180, 132))
    c.fill(ellipse(128, 73, 34, 20), WHITE, ss=2, box=(90, 50, 166, 96))
    c.fill(poly([(78, 55), (78, 91), (98, 73)]), WHITE, ss=2, box=(76, 52, 100, 94))
    c.fill(circle(146, 68, 4), hexc('#ffb300'), ss=2, box=(140, 62, 152, 74))
    c.save('ic_fish_bit@2x.png')
    # Pond flowers: 96 x 18 and 126 x 26 points, a garland of petals.
    for name, w, h in (('ic_board_pool_flower', 96, 18), ('ic_board_pool_flower1', 126, 26)):
        c = Canvas(w * 2, h * 2)
        n = 7
        for k in range(n):
            cx = (k + 0.5) * w * 2 / n
            color = hexc('#ff7573') if k % 2 else ORANGE
            c.fill(circle(cx, h, h * 0.8), color, ss=2,
                   box=(int(cx - h), 0, int(cx + h) + 1, h * 2))
            c.fill(circle(cx, h, h * 0.3), WHITE, ss=2,
                   box=(int(cx - h), 0, int(cx + h) + 1, h * 2))
        c.save(name + '@2x.png')
    # Poker: a card fan with a spark (86 x 58) and a fish on a card (45 x 45).
    c = Canvas(172, 116)
    for k, color in enumerate(('#7d94f4', '#59d7a9', '#ff8381')):
        x = 40 + k * 30
        c.fill(rect(x, 14 + k * 4, x + 60, 102, 8), hexc(color), ss=2, box=(x, 14, x + 60, 102))
        c.fill(rect(x + 6, 20 + k * 4, x + 54, 96, 6), WHITE, ss=2, box=(x, 14, x + 60, 102))
    c.fill(circle(140, 26, 16), RED, ss=2, box=(120, 6, 160, 46))
    c.save('ic_board_poker_bomb@2x.png')
    c = Canvas(90, 90)
    c.fill(rect(10, 2, 80, 88, 10), hexc('#7d94f4'))
    c.fill(ellipse(50, 45, 20, 12), WHITE)
    c.fill(poly([(20, 33), (20, 57), (34, 45)]), WHITE)
    c.save('ic_board_poker_fish@2x.png')
    # Poker seat grab: a hand on a card, 24 points.
    c = Canvas(48, 48)
    c.fill(rect(8, 4, 36, 42, 5), hexc('#7d94f4'))
    c.fill(rect(12, 8, 32, 38, 3), WHITE)
    c.fill(circle(34, 32, 9), ORANGE)
    c.save('ic_extend_poker_rob@2x.png')
    # Card suits, 16 points: red heart and diamond, dark spade and club.
    dark = hexc('#333333')
    c = Canvas(32, 32)
    c.fill(lambda x, y: (circle(10, 12, 7)(x, y) or circle(22, 12, 7)(x, y)
                         or poly([(3.5, 14), (28.5, 14), (16, 29)])(x, y)), RED)
    c.save('ic_card_board_heart@2x.png')
    c = Canvas(32, 32)
    c.fill(poly([(16, 2), (28, 16), (16, 30), (4, 16)]), RED)
    c.save('ic_card_board_diamond@2x.png')
    c = Canvas(32, 32)
    c.fill(lambda x, y: (circle(10, 18, 7)(x, y) or circle(22, 18, 7)(x, y)
                         or poly([(3.5, 16), (28.5, 16), (16, 2)])(x, y)
                         or poly([(16, 18), (21, 30), (11, 30)])(x, y)), dark)
    c.save('ic_card_board_spade@2x.png')
    c = Canvas(32, 32)
    c.fill(lambda x, y: (circle(16, 9, 6.5)(x, y) or circle(9, 18, 6.5)(x, y)
                         or circle(23, 18, 6.5)(x, y) or poly([(16, 16), (21, 30), (11, 30)])(x, y)),
           dark)
    c.save('ic_card_board_club@2x.png')
    # Walk trace: a path between two pins, 45 points.
    c = Canvas(90, 90)
    c.fill(rect(0, 0, 90, 90, 12), hexc('#e8f5e9'))
    c.fill(lambda x, y: abs((y - 70) + (x - 20) * 0.8) < 3 and 18 < x < 72, GREEN)
    c.fill(circle(20, 70, 8), GREEN)
    c.fill(circle(70, 30, 10), RED)
    c.fill(circle(70, 30, 4), WHITE)
    c.save('ic_board_trace@2x.png')


if __name__ == '__main__':
    main()
