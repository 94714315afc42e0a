#!/usr/bin/env python3
"""Checks a browser screenshot of the game. The canvas fills the page, and the game's UI area
takes the page's shape (720 wide on a page taller than 9:16, 1280 high on a wider one).
  check_picture.py menu SHOT.png        a drawn picture (many colours, not the loading page)
  check_picture.py green-bulb SHOT.png  the first bulb of the player's row is lit green
  check_picture.py no-green-bulb SHOT.png  a drawn contest frame whose first bulb is not green
  check_picture.py dimmed SHOT.png      an overlay darkens the whole page, its top and bottom edges too
  check_picture.py viewport SHOT.png OUT.png  writes the page's viewport alone (for the README)"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path} is not a PNG')
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f'{path}: only 8-bit RGB or RGBA without interlacing is read')
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        filt = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if filt == 1:
                line[x] = (line[x] + a) & 255
            elif filt == 2:
                line[x] = (line[x] + b) & 255
            elif filt == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def write_png(path, width, channels, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    header = struct.pack('>IIBBBBB', width, len(rows), 8, 2 if channels == 3 else 6, 0, 0, 0)
    raw = b''.join(b'\x00' + row for row in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) +
                chunk(b'IEND', b''))


def viewport_height(width, height, at):
    """Headless browsers take the whole window, taller than the page's viewport: rows of pure
    black at the bottom lie below the canvas (the game's own margins are not pure black)."""
    while height > 1 and all(at(x, height - 1) == (0, 0, 0) for x in range(0, width, 8)):
        height -= 1
    return height


def ui_area(width, height):
    """the UI area of a page's shape (canvas units), as the game makes it"""
    tall = height / width
    if tall >= 1280 / 720:
        return 720, min(720 * tall, 1680)
    return min(1280 / tall, 960), 1280


def main():
    what, path = sys.argv[1], sys.argv[2]
    width, height, channels, rows = read_png(path)

    def at(x, y):
        row = rows[y]
        return tuple(row[x * channels:x * channels + 3])

    if what == 'viewport':
        write_png(sys.argv[3], width, channels, rows[:viewport_height(width, height, at)])
        return

    colours = {at(x, y) for y in range(0, height, 4) for x in range(0, width, 4)}
    if len(colours) <= 40:
        sys.exit(f'{path}: {len(colours)} colours: the page shows no drawn frame')
    if what == 'menu':
        print(f'{path}: a drawn frame, {len(colours)} colours')
        return
    height = viewport_height(width, height, at)
    if what == 'dimmed':
        # the rows along the top and the bottom edges, where a letterboxed screen left bands bright
        bands = {'top': range(0, max(2, height // 40)), 'bottom': range(height - max(2, height // 40), height)}
        for name, band in bands.items():
            pixels = [at(x, y) for y in band for x in range(0, width, 4)]
            light = sum(1 for p in pixels if sum(p) > 3 * 150)
            if light > len(pixels) // 20:
                sys.exit(f'{path}: the {name} edge of a {width}x{height} page is not dimmed '
                         f'({light} of {len(pixels)} pixels light)')
        print(f'{path}: the whole {width}x{height} page is dimmed, top and bottom edges included')
        return
    area_w, area_h = ui_area(width, height)
    scale = min(width / area_w, height / area_h)
    left, top = (width - area_w * scale) / 2, (height - area_h * scale) / 2
    # a little above the bulb's centre: inside the disc, clear of its check mark
    r, g, b = at(int(left + 56 * scale), int(top + (150 - 18) * scale))
    green = g > r + 60 and g > b + 60
    if what == 'no-green-bulb':
        if green:
            sys.exit(f'{path}: the first bulb is green ({r},{g},{b}), and should not be')
        print(f'{path}: the first bulb is not green ({r},{g},{b})')
        return
    if not green:
        sys.exit(f'{path}: the first bulb is not green: {r},{g},{b}')
    print(f'{path}: the first bulb is green ({r},{g},{b})')


if __name__ == '__main__':
    main()
