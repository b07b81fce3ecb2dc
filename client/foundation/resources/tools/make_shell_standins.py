#!/usr/bin/env python3
"""Draws the shell's plain stand-in pictures (tab icons and bar buttons), in the manner of
make_standins.py. Run from the resources folder: python3 tools/make_shell_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ring, ellipse, rect, poly, arc, hexc

# Looked up by name in the main bundle.
IMG = ''

def icon(name, color, shape, size=50):
    c = Canvas(size, size)
    shape(c, hexc(color))
    c.save(IMG + name + '@2x.png')

def msg(c, col):
    c.fill(rect(7, 10, 43, 34, 8), col)
    c.fill(poly([(14, 33), (14, 43), (24, 33)]), col)

def work(c, col):
    c.fill(rect(6, 16, 44, 42, 4), col)
    c.fill(rect(18, 9, 32, 18, 3), col)

def center(c, col):
    c.fill(ring(25, 25, 19, 4), col)
    c.fill(circle(25, 25, 8), col)

def ocean(c, col):
    c.fill(poly([(6, 16), (6, 34), (16, 25)]), col)
    c.fill(ellipse(30, 25, 15, 10), col)

def own(c, col):
    c.fill(circle(25, 17, 9), col)
    c.fill(ellipse(25, 42, 17, 11), col)

def main():
    for name, shape, sel in (('msg', msg, '#16a8ef'), ('work', work, '#16a8ef'),
                             ('center', center, '#ff9800'), ('ocean', ocean, '#16a8ef'),
                             ('own', own, '#16a8ef'), ('clive', center, '#ff9800')):
        icon('ic_navb_%s_nor' % name, '#ffffff', shape)
        icon('ic_navb_%s_sel' % name, sel, shape)
    white = hexc('#ffffff')
    c = Canvas(24, 44)
    c.fill(poly([(16, 12), (19, 15), (12, 22), (19, 29), (16, 32), (6, 22)]), white)
    c.save(IMG + 'ic_navi_back@2x.png')
    c = Canvas(44, 44)
    for y in (12, 21, 30):
        c.fill(rect(10, y, 34, y + 3, 1.5), white)
    c.save(IMG + 'ic_navi_left_entry@2x.png')

if __name__ == '__main__':
    main()
