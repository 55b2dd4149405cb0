#!/usr/bin/python3
"""Assembles the static site of the web build: the page, the program, the pictures and sounds of
the native build, the game's data, the fonts cut down to the characters the game writes, the web
app manifest with its icons, and the service worker with the list of every file."""
import argparse
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
# Pictures above this size go out as WebP.
LARGE = 150_000


def characters(source):
    """Every character the game's texts can show: those in the data, the scenes and the shell,
    and all of printable ASCII."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for folder in ('data', 'scenes', 'app'):
        for root, _, files in os.walk(os.path.join(source, folder)):
            for name in files:
                if name.endswith(('.cpp', '.h', '.json')):
                    with open(os.path.join(root, name), encoding='utf-8') as f:
                        chars.update(ch for ch in f.read() if ord(ch) >= 0xA0)
    chars.update('…–—“”‘’')
    return ''.join(sorted(chars))


def system_font():
    """The face the desktop finds first for both Chinese scripts (fontconfig's choice)."""
    out = subprocess.run(['fc-match', '-f', '%{file}\n%{index}', 'sans-serif:lang=zh-tw'],
                         check=True, capture_output=True, text=True).stdout.split('\n')
    return out[0], int(out[1] or 0)


def subset(font, index, text_file, out):
    subprocess.run(['pyftsubset', font, '--font-number=%d' % index, '--flavor=woff2',
                    '--text-file=' + text_file, '--no-hinting', '--output-file=' + out],
                   check=True)


def metrics(font, index):
    from fontTools.ttLib import TTFont
    f = TTFont(font, fontNumber=index, lazy=True)
    upm = f['head'].unitsPerEm
    hhea = f['hhea']
    return {'ascent': hhea.ascent / upm,
            'lineSkip': (hhea.ascent - hhea.descent + hhea.lineGap) / upm}


# ---- the icons: a red king of the game's own piece sheet on walnut ----

def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour == 6 and interlace == 0, 'RGBA pictures only'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def write_png(path, size, pixel):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw.extend(pixel(x, y))
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def icon(sheet, size, out):
    width, height, rows = read_png(sheet)
    frame = 90  # the first frame, 81 x 90: the king
    fw = 81
    back = (0x4A, 0x2C, 0x14)
    scale = frame / (size * 0.86)
    off = (size - fw / scale) / 2, (size - frame / scale) / 2
    def pixel(x, y):
        sx, sy = (x - off[0]) * scale, (y - off[1]) * scale
        if 0 <= sx < fw - 1 and 0 <= sy < frame - 1:
            x0, y0 = int(sx), int(sy)
            fx, fy = sx - x0, sy - y0
            acc = [0.0] * 4
            for dx, dy, w in ((0, 0, (1 - fx) * (1 - fy)), (1, 0, fx * (1 - fy)),
                              (0, 1, (1 - fx) * fy), (1, 1, fx * fy)):
                p = rows[y0 + dy][(x0 + dx) * 4:(x0 + dx) * 4 + 4]
                for k in range(4):
                    acc[k] += p[k] * w
            a = acc[3] / 255
            return bytes(int(round(back[k] * (1 - a) + acc[k] * a)) if a > 0 else back[k]
                         for k in range(3)) + b'\xff'
        return bytes(back) + b'\xff'
    write_png(out, size, pixel)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--source', required=True)
    ap.add_argument('--build', required=True, help='the web build folder (halfboard.js)')
    ap.add_argument('--native', required=True, help='a native build folder with pic/ and sound/')
    ap.add_argument('--out', required=True)
    a = ap.parse_args()
    for folder in ('pic', 'sound'):
        if not os.path.isdir(os.path.join(a.native, folder)):
            sys.exit('make_site: no %s/ in %s: build the native game first' % (folder, a.native))
    out = a.out
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(os.path.join(out, 'fonts'))
    for name in ('index.html', 'halfboard-page.js'):
        shutil.copy(os.path.join(HERE, 'site', name), out)
    for name in ('halfboard.js', 'halfboard.wasm'):
        shutil.copy(os.path.join(a.build, name), out)
    files = []
    for folder, kind in (('pic', 'picture'), ('sound', 'sound')):
        os.makedirs(os.path.join(out, folder))
        for name in sorted(os.listdir(os.path.join(a.native, folder))):
            if name.startswith('.') or name == 'contact.png' or name == 'title.dat':
                continue
            src = os.path.join(a.native, folder, name)
            if kind == 'picture' and name.endswith('.png') and os.path.getsize(src) > LARGE:
                # The boards' wood and paper are most of the site: sent as WebP, still known
                # to the game by their own names.
                webp = name[:-4] + '.webp'
                subprocess.run(['cwebp', '-quiet', '-q', '92', '-alpha_q', '100', '-m', '6',
                                src, '-o', os.path.join(out, folder, webp)], check=True)
                files.append({'path': folder + '/' + webp, 'name': name, 'kind': kind})
                continue
            shutil.copy(src, os.path.join(out, folder))
            files.append({'path': folder + '/' + name, 'kind': kind})
    os.makedirs(os.path.join(out, 'data'))
    shutil.copy(os.path.join(a.source, 'data', 'moreGames.json'), os.path.join(out, 'data'))
    files.append({'path': 'data/moreGames.json', 'kind': 'data'})

    font_metrics = {}
    with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False, encoding='utf-8') as t:
        t.write(characters(a.source))
    try:
        sys_font, sys_index = system_font()
        subset(sys_font, sys_index, t.name, os.path.join(out, 'fonts', 'system.woff2'))
        files.append({'path': 'fonts/system.woff2', 'kind': 'font', 'family': 'HB Sans'})
        font_metrics[''] = metrics(sys_font, sys_index)
        title = os.path.join(a.native, 'pic', 'title.dat')
        subset(title, 0, t.name, os.path.join(out, 'fonts', 'title.woff2'))
        files.append({'path': 'fonts/title.woff2', 'kind': 'font', 'family': 'HB title.dat'})
        font_metrics['title.dat'] = metrics(title, 0)
    finally:
        os.unlink(t.name)
    for f in files:
        f['size'] = os.path.getsize(os.path.join(out, f['path']))

    for size in (192, 512):
        icon(os.path.join(a.native, 'pic', 'piecesRed.png'), size,
             os.path.join(out, 'icon-%d.png' % size))
    with open(os.path.join(out, 'manifest.webmanifest'), 'w') as f:
        json.dump({
            'name': 'Halfboard', 'short_name': 'Halfboard',
            'description': 'The hidden-piece variant of Chinese chess on half a board.',
            'start_url': './', 'scope': './', 'display': 'standalone', 'orientation': 'any',
            'background_color': '#000000', 'theme_color': '#7A4A24',
            'icons': [{'src': 'icon-%d.png' % s, 'sizes': '%dx%d' % (s, s), 'type': 'image/png',
                       'purpose': 'any'} for s in (192, 512)]}, f, indent=1)

    # The build's name: a hash of everything the site serves.
    every = []
    for root, _, names in os.walk(out):
        for name in names:
            every.append(os.path.relpath(os.path.join(root, name), out))
    every.sort()
    digest = hashlib.sha256()
    for rel in every:
        digest.update(rel.encode())
        with open(os.path.join(out, rel), 'rb') as f:
            digest.update(f.read())
    build = digest.hexdigest()[:16]
    with open(os.path.join(out, 'assets.json'), 'w') as f:
        json.dump({'build': build, 'files': files, 'fontMetrics': font_metrics}, f, indent=0)
    every.append('assets.json')
    with open(os.path.join(HERE, 'site', 'sw.js')) as f:
        worker = f.read()
    worker = worker.replace('@BUILD@', build).replace('@FILES@', json.dumps(['./'] + every))
    with open(os.path.join(out, 'sw.js'), 'w') as f:
        f.write(worker)
    print('site: %s (build %s, %d files)' % (out, build, len(every) + 1))


if __name__ == '__main__':
    main()
