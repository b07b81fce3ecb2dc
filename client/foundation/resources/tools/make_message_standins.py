#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the message model (session icons, pond and drop
pictures of event cards), in the manner of make_standins.py, under the names the message model
uses. Run from the resources folder: python3 tools/make_message_standins.py"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ellipse, rect, poly, hexc

WHITE = hexc('#ffffff')

# Session icons: a coloured disc with a white mark, one colour per kind.
SESSIONS = {
    'ic_session_barb': '#16a8ef', 'ic_session_brush': '#81c026', 'ic_session_diary': '#ffae20',
    'ic_session_file': '#43c6f3', 'ic_session_food': '#ff7573', 'ic_session_friend': '#59d7a9',
    'ic_session_game': '#7d94f4', 'ic_session_gift': '#ff8381', 'ic_session_home': '#69d0d0',
    'ic_session_luck': '#f7dc26', 'ic_session_mall': '#ff9800', 'ic_session_market': '#e28701',
    'ic_session_present': '#f44336', 'ic_session_room': '#1fa4ff',
    'ic_session_room_assistant': '#16a8ef', 'ic_session_system': '#999999',
    'ic_session_work': '#21292c', 'ic_chat_input_expression_def': '#fab91c',
}


def session(name, color):
    c = Canvas(80, 80)
    c.fill(circle(40, 40, 38), hexc(color))
    c.fill(rect(22, 26, 58, 50, 8), WHITE)
    c.fill(poly([(30, 48), (30, 60), (42, 48)]), WHITE)
    c.fill(rect(29, 34, 51, 37), hexc(color))
    c.fill(rect(29, 40, 45, 43), hexc(color))
    c.save(name + '@2x.png')


def fish_card(name, body, mark):
    c = Canvas(96, 96)
    c.fill(rect(2, 2, 94, 94, 14), hexc(body))
    c.fill(poly([(16, 34), (16, 62), (32, 48)]), WHITE)
    c.fill(ellipse(54, 48, 26, 16), WHITE)
    c.fill(circle(66, 44, 3.5), hexc(body))
    mark(c)
    c.save(name + '@2x.png')


# Wave tools of tide posts: a coloured tile with one white mark per tool, by kind.
TIDE_TOOLS = {
    'ic_tide_poker': '#7d94f4', 'ic_tide_wind': '#69d0d0', 'ic_tide_water': '#16a8ef',
    'ic_tide_string': '#e28701', 'ic_tide_leather': '#ff8381', 'ic_tide_air': '#43c6f3',
    'ic_tide_oil': '#21292c', 'ic_tide_bait': '#81c026', 'ic_tide_glue': '#ffae20',
    'ic_tide_GB': '#59d7a9', 'ic_tide_PZ': '#59d7a9', 'ic_tide_LZ': '#59d7a9',
    'ic_tide_YZ': '#59d7a9', 'ic_tide_TuanZ': '#59d7a9', 'ic_tide_LVZ': '#59d7a9',
    'ic_tide_SZ': '#59d7a9', 'ic_tide_JZ': '#59d7a9', 'ic_tide_SL': '#59d7a9',
    'ic_tide_ZD': '#f44336', 'ic_tide_DL': '#f44336', 'ic_tide_JQ': '#ff9800',
}


def tide_tool(name, color, rank):
    c = Canvas(64, 64)
    c.fill(rect(2, 2, 62, 62, 12), hexc(color))
    c.fill(circle(32, 32, 14), WHITE)
    for k in range(rank):
        c.fill(rect(12 + k * 5, 52, 15 + k * 5, 58), WHITE)
    c.save(name + '@2x.png')


# Chat cards: placeholders, badges and card marks.
def chat_cards():
    def tile(name, size, bg, mark):
        c = Canvas(size, size)
        c.fill(rect(0, 0, size, size, 0), hexc(bg))
        mark(c, size)
        c.save(name + '@2x.png')

    def badge(name, color):
        c = Canvas(30, 30)
        c.fill(circle(15, 15, 14), hexc(color))
        c.fill(rect(13, 6, 17, 18), WHITE)
        c.fill(rect(13, 21, 17, 25), WHITE)
        c.save(name + '@2x.png')

    badge('ic_info_re_done', '#f44336')
    tile('ic_default_imgp', 120, '#dcdee2',
         lambda c, s: c.fill(poly([(18, 90), (48, 54), (72, 78), (86, 66), (102, 90)]),
                             hexc('#b4b8be')))
    tile('ic_default_imgf', 120, '#e6dede',
         lambda c, s: (c.fill(poly([(40, 34), (86, 80), (80, 86), (34, 40)]), hexc('#c87878')),
                       c.fill(poly([(80, 34), (86, 40), (40, 86), (34, 80)]), hexc('#c87878'))))
    c = Canvas(60, 60)
    c.fill(circle(30, 30, 29), hexc('#333333', 115))
    c.fill(poly([(24, 18), (44, 30), (24, 42)]), WHITE)
    c.save('ic_board_video@2x.png')
    c = Canvas(80, 80)
    c.fill(rect(0, 0, 80, 80, 8), hexc('#16a8ef'))
    c.fill(rect(14, 32, 46, 48, 8), WHITE)
    c.fill(rect(20, 36, 40, 44, 4), hexc('#16a8ef'))
    c.fill(rect(34, 32, 66, 48, 8), WHITE)
    c.fill(rect(40, 36, 60, 44, 4), hexc('#16a8ef'))
    c.save('ic_board_url@2x.png')
    for name, color in (('ic_default_file_unknow', '#8ca0b9'), ('ic_default_file_pc', '#7d94f4'),
                        ('ic_default_file_client', '#59d7a9')):
        c = Canvas(108, 108)
        c.fill(poly([(20, 0), (66, 0), (88, 22), (88, 108), (20, 108)]), hexc(color))
        c.fill(poly([(66, 0), (88, 22), (66, 22)]), WHITE)
        c.fill(rect(34, 50, 74, 56), WHITE)
        c.fill(rect(34, 66, 74, 72), WHITE)
        c.save(name + '@2x.png')
    for name, color in (('ic_board_car_safe', '#81c026'), ('ic_board_car_water', '#16a8ef')):
        c = Canvas(48, 48)
        c.fill(rect(4, 18, 44, 36, 6), hexc(color))
        c.fill(rect(12, 10, 34, 20, 4), hexc(color))
        c.fill(circle(14, 38, 5), hexc('#333333'))
        c.fill(circle(34, 38, 5), hexc('#333333'))
        c.save(name + '@2x.png')
    c = Canvas(32, 32)
    c.fill(poly([(8, 4), (26, 16), (8, 28)]), hexc('#999999'))
    c.save('ic_board_pool_arrow@2x.png')
    # Voice cards: a speaker with its waves, pointing the way the bubble opens.
    for side in ('in', 'out'):
        for mode in ('micro', 'speaker'):
            c = Canvas(56, 46)
            color = hexc('#ffffff') if side == 'out' else hexc('#333333')
            mirror = (lambda x: 56 - x) if side == 'in' else (lambda x: x)
            cx = mirror(40)
            c.fill(circle(cx, 23, 4), color)
            for r in (12, 20):
                ring_x = cx
                c.fill(lambda x, y, r=r, rx=ring_x: (r - 3) ** 2 <= (x - rx) ** 2 + (y - 23) ** 2
                       <= r * r and ((x < rx) if side == 'out' else (x > rx))
                       and abs(y - 23) < abs(x - rx) * 1.2, color)
            c.save('ic_chat_audio_%s_%s@2x.png' % (side, mode))


def main():
    for name, color in SESSIONS.items():
        session(name, color)
    for rank, (name, color) in enumerate(TIDE_TOOLS.items()):
        tide_tool(name, color, rank % 9)
    dark = hexc('#333333')
    fish_card('ic_board_pool_bomb', '#f44336', lambda c: c.fill(circle(78, 20, 10), dark))
    fish_card('ic_board_pool_escape', '#999999',
              lambda c: c.fill(poly([(74, 12), (90, 20), (74, 28)]), WHITE))
    fish_card('ic_board_pool_free', '#59d7a9', lambda c: c.fill(circle(80, 18, 8), WHITE))
    fish_card('ic_pond_bait_187', '#e28701', lambda c: c.fill(circle(80, 78, 8), WHITE))
    for name in ('ic_dropping', 'ic_dropping0265'):
        fish_card(name, '#ff9800', lambda c: None)
    for level in list(range(9)):
        c = Canvas(96, 96)
        c.fill(rect(44, 6, 52, 90, 3), hexc('#7d94f4'))
        for k in range(level):
            c.fill(circle(60 + (k % 3) * 10, 20 + (k // 3) * 12, 4), hexc('#ffae20'))
        c.save('ic_pond_lv%03d_room@2x.png' % level)
    chat_cards()


if __name__ == '__main__':
    main()
