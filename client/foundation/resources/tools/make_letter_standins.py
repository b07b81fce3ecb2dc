#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the fish letters (counters, the closed-letter fish, the
voice bubble and its speaker frames, the delete button and the zone's guide picture) and of the
ranking pages (the title button's arrows, the row's right-hand picture) the feeds' cover and the gift figures of the related messages, in the manner of
make_standins.py. Run from the resources folder: python3 tools/make_letter_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ring, rect, poly, ellipse, hexc, check_mark, fish

WHITE = hexc('#ffffff')
BLUE = hexc('#16a8ef')
GREY = hexc('#999999')
ORANGE = hexc('#ff9800')
RED = hexc('#f44336')


def counters():
    c = Canvas(30, 30)
    c.fill(circle(15, 15, 13), BLUE)
    check_mark(c, 15, 16, 5, 2.5, WHITE)
    c.save('ic_center_confirmed@2x.png')
    c = Canvas(30, 30)
    c.fill(ring(15, 15, 13, 2.5), ORANGE)
    c.fill(rect(14, 8, 16.5, 17), ORANGE)
    c.fill(rect(14, 16, 21, 18.5), ORANGE)
    c.save('ic_center_confirm@2x.png')
    c = Canvas(30, 30)
    c.fill(rect(3, 5, 27, 21, 5), GREY)
    c.fill(poly([(8, 20), (8, 27), (15, 20)]), GREY)
    c.save('ic_center_comments@2x.png')


def delete_button():
    c = Canvas(44, 44)
    c.fill(circle(22, 22, 20), RED)
    c.fill(rect(12, 20, 32, 24, 1), WHITE)
    c.save('ic_center_delete@2x.png')


def voice_bubble():
    # Caps of 20/40/20/10 points stay; the middle stretches.
    c = Canvas(120, 86)
    c.fill(rect(8, 0, 119, 85, 16), BLUE)
    c.fill(poly([(0, 30), (10, 22), (10, 40)]), BLUE)
    c.save('ic_center_voice@2x.png')


def speakers():
    for name in ('ic_center_audio_micro', 'ic_center_audio_loud'):
        c = Canvas(56, 46)
        c.fill(rect(6, 16, 16, 30, 2), WHITE)
        c.fill(poly([(14, 16), (26, 6), (26, 40), (14, 30)]), WHITE)
        c.fill(ring(26, 23, 12, 3), WHITE, box=(32, 8, 40, 38))
        if name.endswith('loud'):
            c.fill(ring(26, 23, 20, 3), WHITE, box=(40, 2, 48, 44))
        c.save(name + '@2x.png')


def fish_pictures():
    c = Canvas(190, 90)
    c.fill(rect(0, 0, 189, 89, 16), hexc('#e3f4fd'))
    c.fill(poly([(40, 25), (40, 65), (62, 45)]), ORANGE)
    c.fill(ellipse(100, 45, 42, 24), ORANGE)
    c.fill(circle(122, 38, 5), WHITE)
    c.save('ic_center_fish@2x.png')
    fish('ic_center_defaultfish@2x.png', BLUE, 154)


def ranking_pictures():
    for name, up in (('ic_drop_down', False), ('ic_drop_up', True)):
        c = Canvas(20, 20)
        pts = [(4, 13), (16, 13), (10, 6)] if up else [(4, 7), (16, 7), (10, 14)]
        c.fill(poly(pts), WHITE)
        c.save(name + '@2x.png')


def gift_figures():
    for name, color in (('ic_gift_figure0', GREY), ('ic_gift_figure2', RED)):
        c = Canvas(90, 90)
        c.fill(rect(14, 34, 76, 80, 4), color)
        c.fill(rect(8, 24, 82, 36, 3), color)
        c.fill(rect(41, 24, 49, 80), WHITE)
        c.save(name + '@2x.png')


def feed_cover():
    c = Canvas(640, 472)
    c.fill(rect(0, 0, 639, 471), hexc('#7cc6ee'))
    c.fill(rect(0, 300, 639, 471), hexc('#2f8fc6'))
    c.fill(circle(520, 110, 48), hexc('#ffe08a'))
    c.fill(poly([(120, 300), (260, 250), (330, 300)]), WHITE)
    c.save('ic_friend_rank_bg@2x.png')


if __name__ == '__main__':
    counters()
    delete_button()
    voice_bubble()
    speakers()
    fish_pictures()
    ranking_pictures()
    feed_cover()
    gift_figures()
