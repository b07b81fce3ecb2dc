#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the zone feed (the post drop menu, the more-operations
panel and the fish-cost check box), in the manner of make_standins.py, under the names the feed
uses. Run from the resources folder: python3 tools/make_zone_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ring, rect, poly, hexc

WHITE = hexc('#ffffff')
DARK = hexc('#4c4c4c')
RED = hexc('#f44336')
GREY = hexc('#999999')


def drop_menu():
    # The panel's background: a dark body with a point on its right, stretched between caps;
    # the point sits in the top cap so that stretching leaves it whole.
    c = Canvas(40, 28)
    c.fill(rect(0, 0, 31, 28, 6), DARK)
    c.fill(poly([(30, 2), (39, 7), (30, 12)]), DARK)
    c.save('ic_circle_drop_left@2x.png')
    # The operations: like (a heart), assist (a star), comment (a speech bubble).
    c = Canvas(44, 44)
    for shape in (circle(15, 17, 8), circle(29, 17, 8), poly([(7.5, 20), (36.5, 20), (22, 36)])):
        c.fill(shape, WHITE)
    c.save('ic_circle_dropleft_feed@2x.png')
    c = Canvas(44, 44)
    c.fill(poly([(22, 4), (27, 17), (40, 17), (29, 25), (33, 39), (22, 30), (11, 39), (15, 25),
                 (4, 17), (17, 17)]), WHITE)
    c.save('ic_circle_dropleft_assist@2x.png')
    c = Canvas(44, 44)
    c.fill(rect(4, 7, 40, 31, 6), WHITE)
    c.fill(poly([(12, 30), (21, 30), (11, 39)]), WHITE)
    c.save('ic_circle_dropleft_comment@2x.png')


def panel_icons():
    # "送鱼": a fish; "删除": a bin; a disabled entry: three dots.
    c = Canvas(60, 60)
    c.fill(poly([(10, 30), (24, 19), (42, 22), (50, 30), (42, 38), (24, 41)]), hexc('#16a8ef'))
    c.fill(poly([(8, 30), (2, 21), (2, 39)]), hexc('#16a8ef'))
    c.fill(circle(41, 28, 2.5), WHITE)
    c.save('ic_circle_more_sendFish@2x.png')
    c = Canvas(60, 60)
    c.fill(rect(16, 18, 44, 22), GREY)
    c.fill(rect(25, 13, 35, 18, 2), GREY)
    c.fill(poly([(18, 24), (42, 24), (39, 48), (21, 48)]), GREY)
    c.save('ic_circle_more_delete@2x.png')
    c = Canvas(60, 60)
    for x in (18, 30, 42):
        c.fill(circle(x, 30, 4), GREY)
    c.save('ic_circle_more@2x.png')
    # The ticked check box of a confirmation.
    c = Canvas(44, 44)
    c.fill(circle(22, 22, 19), RED)
    c.fill(poly([(12, 22), (19, 29), (33, 14), (36, 17), (19, 35), (9, 25)]), WHITE)
    c.save('ic_check_red_sel@2x.png')


if __name__ == '__main__':
    drop_menu()
    panel_icons()
