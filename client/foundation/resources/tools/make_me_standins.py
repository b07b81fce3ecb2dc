#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the me tab, the settings screens and the zone feed's
reaction and banner marks, in the manner of make_standins.py, under the names the screens use.
Run from the resources folder: python3 tools/make_me_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ring, rect, poly, hexc, check_mark

WHITE = hexc('#ffffff')
BLUE = hexc('#16a8ef')
GREY = hexc('#999999')
ORANGE = hexc('#ff9800')
GREEN = hexc('#4caf50')
RED = hexc('#f44336')


def badge(name, color, mark, size=50):
    """A round coloured badge with a simple white mark."""
    c = Canvas(size, size)
    h = size / 2
    c.fill(circle(h, h, h - 2), color)
    mark(c, h, size)
    c.save(name + '@2x.png')


def bar_mark(c, h, size):
    c.fill(rect(h - size * 0.22, h - 2, h + size * 0.22, h + 2, 1), WHITE)


def dot_mark(c, h, size):
    c.fill(circle(h, h, size * 0.14), WHITE)


def ring_mark(c, h, size):
    c.fill(ring(h, h, size * 0.24, 3), WHITE)


def tick_mark(c, h, size):
    check_mark(c, h, h + 1, size * 0.18, 3, WHITE)


def fish_mark(c, h, size):
    k = size / 60
    c.fill(poly([(h - 14 * k, h), (h - 4 * k, h - 8 * k), (h + 10 * k, h - 6 * k),
                 (h + 16 * k, h), (h + 10 * k, h + 6 * k), (h - 4 * k, h + 8 * k)]), WHITE)
    c.fill(poly([(h - 15 * k, h), (h - 21 * k, h - 6 * k), (h - 21 * k, h + 6 * k)]), WHITE)


def square_mark(c, h, size):
    c.fill(rect(h - size * 0.17, h - size * 0.17, h + size * 0.17, h + size * 0.17, 2), WHITE)


def me_icons():
    badge('ic_own_collect', BLUE, ring_mark)
    badge('ic_own_fish', BLUE, fish_mark)
    badge('ic_ocean_gift', ORANGE, square_mark)
    badge('ic_own_stock', RED, bar_mark)
    badge('ic_own_friend', GREEN, dot_mark)
    badge('ic_own_group', GREEN, ring_mark)
    badge('ic_own_manage', ORANGE, tick_mark)
    badge('ic_own_setting', GREY, ring_mark)
    badge('ic_own_qr', GREY, square_mark, 44)


def settings_icons():
    badge('ic_basket_seal_sun_normal', ORANGE, dot_mark, 60)
    badge('ic_setting_newVersion', BLUE, tick_mark, 120)
    badge('ic_settings_phone', BLUE, square_mark, 120)
    badge('ic_settings_removeBlackList', RED, bar_mark, 44)
    badge('ic_settings_addAccount', BLUE, ring_mark, 50)
    badge('ic_settings_releAccount', GREY, bar_mark, 60)
    badge('ic_navi_setting_connect', GREY, dot_mark, 44)
    badge('ic_default_player_80', GREY, ring_mark, 160)
    badge('ic_drop_clean', GREY, bar_mark, 40)
    badge('ic_drop_pair', GREY, tick_mark, 40)
    badge('ic_icon', BLUE, fish_mark, 118)


def zone_icons():
    for name, color in (('ic_extend_assitw', BLUE), ('ic_extend_clockin', GREEN),
                        ('ic_extend_diary', ORANGE), ('ic_extend_interest', RED),
                        ('ic_extend_joined', GREEN), ('ic_extend_mission', BLUE),
                        ('ic_extend_vote', ORANGE), ('ic_work_stydy', BLUE)):
        badge(name, color, dot_mark, 32)
    badge('ic_circle_noNew', GREY, bar_mark, 40)
    c = Canvas(750, 300)
    c.fill(rect(0, 0, 749, 299), hexc('#cfe8f7'))
    c.fill(rect(60, 110, 690, 190, 20), BLUE)
    c.save('ic_work_entity_banner@2x.png')


if __name__ == '__main__':
    me_icons()
    settings_icons()
    zone_icons()
