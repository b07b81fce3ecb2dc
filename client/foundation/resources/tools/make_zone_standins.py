#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the zone feed's more-operations panel and of the
fish-cost check box, in the manner of make_standins.py, under the names the feed
uses. Run from the resources folder: python3 tools/make_zone_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, rect, poly, hexc

WHITE = hexc('#ffffff')
RED = hexc('#f44336')
GREY = hexc('#999999')


def panel_icons():
    # "送鱼": a fish; "删除": a bin.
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
    # The ticked check box of a confirmation.
    c = Canvas(44, 44)
    c.fill(circle(22, 22, 19), RED)
    c.fill(poly([(12, 22), (19, 29), (33, 14), (36, 17), (19, 35), (9, 25)]), WHITE)
    c.save('ic_check_red_sel@2x.png')


if __name__ == '__main__':
    panel_icons()
