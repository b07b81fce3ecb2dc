#!/usr/bin/env python3
"""Draws the plain stand-in pictures of the chat's face boards: the emoji pack, the animated
stickers (still PNGs and small animated GIFs), the more-panel and pack tab icons in the folders the
boards read them from, and the board buttons. Run from the resources folder:
python3 tools/make_faceboard_standins.py"""
import os, struct, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ellipse, rect, poly, arc, hexc, face, fish, tile, delete_key

WHITE, DARK = hexc('#ffffff'), hexc('#21292c')
EXP = 'Expression.bundle/Expression/'
PALETTE = ['#16a8ef', '#59d7a9', '#ff9800', '#7d94f4', '#ff7573', '#43c6f3']


def fish_mark(bg):
    def draw(c):
        c.fill(poly([(14, 22), (14, 42), (24, 32)]), WHITE)
        c.fill(ellipse(36, 32, 14, 9), WHITE)
        c.fill(circle(42, 29, 2.2), hexc(bg))
    return draw


TILES = {
    'ic_chat_more_pic': ('#59d7a9', lambda c: (c.fill(rect(16, 20, 48, 44, 3), WHITE), c.fill(poly([(18, 42), (28, 30), (36, 38), (40, 34), (46, 42)]), hexc('#59d7a9')))),
    'ic_chat_more_video': ('#7d94f4', lambda c: c.fill(poly([(24, 18), (24, 46), (46, 32)]), WHITE)),
    'ic_chat_more_map': ('#ff7573', lambda c: (c.fill(circle(32, 26, 10), WHITE), c.fill(poly([(23, 30), (41, 30), (32, 48)]), WHITE), c.fill(circle(32, 26, 4), hexc('#ff7573')))),
    'ic_chat_more_card': ('#ffae20', lambda c: (c.fill(rect(14, 20, 50, 44, 4), WHITE), c.fill(circle(24, 30, 4), hexc('#ffae20')), c.fill(rect(32, 27, 46, 30), hexc('#ffae20')), c.fill(rect(32, 34, 42, 37), hexc('#ffae20')))),
    'ic_chat_more_trace': ('#81c026', lambda c: (c.fill(arc(32, 40, 16, 4, 180, 360), WHITE), c.fill(circle(16, 40, 4), WHITE), c.fill(circle(48, 40, 4), WHITE))),
    'ic_chat_more_shop': ('#16a8ef', fish_mark('#16a8ef')),
    'ic_chat_more_sence': ('#43c6f3', lambda c: (c.fill(poly([(12, 46), (26, 24), (36, 38), (42, 30), (52, 46)]), WHITE), c.fill(circle(44, 20, 4), WHITE))),
    'ic_chat_more_game': ('#ff9800', lambda c: (c.fill(rect(14, 24, 50, 42, 9), WHITE), c.fill(rect(20, 31, 30, 35), hexc('#ff9800')), c.fill(rect(23, 28, 27, 38), hexc('#ff9800')))),
    'ic_chat_more_collect': ('#f7dc26', lambda c: c.fill(poly([(32, 14), (37, 27), (51, 27), (40, 36), (44, 50), (32, 42), (20, 50), (24, 36), (13, 27), (27, 27)]), WHITE)),
    'ic_chat_game_poker': ('#f44336', lambda c: (c.fill(rect(20, 14, 44, 50, 4), WHITE), c.fill(poly([(32, 22), (40, 32), (32, 42), (24, 32)]), hexc('#f44336')))),
    'ic_chat_fish_favorite': ('#ff8381', fish_mark('#ff8381')),
    'ic_chat_fish_cate': ('#ffae20', fish_mark('#ffae20')),
    'ic_chat_fish_spot': ('#69d0d0', fish_mark('#69d0d0')),
}
# Where each board reads its picture: the more panel's items lie directly in Expression, pack
# entries in their own folder under it.
FOLDERS = {
    'ic_chat_more_pic': '', 'ic_chat_more_video': '', 'ic_chat_more_map': '', 'ic_chat_more_card': '',
    'ic_chat_more_trace': '', 'ic_chat_more_shop': '', 'ic_chat_more_sence': '',
    'ic_chat_more_game': '', 'ic_chat_more_collect': '', 'ic_chat_game_poker': 'Game/',
    'ic_chat_fish_favorite': 'Common/', 'ic_chat_fish_cate': 'Cate/', 'ic_chat_fish_spot': 'Spot/',
}


def gif(path, frames, w, h, delay_cs):
    """Writes RGBA frames (Canvas pixel lists) as a looping GIF with one transparent colour."""
    colours, index = [(0, 0, 0)], {}
    def key(px, k):
        if px[k + 3] < 128: return 0
        c = tuple(v // 8 * 8 for v in px[k:k + 3])
        if c not in index:
            if len(colours) >= 256: return min(range(1, 256), key=lambda i: sum((a - b) ** 2 for a, b in zip(colours[i], c)))
            index[c] = len(colours); colours.append(c)
        return index[c]
    coded = [[key(f, k) for k in range(0, w * h * 4, 4)] for f in frames]
    colours += [(0, 0, 0)] * (256 - len(colours))
    out = b'GIF89a' + struct.pack('<HHBBB', w, h, 0xF7, 0, 0) + b''.join(bytes(c) for c in colours)
    out += b'\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00'
    for pix in coded:
        out += b'\x21\xF9\x04\x09' + struct.pack('<H', delay_cs) + b'\x00\x00'
        out += b'\x2C' + struct.pack('<HHHHB', 0, 0, w, h, 0)
        # Nine-bit codes throughout: a clear code before the table would grow past 511 entries.
        codes, run = [256], 0
        for p in pix:
            if run == 254: codes.append(256); run = 0
            codes.append(p); run += 1
        codes.append(257)
        bits, nbits, data = 0, 0, bytearray()
        for c in codes:
            bits |= c << nbits; nbits += 9
            while nbits >= 8: data.append(bits & 0xFF); bits >>= 8; nbits -= 8
        if nbits: data.append(bits & 0xFF)
        out += b'\x08' + b''.join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255]) for i in range(0, len(data), 255)) + b'\x00'
    out += b'\x3B'
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(out)


def sticker_frame(i, f):
    c = Canvas(96, 96)
    col = hexc(PALETTE[(i - 1 + f) % 6])
    dy = (-6, 0, 6)[f]
    c.fill(poly([(14, 34 + dy), (14, 62 + dy), (32, 48 + dy)]), col)
    c.fill(ellipse(54, 48 + dy, 28, 18), col)
    c.fill(circle(68, 43 + dy, 4.5), WHITE)
    c.fill(circle(69, 43 + dy, 2.2), DARK)
    for k in range(f + 1):
        c.fill(circle(84, 24 - k * 8 + dy, 3 + k), hexc('#43c6f3', 200))
    return c


def main():
    for name, (bg, shape) in TILES.items():
        tile(EXP + FOLDERS[name] + name + '@2x.png', hexc(bg), shape)
    for i in range(1, 26): face(EXP + 'Tidemar/df%d@2x.png' % i, i)
    delete_key(EXP + 'Tidemar/chat_expression_delete_nor@2x.png')
    tile(EXP + 'Tidemar/ic_chat_animate_tidemar@2x.png', hexc('#f7dc26'),
         lambda c: (c.fill(circle(25, 28, 3), DARK), c.fill(circle(39, 28, 3), DARK), c.fill(arc(32, 32, 10, 3, 20, 160), DARK)))
    fish(EXP + 'Animate/ic_animate001@2x.png', hexc(PALETTE[0]))
    for i in range(1, 7):
        fish(EXP + 'Animate/PNG/ic_animate%03d@2x.png' % i, hexc(PALETTE[i - 1]))
        frames = [sticker_frame(i, f).px for f in range(3)]
        gif(EXP + 'Animate/GIF/ic_animate%03d@2x.gif' % i, frames, 96, 96, 20)
    # The empty catering-fish page: a plate with a question mark.
    c = Canvas(256, 256)
    c.fill(ellipse(128, 150, 110, 60), hexc('#eeeeee'))
    c.fill(ellipse(128, 150, 80, 40), WHITE)
    c.fill(arc(128, 96, 26, 9, 180, 405), hexc('#cccccc'))
    c.fill(rect(122, 118, 134, 140), hexc('#cccccc'))
    c.fill(circle(128, 156, 7), hexc('#cccccc'))
    c.save(EXP + 'Cate/ic_chat_fish_cateempty@2x.png')
    # Board buttons from the main resources.
    tile('ic_chat_more_add@2x.png', hexc('#eeeeee'),
         lambda c: (c.fill(rect(29, 16, 35, 48), hexc('#999999')), c.fill(rect(16, 29, 48, 35), hexc('#999999'))))
    c = Canvas(48, 48)
    c.fill(circle(24, 24, 15), hexc('#999999'))
    for k in range(8):
        import math
        a = k * math.pi / 4
        c.fill(circle(24 + 17 * math.cos(a), 24 + 17 * math.sin(a), 4.5), hexc('#999999'))
    c.fill(circle(24, 24, 6), WHITE)
    c.save('ic_chat_fish_setting@2x.png')


if __name__ == '__main__':
    main()
