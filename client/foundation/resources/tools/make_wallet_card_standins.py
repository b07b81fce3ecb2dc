#!/usr/bin/env python3
"""Draws the stand-in pictures of the wallet (the home's grid icons, the me-tab row, the pop-up's
close button, the gesture dots, the change picture, and the card, top-up, withdrawal and real-name
screens' bank badges, result marks, identity-photo samples and empty-card picture), in the manner
of make_standins.py. Run from the resources folder: python3 tools/make_wallet_card_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ring, rect, poly, ellipse, hexc, check_mark, bar

WHITE, BLUE, GREY = hexc('#ffffff'), hexc('#16a8ef'), hexc('#999999')
PALE, RED, GREEN = hexc('#d7d7d7'), hexc('#c75058'), hexc('#018c77')


def put(c, shape, color, box, ss=2):
    x0, y0, x1, y1 = box
    c.fill(shape, color, ss, (max(0, int(x0)), max(0, int(y0)), min(c.w, int(x1) + 1), min(c.h, int(y1) + 1)))


def bank(code, color):
    c = Canvas(60, 60)
    put(c, circle(30, 30, 28), WHITE, (0, 0, 60, 60))
    put(c, ring(30, 30, 24, 4), color, (0, 0, 60, 60))
    put(c, rect(18, 27, 42, 33, 2), color, (18, 27, 42, 33))
    put(c, rect(27, 16, 33, 44, 2), color, (27, 16, 33, 44))
    c.save('ic_wallet_bank_%s@2x.png' % code)


def result(name, color, mark):
    c = Canvas(240, 240)
    put(c, circle(120, 120, 116), color, (0, 0, 240, 240))
    if mark == 'tick':
        check_mark(c, 120, 124, 52, 16, WHITE)
    else:
        put(c, ring(120, 120, 64, 12), WHITE, (40, 40, 200, 200))
        put(c, rect(113, 72, 127, 124, 6), WHITE, (113, 72, 127, 124))
        put(c, rect(113, 112, 158, 126, 6), WHITE, (113, 112, 158, 126))
    c.save(name + '@2x.png')


def id_card(name, w, h, side):
    c = Canvas(w, h)
    put(c, rect(0, 0, w - 1, h - 1, h * 0.08), hexc('#e3f2fb'), (0, 0, w, h))
    put(c, rect(h * 0.06, h * 0.06, w - h * 0.06, h * 0.2, h * 0.03), BLUE, (0, 0, w, h * 0.22))
    if side == 'front':
        put(c, rect(w * 0.62, h * 0.3, w * 0.92, h * 0.86, h * 0.04), PALE, (w * 0.6, h * 0.28, w, h))
        put(c, circle(w * 0.77, h * 0.47, h * 0.1), GREY, (w * 0.6, h * 0.3, w, h * 0.6))
        for i in range(4):
            y = h * (0.34 + i * 0.13)
            put(c, rect(w * 0.08, y, w * 0.55, y + h * 0.06, h * 0.03), GREY, (0, y, w * 0.6, y + h * 0.07))
    elif side == 'back':
        put(c, circle(w * 0.2, h * 0.5, h * 0.17), RED, (0, 0, w * 0.45, h))
        for i in range(3):
            y = h * (0.44 + i * 0.14)
            put(c, rect(w * 0.42, y, w * 0.9, y + h * 0.06, h * 0.03), GREY, (w * 0.4, y, w, y + h * 0.07))
    else:
        put(c, circle(w * 0.5, h * 0.33, h * 0.18), GREY, (0, 0, w, h * 0.6))
        put(c, rect(w * 0.28, h * 0.55, w * 0.72, h * 0.94, h * 0.05), PALE, (0, h * 0.5, w, h))
        put(c, rect(w * 0.38, h * 0.62, w * 0.62, h * 0.8, h * 0.02), BLUE, (0, h * 0.6, w, h * 0.82))
    c.save(name + '@2x.png')


def add_slot():
    c = Canvas(140, 90)
    put(c, rect(2, 2, 137, 87, 8), hexc('#f5f5f5'), (0, 0, 140, 90))
    put(c, rect(66, 25, 74, 65, 3), GREY, (66, 25, 74, 65))
    put(c, rect(50, 41, 90, 49, 3), GREY, (50, 41, 90, 49))
    c.save('ic_wallet_id_add@2x.png')


def no_card():
    c = Canvas(230, 230)
    put(c, circle(115, 115, 112), hexc('#e6e6e6'), (0, 0, 230, 230))
    put(c, rect(45, 70, 185, 160, 12), WHITE, (45, 70, 185, 160))
    put(c, rect(45, 88, 185, 106), GREY, (45, 88, 185, 106))
    put(c, rect(60, 128, 120, 140, 4), PALE, (60, 128, 120, 140))
    c.save('ic_wallet_no_card@2x.png')


def delete_circle():
    c = Canvas(60, 60)
    put(c, circle(30, 30, 22), RED, (0, 0, 60, 60))
    put(c, rect(18, 27, 42, 33, 2), WHITE, (18, 27, 42, 33))
    c.save('ic_circle_left_delete@2x.png')


def gift_banner():
    c = Canvas(640, 246)
    put(c, rect(0, 0, 639, 245), BLUE, (0, 0, 640, 246), ss=1)
    put(c, rect(380, 60, 600, 200, 18), WHITE, (380, 60, 600, 200))
    put(c, rect(380, 90, 600, 115), hexc('#0b7fb8'), (380, 90, 600, 115))
    put(c, circle(180, 123, 80), hexc('#4fc3f7'), (100, 43, 260, 203))
    put(c, poly([(150, 90), (230, 123), (150, 156)]), WHITE, (150, 90, 230, 156))
    c.save('ic_gift_banner@2x.png')


def round_icon(name, bg, glyph, size=64):
    # The home's grid and the me tab: a coloured round with a white sign, drawn on a 64 grid.
    c = Canvas(size, size)
    k = size / 64
    put(c, circle(32 * k, 32 * k, 30 * k), bg, (0, 0, size, size))
    glyph(c, k)
    c.save(name + '@2x.png')


def sign_yuan(c, k):
    bar(c, 22 * k, 16 * k, 32 * k, 30 * k, 4 * k, WHITE)
    bar(c, 42 * k, 16 * k, 32 * k, 30 * k, 4 * k, WHITE)
    bar(c, 32 * k, 30 * k, 32 * k, 48 * k, 4 * k, WHITE)
    bar(c, 23 * k, 32 * k, 41 * k, 32 * k, 3 * k, WHITE)
    bar(c, 23 * k, 40 * k, 41 * k, 40 * k, 3 * k, WHITE)


def sign_purse(c, k):
    put(c, rect(16 * k, 20 * k, 48 * k, 46 * k, 5 * k), WHITE, (0, 0, c.w, c.h))
    put(c, rect(36 * k, 29 * k, 50 * k, 37 * k, 3 * k), hexc('#ffae20'), (0, 0, c.w, c.h))
    put(c, circle(41 * k, 33 * k, 2 * k), WHITE, (0, 0, c.w, c.h))


def sign_arrows(c, k):
    bar(c, 18 * k, 26 * k, 44 * k, 26 * k, 4 * k, WHITE)
    bar(c, 44 * k, 26 * k, 37 * k, 19 * k, 4 * k, WHITE)
    bar(c, 46 * k, 38 * k, 20 * k, 38 * k, 4 * k, WHITE)
    bar(c, 20 * k, 38 * k, 27 * k, 45 * k, 4 * k, WHITE)


def sign_card(c, k):
    put(c, rect(14 * k, 20 * k, 50 * k, 44 * k, 4 * k), WHITE, (0, 0, c.w, c.h))
    put(c, rect(14 * k, 25 * k, 50 * k, 30 * k), hexc('#7d94f4'), (0, 0, c.w, c.h))
    put(c, rect(19 * k, 36 * k, 31 * k, 39 * k, 1 * k), hexc('#7d94f4'), (0, 0, c.w, c.h))


def sign_fish(c, k):
    put(c, poly([(14 * k, 22 * k), (14 * k, 42 * k), (24 * k, 32 * k)]), WHITE, (0, 0, c.w, c.h))
    put(c, ellipse(36 * k, 32 * k, 14 * k, 9 * k), WHITE, (0, 0, c.w, c.h))
    put(c, circle(42 * k, 29 * k, 2.2 * k), BLUE, (0, 0, c.w, c.h))


def sign_chart(c, k):
    for i, top in enumerate((36, 28, 20)):
        x = (18 + i * 11) * k
        put(c, rect(x, top * k, x + 7 * k, 46 * k, 1 * k), WHITE, (0, 0, c.w, c.h))


def sign_note(c, k):
    put(c, rect(20 * k, 14 * k, 44 * k, 50 * k, 3 * k), WHITE, (0, 0, c.w, c.h))
    for i in range(3):
        y = (22 + i * 8) * k
        put(c, rect(25 * k, y, 39 * k, y + 3 * k, 1 * k), hexc('#ff7573'), (0, 0, c.w, c.h))


def sign_cup(c, k):
    put(c, rect(18 * k, 20 * k, 40 * k, 44 * k, 4 * k), WHITE, (0, 0, c.w, c.h))
    put(c, ring(42 * k, 30 * k, 7 * k, 3 * k), WHITE, (0, 0, c.w, c.h))
    put(c, rect(14 * k, 46 * k, 44 * k, 49 * k, 1 * k), WHITE, (0, 0, c.w, c.h))


def sign_growth(c, k):
    bar(c, 16 * k, 44 * k, 28 * k, 32 * k, 4 * k, WHITE)
    bar(c, 28 * k, 32 * k, 36 * k, 38 * k, 4 * k, WHITE)
    bar(c, 36 * k, 38 * k, 48 * k, 22 * k, 4 * k, WHITE)
    put(c, poly([(50 * k, 18 * k), (50 * k, 29 * k), (41 * k, 20 * k)]), WHITE, (0, 0, c.w, c.h))


def sign_bluetooth(c, k):
    bar(c, 32 * k, 14 * k, 32 * k, 50 * k, 3.5 * k, WHITE)
    bar(c, 32 * k, 14 * k, 42 * k, 23 * k, 3.5 * k, WHITE)
    bar(c, 42 * k, 23 * k, 22 * k, 41 * k, 3.5 * k, WHITE)
    bar(c, 32 * k, 50 * k, 42 * k, 41 * k, 3.5 * k, WHITE)
    bar(c, 42 * k, 41 * k, 22 * k, 23 * k, 3.5 * k, WHITE)


def close_button():
    c = Canvas(44, 44)
    bar(c, 13, 13, 31, 31, 3, GREY)
    bar(c, 31, 13, 13, 31, 3, GREY)
    c.save('ic_opr_close@2x.png')


def gesture_dots():
    c = Canvas(120, 120)
    put(c, ring(60, 60, 56, 3), PALE, (0, 0, 120, 120))
    c.save('ic_wallet_pw_nor@2x.png')
    c = Canvas(120, 120)
    put(c, ring(60, 60, 56, 4), BLUE, (0, 0, 120, 120))
    put(c, circle(60, 60, 18), BLUE, (0, 0, 120, 120))
    c.save('ic_wallet_pw_sel@2x.png')


def change_picture():
    c = Canvas(230, 230)
    put(c, circle(115, 115, 112), hexc('#ffae20'), (0, 0, 230, 230))
    put(c, ring(115, 115, 92, 6), WHITE, (0, 0, 230, 230))
    sign_yuan(c, 230 / 64)
    c.save('ic_wallet_money@2x.png')


if __name__ == '__main__':
    for code, color in (('102', RED), ('104', RED), ('306', RED), ('105', BLUE), ('301', BLUE),
                        ('309', BLUE), ('305', GREEN), ('103', GREEN)):
        bank(code, color)
    result('ic_wallet_success', hexc('#4caf50'), 'tick')
    result('ic_wallet_withdraw', hexc('#ff9800'), 'clock')
    id_card('ic_wallet_small_id0', 140, 90, 'front')
    id_card('ic_wallet_small_id1', 140, 90, 'back')
    id_card('ic_wallet_small_id2', 140, 90, 'hand')
    id_card('ic_wallet_big_id0', 600, 380, 'front')
    id_card('ic_wallet_big_id1', 600, 380, 'hand')
    add_slot()
    no_card()
    delete_circle()
    gift_banner()
    for name, bg, glyph in (('ic_wallet_charge_fish', BLUE, sign_fish),
                            ('ic_wallet_pocket', hexc('#ffae20'), sign_purse),
                            ('ic_wallet_transfer', hexc('#59d7a9'), sign_arrows),
                            ('ic_wallet_bankCard', hexc('#7d94f4'), sign_card),
                            ('ic_wallet_stock', RED, sign_chart),
                            ('ic_wallet_iou', hexc('#ff7573'), sign_note),
                            ('ic_wallet_treat', hexc('#ff9800'), sign_cup),
                            ('ic_wallet_investment', GREEN, sign_growth),
                            ('ic_wallet_bluetoothCard', hexc('#43c6f3'), sign_bluetooth),
                            ('ic_own_wallet', hexc('#ffae20'), sign_purse)):
        round_icon(name, bg, glyph)
    close_button()
    gesture_dots()
    change_picture()
