#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the circle's share, favourites and picture-editor
screens, in the manner of make_standins.py, under the names those screens use. Run from the
resources folder: python3 tools/make_circle_share_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, rect, poly, hexc

WHITE = hexc('#ffffff')
SKY = hexc('#bfe3f7')
WATER = hexc('#16a8ef')
GREEN = hexc('#7cb342')
SUN = hexc('#ff9800')


def sample_picture():
    # A sample photo: sky, sun, a hill and the water.
    c = Canvas(120, 120)
    c.fill(rect(0, 0, 120, 120), SKY)
    c.fill(circle(88, 30, 12), SUN)
    c.fill(poly([(0, 80), (40, 44), (80, 80)]), GREEN)
    c.fill(rect(0, 80, 120, 120), WATER)
    c.fill(poly([(30, 100), (44, 92), (62, 96), (70, 100), (62, 104), (44, 108)]), WHITE)
    c.save('ic_circle_temp@2x.png')


if __name__ == '__main__':
    sample_picture()
