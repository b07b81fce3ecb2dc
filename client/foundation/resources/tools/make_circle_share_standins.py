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


def template_picture():
    # The template post's picture: a tall card with a fish.
    c = Canvas(114, 200)
    c.fill(rect(0, 0, 114, 200, 8), SKY)
    c.fill(poly([(20, 100), (50, 80), (84, 86), (96, 100), (84, 114), (50, 120)]), WATER)
    c.fill(poly([(18, 100), (4, 86), (4, 114)]), WATER)
    c.save('ic_circle_temp1@2x.png')


def editor_marks():
    grey = hexc('#cccccc')
    # The add tile: a plus in a light square.
    c = Canvas(120, 120)
    c.fill(rect(6, 6, 114, 114, 6), hexc('#f0f0f0'))
    c.fill(rect(56, 30, 64, 90), grey)
    c.fill(rect(30, 56, 90, 64), grey)
    c.save('ic_circle_publish_add@2x.png')
    # The delete mark: a red disc with a bar.
    c = Canvas(30, 30)
    c.fill(circle(15, 15, 14), hexc('#f44336'))
    c.fill(rect(7, 13, 23, 17), WHITE)
    c.save('ic_circle_publish_del@2x.png')
    # The new-picture corner.
    c = Canvas(60, 60)
    c.fill(poly([(60, 0), (60, 60), (0, 60)]), SUN)
    c.fill(circle(44, 44, 6), WHITE)
    c.save('ic_circle_publish_new@2x.png')


def location_mark():
    c = Canvas(40, 40)
    c.fill(circle(20, 15, 11), WATER)
    c.fill(poly([(10, 19), (30, 19), (20, 36)]), WATER)
    c.fill(circle(20, 15, 4.5), WHITE)
    c.save('ic_extend_location@2x.png')


def navi_clean():
    # The clear button of a list: a bin in the bar's white.
    c = Canvas(44, 44)
    c.fill(rect(11, 12, 33, 15), WHITE)
    c.fill(rect(18, 8, 26, 12, 1), WHITE)
    c.fill(poly([(13, 17), (31, 17), (29, 36), (15, 36)]), WHITE)
    c.save('ic_navi_clean@2x.png')


def composer_rows():
    """The composer's row marks: the disclosure arrow, the honor level and audience, the company."""
    grey = hexc('#c7c7cc')
    c = Canvas(16, 28)
    c.fill(poly([(3, 4), (13, 14), (3, 24), (3, 20), (9, 14), (3, 8)]), grey)
    c.save('ic_arrow_right@2x.png')
    c = Canvas(40, 40)
    c.fill(poly([(20, 2), (25, 14), (38, 14), (28, 22), (32, 36), (20, 28), (8, 36), (12, 22),
                 (2, 14), (15, 14)]), SUN)
    c.save('ic_honor_level@2x.png')
    c = Canvas(40, 40)
    c.fill(lambda x, y: ((x - 20) / 18) ** 2 + ((y - 20) / 11) ** 2 <= 1, WATER)
    c.fill(circle(20, 20, 6), WHITE)
    c.save('ic_honor_see@2x.png')
    c = Canvas(40, 40)
    c.fill(rect(6, 10, 34, 36, 3), GREEN)
    c.fill(rect(12, 4, 28, 10, 2), GREEN)
    for x in (11, 19, 27):
        c.fill(rect(x, 16, x + 4, 30), WHITE)
    c.save('ic_work_company_detail@2x.png')


if __name__ == '__main__':
    navi_clean()
    sample_picture()
    template_picture()
    editor_marks()
    location_mark()
    composer_rows()
