#!/usr/bin/env python3
"""Writes the three SVG maps of the picture maps ("world-continents-low", "world-low" and
"china-low") from Natural Earth's public-domain 1:110m country outlines, as Debian's
python3-geopandas package ships them (its "naturalearth_lowres" data set). Only that data set's
files are read, with the small shapefile and dBase readers below; nothing else of the package.

Run from the resources folder (after `apt-get install python3-geopandas`, or give --data the
folder holding naturalearth_lowres.shp and .dbf):
python3 tools/make_picture_maps.py [--data DIR]

Longitudes and latitudes are projected with the Miller projection in degrees and written with
one group transform that scales them to map units, so the maps carry their own "g" transform.
Taiwan is drawn as part of China. Antarctica is left out."""
import argparse
import math
import os
import struct

DEFAULT_DATA = '/usr/lib/python3/dist-packages/geopandas/datasets/naturalearth_lowres'

CONTINENTS = [  # Natural Earth's continent, identifier, title, fill
    ('North America', 'North America', '北美洲', '#f3e14f'),
    ('South America', 'South America', '南美洲', '#ff8381'),
    ('Europe', 'Europe', '欧洲', '#7d94f4'),
    ('Africa', 'Africa', '非洲', '#ffae20'),
    ('Asia', 'Asia', '亚洲', '#59d7a9'),
    ('Oceania', 'Oceania', '大洋洲', '#69d0d0'),
]
CHINA_FILL = '#f44336'
PALETTE = ['#77c8f0', '#59d7a9', '#f3e14f', '#ff8381', '#7d94f4', '#ffae20', '#69d0d0',
           '#81c026']
SCALE = 2.5  # map units per projected degree


def read_dbf(path):
    """Rows of a dBase III file as dictionaries of stripped texts."""
    with open(path, 'rb') as f:
        data = f.read()
    count, header_len, record_len = struct.unpack('<IHH', data[4:12])
    fields, at = [], 32
    while data[at] != 0x0D:
        name = data[at:at + 11].split(b'\0')[0].decode('ascii')
        fields.append((name, data[at + 16]))
        at += 32
    rows = []
    for i in range(count):
        rec = data[header_len + i * record_len:header_len + (i + 1) * record_len]
        if rec[:1] == b'*':
            continue
        row, pos = {}, 1
        for name, length in fields:
            row[name] = rec[pos:pos + length].decode('utf-8', 'replace').strip()
            pos += length
        rows.append(row)
    return rows


def read_shp(path):
    """Polygon records of a shapefile, each a list of rings of (lon, lat)."""
    with open(path, 'rb') as f:
        data = f.read()
    shapes, at = [], 100
    while at + 8 <= len(data):
        _, length = struct.unpack('>ii', data[at:at + 8])
        body = data[at + 8:at + 8 + length * 2]
        at += 8 + length * 2
        kind = struct.unpack('<i', body[:4])[0]
        if kind not in (5, 15, 25):
            shapes.append([])
            continue
        nparts, npoints = struct.unpack('<ii', body[36:44])
        parts = list(struct.unpack('<%di' % nparts, body[44:44 + 4 * nparts]))
        base = 44 + 4 * nparts
        pts = [struct.unpack('<dd', body[base + 16 * k:base + 16 * k + 16]) for k in range(npoints)]
        rings = [pts[s:e] for s, e in zip(parts, parts[1:] + [npoints])]
        shapes.append(rings)
    return shapes


def miller(lon, lat):
    lat = max(-85.0, min(85.0, lat))
    y = 1.25 * math.degrees(math.log(math.tan(math.pi / 4 + 0.4 * math.radians(lat))))
    return lon, -y


def path_data(rings, project=miller, step=0.0):
    """Absolute moves and lines; points closer than `step` to the last kept one are dropped."""
    out = []
    for ring in rings:
        pts = [project(lon, lat) for lon, lat in ring]
        kept = [pts[0]]
        for p in pts[1:-1]:
            if math.hypot(p[0] - kept[-1][0], p[1] - kept[-1][1]) >= step:
                kept.append(p)
        if len(kept) < 3:
            continue
        out.append('M' + ' L'.join('%.2f,%.2f' % p for p in kept) + 'Z')
    return ' '.join(out)


def svg(paths, view, transform, stroke=None):
    x0, y0, w, h = view
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Made by tools/make_picture_maps.py from Natural Earth (public domain). -->',
             '<svg xmlns="http://www.w3.org/2000/svg" viewBox="%g %g %g %g">' % (x0, y0, w, h),
             '<g transform="%s">' % transform]
    for ident, title, fill, d in paths:
        lines.append('<path id="%s" title="%s" fill="%s" stroke="%s" stroke-width="0.5" '
                     'd="%s"/>' % (ident, title, fill, stroke or fill, d))
    lines += ['</g>', '</svg>', '']
    return '\n'.join(lines)


def world_transform(rings_by_id):
    xs, ys = [], []
    for rings in rings_by_id:
        for ring in rings:
            for lon, lat in ring:
                x, y = miller(lon, lat)
                xs.append(x)
                ys.append(y)
    x0, y0 = min(xs), min(ys)
    tx, ty = -x0 * SCALE, -y0 * SCALE
    view = (0, 0, (max(xs) - x0) * SCALE, (max(ys) - y0) * SCALE)
    return 'matrix(%g,0,0,%g,0,0) translate(%.2f,%.2f)' % (SCALE, SCALE, tx, ty), view


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--data', default=DEFAULT_DATA)
    ap.add_argument('--out', default='.')
    args = ap.parse_args()
    rows = read_dbf(os.path.join(args.data, 'naturalearth_lowres.dbf'))
    shapes = read_shp(os.path.join(args.data, 'naturalearth_lowres.shp'))
    # Slivers of Russia and Fiji across the date line would stretch their boxes round the world.
    countries = [(r, [ring for ring in s if max(lon for lon, _ in ring) > -170])
                 for r, s in zip(rows, shapes) if s and r['continent'] != 'Antarctica']
    china = [ring for r, s in countries if r['name'] in ('China', 'Taiwan') for ring in s]
    others = [(r, s) for r, s in countries if r['name'] not in ('China', 'Taiwan')]

    transform, view = world_transform([s for _, s in countries])

    # Continents: one element per continent, then China over Asia.
    paths = []
    for ne, ident, title, fill in CONTINENTS:
        rings = [ring for r, s in countries if r['continent'] == ne for ring in s]
        if ne == 'Asia':
            rings = [ring for r, s in others if r['continent'] == ne for ring in s] + china
        paths.append((ident, title, fill, path_data(rings, step=0.3)))
    paths.append(('China', '中国', CHINA_FILL, path_data(china, step=0.3)))
    # Outlined in their own colour, so the countries' borders inside a continent do not show.
    write(args.out, 'world-continents-low', svg(paths, view, transform))

    # Countries: one element per country, coloured round a small palette.
    paths = []
    for k, (r, s) in enumerate(sorted(others, key=lambda rs: rs[0]['name'])):
        ident = r['iso_a3'] if r['iso_a3'] not in ('', '-99') else r['name']
        paths.append((ident, xml_text(r['name']), PALETTE[k % len(PALETTE)], path_data(s, step=0.2)))
    paths.append(('China', '中国', CHINA_FILL, path_data(china, step=0.2)))
    write(args.out, 'world-low', svg(paths, view, transform, '#ffffff'))

    # China: the mainland and each island as its own element.
    named = {'Taiwan': ('Taiwan', '台湾'), 'Hainan': ('Hainan', '海南')}
    parts = []
    for r, s in countries:
        if r['name'] == 'Taiwan':
            parts.append(('Taiwan', '台湾', s))
        elif r['name'] == 'China':
            rings = sorted(s, key=len, reverse=True)
            parts.append(('China', '中国', rings[:1]))
            for ring in rings[1:]:
                ident, title = named['Hainan'] if min(p[1] for p in ring) < 21 else ('Island', '岛屿')
                parts.append((ident, title, [ring]))
    rings = [ring for _, _, rr in parts for ring in rr]
    t2, v2 = china_transform(rings)
    paths = [(i, t, PALETTE[k % len(PALETTE)], path_data(rr, project=miller)) for k, (i, t, rr)
             in enumerate(parts)]
    write(args.out, 'china-low', svg(paths, v2, t2, '#ffffff'))


def china_transform(rings):
    xs = [miller(lon, lat)[0] for ring in rings for lon, lat in ring]
    ys = [miller(lon, lat)[1] for ring in rings for lon, lat in ring]
    s = 10.0
    return ('matrix(%g,0,0,%g,0,0) translate(%.2f,%.2f)' % (s, s, -min(xs) * s, -min(ys) * s),
            (0, 0, (max(xs) - min(xs)) * s, (max(ys) - min(ys)) * s))


def xml_text(t):
    return t.replace('&', '&amp;').replace('"', '&quot;').replace('<', '&lt;')


def write(folder, name, text):
    with open(os.path.join(folder, name + '.svg'), 'w', encoding='utf-8') as f:
        f.write(text)
    print('wrote %s.svg (%d bytes)' % (name, len(text.encode('utf-8'))))


if __name__ == '__main__':
    main()
