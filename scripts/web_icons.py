#!/usr/bin/env python3
"""The web app's icons, drawn here: a baby's face on the game's pink.

    scripts/web_icons.py FOLDER

writes FOLDER/icon-192.png, icon-512.png (the face on a rounded card),
icon-maskable-512.png (the face inside the middle 80 %, the pink to every
edge, as launchers that cut their own shape want) and apple-touch-icon.png
(180 px, square: the system rounds it). Plain Python: shapes as distance
functions, 3x3 samples a pixel, PNG by zlib.
"""
import math
import pathlib
import struct
import sys
import zlib

PINK = (251, 233, 239)
ROSE = (217, 87, 127)
SKIN = (255, 214, 186)
CHEEK = (247, 160, 160)
HAIR = (122, 74, 52)
INK = (75, 43, 55)
WHITE = (255, 255, 255)


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def ellipse(x, y, cx, cy, rx, ry):
    # Scaled distance: near enough for shapes this round.
    return (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry)


def rounded_square(x, y, half, radius):
    qx, qy = abs(x) - half + radius, abs(y) - half + radius
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius


def smile(x, y):
    # The lower part of a ring below the eyes.
    ring = abs(circle(x, y, 0.0, 0.06, 0.2)) - 0.028
    return ring if y > 0.14 else max(ring, 0.14 - y)


def face_layers(x, y):
    """Shapes from the back to the front, in the face's own units (the face
    spans about -0.62..0.62); y grows downwards."""
    return [
        (SKIN, circle(x, y, 0.0, 0.05, 0.5)),
        (SKIN, circle(x, y, -0.5, 0.05, 0.11)),  # ears
        (SKIN, circle(x, y, 0.5, 0.05, 0.11)),
        (HAIR, min(circle(x, y, 0.02, -0.47, 0.09), circle(x, y, 0.12, -0.53, 0.06))),  # a curl
        (CHEEK, circle(x, y, -0.28, 0.17, 0.085)),
        (CHEEK, circle(x, y, 0.28, 0.17, 0.085)),
        (INK, ellipse(x, y, -0.18, -0.02, 0.06, 0.085)),
        (INK, ellipse(x, y, 0.18, -0.02, 0.06, 0.085)),
        (WHITE, circle(x, y, -0.16, -0.05, 0.022)),
        (WHITE, circle(x, y, 0.2, -0.05, 0.022)),
        (ROSE, smile(x, y)),
    ]


def colour_at(u, v, maskable):
    """u, v in -1..1 over the whole icon."""
    if maskable:
        layers = [(PINK, -1.0)]  # every pixel: the launcher cuts its own shape
        scale = 1.2  # the face stays inside the middle 80 %
    else:
        layers = [(PINK, rounded_square(u, v, 0.94, 0.3))]
        scale = 1.4
    layers += face_layers(u / scale, v / scale)
    colour = None
    for fill, distance in layers:
        if distance <= 0.0:
            colour = fill
    return colour


def draw(size, maskable):
    samples = 3
    rows = []
    for py in range(size):
        row = bytearray([0])  # PNG filter: none
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    u = ((px + (sx + 0.5) / samples) / size) * 2.0 - 1.0
                    v = ((py + (sy + 0.5) / samples) / size) * 2.0 - 1.0
                    c = colour_at(u, v, maskable)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = samples * samples
            row += bytes((r // a, g // a, b // a, 255 * a // n)) if a else bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) +
            chunk(b'IEND', b''))


ICONS = [('icon-192.png', 192, False), ('icon-512.png', 512, False), ('icon-maskable-512.png', 512, True),
         ('apple-touch-icon.png', 180, True)]


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: web_icons.py FOLDER')
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, size, maskable in ICONS:
        (folder / name).write_bytes(png(size, draw(size, maskable)))


if __name__ == '__main__':
    main()
