#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the personal centre: the voice-note panel's pause and
volume marks, in the manner of make_standins.py, under the names the screens use.
Run from the resources folder: python3 tools/make_centre_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, rect, hexc

BLUE = hexc('#16a8ef')


def pause():
    """Two blue bars either side of the small square the button shrinks to."""
    c = Canvas(50, 50)
    c.fill(rect(6, 12, 12, 38, 2), BLUE)
    c.fill(rect(38, 12, 44, 38, 2), BLUE)
    c.save('ic_center_pause@2x.png')


def vol():
    """Three bars rising to the right, as a sound level mark."""
    c = Canvas(34, 10)
    for i, h in enumerate((4, 7, 10)):
        x = 4 + i * 10
        c.fill(rect(x, 10 - h, x + 5, 10, 1), BLUE)
    c.save('ic_center_vol@2x.png')


def main():
    pause()
    vol()


if __name__ == '__main__':
    main()
