#!/usr/bin/env python3
"""Draws the default edition's plain stand-in pictures (simple shapes, our own) under the names
the client uses. Run from the resources folder: python3 tools/make_standins.py"""
import math, os, struct, zlib

def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    if os.path.dirname(path): os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(data)

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0] * (w * h * 4)
    def fill(self, inside, color, ss=4, box=None):
        """Paints where `inside` holds, antialiased; `box` (x0, y0, x1, y1) limits the pixels tried."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        r, g, b, a = color
        for y in range(y0, y1):
            for x in range(x0, x1):
                n = sum(inside(x + (i + .5) / ss, y + (j + .5) / ss) for i in range(ss) for j in range(ss))
                if not n: continue
                cov = n / (ss * ss) * a / 255
                k = (y * self.w + x) * 4
                da = self.px[k + 3] / 255
                oa = cov + da * (1 - cov)
                for c, v in enumerate((r, g, b)):
                    self.px[k + c] = int(round((v * cov + self.px[k + c] * da * (1 - cov)) / oa)) if oa else 0
                self.px[k + 3] = int(round(oa * 255))
    def save(self, path):
        png(path, self.w, self.h, self.px)

def circle(cx, cy, r): return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r
def ring(cx, cy, r, t): return lambda x, y: (r - t) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r
def ellipse(cx, cy, rx, ry): return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1
def rect(x0, y0, x1, y1, rad=0):
    def f(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1): return False
        cx = min(max(x, x0 + rad), x1 - rad); cy = min(max(y, y0 + rad), y1 - rad)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad + 1e-9
    return f
def poly(pts):
    def f(x, y):
        inside = False
        for i in range(len(pts)):
            (x1, y1), (x2, y2) = pts[i], pts[i - 1]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1: inside = not inside
        return inside
    return f
def arc(cx, cy, r, t, a0, a1):
    def f(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r - t <= d <= r): return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return a0 <= a <= a1
    return f

def hexc(s, a=255): return (int(s[1:3], 16), int(s[3:5], 16), int(s[5:7], 16), a)
WHITE, DARK, BLUE = hexc('#ffffff'), hexc('#21292c'), hexc('#16a8ef')

def face(path, i):
    c = Canvas(48, 48)
    c.fill(circle(24, 24, 21), hexc('#f7dc26'))
    c.fill(ring(24, 24, 21, 1.5), hexc('#e28701'))
    ey = 19 + (i % 3)
    c.fill(ellipse(17, ey, 2.5, 3 + (i % 2)), DARK)
    c.fill(ellipse(31, ey, 2.5, 3 + (i % 2)), DARK)
    kind = i % 4
    if kind == 0: c.fill(arc(24, 26, 10, 2.5, 20, 160), DARK)
    elif kind == 1: c.fill(ellipse(24, 32, 5, 3 + i % 3), DARK)
    elif kind == 2: c.fill(rect(17, 31, 31, 33.5), DARK)
    else: c.fill(arc(24, 40, 9, 2.5, 200, 340), DARK)
    if i % 5 == 0: c.fill(ellipse(12, 29, 3.5, 2), hexc('#ff8381', 200)); c.fill(ellipse(36, 29, 3.5, 2), hexc('#ff8381', 200))
    c.save(path)

def fish(path, color, size=48):
    c = Canvas(size, size); s = size / 48
    c.fill(poly([(8 * s, 14 * s), (8 * s, 34 * s), (18 * s, 24 * s)]), color)
    c.fill(ellipse(28 * s, 24 * s, 14 * s, 9 * s), color)
    c.fill(circle(35 * s, 21 * s, 2.2 * s), WHITE)
    c.fill(circle(35.5 * s, 21 * s, 1.1 * s), DARK)
    c.save(path)

def tile(path, bg, shape):
    c = Canvas(64, 64)
    c.fill(rect(2, 2, 62, 62, 12), bg)
    shape(c)
    c.save(path)

def delete_key(path):
    c = Canvas(48, 48)
    c.fill(poly([(6, 24), (16, 12), (42, 12), (42, 36), (16, 36)]), hexc('#999999'))
    for d in (-1, 1):
        c.fill(poly([(22, 18 + 0), (24, 16), (36, 28), (34, 30)]) if d < 0 else poly([(22, 28), (34, 16), (36, 18), (24, 30)]), WHITE)
    c.save(path)

def weather(path, code):
    c = Canvas(64, 64)
    sunny = code in ('sunny',)
    if code in ('sunny', 'cloudy'):
        c.fill(circle(26 if code == 'cloudy' else 32, 26 if code == 'cloudy' else 32, 13), hexc('#ffae20'))
    if code != 'sunny':
        grey = hexc('#999999') if code in ('overcast', 'foggy', 'dust', 'sand', 'duststorm') else hexc('#77c8f0')
        for cx, cy, r in ((24, 36, 10), (36, 32, 13), (46, 38, 9)): c.fill(circle(cx, cy, r), grey)
        c.fill(rect(16, 38, 52, 47, 4), grey)
    if 'rain' in code or 'shower' in code:
        n = 3 if 'heavy' in code else 2
        for k in range(n): c.fill(poly([(22 + 10 * k, 50), (25 + 10 * k, 50), (21 + 10 * k, 60), (18 + 10 * k, 60)]), BLUE)
    if 'snow' in code or 'sleet' in code or 'ice' in code:
        for k in range(3): c.fill(circle(22 + 10 * k, 55, 2.5), hexc('#cdf6fd') if 'ice' in code else WHITE); c.fill(ring(22 + 10 * k, 55, 2.5, 1), hexc('#77c8f0'))
    if 'thunder' in code:
        c.fill(poly([(34, 44), (26, 56), (32, 56), (28, 64), (40, 50), (33, 50), (37, 44)]), hexc('#f3e14f'))
    if code in ('foggy', 'dust', 'sand', 'duststorm'):
        for k in range(3): c.fill(rect(12, 50 + 4 * k, 52, 52 + 4 * k, 1), hexc('#e28701') if code != 'foggy' else hexc('#d7d7d7'))
    c.save(path)

def check_mark(c, cx, cy, k, t, color):
    # Two strokes of a tick, k the half-size, t the stroke width.
    a, b, e = (cx - k, cy), (cx - k * 0.3, cy + k * 0.7), (cx + k, cy - k * 0.7)
    def stroke(p, q):
        (x0, y0), (x1, y1) = p, q
        L = math.hypot(x1 - x0, y1 - y0); nx, ny = -(y1 - y0) / L * t / 2, (x1 - x0) / L * t / 2
        c.fill(poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]), color)
        c.fill(circle(x0, y0, t / 2), color); c.fill(circle(x1, y1, t / 2), color)
    stroke(a, b); stroke(b, e)

def bar(c, x0, y0, x1, y1, t, color):
    L = math.hypot(x1 - x0, y1 - y0); nx, ny = -(y1 - y0) / L * t / 2, (x1 - x0) / L * t / 2
    c.fill(poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]), color)
    c.fill(circle(x0, y0, t / 2), color); c.fill(circle(x1, y1, t / 2), color)

def widget_icons():
    GREY = hexc('#999999')
    c = Canvas(74, 74); c.fill(ring(37, 37, 33, 4), WHITE); check_mark(c, 37, 38, 15, 5, WHITE); c.save('ic_hud_success@2x.png')
    c = Canvas(74, 74); c.fill(ring(37, 37, 33, 4), WHITE)
    bar(c, 27, 27, 47, 47, 5, WHITE); bar(c, 47, 27, 27, 47, 5, WHITE); c.save('ic_hud_failure@2x.png')
    # The spinner: a blue arc a quarter open, turned 45 degrees per frame.
    frames = 8
    for i in range(frames):
        c = Canvas(60, 60)
        c.fill(ring(30, 30, 26, 5), hexc('#16a8ef', 60))
        a0 = (i * 360 / frames) % 360
        for lo, hi in ((a0, min(a0 + 270, 360)), (0, max(0, a0 + 270 - 360))):
            if hi > lo: c.fill(arc(30, 30, 26, 5, lo, hi), BLUE)
        c.save('refresh_loading%03d@2x.png' % (i + 1))
    with open('refresh_loading_cn.plist', 'w') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n<dict>\n')
        for i in range(frames): f.write('\t<key>refresh_loading%03d</key>\n\t<integer>80</integer>\n' % (i + 1))
        f.write('</dict>\n</plist>\n')
    c = Canvas(44, 44); c.fill(ring(22, 22, 19, 2.5), GREY); c.save('ic_check_blue_nor@2x.png')
    c = Canvas(44, 44); c.fill(circle(22, 22, 19), BLUE); check_mark(c, 22, 23, 9, 3.5, WHITE); c.save('ic_check_blue_sel@2x.png')
    c = Canvas(44, 44); check_mark(c, 22, 23, 13, 4, WHITE); c.save('ic_navi_finish@2x.png')
    c = Canvas(30, 30); bar(c, 11, 7, 19, 15, 3, GREY); bar(c, 19, 15, 11, 23, 3, GREY); c.save('ic_cell_arrow_right@2x.png')
    # The stand-in face of a player without a picture: a grey round with a white head and shoulders.
    c = Canvas(80, 80); c.fill(circle(40, 40, 40), hexc('#d7d7d7'))
    c.fill(circle(40, 31, 13), WHITE); c.fill(lambda x, y: ellipse(40, 68, 25, 18)(x, y) and circle(40, 40, 40)(x, y), WHITE)
    c.save('ic_default_player@2x.png')
    # Nothing found: a grey open box.
    c = Canvas(160, 160); GREY2 = hexc('#d7d7d7')
    c.fill(poly([(30, 70), (130, 70), (120, 130), (40, 130)]), GREY2)
    c.fill(poly([(30, 70), (55, 45), (105, 45), (130, 70)]), hexc('#e7e7e7'))
    c.fill(rect(62, 88, 98, 96, 4), WHITE)
    c.save('ic_error_no_data@2x.png')
    refresh_arrow()

def refresh_arrow():
    # The pull-to-refresh arrow, pointing down: the header turns it up once releasing refreshes.
    c = Canvas(30, 80); GREY = hexc('#999999')
    c.fill(rect(13, 4, 17, 60, 2), GREY)
    c.fill(poly([(3, 52), (27, 52), (15, 76)]), GREY)
    c.save('refresh_arrow@2x.png')

def login_icons():
    # The older login screen's pieces on its blue: a close cross, the area arrow and the
    # switch badge under the saved account's picture.
    c = Canvas(60, 60); bar(c, 18, 18, 42, 42, 4, WHITE); bar(c, 42, 18, 18, 42, 4, WHITE); c.save('ic_navi_close@2x.png')
    for name, a in (('ic_login_areachoose_nor', 200), ('ic_login_areachoose_pre', 255)):
        c = Canvas(60, 60); c.fill(poly([(20, 25), (40, 25), (30, 37)]), hexc('#ffffff', a)); c.save(name + '@2x.png')
    c = Canvas(32, 32); c.fill(circle(16, 16, 15), WHITE); c.fill(circle(16, 16, 12), BLUE)
    bar(c, 10, 13, 22, 13, 2.5, WHITE); bar(c, 22, 19, 10, 19, 2.5, WHITE)
    c.fill(poly([(19, 9), (24, 13), (19, 17)]), WHITE); c.fill(poly([(13, 15), (8, 19), (13, 23)]), WHITE)
    c.save('ic_login_accountchange_nor@2x.png')

def navi_delete():
    # The navigation bar's clear-all button: a white bin on the bar's colour.
    c = Canvas(60, 60); c.fill(rect(18, 22, 42, 46, 3), WHITE); c.fill(rect(15, 16, 45, 20, 1), WHITE)
    c.fill(rect(25, 12, 35, 16, 1), WHITE)
    for x in (24, 30, 36): c.fill(rect(x - 1, 26, x + 1, 42), BLUE)
    c.save('ic_navi_delete@2x.png')

def friends_icons():
    # The friend screens' entries: new friends, fish charms, groups, the phone book, group set-up.
    c = Canvas(90, 90); c.fill(circle(45, 45, 42), hexc('#59d7a9'))
    c.fill(circle(40, 34, 11), WHITE); c.fill(ellipse(40, 62, 19, 12), WHITE)
    c.fill(rect(60, 40, 64, 60), WHITE); c.fill(rect(52, 48, 72, 52), WHITE)
    c.save('ic_yuyou_new_friend@2x.png')
    c = Canvas(90, 90); c.fill(circle(45, 45, 42), hexc('#ff9800'))
    c.fill(rect(30, 20, 60, 70, 4), WHITE); c.fill(rect(36, 30, 54, 34), hexc('#ff9800'))
    c.fill(poly([(30, 50), (30, 66), (40, 58)]), hexc('#ff9800')); c.fill(ellipse(48, 58, 9, 6), hexc('#ff9800'))
    c.save('ic_yuyou_sign_yufu@2x.png')
    c = Canvas(60, 60); c.fill(rect(2, 2, 58, 58, 8), hexc('#16a8ef'))
    for cx in (22, 38): c.fill(circle(cx, 24, 7), WHITE); c.fill(ellipse(cx, 42, 11, 7), WHITE)
    c.save('ic_contact_group@2x.png')
    c = Canvas(60, 60); c.fill(rect(2, 2, 58, 58, 8), hexc('#81c026'))
    c.fill(rect(18, 10, 42, 50, 4), WHITE); c.fill(rect(21, 15, 39, 40), hexc('#81c026')); c.fill(circle(30, 45, 2), hexc('#81c026'))
    c.save('ic_contact_phone_book@2x.png')
    c = Canvas(60, 60)
    for y in (20, 30, 40): c.fill(rect(14, y - 1.5, 46, y + 1.5, 1), WHITE)
    c.fill(circle(22, 20, 4), WHITE); c.fill(circle(38, 30, 4), WHITE); c.fill(circle(26, 40, 4), WHITE)
    c.save('ic_navi_setting_group@2x.png')

def drop_icons():
    # The room manager's drop-down entries: the member's profile, the contact, a visit.
    c = Canvas(44, 44); c.fill(rect(8, 10, 36, 34, 3), WHITE); c.fill(circle(17, 20, 4), BLUE)
    c.fill(rect(24, 17, 32, 19), BLUE); c.fill(rect(24, 23, 30, 25), BLUE); c.fill(ellipse(17, 29, 6, 3), BLUE)
    c.save('ic_drop_player_material@2x.png')
    c = Canvas(44, 44); c.fill(circle(22, 16, 7), WHITE); c.fill(ellipse(22, 34, 12, 7), WHITE)
    c.save('ic_drop_contact@2x.png')
    c = Canvas(44, 44); c.fill(ellipse(22, 22, 16, 10), WHITE); c.fill(circle(22, 22, 6), BLUE)
    c.fill(circle(22, 22, 2.5), WHITE)
    c.save('ic_drop_visit@2x.png')

def media_icons():
    GREY = hexc('#999999')
    # The full-size toggle of the picture browser, off.
    c = Canvas(44, 44); c.fill(ring(22, 22, 17, 2.5), GREY); c.save('ic_radio_blue_nor@2x.png')
    # The play badge over a film: a dark round with a white ring and triangle.
    c = Canvas(160, 160); c.fill(circle(80, 80, 56), hexc('#000000', 110)); c.fill(ring(80, 80, 56, 5), WHITE)
    c.fill(poly([(66, 54), (66, 106), (108, 80)]), WHITE); c.save('ic_chat_video_play@2x.png')
    # A picture that could not be had: a grey frame with hills and a sun.
    c = Canvas(200, 200); c.fill(rect(30, 50, 170, 150, 8), hexc('#d7d7d7'))
    c.fill(poly([(40, 140), (85, 85), (115, 120), (130, 105), (160, 140)]), WHITE)
    c.fill(circle(135, 75, 12), WHITE); c.save('ic_imageScanViewController_default@2x.png')
    # The strip's tick mark, off: a white ring over a dark round, seen on any picture.
    c = Canvas(44, 44); c.fill(circle(22, 22, 19), hexc('#000000', 70)); c.fill(ring(22, 22, 19, 2.5), WHITE)
    c.save('ic_check_alpha_nor@2x.png')
    # The film sign in a strip item's bottom line: a camera body with its lens.
    c = Canvas(30, 18); c.fill(rect(1, 2, 20, 16, 2), WHITE); c.fill(poly([(21, 9), (29, 3), (29, 15)]), WHITE)
    c.save('ic_chat_video_sign@2x.png')
    # A picture still missing in the full-screen browser: a grey frame with hills, larger.
    c = Canvas(298, 298); c.fill(rect(40, 70, 258, 228, 10), hexc('#5a5a5a'))
    c.fill(poly([(56, 214), (124, 130), (170, 184), (194, 160), (242, 214)]), hexc('#8a8a8a'))
    c.fill(circle(200, 112, 18), hexc('#8a8a8a')); c.save('ic_default_imgp_298@2x.png')

def player_icons():
    GREY = hexc('#999999')
    # The player card's five backgrounds: a coloured frame with a white field where the code sits.
    styles = [('one', 206, (61, 48, 103), '#1565c0'), ('two', 240, (60, 60, 120), '#00a0e9'),
              ('three', 216, (66, 74, 72), '#33446b'), ('four', 231, (77, 77, 77), '#d70010'),
              ('five', 240, (60, 60, 120), '#0077b9')]
    for name, side, (qx, qy, qs), color in styles:
        n = side * 2
        c = Canvas(n, n)
        c.fill(rect(0, 0, n, n, 24), hexc(color), ss=1)
        c.fill(ring(n / 2, n / 2, n * 0.47, 6), hexc('#ffffff', 90), ss=2)
        c.fill(rect(2 * qx - 12, 2 * qy - 12, 2 * (qx + qs) + 12, 2 * (qy + qs) + 12, 12), WHITE, ss=1)
        c.save('ic_scan_qrcode_%s@2x.png' % name)
    # The drop-down entries of a player's page and card, white on the dark menu.
    c = Canvas(44, 44); c.fill(poly([(10, 30), (28, 12), (33, 17), (15, 35), (9, 36)]), WHITE)
    c.save('ic_drop_edit@2x.png')
    c = Canvas(44, 44); c.fill(rect(12, 14, 32, 16), WHITE); c.fill(rect(19, 10, 25, 14), WHITE)
    c.fill(rect(14, 17, 30, 35, 2), WHITE); c.save('ic_drop_delete@2x.png')
    c = Canvas(44, 44); c.fill(ellipse(22, 22, 15, 9), WHITE); c.fill(circle(22, 22, 5), BLUE)
    c.fill(poly([(10, 33), (32, 9), (34, 11), (12, 35)]), WHITE); c.save('ic_drop_hide@2x.png')
    c = Canvas(44, 44); c.fill(poly([(22, 8), (35, 13), (33, 27), (22, 36), (11, 27), (9, 13)]), WHITE)
    c.fill(rect(15, 21, 29, 24), BLUE); c.save('ic_drop_player_shield@2x.png')
    c = Canvas(44, 44); c.fill(arc(22, 22, 13, 3, 200, 340), WHITE); c.fill(arc(22, 22, 13, 3, 20, 160), WHITE)
    c.fill(poly([(33, 8), (37, 18), (27, 16)]), WHITE); c.fill(poly([(11, 36), (7, 26), (17, 28)]), WHITE)
    c.save('ic_drop_change@2x.png')
    # Sharing a card into the circle: a ring of three dots.
    c = Canvas(44, 44); c.fill(ring(22, 22, 13, 3), WHITE)
    for (x, y) in ((22, 9), (11, 29), (33, 29)): c.fill(circle(x, y, 5), WHITE)
    c.save('ic_circle_shareCircle@2x.png')
    # The fish tank entry of a friend's page: a tank with a fish.
    c = Canvas(60, 60); c.fill(rect(8, 14, 52, 48, 6), hexc('#43c6f3'))
    c.fill(poly([(20, 28), (20, 40), (27, 34)]), WHITE); c.fill(ellipse(35, 34, 9, 6), WHITE)
    c.fill(rect(6, 10, 54, 14, 2), GREY); c.save('ic_friend_detail_tank@2x.png')
    # The bookshelf's end boards and its glass door.
    wood, dark = hexc('#ca9f61'), hexc('#794b3c')
    for name in ('left', 'mid', 'right'):
        c = Canvas(30, 80); c.fill(rect(0, 0, 30, 80, 3), wood, ss=1)
        x = {'left': 4, 'mid': 13, 'right': 22}[name]
        c.fill(rect(x, 4, x + 4, 76), dark, ss=1); c.save('ic_picture_baike_%s@2x.png' % name)
    c = Canvas(80, 160); c.fill(rect(0, 0, 80, 160), hexc('#bfe3f5', 120), ss=1)
    c.fill(rect(0, 0, 80, 160), hexc('#794b3c', 0), ss=1); c.fill(rect(66, 70, 70, 90, 2), dark, ss=1)
    c.fill(poly([(10, 20), (22, 20), (8, 60), (0, 60)]), hexc('#ffffff', 110), ss=1)
    c.save('ic_picture_baike_door@2x.png')

def main():
    player_icons()
    media_icons()
    drop_icons()
    friends_icons()
    widget_icons()
    login_icons()
    navi_delete()
    for i in range(1, 26): face('Expression.bundle/Expression/df%d@2x.png' % i, i)
    delete_key('Expression.bundle/Expression/chat_expression_delete_nor@2x.png')
    palette = ['#16a8ef', '#59d7a9', '#ff9800', '#7d94f4', '#ff7573', '#43c6f3']
    for i in range(1, 7):
        fish('Expression.bundle/Expression/ic_animate%03d@2x.png' % i, hexc(palette[i - 1]))
        fish('ic_animate%03d@2x.png' % i, hexc(palette[i - 1]))
        for frame in range(1, 4):
            fish('ic_animate%03d%03d@2x.png' % (i, frame), hexc(palette[(i + frame) % 6]))
    img = 'Issuer.bundle/Images/'
    tiles = {
        'ic_chat_more_pic': ('#59d7a9', lambda c: (c.fill(rect(16, 20, 48, 44, 3), WHITE), c.fill(poly([(18, 42), (28, 30), (36, 38), (40, 34), (46, 42)]), hexc('#59d7a9')))),
        'ic_chat_more_video': ('#7d94f4', lambda c: c.fill(poly([(24, 18), (24, 46), (46, 32)]), WHITE)),
        'ic_chat_more_map': ('#ff7573', lambda c: (c.fill(circle(32, 26, 10), WHITE), c.fill(poly([(23, 30), (41, 30), (32, 48)]), WHITE), c.fill(circle(32, 26, 4), hexc('#ff7573')))),
        'ic_chat_more_card': ('#ffae20', lambda c: (c.fill(rect(14, 20, 50, 44, 4), WHITE), c.fill(circle(24, 30, 4), hexc('#ffae20')), c.fill(rect(32, 27, 46, 30), hexc('#ffae20')), c.fill(rect(32, 34, 42, 37), hexc('#ffae20')))),
        'ic_chat_more_shop': ('#16a8ef', lambda c: None),
        'ic_chat_more_sence': ('#43c6f3', lambda c: (c.fill(poly([(12, 46), (26, 24), (36, 38), (42, 30), (52, 46)]), WHITE), c.fill(circle(44, 20, 4), WHITE))),
        'ic_chat_more_game': ('#ff9800', lambda c: (c.fill(rect(14, 24, 50, 42, 9), WHITE), c.fill(rect(20, 31, 30, 35), hexc('#ff9800')), c.fill(rect(23, 28, 27, 38), hexc('#ff9800')), c.fill(circle(40, 30, 2.5), hexc('#ff9800')), c.fill(circle(44, 36, 2.5), hexc('#ff9800')))),
        'ic_chat_more_collect': ('#f7dc26', lambda c: c.fill(poly([(32, 14), (37, 27), (51, 27), (40, 36), (44, 50), (32, 42), (20, 50), (24, 36), (13, 27), (27, 27)]), WHITE)),
        'ic_chat_more_trace': ('#81c026', lambda c: (c.fill(arc(32, 40, 16, 4, 180, 360), WHITE), c.fill(circle(16, 40, 4), WHITE), c.fill(circle(48, 40, 4), WHITE))),
        'ic_chat_game_poker': ('#f44336', lambda c: (c.fill(rect(20, 14, 44, 50, 4), WHITE), c.fill(poly([(32, 22), (40, 32), (32, 42), (24, 32)]), hexc('#f44336')))),
        'ic_chat_animate_tidemar': ('#f7dc26', lambda c: (c.fill(circle(25, 28, 3), DARK), c.fill(circle(39, 28, 3), DARK), c.fill(arc(32, 32, 10, 3, 20, 160), DARK))),
        'ic_chat_fish_favorite': ('#ff8381', lambda c: None),
        'ic_chat_fish_cate': ('#ffae20', lambda c: None),
        'ic_chat_fish_spot': ('#69d0d0', lambda c: None),
    }
    for name, (bg, shape) in tiles.items():
        def draw(c, shape=shape, name=name):
            if shape(c) is None and name.startswith(('ic_chat_fish', 'ic_chat_more_shop')):
                sub = Canvas(64, 64)
                s = 1.0
                c.fill(poly([(14, 22), (14, 42), (24, 32)]), WHITE)
                c.fill(ellipse(36, 32, 14, 9), WHITE)
                c.fill(circle(42, 29, 2.2), hexc(bg))
        tile(img + name + '@2x.png', hexc(bg), draw)
    for code in ('sunny', 'cloudy', 'overcast', 'shower', 'thundershower', 'thundershower_hail', 'rain_sleet',
                 'rain_light', 'rain_moderate', 'rain_heavy', 'snow_flurry', 'snow_light', 'snow_heavy',
                 'snow_storm', 'foggy', 'rain_ice', 'duststorm', 'dust', 'sand'):
        weather(img + 'ic_weather_%s@2x.png' % code, code)
    # The app's own mark: a blue round with a white fish.
    c = Canvas(120, 120)
    c.fill(circle(60, 60, 56), BLUE)
    c.fill(poly([(24, 44), (24, 76), (42, 60)]), WHITE)
    c.fill(ellipse(66, 60, 30, 19), WHITE)
    c.fill(circle(80, 54, 4), BLUE)
    c.save(img + 'ic_logo@2x.png')

if __name__ == '__main__':
    main()
