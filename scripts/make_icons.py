#!/usr/bin/env python3
"""Draws the objective-row and menu icons (64 x 64 RGBA PNG pictograms) into content/ui/icons/.
Only needed to change them; the PNGs are committed."""
import math
import os
import struct
import zlib

SIZE = 64
OUT = os.path.join(os.path.dirname(__file__), "..", "content", "ui", "icons")
WHITE = (245, 245, 245, 255)
RED = (225, 80, 60, 255)
GOLD = (245, 200, 60, 255)
GREEN = (90, 200, 110, 255)


class Canvas:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def fill(self, inside, color):
        # Four samples per pixel smooth the edges a little.
        for y in range(SIZE):
            for x in range(SIZE):
                hits = sum(inside(x + dx, y + dy) for dx in (0.25, 0.75) for dy in (0.25, 0.75))
                if hits:
                    a = color[3] * hits // 4
                    r, g, b, old_a = self.px[y][x]
                    if a >= old_a:
                        self.px[y][x] = (color[0], color[1], color[2], a)

    def rect(self, x0, y0, x1, y1, color):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, color)

    def ellipse(self, cx, cy, rx, ry, color):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, color)

    def polygon(self, points, color):
        def inside(x, y):
            hit = False
            for i in range(len(points)):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
                if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                    hit = not hit
            return hit
        self.fill(inside, color)

    def line(self, x0, y0, x1, y1, width, color):
        length = math.hypot(x1 - x0, y1 - y0)
        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / (length * length)))
            return math.hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0))) <= width / 2
        self.fill(inside, color)

    def png(self):
        raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ship(c, length, tower, color=WHITE, guns=1):
    half = length / 2
    c.polygon([(32 - half, 36), (32 + half, 36), (32 + half - 6, 46), (32 - half + 6, 46)], color)
    c.rect(32 - tower / 2, 26, 32 + tower / 2, 36, color)
    for i in range(guns):
        x = 32 - half / 2 + i * (half / max(guns - 1, 1)) if guns > 1 else 32 + tower / 2 + 4
        c.rect(x - 2, 31, x + 2, 36, color)


def draw(name):
    c = Canvas()
    if name == "costalgun":
        c.rect(14, 40, 50, 50, WHITE)
        c.ellipse(32, 38, 12, 8, WHITE)
        c.line(32, 36, 54, 22, 5, WHITE)
    elif name == "crusir":
        ship(c, 46, 12, guns=2)
    elif name == "battleship":
        ship(c, 56, 16, RED, guns=3)
    elif name == "bismark":
        ship(c, 60, 18, GOLD, guns=4)
        c.polygon([(32, 8), (36, 16), (32, 22), (28, 16)], GOLD)
    elif name == "unit":
        c.rect(16, 34, 48, 48, WHITE)
        c.rect(24, 26, 40, 34, WHITE)
        c.line(36, 28, 54, 18, 4, WHITE)
        c.ellipse(32, 50, 18, 4, WHITE)
    elif name == "smallship":
        ship(c, 28, 8)
    elif name == "transportship":
        ship(c, 50, 8)
        c.rect(18, 28, 28, 36, WHITE)
        c.rect(36, 28, 46, 36, WHITE)
    elif name == "protectedship":
        ship(c, 48, 12, GREEN)
        c.polygon([(32, 8), (42, 12), (40, 22), (32, 26), (24, 22), (22, 12)], GREEN)
    elif name == "submarine":
        c.ellipse(32, 38, 24, 7, WHITE)
        c.rect(26, 24, 36, 34, WHITE)
        c.line(31, 24, 31, 14, 3, WHITE)
    elif name == "oil":
        c.rect(12, 22, 52, 28, WHITE)
        for x in (16, 30, 44):
            c.line(x, 28, x, 54, 4, WHITE)
        c.line(44, 22, 50, 6, 3, WHITE)
    elif name == "tank":
        c.polygon([(10, 42), (54, 42), (50, 50), (14, 50)], WHITE)
        c.rect(20, 32, 44, 42, WHITE)
        c.line(40, 36, 58, 32, 4, WHITE)
    elif name == "reachpoint":
        c.line(24, 10, 24, 54, 4, WHITE)
        c.polygon([(26, 10), (50, 18), (26, 26)], GOLD)
        c.ellipse(24, 54, 10, 4, WHITE)
    elif name in ("sound_on", "sound_off"):
        c.rect(10, 24, 20, 40, WHITE)
        c.polygon([(20, 24), (34, 12), (34, 52), (20, 40)], WHITE)
        if name == "sound_on":
            for r in (10, 18):
                for i in range(-4, 5):
                    a = i * 0.16
                    c.ellipse(34 + r * math.cos(a) + 4, 32 + r * math.sin(a), 2.2, 2.2, WHITE)
        else:
            c.line(42, 22, 58, 42, 5, RED)
            c.line(58, 22, 42, 42, 5, RED)
    elif name == "cashmode":
        c.ellipse(32, 32, 22, 22, GOLD)
        c.ellipse(32, 32, 15, 15, (200, 150, 30, 255))
        c.rect(29, 20, 35, 44, GOLD)
    return c


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for icon in ("costalgun", "crusir", "battleship", "smallship", "transportship", "protectedship",
                 "submarine", "oil", "tank", "reachpoint", "cashmode", "bismark", "unit"):
        with open(os.path.join(OUT, icon + ".png"), "wb") as f:
            f.write(draw(icon).png())
