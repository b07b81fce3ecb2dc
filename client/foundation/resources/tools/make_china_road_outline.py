#!/usr/bin/env python3
"""Writes the outline of China that the China road picture fills, as a C++ table: Natural Earth's
public-domain 1:110m outline (the mainland, Hainan and Taiwan), projected with Mercator and
fitted into the picture's design canvas (x 20 to 355, y 190 to 460 points), each ring starting
where the picture's road begins its tour and ending on its start point again.

Run from the resources folder (Natural Earth data as for make_picture_maps.py):
python3 tools/make_china_road_outline.py [--data DIR]"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_picture_maps import DEFAULT_DATA, read_dbf, read_shp  # noqa: E402

OUT = '../../../games/pictures/TDXChinaRoadOutline.inc'
# ring, box (x0, x1, y0, y1), point the ring starts nearest to
MAINLAND = ((20, 355, 190, 446.74), (314.78, 225.87))
HAINAN = ((210.86, 223.87, 447.94, 460), (220.21, 456.97))
TAIWAN = ((273, 290, 403.5, 432), (288.39, 411.3))


def mercator(lon, lat):
    return lon, -math.degrees(math.log(math.tan(math.pi / 4 + math.radians(lat) / 2)))


def fitted(ring, box, start):
    """The ring (closed: last point = first) fitted into the box, beginning near `start`."""
    pts = [mercator(lon, lat) for lon, lat in ring[:-1]]
    x0, x1, y0, y1 = box
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    sx, sy = (x1 - x0) / (max(xs) - min(xs)), (y1 - y0) / (max(ys) - min(ys))
    pts = [(x0 + (x - min(xs)) * sx, y0 + (y - min(ys)) * sy) for x, y in pts]
    k = min(range(len(pts)), key=lambda i: (pts[i][0] - start[0]) ** 2 + (pts[i][1] - start[1]) ** 2)
    pts = pts[k:] + pts[:k]
    return pts + [pts[0]]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--data', default=DEFAULT_DATA)
    args = ap.parse_args()
    rows = read_dbf(os.path.join(args.data, 'naturalearth_lowres.dbf'))
    shapes = read_shp(os.path.join(args.data, 'naturalearth_lowres.shp'))
    china = [ring for r, s in zip(rows, shapes) if r['name'] == 'China' for ring in s]
    taiwan = [ring for r, s in zip(rows, shapes) if r['name'] == 'Taiwan' for ring in s]
    mainland = max(china, key=len)
    hainan = min(china, key=len)
    rings = [('kChinaRoadSouthIsland', fitted(hainan, *HAINAN)),
             ('kChinaRoadMainland', fitted(mainland, *MAINLAND)),
             ('kChinaRoadEastIsland', fitted(taiwan[0], *TAIWAN))]
    lines = ['// Made by client/foundation/resources/tools/make_china_road_outline.py from Natural',
             "// Earth's outline of China (public domain). Each ring ends on its start point.",
             '']
    for name, pts in rings:
        lines.append('constexpr pf::CGPoint %s[] = {' % name)
        row = []
        for x, y in pts:
            row.append('{%s, %s}' % (('%.2f' % x).rstrip('0').rstrip('.'),
                                     ('%.2f' % y).rstrip('0').rstrip('.')))
        for i in range(0, len(row), 5):
            lines.append('    ' + ', '.join(row[i:i + 5]) + ',')
        lines.append('};')
        lines.append('')
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), OUT), 'w') as f:
        f.write('\n'.join(lines))
    for name, pts in rings:
        print(name, len(pts), pts[:3])


if __name__ == '__main__':
    main()
