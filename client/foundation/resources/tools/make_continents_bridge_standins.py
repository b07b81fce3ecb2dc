#!/usr/bin/env python3
"""Draws the stand-in pictures of the continents picture (a road and seven continents, their
outlines taken from Natural Earth's public-domain 1:110m countries as make_picture_maps.py reads
them) and of the bridge picture (backdrop, birds, feathers, flowers and the seven small emblems),
in the manner of make_standins.py. Files are @2x; sizes below are in points.
Run from the resources folder: python3 tools/make_continents_bridge_standins.py [--data DIR]"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standins import Canvas, circle, ellipse, rect, poly, hexc  # noqa: E402
from make_picture_maps import DEFAULT_DATA, read_dbf, read_shp, miller  # noqa: E402

S = 2  # pixels per point


def blend(c, k, color, cov):
    """Paints `color` over pixel index k with coverage 0..1."""
    r, g, b, a = color
    cov = cov * a / 255
    if cov <= 0:
        return
    da = c.px[k + 3] / 255
    oa = cov + da * (1 - cov)
    for i, v in enumerate((r, g, b)):
        c.px[k + i] = int(round((v * cov + c.px[k + i] * da * (1 - cov)) / oa))
    c.px[k + 3] = int(round(oa * 255))


def fill_rings(c, rings, color, sub=4):
    """Even-odd fill of polygons given in pixels, by scanlines with `sub` rows a pixel."""
    cov = {}
    ys = [y for ring in rings for _, y in ring]
    y0, y1 = max(0, int(min(ys))), min(c.h, int(max(ys)) + 1)
    edges = []
    for ring in rings:
        for i in range(len(ring)):
            (xa, ya), (xb, yb) = ring[i - 1], ring[i]
            if ya != yb:
                edges.append((xa, ya, xb, yb))
    for py in range(y0, y1):
        for s in range(sub):
            y = py + (s + .5) / sub
            xs = sorted(xa + (y - ya) * (xb - xa) / (yb - ya) for xa, ya, xb, yb in edges
                        if (ya <= y) != (yb <= y))
            for i in range(0, len(xs) - 1, 2):
                xl, xr = max(0.0, xs[i]), min(float(c.w), xs[i + 1])
                px = int(xl)
                while px < xr:
                    part = min(px + 1, xr) - max(px, xl)
                    if part > 0:
                        cov[(px, py)] = cov.get((px, py), 0) + part / sub
                    px += 1
    for (px, py), v in cov.items():
        blend(c, (py * c.w + px) * 4, color, min(1.0, v))


def stroke_polyline(c, pts, width, color):
    """A round-capped line of `width` pixels through `pts` (pixels), antialiased."""
    cov = {}
    w = width / 2
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        dx, dy = xb - xa, yb - ya
        ll = dx * dx + dy * dy or 1e-9
        for py in range(max(0, int(min(ya, yb) - w - 1)), min(c.h, int(max(ya, yb) + w + 2))):
            for px in range(max(0, int(min(xa, xb) - w - 1)), min(c.w, int(max(xa, xb) + w + 2))):
                x, y = px + .5, py + .5
                t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / ll))
                d = math.hypot(x - xa - t * dx, y - ya - t * dy)
                v = max(0.0, min(1.0, w - d + .5))
                if v > cov.get((px, py), 0):
                    cov[(px, py)] = v
    for (px, py), v in cov.items():
        blend(c, (py * c.w + px) * 4, color, v)


def dashes(pts, on, off):
    """The stretches of a polyline that a dash pattern keeps."""
    out, cur, left, drawing = [], [pts[0]], on, True
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        seg = math.hypot(xb - xa, yb - ya)
        at = 0.0
        while seg - at > left:
            at += left
            p = (xa + (xb - xa) * at / seg, ya + (yb - ya) * at / seg)
            if drawing:
                out.append(cur + [p])
            cur = [p]
            drawing = not drawing
            left = on if drawing else off
        left -= seg - at
        cur.append((xb, yb))
    if drawing and len(cur) > 1:
        out.append(cur)
    return out


def smooth(ctrl, n=24):
    """A Catmull-Rom curve through the control points."""
    pts = []
    ext = [ctrl[0]] + ctrl + [ctrl[-1]]
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        for k in range(n):
            t = k / n
            pts.append(tuple(.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t +
                                   (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t * t +
                                   (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t ** 3)
                             for j in range(2)))
    pts.append(ctrl[-1])
    return pts


def road():
    """375 x 550: a grey road winding down past the places the continents lie on."""
    c = Canvas(375 * S, 550 * S)
    ctrl = [(330, 0), (250, 40), (110, 60), (70, 140), (160, 200), (300, 190), (330, 260),
            (220, 320), (110, 310), (70, 390), (160, 450), (290, 470), (340, 550)]
    pts = [(x * S, y * S) for x, y in smooth(ctrl)]
    stroke_polyline(c, pts, 30 * S, hexc('#c9c4b8'))
    stroke_polyline(c, pts, 24 * S, hexc('#8d8d8d'))
    for stretch in dashes(pts, 10 * S, 8 * S):
        stroke_polyline(c, stretch, 2 * S, hexc('#ffffff'))
    c.save('ic_picture_baigao_road@2x.png')


def continent(name, rings, size, color):
    """One continent's outline fitted into `size` points, keeping its proportions."""
    pr = [[miller(lon, lat) for lon, lat in ring] for ring in rings]
    xs = [x for ring in pr for x, _ in ring]
    ys = [y for ring in pr for _, y in ring]
    w, h = size[0] * S, size[1] * S
    k = min((w - 4) / (max(xs) - min(xs)), (h - 4) / (max(ys) - min(ys)))
    ox = (w - (max(xs) - min(xs)) * k) / 2 - min(xs) * k
    oy = (h - (max(ys) - min(ys)) * k) / 2 - min(ys) * k
    c = Canvas(int(w), int(h))
    fill_rings(c, [[(x * k + ox, y * k + oy) for x, y in ring] for ring in pr], color)
    c.save('ic_picture_baigao_%s@2x.png' % name)


def continents(data):
    rows = read_dbf(os.path.join(data, 'naturalearth_lowres.dbf'))
    shapes = read_shp(os.path.join(data, 'naturalearth_lowres.shp'))
    countries = [(r, [ring for ring in s if max(lon for lon, _ in ring) > -170])
                 for r, s in zip(rows, shapes) if s]

    def rings_of(keep, big=0):
        out = [ring for r, s in countries if keep(r) for ring in s]
        return [ring for ring in out if len(ring) > big]
    china = lambda r: r['name'] in ('China', 'Taiwan')  # noqa: E731
    europe = lambda r: r['continent'] == 'Europe' and r['name'] != 'Russia'  # noqa: E731
    table = [
        ('china', rings_of(china), (120, 90), hexc('#f44336')),
        ('nanmei', rings_of(lambda r: r['continent'] == 'South America'), (80, 110),
         hexc('#ff8381')),
        ('beimei', rings_of(lambda r: r['continent'] == 'North America', 8), (110, 130),
         hexc('#f3e14f')),
        # Overseas parts (French Guiana) would shrink Europe to a dot.
        ('ouzhou', [ring for ring in rings_of(europe, 8) if -30 < ring[0][0] < 50 and ring[0][1] > 30],
         (88, 77), hexc('#7d94f4')),
        ('yazhou', rings_of(lambda r: r['continent'] == 'Asia' and not china(r), 8), (100, 110),
         hexc('#59d7a9')),
        ('feizhou', rings_of(lambda r: r['continent'] == 'Africa'), (114, 123), hexc('#ffae20')),
        ('aozhou', rings_of(lambda r: r['continent'] == 'Oceania', 8), (120, 100), hexc('#69d0d0')),
    ]
    for name, rings, size, color in table:
        continent(name, rings, size, color)


def backdrop():
    """400 x 550: sky over water, with a few ripples."""
    w, h = 400 * S, 550 * S
    c = Canvas(w, h)
    sky0, sky1 = hexc('#e3f4fd'), hexc('#cdf6fd')
    sea0, sea1 = hexc('#9fd9f2'), hexc('#4fb3e0')
    horizon = 200 * S
    for y in range(h):
        if y < horizon:
            t, a, b = y / horizon, sky0, sky1
        else:
            t, a, b = (y - horizon) / (h - horizon), sea0, sea1
        col = [int(a[i] + (b[i] - a[i]) * t) for i in range(3)] + [255]
        row = (y * w) * 4
        c.px[row:row + w * 4] = col * w
    for k in range(9):
        y = (230 + k * 36) * S
        x0 = (30 + (k * 97) % 300) * S
        pts = [(x0 + i * 4 * S, y + math.sin(i / 2.0) * 2 * S) for i in range(12)]
        stroke_polyline(c, pts, 1.5 * S, hexc('#ffffff', 150))
    c.save('ic_picture_yuqiao_bg@2x.png')


def icons():
    ink = hexc('#3d4f5c')
    # Bird, 33 x 20: two wings meeting at the body.
    c = Canvas(33 * S, 20 * S)
    left = smooth([(3, 6), (9, 4), (16.5, 12)], 8)
    right = smooth([(16.5, 12), (24, 4), (30, 6)], 8)
    stroke_polyline(c, [(x * S, y * S) for x, y in left + right], 2.2 * S, ink)
    c.fill(ellipse(16.5 * S, 12.5 * S, 2 * S, 1.5 * S), ink)
    c.save('ic_picture_yuqiao_bird@2x.png')
    # Feather, 33 x 20: a slanted vane with its shaft.
    c = Canvas(33 * S, 20 * S)
    vane = [(4, 16), (10, 8), (20, 3), (29, 3), (24, 9), (14, 15)]
    c.fill(poly([(x * S, y * S) for x, y in vane]), hexc('#f7dc26'))
    stroke_polyline(c, [(2 * S, 18 * S), (28 * S, 4 * S)], 1.2 * S, hexc('#e28701'))
    c.save('ic_picture_yuqiao_feather@2x.png')
    # Flower, 27 x 13.5: a row of petals round a heart, with leaves.
    c = Canvas(27 * S, 27)
    for k in range(5):
        a = math.pi * 2 * k / 5 - math.pi / 2
        c.fill(circle((13.5 + 3.5 * math.cos(a)) * S, (6.5 + 3.2 * math.sin(a)) * S, 2.6 * S),
               hexc('#ff8381'))
    c.fill(circle(13.5 * S, 6.5 * S, 1.8 * S), hexc('#f7dc26'))
    c.fill(ellipse(6 * S, 11 * S, 4 * S, 1.6 * S), hexc('#81c026'))
    c.fill(ellipse(21 * S, 11 * S, 4 * S, 1.6 * S), hexc('#81c026'))
    c.save('ic_picture_yuqiao_flower@2x.png')


def emblems():
    """The seven small emblems, 20 x 20 points; only their silhouettes are used."""
    n = 20 * S
    solid = hexc('#333333')
    m = n / 2

    def save(name, shapes):
        c = Canvas(n, n)
        for shape in shapes:
            c.fill(shape, solid, ss=4)
        c.save('ic_yuzhang_%s_s@2x.png' % name)

    fan = [(m, n * .9)] + [(m + math.cos(a) * n * .45, n * .55 - math.sin(a) * n * .45)
                           for a in [math.pi * k / 12 for k in range(13)]]
    save('shell', [poly(fan)])
    star5 = [(m + math.cos(math.pi * k / 5 - math.pi / 2) * (n * .48 if k % 2 == 0 else n * .2),
              m + math.sin(math.pi * k / 5 - math.pi / 2) * (n * .48 if k % 2 == 0 else n * .2))
             for k in range(10)]
    star = [(m + (x - m) * .8, m + (y - m) * .8) for x, y in star5]
    save('starfish', [poly(star5)])
    rays = [poly([(m + math.cos(a - .18) * n * .28, m + math.sin(a - .18) * n * .28),
                  (m + math.cos(a) * n * .48, m + math.sin(a) * n * .48),
                  (m + math.cos(a + .18) * n * .28, m + math.sin(a + .18) * n * .28)])
            for a in [math.pi * k / 4 for k in range(8)]]
    save('sun', [circle(m, m, n * .26)] + rays)
    body = ellipse(n * .42, m, n * .32, n * .2)
    tail = poly([(n * .68, m), (n * .95, n * .25), (n * .95, n * .75)])
    crown = poly([(n * .22, n * .3), (n * .28, n * .12), (n * .36, n * .26), (n * .44, n * .1),
                  (n * .5, n * .3)])
    save('fishemperor', [body, tail, crown])
    spiral = []
    for k in range(60):
        a = k / 60 * math.pi * 4
        spiral.append(circle(m + math.cos(a) * k / 60 * n * .42, m + math.sin(a) * k / 60 * n * .42,
                             n * (.04 + k / 60 * .05)))
    save('galaxy', spiral)
    outer, inner = circle(m, m, n * .45), circle(m + n * .2, m - n * .1, n * .38)
    save('moon', [lambda x, y: outer(x, y) and not inner(x, y)])
    save('star', [poly(star)])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--data', default=DEFAULT_DATA)
    args = ap.parse_args()
    road()
    continents(args.data)
    backdrop()
    icons()
    emblems()


if __name__ == '__main__':
    main()
