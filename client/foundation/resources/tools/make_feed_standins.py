#!/usr/bin/env python3
"""Draws the zone feed's plain stand-in pictures (simple shapes, our own): the counts bar icons,
the send-state button, the operations menu, the fold arrows, the pull-down strip's frames and the
bar buttons. Run from the resources folder: python3 tools/make_feed_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, ring, circle, ellipse, rect, poly, arc, bar, check_mark, hexc, WHITE, BLUE

GREY, ORANGE, RED, DARKGREY = hexc('#999999'), hexc('#ff9800'), hexc('#f44336'), hexc('#555555')

def heart(c, cx, cy, s, color):
    c.fill(circle(cx - s * 0.5, cy - s * 0.2, s * 0.55), color)
    c.fill(circle(cx + s * 0.5, cy - s * 0.2, s * 0.55), color)
    c.fill(poly([(cx - s * 1.02, cy), (cx + s * 1.02, cy), (cx, cy + s * 1.1)]), color)

def bubble(c, cx, cy, s, color):
    c.fill(ellipse(cx, cy, s, s * 0.8), color)
    c.fill(poly([(cx - s * 0.6, cy + s * 0.4), (cx - s * 0.9, cy + s * 1.05), (cx - s * 0.1, cy + s * 0.7)]), color)

def bell(c, cx, cy, s, color):
    c.fill(ellipse(cx, cy, s * 0.7, s * 0.8), color)
    c.fill(rect(cx - s * 0.95, cy + s * 0.2, cx + s * 0.95, cy + s * 0.55, s * 0.15), color)
    c.fill(circle(cx, cy + s * 0.8, s * 0.22), color)

def fishy(c, cx, cy, s, color):
    c.fill(ellipse(cx + s * 0.2, cy, s * 0.75, s * 0.5), color)
    c.fill(poly([(cx - s * 1.0, cy - s * 0.5), (cx - s * 1.0, cy + s * 0.5), (cx - s * 0.4, cy)]), color)

def counts_icons():
    for name, draw, color in (('ic_extend_assit', heart, BLUE), ('ic_extend_notify', bell, ORANGE),
                              ('ic_extend_comment', bubble, BLUE), ('ic_extend_feed', fishy, ORANGE)):
        c = Canvas(30, 30); draw(c, 15, 14, 10, color); c.save(name + '@2x.png')

def arrows():
    for name, up in (('ic_circle_dropUp', True), ('ic_circle_dropDown', False)):
        c = Canvas(30, 30)
        if up: bar(c, 7, 19, 15, 11, 3, GREY); bar(c, 15, 11, 23, 19, 3, GREY)
        else: bar(c, 7, 11, 15, 19, 3, GREY); bar(c, 15, 19, 23, 11, 3, GREY)
        c.save(name + '@2x.png')

def send_state():
    # The operations button: two dots in a round; turning frames while a post is sent.
    def base(c):
        c.fill(rect(4, 12, 42, 34, 6), hexc('#eef3f7'))
        for x in (15, 23, 31): c.fill(circle(x, 23, 3), hexc('#6c8dad'))
    c = Canvas(46, 46); base(c); c.save('circle_loading_nor@2x.png')
    c = Canvas(46, 46); c.fill(circle(23, 23, 18), RED)
    c.fill(rect(21, 11, 25, 27, 2), WHITE); c.fill(circle(23, 33, 2.5), WHITE); c.save('ic_circle_send_failed@2x.png')
    frames = 8
    for i in range(frames):
        c = Canvas(46, 46); c.fill(ring(23, 23, 18, 4), hexc('#16a8ef', 60))
        a0 = i * 45
        for lo, hi in ((a0, min(a0 + 90, 360)), (0, max(0, a0 + 90 - 360))):
            if hi > lo: c.fill(arc(23, 23, 18, 4, lo, hi), BLUE)
        c.save('circle_loading%03d@2x.png' % i)
    with open('circle_loading_cn.plist', 'w') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n<dict>\n')
        for i in range(frames): f.write('\t<key>circle_loading%03d</key>\n\t<integer>80</integer>\n' % i)
        f.write('</dict>\n</plist>\n')

def menu():
    c = Canvas(44, 44); fishy(c, 22, 22, 14, WHITE); c.save('ic_circle_dropleft_feed@2x.png')
    c = Canvas(44, 44); heart(c, 22, 20, 13, WHITE); c.save('ic_circle_dropleft_assist@2x.png')
    c = Canvas(44, 44); bubble(c, 22, 19, 14, WHITE); c.save('ic_circle_dropleft_comment@2x.png')
    c = Canvas(72, 72); c.fill(rect(0, 0, 60, 72, 8), hexc('#4c4c4c')); c.fill(poly([(58, 26), (72, 36), (58, 46)]), hexc('#4c4c4c'))
    c.save('ic_circle_drop_left@2x.png')
    c = Canvas(72, 72)
    for x in (22, 36, 50): c.fill(circle(x, 36, 4), GREY)
    c.save('ic_circle_more@2x.png')
    c = Canvas(44, 44); bubble(c, 22, 19, 15, GREY); c.fill(ellipse(22, 19, 11, 8.5), WHITE); c.save('ic_center_comment@2x.png')

def strip():
    c = Canvas(48, 48); c.fill(circle(24, 24, 20), hexc('#4caf50')); check_mark(c, 24, 25, 10, 4, WHITE); c.save('refresh_succeed@2x.png')
    for i in range(8):
        c = Canvas(48, 48); c.fill(ring(24, 24, 20, 4), hexc('#999999', 60))
        a0 = i * 45
        for lo, hi in ((a0, min(a0 + 120, 360)), (0, max(0, a0 + 120 - 360))):
            if hi > lo: c.fill(arc(24, 24, 20, 4, lo, hi), GREY)
        c.save('refresh_loading_%d@2x.png' % i)

def bar_buttons():
    # 17 points wide: the bar buttons move their icon to their right edge with their insets.
    c = Canvas(34, 88); c.fill(rect(4, 30, 28, 56, 3), WHITE); c.fill(rect(8, 34, 24, 40, 1), BLUE); c.save('ic_navi_circle_box@2x.png')
    for name in ('ic_navi_edit', 'ic_navi_edit_ex'):
        c = Canvas(34, 88)
        c.fill(poly([(4, 56), (6, 48), (22, 32), (28, 38), (12, 54)]), WHITE)
        if name.endswith('ex'): c.fill(circle(26, 54, 5), WHITE)
        c.save(name + '@2x.png')
    c = Canvas(84, 58); c.fill(rect(4, 4, 80, 54, 6), hexc('#d7d7d7'))
    c.fill(rect(16, 14, 68, 20, 2), WHITE); c.fill(rect(16, 26, 56, 32, 2), WHITE); c.fill(rect(16, 38, 62, 44, 2), WHITE)
    c.save('ic_tide_nopaper@2x.png')

def text_free_button(name, fill, edge, w=114, h=60, mark=None):
    c = Canvas(w, h); c.fill(rect(2, 2, w - 2, h - 2, 12), edge); c.fill(rect(5, 5, w - 5, h - 5, 10), fill)
    if mark: mark(c, w, h)
    c.save(name + '@2x.png')

def game_cards():
    GREEN, BROWN, SAND = hexc('#4caf50'), hexc('#8d5a2b'), hexc('#f6e3b4')
    # Tide rob buttons: a hook over fresh (blue) or salted (grey) fish; a tick once robbed.
    for name, color in (('ic_tide_rob_fresh', BLUE), ('ic_tide_rob_salted', GREY)):
        c = Canvas(72, 72); c.fill(circle(36, 36, 34), hexc('#fff3e0')); fishy(c, 38, 40, 20, color)
        c.fill(rect(34, 6, 38, 24, 2), DARKGREY); c.save(name + '@2x.png')
    c = Canvas(72, 72); c.fill(circle(36, 36, 34), hexc('#e0e0e0')); check_mark(c, 36, 38, 16, 6, GREY); c.save('ic_tide_rob_ex@2x.png')
    c = Canvas(48, 48)
    for x in (12, 24, 36): c.fill(circle(x, 24, 4), GREY)
    c.save('ic_tide_more@2x.png')
    c = Canvas(44, 44); c.fill(poly([(22, 6), (27, 17), (39, 18), (30, 26), (33, 38), (22, 31), (11, 38), (14, 26), (5, 18), (17, 17)]), WHITE)
    c.save('ic_circle_dropleft_wishNumber@2x.png')
    # The cub's walk: road, flag, board, the cub and a loading picture.
    c = Canvas(24, 12); c.fill(rect(0, 0, 24, 12), hexc('#c9a26b')); c.fill(rect(0, 5, 12, 7), hexc('#e8cf9f')); c.save('ic_circle_walk03@2x.png')
    c = Canvas(48, 58); c.fill(rect(6, 2, 10, 58), BROWN); c.fill(poly([(10, 4), (44, 14), (10, 26)]), RED); c.save('ic_circle_walk02@2x.png')
    c = Canvas(180, 154); c.fill(rect(4, 4, 176, 100, 10), BROWN); c.fill(rect(10, 10, 170, 94, 8), SAND)
    c.fill(rect(84, 100, 96, 154), BROWN); c.save('ic_circle_walk_01@2x.png')
    c = Canvas(110, 110); fishy(c, 55, 58, 40, ORANGE); c.fill(circle(68, 50, 5), WHITE); c.fill(circle(69, 50, 2.5), DARKGREY)
    c.save('ic_circle_walk_cub@2x.png')
    for name in ('pombi_img_lodaFailed', 'ic_board_image_loading'):
        c = Canvas(168, 88); c.fill(rect(0, 0, 168, 88), hexc('#eeeeee'))
        c.fill(poly([(50, 70), (75, 40), (95, 60), (110, 48), (130, 70)]), hexc('#cccccc')); c.save(name + '@2x.png')
    # Game boards: a framed picture with a sign of the game.
    def board(name, sign):
        c = Canvas(316, 290); c.fill(rect(0, 0, 316, 290, 18), hexc('#ffcc80')); c.fill(rect(8, 8, 308, 282, 14), SAND)
        sign(c); c.save(name + '@2x.png')
    board('ic_circle_game_addFishTop', lambda c: (fishy(c, 158, 60, 40, BLUE), None))
    board('ic_circle_game_startL', lambda c: (fishy(c, 110, 140, 40, BLUE), fishy(c, 206, 140, 40, RED)))
    board('ic_circle_game_boat', lambda c: (c.fill(poly([(40, 170), (276, 170), (240, 220), (76, 220)]), RED),
                                            c.fill(rect(150, 60, 158, 170), BROWN), c.fill(poly([(158, 64), (240, 110), (158, 150)]), WHITE)))
    board('ic_circle_game_cate', lambda c: (c.fill(ellipse(158, 170, 110, 40), WHITE), c.fill(ellipse(158, 160, 70, 28), ORANGE)))
    for name, fill in (('ic_circle_pk_nor', RED), ('ic_circle_pk_sel', hexc('#c62828')),
                       ('ic_circle_gofish_nor', BLUE), ('ic_circle_gofish_sel', hexc('#0d8bd0')),
                       ('ic_circle_game_boat_start_nor', BLUE), ('ic_circle_game_boat_start_press', hexc('#0d8bd0')),
                       ('ic_circle_game_boat_encou_nor', ORANGE), ('ic_circle_game_boat_encou_press', hexc('#e08600')),
                       ('ic_circle_game_boat_encou_dis', hexc('#cccccc')),
                       ('ic_circle_game_cate_start_nor', GREEN), ('ic_circle_game_cate_start_press', hexc('#388e3c'))):
        text_free_button(name, fill, hexc('#ffffff'), mark=lambda c, w, h: c.fill(poly([(w / 2 - 8, h / 2 - 10), (w / 2 + 10, h / 2), (w / 2 - 8, h / 2 + 10)]), WHITE))
    # Pond result: a title ribbon and three badges.
    c = Canvas(348, 54); c.fill(rect(20, 4, 328, 50, 10), ORANGE); c.fill(poly([(0, 14), (24, 14), (24, 44), (0, 44), (10, 29)]), hexc('#e08600'))
    c.fill(poly([(348, 14), (324, 14), (324, 44), (348, 44), (338, 29)]), hexc('#e08600')); fishy(c, 174, 27, 14, WHITE); c.save('ic_circle_game_fishResult@2x.png')
    for name, color in (('ic_circle_game_commonCircle', BLUE), ('ic_circle_tenThousand', ORANGE),
                        ('ic_circle_game_aHundredMillion', RED)):
        c = Canvas(90, 90); c.fill(ring(45, 45, 42, 5), color); c.fill(circle(45, 45, 36), hexc('#ffffff')); c.save(name + '@2x.png')

def full_screen():
    # The banner's default page: a sea under a sky, drawn directly (too large to antialias).
    import math as m
    w, h = 750, 552
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            k = (y * w + x) * 4
            wave = 300 + 14 * m.sin(x / 40.0) + 6 * m.sin(x / 13.0)
            if y < wave:
                t = y / wave
                r, g, b = int(120 + 80 * t), int(190 + 40 * t), int(240 + 10 * t)
            else:
                t = (y - wave) / (h - wave)
                r, g, b = int(20 + 10 * t), int(120 - 60 * t), int(190 - 70 * t)
            c.px[k:k + 4] = [r, g, b, 255]
    # Tall phones look for their own "x@3x" variant; one picture serves both.
    for suffix in ('@2x', 'x@3x'): c.save('FullScreen.bundle/Images/ic_barb_rank_bg%s.png' % suffix)

if __name__ == '__main__':
    full_screen()
    counts_icons(); arrows(); send_state(); menu(); strip(); bar_buttons(); game_cards()
