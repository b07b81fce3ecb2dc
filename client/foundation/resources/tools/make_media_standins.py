#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the video recorder, its preview and the video player,
in the manner of make_standins.py, under the names those screens use.
Run from the resources folder: python3 tools/make_media_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ring, rect, poly, hexc

WHITE = hexc('#ffffff')
RED = hexc('#f04a3c')
BLUE = hexc('#3696eb')
GREY = hexc('#bbbbbb')

def icon(name, w, h, shapes):
    c = Canvas(w, h)
    for inside, color in shapes:
        c.fill(inside, color)
    c.save(name + '@2x.png')

# Recorder: the record button (idle and held), delete (normal and marked), next, camera, focus.
icon('ic_chat_video_record_def', 104, 56, [(ring(52, 28, 27, 4), WHITE), (circle(52, 28, 19), RED)])
icon('ic_chat_video_record_pre', 104, 56, [(ring(52, 28, 27, 2), WHITE), (circle(52, 28, 24), RED)])
for name, color in (('ic_chat_video_delete', WHITE), ('ic_chat_video_deleteex', RED)):
    icon(name, 56, 56, [(poly([(6, 28), (20, 12), (50, 12), (50, 44), (20, 44)]), color),
                        (poly([(27, 20), (31, 20), (43, 36), (39, 36)]), hexc('#383838')),
                        (poly([(39, 20), (43, 20), (31, 36), (27, 36)]), hexc('#383838'))])
icon('ic_chat_video_next', 56, 56, [(circle(28, 28, 24), BLUE),
                                    (poly([(21, 15), (39, 28), (21, 41)]), WHITE)])
icon('ic_chat_video_change_camera', 60, 60, [(rect(8, 18, 52, 48, 5), WHITE),
                                             (rect(22, 12, 38, 20, 2), WHITE),
                                             (circle(30, 33, 9), hexc('#2a2f33')),
                                             (circle(30, 33, 5), WHITE)])
icon('ic_chat_video_focus', 160, 160, [(lambda x, y: (4 <= x <= 156 and 4 <= y <= 156) and not
                                        (8 <= x <= 152 and 8 <= y <= 152), hexc('#f5c518'))])
# Preview: save and send (its play button is drawn with the other stand-ins).
icon('ic_chat_video_save', 56, 56, [(rect(25, 8, 31, 34), WHITE),
                                    (poly([(14, 26), (42, 26), (28, 40)]), WHITE),
                                    (rect(10, 44, 46, 48), WHITE)])
icon('ic_chat_video_send', 56, 56, [(poly([(6, 26), (50, 8), (34, 50), (26, 32)]), BLUE),
                                    (poly([(26, 32), (50, 8), (30, 30)]), WHITE)])
# Player: play and pause of the bar, and the slider's thumb.
icon('ic_video_player_play', 60, 60, [(poly([(18, 12), (48, 30), (18, 48)]), WHITE)])
icon('ic_video_player_pause', 60, 60, [(rect(16, 12, 25, 48), WHITE), (rect(35, 12, 44, 48), WHITE)])
icon('ic_video_player_thumb', 28, 28, [(circle(14, 14, 12), WHITE), (circle(14, 14, 5), GREY)])
# The library grid's unticked check mark and video mark are drawn by make_standins.py.
