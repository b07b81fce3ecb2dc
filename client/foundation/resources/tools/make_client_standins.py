#!/usr/bin/env python3
"""Draws the rest of the client's plain stand-in pictures (account screens, shell tabs, branch
tiles, side panel, web menus, default faces, error states, intro pages), in the manner of
make_standins.py, under the names the client code uses. Run from the resources folder:
python3 tools/make_client_standins.py"""
import math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ring, ellipse, rect, poly, arc, hexc, check_mark

WHITE, DARK, BLUE = hexc('#ffffff'), hexc('#333333'), hexc('#16a8ef')
LOGIN = hexc('#159fe3')
GREY, PALE, LIGHT = hexc('#999999'), hexc('#c7c7c7'), hexc('#d7d7d7')
ISSUER = 'Issuer.bundle/Images/'


class Pic(Canvas):
    """A canvas whose shapes carry their bounds, so big pictures draw in reasonable time."""

    def put(self, shape, color, ss=4):
        inside, (x0, y0, x1, y1) = shape
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(x1) + 2), min(self.h, int(y1) + 2)
        self.fill(inside, color, ss, (x0, y0, x1, y1))

    def flat(self, color):
        for k in range(0, len(self.px), 4): self.px[k:k + 4] = list(color)

    def vgrad(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = [int(round(top[i] + (bottom[i] - top[i]) * t)) for i in range(4)]
            for x in range(self.w):
                k = (y * self.w + x) * 4
                self.px[k:k + 4] = c


# Shapes with their bounds.
def C(cx, cy, r): return circle(cx, cy, r), (cx - r, cy - r, cx + r, cy + r)
def O(cx, cy, r, t): return ring(cx, cy, r, t), (cx - r, cy - r, cx + r, cy + r)
def E(cx, cy, rx, ry): return ellipse(cx, cy, rx, ry), (cx - rx, cy - ry, cx + rx, cy + ry)
def R(x0, y0, x1, y1, rad=0): return rect(x0, y0, x1, y1, rad), (x0, y0, x1, y1)
def P(pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return poly(pts), (min(xs), min(ys), max(xs), max(ys))
def A(cx, cy, r, t, a0, a1): return arc(cx, cy, r, t, a0, a1), (cx - r, cy - r, cx + r, cy + r)
def L(x0, y0, x1, y1, t):
    """A stroke with round ends."""
    l = math.hypot(x1 - x0, y1 - y0) or 1
    nx, ny = -(y1 - y0) / l * t / 2, (x1 - x0) / l * t / 2
    body = poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    e0, e1 = circle(x0, y0, t / 2), circle(x1, y1, t / 2)
    return (lambda x, y: body(x, y) or e0(x, y) or e1(x, y),
            (min(x0, x1) - t, min(y0, y1) - t, max(x0, x1) + t, max(y0, y1) + t))
def RO(x0, y0, x1, y1, rad, t):
    """The outline of a rounded rectangle."""
    outer, inner = rect(x0, y0, x1, y1, rad), rect(x0 + t, y0 + t, x1 - t, y1 - t, max(0, rad - t))
    return (lambda x, y: outer(x, y) and not inner(x, y)), (x0, y0, x1, y1)


class Shifted:
    """Draws glyphs made at (0, 0) into `c` at (dx, dy), with `ss` samples when given."""

    def __init__(self, c, dx, dy, ss=None):
        self.c, self.dx, self.dy, self.ss = c, dx, dy, ss

    def put(self, shape, color, ss=4):
        f, (x0, y0, x1, y1) = shape
        dx, dy = self.dx, self.dy
        self.c.put((lambda x, y: f(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy)), color,
                   self.ss or ss)


def save(c, name, folder=''):
    c.save(folder + name + '.png')


def tick(c, cx, cy, k, t, color):
    c.put(L(cx - k, cy, cx - k * 0.3, cy + k * 0.7, t), color)
    c.put(L(cx - k * 0.3, cy + k * 0.7, cx + k, cy - k * 0.7, t), color)


def chevron(c, x, cy, k, t, color, left=True):
    d = -k if left else k
    c.put(L(x, cy, x - d, cy - k, t), color)
    c.put(L(x, cy, x - d, cy + k, t), color)


# ---- glyphs, each drawn into a square of side s at (0, 0) ----

def g_person(c, s, col):
    c.put(C(s * .5, s * .33, s * .18), col)
    c.put(P([(s * .18, s * .9), (s * .24, s * .62), (s * .5, s * .55), (s * .76, s * .62), (s * .82, s * .9)]), col)

def g_people(c, s, col):
    for cx in (s * .36, s * .66):
        c.put(C(cx, s * .34, s * .13), col)
        c.put(E(cx, s * .78, s * .2, s * .2), col)

def g_lock(c, s, col):
    c.put(O(s * .5, s * .38, s * .2, s * .07), col)
    c.put(R(s * .22, s * .42, s * .78, s * .88, s * .06), col)

def g_fish(c, s, col):
    c.put(P([(s * .1, s * .3), (s * .1, s * .7), (s * .32, s * .5)]), col)
    c.put(E(s * .58, s * .5, s * .3, s * .2), col)

def g_house(c, s, col):
    c.put(P([(s * .5, s * .12), (s * .9, s * .48), (s * .1, s * .48)]), col)
    c.put(R(s * .2, s * .46, s * .8, s * .88), col)

def g_building(c, s, col):
    c.put(R(s * .22, s * .12, s * .62, s * .9), col)
    c.put(R(s * .6, s * .4, s * .82, s * .9), col)

def g_flag(c, s, col):
    c.put(R(s * .24, s * .12, s * .3, s * .9), col)
    c.put(P([(s * .3, s * .14), (s * .8, s * .3), (s * .3, s * .46)]), col)

def g_car(c, s, col):
    c.put(R(s * .1, s * .45, s * .9, s * .72, s * .06), col)
    c.put(P([(s * .22, s * .46), (s * .32, s * .26), (s * .68, s * .26), (s * .78, s * .46)]), col)
    for cx in (s * .3, s * .7): c.put(C(cx, s * .74, s * .1), col)

def g_ring(c, s, col): c.put(O(s * .5, s * .5, s * .36, s * .1), col)

def g_star(c, s, col):
    pts = []
    for i in range(10):
        r = s * (.4 if i % 2 == 0 else .17)
        a = math.radians(-90 + 36 * i)
        pts.append((s * .5 + r * math.cos(a), s * .52 + r * math.sin(a)))
    c.put(P(pts), col)

def g_heart(c, s, col):
    c.put(C(s * .35, s * .38, s * .17), col)
    c.put(C(s * .65, s * .38, s * .17), col)
    c.put(P([(s * .19, s * .45), (s * .81, s * .45), (s * .5, s * .85)]), col)

def g_tree(c, s, col):
    c.put(P([(s * .5, s * .1), (s * .82, s * .62), (s * .18, s * .62)]), col)
    c.put(R(s * .44, s * .6, s * .56, s * .9), col)

def g_bridge(c, s, col):
    c.put(A(s * .5, s * .8, s * .4, s * .1, 180, 360), col)
    c.put(R(s * .06, s * .76, s * .94, s * .84), col)

def g_road(c, s, col):
    c.put(P([(s * .38, s * .1), (s * .62, s * .1), (s * .86, s * .9), (s * .14, s * .9)]), col)

def g_bowl(c, s, col):
    c.put(A(s * .5, s * .42, s * .38, s * .38, 0, 180), col)
    c.put(R(s * .1, s * .4, s * .9, s * .46), col)

def g_book(c, s, col):
    c.put(P([(s * .1, s * .2), (s * .48, s * .28), (s * .48, s * .86), (s * .1, s * .78)]), col)
    c.put(P([(s * .52, s * .28), (s * .9, s * .2), (s * .9, s * .78), (s * .52, s * .86)]), col)

def g_gear(c, s, col):
    for i in range(8):
        a = math.radians(45 * i)
        c.put(L(s * .5, s * .5, s * .5 + s * .38 * math.cos(a), s * .5 + s * .38 * math.sin(a), s * .14), col)
    c.put(C(s * .5, s * .5, s * .28), col)

def g_mountain(c, s, col):
    c.put(P([(s * .05, s * .85), (s * .38, s * .25), (s * .58, s * .55), (s * .7, s * .4), (s * .95, s * .85)]), col)

def g_wave(c, s, col):
    for k in range(2):
        y = s * (.4 + .25 * k)
        c.put(A(s * .3, y, s * .2, s * .08, 180, 360), col)
        c.put(A(s * .7, y, s * .2, s * .08, 0, 180), col)

def g_sun(c, s, col):
    c.put(C(s * .5, s * .5, s * .2), col)
    for i in range(8):
        a = math.radians(45 * i)
        c.put(L(s * .5 + s * .3 * math.cos(a), s * .5 + s * .3 * math.sin(a),
                s * .5 + s * .42 * math.cos(a), s * .5 + s * .42 * math.sin(a), s * .07), col)

def g_ticket(c, s, col):
    c.put(R(s * .1, s * .28, s * .9, s * .72, s * .06), col)

def g_bag(c, s, col):
    c.put(R(s * .18, s * .34, s * .82, s * .88, s * .05), col)
    c.put(A(s * .5, s * .36, s * .18, s * .06, 180, 360), col)

def g_cart(c, s, col):
    c.put(P([(s * .12, s * .22), (s * .86, s * .3), (s * .78, s * .62), (s * .26, s * .62)]), col)
    for cx in (s * .32, s * .72): c.put(C(cx, s * .78, s * .08), col)

def g_tower(c, s, col):
    c.put(P([(s * .5, s * .08), (s * .7, s * .9), (s * .3, s * .9)]), col)

def g_temple(c, s, col):
    c.put(P([(s * .1, s * .36), (s * .5, s * .12), (s * .9, s * .36)]), col)
    c.put(R(s * .2, s * .38, s * .8, s * .88), col)

def g_net(c, s, col):
    for k in range(3):
        c.put(L(s * (.2 + .3 * k), s * .15, s * (.2 + .3 * k), s * .85, s * .06), col)
        c.put(L(s * .15, s * (.2 + .3 * k), s * .85, s * (.2 + .3 * k), s * .06), col)

def g_cake(c, s, col):
    c.put(R(s * .16, s * .5, s * .84, s * .86, s * .05), col)
    c.put(R(s * .26, s * .3, s * .74, s * .52, s * .05), col)
    c.put(C(s * .5, s * .2, s * .06), col)

def g_foot(c, s, col):
    c.put(E(s * .38, s * .6, s * .12, s * .22), col)
    c.put(E(s * .64, s * .4, s * .12, s * .22), col)

def g_scale(c, s, col):
    c.put(R(s * .47, s * .15, s * .53, s * .85), col)
    c.put(R(s * .15, s * .24, s * .85, s * .3), col)
    for cx in (s * .25, s * .75): c.put(A(cx, s * .46, s * .14, s * .05, 0, 180), col)

def g_paper(c, s, col):
    c.put(R(s * .2, s * .12, s * .8, s * .88, s * .05), col)

def g_plus(c, s, col):
    c.put(L(s * .5, s * .2, s * .5, s * .8, s * .1), col)
    c.put(L(s * .2, s * .5, s * .8, s * .5, s * .1), col)

def g_search(c, s, col):
    c.put(O(s * .42, s * .42, s * .26, s * .08), col)
    c.put(L(s * .62, s * .62, s * .84, s * .84, s * .1), col)

def g_help(c, s, col):
    c.put(O(s * .5, s * .5, s * .4, s * .08), col)
    c.put(A(s * .5, s * .4, s * .14, s * .07, 180, 405), col)
    c.put(C(s * .5, s * .72, s * .05), col)

def g_share(c, s, col):
    for (x, y) in ((s * .72, s * .22), (s * .28, s * .5), (s * .72, s * .78)): c.put(C(x, y, s * .11), col)
    c.put(L(s * .28, s * .5, s * .72, s * .22, s * .06), col)
    c.put(L(s * .28, s * .5, s * .72, s * .78, s * .06), col)

def g_order(c, s, col):
    c.put(RO(s * .2, s * .12, s * .8, s * .88, s * .05, s * .07), col)
    for k in range(3): c.put(L(s * .32, s * (.34 + .16 * k), s * .68, s * (.34 + .16 * k), s * .06), col)

def g_refresh(c, s, col):
    c.put(A(s * .5, s * .5, s * .34, s * .09, 40, 340), col)
    c.put(P([(s * .7, s * .16), (s * .9, s * .34), (s * .64, s * .42)]), col)

def g_scan(c, s, col):
    t = s * .07
    for (x, y, dx, dy) in ((.15, .15, 1, 1), (.85, .15, -1, 1), (.15, .85, 1, -1), (.85, .85, -1, -1)):
        c.put(L(s * x, s * y, s * (x + .22 * dx), s * y, t), col)
        c.put(L(s * x, s * y, s * x, s * (y + .22 * dy), t), col)
    c.put(L(s * .22, s * .5, s * .78, s * .5, t), col)

def g_copy(c, s, col):
    c.put(RO(s * .14, s * .1, s * .62, s * .66, s * .05, s * .07), col)
    c.put(RO(s * .38, s * .34, s * .86, s * .9, s * .05, s * .07), col)

def g_finish(c, s, col): tick(c, s * .5, s * .5, s * .3, s * .1, col)

def g_globe(c, s, col):
    c.put(O(s * .5, s * .5, s * .38, s * .07), col)
    c.put(L(s * .12, s * .5, s * .88, s * .5, s * .06), col)
    outer, inner = ellipse(s * .5, s * .5, s * .18, s * .38), ellipse(s * .5, s * .5, s * .11, s * .31)
    c.put((lambda x, y: outer(x, y) and not inner(x, y), (s * .3, s * .1, s * .7, s * .9)), col)

def g_bubble(c, s, col):
    c.put(R(s * .1, s * .18, s * .9, s * .7, s * .12), col)
    c.put(P([(s * .26, s * .66), (s * .26, s * .88), (s * .46, s * .66)]), col)

def g_dots(c, s, col):
    for k in range(3): c.put(C(s * (.26 + .24 * k), s * .5, s * .07), col)

def g_wallet(c, s, col):
    c.put(RO(s * .1, s * .26, s * .9, s * .8, s * .08, s * .08), col)
    c.put(C(s * .7, s * .53, s * .07), col)

def g_school(c, s, col):
    c.put(P([(s * .5, s * .18), (s * .92, s * .38), (s * .5, s * .58), (s * .08, s * .38)]), col)
    c.put(R(s * .26, s * .46, s * .74, s * .72, s * .1), col)

def g_exclaim(c, s, col):
    c.put(L(s * .5, s * .2, s * .5, s * .6, s * .12), col)
    c.put(C(s * .5, s * .8, s * .07), col)

def g_wifi(c, s, col):
    for r in (.42, .28): c.put(A(s * .5, s * .78, s * r, s * .07, 225, 315), col)
    c.put(C(s * .5, s * .74, s * .07), col)


def glyph_pic(name, side, glyph, color, bg=None, bg_shape='round', folder=''):
    c = Pic(side, side)
    if bg is not None:
        c.put(C(side / 2, side / 2, side / 2) if bg_shape == 'round' else R(1, 1, side - 1, side - 1, side * .2), bg)
    pad = side * .18 if bg is not None else 0
    glyph(Shifted(c, pad, pad), side - 2 * pad, color)
    save(c, name, folder)


# ---- the account screens ----

def account():
    c = Pic(24, 44); chevron(c, 9, 22, 8, 3, WHITE); save(c, 'ic_login_back_nor@2x')
    c = Pic(24, 44); chevron(c, 9, 22, 8, 3, hexc('#ffffff', 140)); save(c, 'ic_login_back_pre@2x')
    c = Pic(44, 44); tick(c, 22, 22, 11, 3.5, WHITE); save(c, 'ic_login_submit_nor@2x')
    c = Pic(44, 44); tick(c, 22, 22, 11, 3.5, hexc('#ffffff', 140)); save(c, 'ic_login_submit_pre@2x')
    c = Pic(24, 24); c.put(RO(2, 2, 22, 22, 4, 2.5), WHITE); save(c, 'ic_login_rulechoose_nor@2x')
    c = Pic(24, 24); c.put(R(2, 2, 22, 22, 4), WHITE); tick(c, 12, 12, 6, 2.5, LOGIN); save(c, 'ic_login_rulechoose_pre@2x')
    c = Pic(12, 20); chevron(c, 8, 10, 5, 2, WHITE, left=False); save(c, 'ic_login_ruledetail_nor@2x')
    c = Pic(12, 20); chevron(c, 8, 10, 5, 2, hexc('#ffffff', 140), left=False); save(c, 'ic_login_ruledetail_pre@2x')
    c = Pic(24, 24); c.put(O(12, 12, 11, 2), WHITE); c.put(L(12, 7, 12, 13.5, 2.5), WHITE); c.put(C(12, 17.5, 1.6), WHITE)
    save(c, 'ic_login_exclamation@2x')
    c = Pic(64, 106)
    c.put(RO(4, 2, 60, 104, 10, 4), WHITE); c.put(R(12, 16, 52, 82), hexc('#ffffff', 110)); c.put(C(32, 93, 5), WHITE)
    save(c, 'ic_login_phone@2x')
    c = Pic(40, 40); c.put(C(20, 20, 18), hexc('#ffffff', 70))
    c.put(L(13, 13, 27, 27, 3), WHITE); c.put(L(27, 13, 13, 27, 3), WHITE); save(c, 'ic_login_accountdel@2x')
    # The QR login on a computer: a screen with a code on it.
    c = Pic(310, 280)
    c.put(R(20, 10, 290, 200, 12), hexc('#5b6770')); c.put(R(32, 22, 278, 188, 4), WHITE)
    c.put(P([(130, 200), (180, 200), (195, 245), (115, 245)]), hexc('#5b6770'))
    c.put(R(80, 240, 230, 256, 6), hexc('#5b6770'))
    for (x, y) in ((105, 45), (175, 45), (105, 115)):
        c.put(RO(x, y, x + 30, y + 30, 2, 6), DARK); c.put(R(x + 10, y + 10, x + 20, y + 20), DARK)
    for i in range(5):
        for j in range(5):
            if (i * 7 + j * 3) % 4 == 0: c.put(R(150 + 8 * i, 85 + 8 * j, 156 + 8 * i, 91 + 8 * j), DARK)
    save(c, 'ic_loginex_qrcode_pc_on@2x')
    c = Pic(46, 34)
    c.put((lambda x, y: poly([(2, 17), (14, 3), (44, 3), (44, 31), (14, 31)])(x, y) and not
           poly([(6, 17), (15.5, 6), (41, 6), (41, 28), (15.5, 28)])(x, y), (2, 3, 44, 31)), DARK)
    c.put(L(22, 11, 34, 23, 2.5), DARK); c.put(L(34, 11, 22, 23, 2.5), DARK)
    save(c, 'ic_keyboard_delete_nor@2x')
    for name, glyph in (('act', g_person), ('pwd', g_lock)):
        for suffix, col in (('', LOGIN), ('_none', PALE)):
            c = Pic(30, 36)
            glyph(Shifted(c, 3, 6), 24, col)
            save(c, 'ic_account_%s%s@2x' % (name, suffix))
    c = Pic(38, 38); c.put(C(19, 19, 18), WHITE); c.put(C(19, 19, 15), LOGIN)
    c.put(L(12, 15, 25, 15, 2.5), WHITE); c.put(L(26, 23, 13, 23, 2.5), WHITE)
    c.put(P([(22, 10), (28, 15), (22, 20)]), WHITE); c.put(P([(16, 18), (10, 23), (16, 28)]), WHITE)
    save(c, 'ic_account_choose@2x')
    c = Pic(30, 30); c.put(RO(2, 2, 28, 28, 5, 2.5), GREY); save(c, 'ic_check_blue1_nor@2x')
    c = Pic(30, 30); c.put(R(2, 2, 28, 28, 5), LOGIN); tick(c, 15, 15, 7, 3, WHITE); save(c, 'ic_check_blue1_sel@2x')
    c = Pic(44, 44); c.put(C(22, 22, 13), hexc('#ff5b5b')); c.put(L(15, 22, 29, 22, 3.5), WHITE); save(c, 'ic_opr_blue_del@2x')


# ---- the shell ----

def navigation():
    for name, glyph in (('more', g_dots), ('refresh', g_refresh), ('scan', g_scan), ('add', g_plus),
                        ('search', g_search), ('help', g_help), ('share', g_share), ('shopcar', g_cart),
                        ('order', g_order), ('copy', g_copy)):
        glyph_pic('ic_navi_%s@2x' % name, 44, glyph, WHITE)
    # Entries of the web page's drop menu: dark on the menu's white.
    for name, glyph in (('add', g_plus), ('finish', g_finish), ('search', g_search), ('help', g_help),
                        ('share', g_share), ('shopcar', g_cart), ('order', g_order), ('refresh', g_refresh),
                        ('scan', g_scan), ('copy', g_copy), ('browser', g_globe)):
        glyph_pic('ic_drop_%s@2x' % name, 30, glyph, hexc('#666666'))
    # The sharing sheet of the web page: coloured marks on its white buttons.
    for name, glyph, col in (('circle_share_friend', g_person, '#16a8ef'),
                             ('circle_share_friendZone', g_ring, '#ff9800'),
                             ('circle_share__entertainmentZone', g_star, '#ff6c81'),
                             ('circle_share_workZone', g_building, '#7d94f4'),
                             ('circle_share_wechat', g_bubble, '#2dc100'),
                             ('circle_share_wechat_zone', g_ring, '#2dc100'),
                             ('circle_copy', g_copy, '#666666'), ('circle_refresh', g_refresh, '#666666')):
        glyph_pic('ic_%s@2x' % name, 60, glyph, hexc(col))
    glyph_pic('ic_radio_blue_sel@2x', 44, g_finish, WHITE, bg=BLUE)


def errors():
    def box(name, mark):
        c = Pic(160, 160)
        c.put(P([(30, 70), (130, 70), (120, 130), (40, 130)]), LIGHT)
        c.put(P([(30, 70), (55, 45), (105, 45), (130, 70)]), hexc('#e7e7e7'))
        mark(c)
        save(c, name)
    box('ic_error_empty@2x', lambda c: c.put(R(62, 88, 98, 96, 4), WHITE))
    box('ic_error_exception@2x', lambda c: (c.put(L(80, 80, 80, 104, 7), WHITE), c.put(C(80, 117, 4), WHITE)))
    box('ic_error_coming@2x', lambda c: (c.put(O(80, 100, 18, 4), WHITE), c.put(L(80, 100, 80, 89, 3.5), WHITE),
                                         c.put(L(80, 100, 88, 104, 3.5), WHITE)))
    c = Pic(160, 160)
    for r in (62, 44, 26): c.put(A(80, 116, r, 9, 225, 315), LIGHT)
    c.put(C(80, 112, 8), LIGHT); c.put(L(40, 40, 120, 130, 6), hexc('#e7e7e7'))
    save(c, 'ic_error_empty_net@2x')


def tabs():
    # Tab icons in the manner of make_shell_standins.py: white normally, coloured when chosen.
    for name, glyph, sel in (('basket', g_bag, '#16a8ef'), ('branch', None, '#16a8ef'),
                             ('circle', g_ring, '#16a8ef'), ('gift', g_bowl, '#16a8ef')):
        for state, col in (('nor', WHITE), ('sel', hexc(sel))):
            c = Pic(50, 50)
            if glyph is None:
                for (x, y) in ((9, 9), (27, 9), (9, 27), (27, 27)): c.put(R(x, y, x + 14, y + 14, 3), col)
            else:
                glyph(Shifted(c, 5, 5), 40, col)
            save(c, 'ic_navb_%s_%s@2x' % (name, state))
    # The raised middle tab's cap, in the bar's own dark with a lighter rim.
    c = Pic(102, 44); c.put(E(51, 44, 51, 40), hexc('#3a4448')); c.put(E(51, 45, 49, 38), hexc('#21292c'))
    save(c, 'ic_navb_center_top@2x')
    c = Pic(24, 28)
    g_lock(Shifted(c, 1, 3), 22, GREY)
    save(c, 'ic_module_lock@2x')
    # An unread badge bursting, in five frames.
    for i in range(5):
        c = Pic(68, 68)
        a = 255 - 45 * i
        c.put(C(34, 34, 10 + 4 * i), hexc('#ff3b30', a))
        for k in range(8):
            t = math.radians(45 * k + 20 * i)
            r0, r1 = 14 + 4 * i, 20 + 4 * i
            c.put(L(34 + r0 * math.cos(t), 34 + r0 * math.sin(t), 34 + r1 * math.cos(t), 34 + r1 * math.sin(t), 3),
                  hexc('#ff9800', a))
        save(c, 'ic_bomb_%02d@2x' % (i + 1))


def branch():
    tiles = (('yuquan', g_ticket, '#ff9800'), ('yugang', g_fish, '#16a8ef'), ('yubao', g_paper, '#ff6c81'),
             ('yuzhuang', g_building, '#7d94f4'), ('yuge', g_bag, '#59d7a9'), ('paper', g_book, '#43c6f3'),
             ('yuji', g_foot, '#81c026'), ('yupiao', g_ticket, '#f44336'), ('yutang', g_wave, '#16a8ef'),
             ('yuwang', g_net, '#69d0d0'), ('yusi', g_temple, '#ffae20'), ('yuta', g_tower, '#7d94f4'),
             ('yubing', g_cake, '#ff8381'), ('walk', g_foot, '#59d7a9'), ('yugong', g_gear, '#ff9800'),
             ('judge', g_scale, '#5b6770'), ('exception', g_exclaim, '#999999'))
    for name, glyph, col in tiles:
        glyph_pic('ic_branch_%s@2x' % name, 80, glyph, WHITE, bg=hexc(col), bg_shape='square')
    pictures = (('velto', g_heart, '#ff6c81'), ('baifu', g_star, '#ffae20'), ('baiye', g_building, '#7d94f4'),
                ('baixing', g_star, '#43c6f3'), ('baijia', g_house, '#ff9800'), ('baishou', g_fish, '#81c026'),
                ('baishu', g_tree, '#59d7a9'), ('baiyuan', g_heart, '#f44336'), ('baiqiao', g_bridge, '#16a8ef'),
                ('bailu', g_road, '#5b6770'), ('baiwei', g_bowl, '#ff8381'), ('baike', g_book, '#69d0d0'),
                ('baigong', g_gear, '#ffae20'), ('baigao', g_mountain, '#7d94f4'), ('baiyang', g_wave, '#16a8ef'),
                ('baiheng', g_sun, '#ff9800'))
    for name, glyph, col in pictures:
        glyph_pic('ic_picture_%s@2x' % name, 80, glyph, WHITE, bg=hexc(col))
    # The pictures page's banner: sky, sun and sea.
    c = Pic(750, 340); c.vgrad(hexc('#8fd3fe'), hexc('#e6f6ff'))
    c.put(C(600, 110, 56), hexc('#ffd34d'), ss=2)
    c.put((lambda x, y: y > 230 + 14 * math.sin(x / 40), (0, 210, 750, 340)), hexc('#16a8ef'), ss=2)
    c.put((lambda x, y: y > 270 + 12 * math.sin(x / 33 + 1), (0, 255, 750, 340)), hexc('#0f8fd0'), ss=2)
    save(c, 'ic_picture_main_bg@2x')
    # The square's rows: a small scene each.
    def scene(name, draw, sky='#bfe7ff'):
        c = Pic(200, 150); c.vgrad(hexc(sky), hexc('#ffffff'))
        draw(c)
        save(c, 'ic_square_%s@2x' % name)
    scene('fishing', lambda c: (c.put((lambda x, y: y > 100 + 6 * math.sin(x / 14), (0, 90, 200, 150)), BLUE, 2),
                                c.put(L(40, 100, 150, 30, 4), hexc('#8d6e63')), c.put(L(150, 30, 160, 95, 1.5), DARK)))
    scene('tower', lambda c: (c.put(P([(100, 20), (125, 140), (75, 140)]), hexc('#7d94f4')),
                              c.put(R(90, 60, 110, 70), WHITE)))
    scene('walk', lambda c: (c.put(E(80, 100, 14, 24), hexc('#59d7a9')), c.put(E(120, 62, 14, 24), hexc('#59d7a9'))))
    scene('tide', lambda c: [c.put((lambda x, y, k=k: y > 60 + 25 * k + 8 * math.sin(x / 16 + k),
                                    (0, 50 + 25 * k, 200, 150)), hexc('#16a8ef', 120 + 40 * k), 2) for k in range(3)])


def side_panel():
    c = Pic(560, 370); c.vgrad(hexc('#1c8fd0'), hexc('#16a8ef'))
    c.put((lambda x, y: y > 300 + 16 * math.sin(x / 45), (0, 280, 560, 370)), hexc('#ffffff', 50), ss=2)
    save(c, 'ic_af_bg@2x')
    for name, glyph in (('friend', g_person), ('group', g_people), ('makefriend', g_plus), ('collect', g_star),
                        ('wallet', g_wallet), ('school', g_school), ('setting', g_gear)):
        glyph_pic('ic_af_%s@2x' % name, 44, glyph, hexc('#c9d1d3'))
    glyph_pic('ic_yuzhang_sun_s@2x', 32, g_sun, hexc('#ffae20'))


def defaults():
    # A grey round with a white mark: what a picture of that kind shows before its own arrives.
    for name, glyph in (('af', g_people), ('c', g_ring), ('car', g_car), ('entity', g_building),
                        ('fish', g_fish), ('land', g_flag), ('r', g_house), ('room', g_people)):
        glyph_pic('ic_default_%s@2x' % name, 80, glyph, WHITE, bg=LIGHT)


def widgets():
    glyph_pic('ic_loadingview_load_fish@2x', 60, g_fish, BLUE)
    # The name ends in "@" in the code, so the picture's file does too.
    glyph_pic('ic_loadingview_load_msg@@2x', 60, g_bubble, BLUE)
    # The import's swimming fish: three frames and their timing.
    for i in range(3):
        c = Pic(84, 64)
        g_fish(Shifted(c, 10 + 12 * i, 8), 48, WHITE)
        save(c, 'ic_resource%03d@2x' % (i + 1))
    with open('ic_resource_cn.plist', 'w') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n<dict>\n')
        for i in range(3): f.write('\t<key>ic_resource%03d</key>\n\t<integer>150</integer>\n' % (i + 1))
        f.write('</dict>\n</plist>\n')


def work_badges():
    # Organisation kinds, shown in texts in place of "[个人]" and the like.
    for name, glyph, col in (('personal', g_person, '#16a8ef'), ('comp', g_building, '#7d94f4'),
                             ('yigong', g_heart, '#ff6c81'), ('gongqingtuan', g_star, '#59d7a9'),
                             ('gonghui', g_people, '#ff9800'), ('police', g_flag, '#1e50a2'),
                             ('party', g_star, '#e53935')):
        glyph_pic('ic_work_%s@2x' % name, 36, glyph, WHITE, bg=hexc(col), bg_shape='square')


def intro_and_feature():
    # Intro pages, one set per screen kind (code), nine pages each, drawn at 1x for size.
    colors = ['#a4d66f', '#ffa62b', '#30c4e6', '#ff6c81', '#16a8ef', '#7d94f4', '#59d7a9', '#ffae20', '#43c6f3']
    glyphs = [g_fish, g_wave, g_heart, g_star, g_house, g_tree, g_book, g_sun, g_people]
    for code in ('04', '05', '06', '06p'):
        for page in range(1, 10):
            c = Pic(375, 667)
            c.flat(hexc('#f0f4f7'))
            c.put(C(187, 300, 120), hexc(colors[page - 1]), ss=1)
            glyphs[page - 1](Shifted(c, 117, 230, ss=1), 140, WHITE)
            for k in range(9):
                c.put(C(107 + 20 * k, 560, 5), hexc(colors[page - 1]) if k == page - 1 else LIGHT, ss=2)
            save(c, 'ic_intro%s_%02d' % (code, page))
    # The new-feature window's enter button, page indicator and page dot (the edition's).
    c = Pic(100, 100); c.put(O(50, 50, 46, 4), WHITE); tick(c, 50, 50, 20, 6, WHITE); save(c, 'ic_feature01@2x', ISSUER)
    c = Pic(16, 16); c.put(C(8, 8, 7), WHITE); save(c, 'ic_feature02@2x', ISSUER)
    c = Pic(16, 16); c.put(C(8, 8, 7), hexc('#ffffff', 110)); save(c, 'ic_feature03@2x', ISSUER)


def main():
    account()
    navigation()
    errors()
    tabs()
    branch()
    side_panel()
    defaults()
    widgets()
    work_badges()
    intro_and_feature()


if __name__ == '__main__':
    main()
