#!/usr/bin/env python3
"""Draws the plain stand-in pictures of meeting people nearby: the photo wall's states, the
card and fish marks, in the manner of make_standins.py, under the names the screens use.
Run from the resources folder: python3 tools/make_brush_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, rect, circle, ring, poly, hexc

WHITE = hexc('#ffffff')
GREY = hexc('#d6d6d6')


def photo_state(name, mark, color):
    c = Canvas(120, 120)
    c.fill(rect(0, 0, 120, 120, 8), GREY)
    for shape in mark:
        c.fill(shape, color)
    c.save(name + '@2x.png')


def main():
    photo_state('ic_brush_pic_none', [rect(54, 36, 66, 84, 3), rect(36, 54, 84, 66, 3)], WHITE)
    photo_state('ic_brush_pic_loading', [ring(60, 60, 22, 5)], WHITE)
    photo_state('ic_brush_pic_failure', [circle(60, 60, 24)], hexc('#f44336'))
    c = Canvas(48, 36)
    c.fill(rect(0, 0, 48, 36, 5), hexc('#16a8ef'))
    c.fill(rect(6, 8, 22, 28, 3), WHITE)
    c.fill(rect(26, 10, 42, 14), WHITE)
    c.fill(rect(26, 20, 38, 24), WHITE)
    c.save('ic_brush_card@2x.png')
    c = Canvas(48, 32)
    c.fill(poly([(4, 16), (18, 4), (34, 8), (42, 16), (34, 24), (18, 28)]), hexc('#ff9800'))
    c.fill(poly([(40, 16), (48, 6), (48, 26)]), hexc('#ff9800'))
    c.save('ic_brush_fish@2x.png')


if __name__ == '__main__':
    main()
