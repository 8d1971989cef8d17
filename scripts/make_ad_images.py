#!/usr/bin/env python3
"""Draws the house adverts' pictures (160 x 160 RGBA PNG) and the ad-choices mark (32 x 32)
into content/ads/. Only needed to change them; the PNGs are committed."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "ads")
SEA = (20, 70, 130, 255)
SEA_DARK = (12, 40, 85, 255)
SKY = (120, 180, 230, 255)
WHITE = (245, 245, 245, 255)
GREY = (120, 128, 140, 255)
DARK = (40, 44, 52, 255)
RED = (215, 70, 55, 255)
GOLD = (245, 200, 60, 255)
GOLD_DARK = (190, 140, 30, 255)
GREEN = (80, 185, 100, 255)


class Canvas:
    def __init__(self, size, background=(0, 0, 0, 0)):
        self.size = size
        self.px = [[background] * size for _ in range(size)]

    def fill(self, inside, color, box=None):
        # Four samples per pixel smooth the edges a little; `box` limits the pixels tested.
        x0, y0, x1, y1 = box if box else (0, 0, self.size - 1, self.size - 1)
        for y in range(max(0, int(y0) - 1), min(self.size, int(y1) + 2)):
            for x in range(max(0, int(x0) - 1), min(self.size, int(x1) + 2)):
                hits = sum(inside(x + dx, y + dy) for dx in (0.25, 0.75) for dy in (0.25, 0.75))
                if hits:
                    a = color[3] * hits / 4 / 255
                    r, g, b, old_a = self.px[y][x]
                    self.px[y][x] = (round(color[0] * a + r * (1 - a)), round(color[1] * a + g * (1 - a)),
                                     round(color[2] * a + b * (1 - a)), max(old_a, round(a * 255)))

    def rect(self, x0, y0, x1, y1, color):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, color, (x0, y0, x1, y1))

    def ellipse(self, cx, cy, rx, ry, color):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, color,
                  (cx - rx, cy - ry, cx + rx, cy + ry))

    def polygon(self, points, color):
        def inside(x, y):
            hit = False
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(inside, color, (min(xs), min(ys), max(xs), max(ys)))

    def line(self, x0, y0, x1, y1, width, color):
        length = math.hypot(x1 - x0, y1 - y0) or 1.0
        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / (length * length)))
            return math.hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0))) <= width / 2
        pad = width
        self.fill(inside, color, (min(x0, x1) - pad, min(y0, y1) - pad, max(x0, x1) + pad, max(y0, y1) + pad))

    def png(self):
        raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def seascape():
    c = Canvas(160, SKY)
    c.rect(0, 100, 159, 159, SEA)
    for k in range(4):
        y = 112 + k * 12
        c.line(10 + k * 17, y, 40 + k * 17, y, 3, SEA_DARK)
    return c


def boat(c, x, y, scale, hull=GREY):
    s = scale
    c.polygon([(x - 50 * s, y), (x + 55 * s, y), (x + 40 * s, y + 16 * s), (x - 42 * s, y + 16 * s)], hull)
    c.rect(x - 20 * s, y - 18 * s, x + 15 * s, y, WHITE)
    c.rect(x - 8 * s, y - 32 * s, x + 2 * s, y - 18 * s, DARK)
    c.line(x + 15 * s, y - 8 * s, x + 45 * s, y - 14 * s, 4 * s, DARK)


def career():
    c = seascape()
    boat(c, 80, 92, 1.0)
    c.polygon([(120, 20), (125, 35), (140, 35), (128, 44), (133, 59), (120, 50), (107, 59), (112, 44), (100, 35), (115, 35)], GOLD)
    return c


def time_attack():
    c = Canvas(160)
    c.ellipse(80, 88, 58, 58, WHITE)
    c.ellipse(80, 88, 50, 50, SEA)
    c.rect(72, 16, 88, 30, WHITE)
    for k in range(12):
        a = k * math.pi / 6
        c.line(80 + 42 * math.cos(a), 88 + 42 * math.sin(a), 80 + 47 * math.cos(a), 88 + 47 * math.sin(a), 3, WHITE)
    c.line(80, 88, 80, 52, 5, GOLD)
    c.line(80, 88, 106, 100, 4, RED)
    return c


def coin(c, cx, cy, r):
    c.ellipse(cx, cy, r, r, GOLD_DARK)
    c.ellipse(cx, cy, r * 0.82, r * 0.82, GOLD)
    c.rect(cx - r * 0.12, cy - r * 0.45, cx + r * 0.12, cy + r * 0.45, GOLD_DARK)


def cash():
    c = Canvas(160)
    for k in range(5):
        c.ellipse(55, 130 - k * 14, 34, 12, GOLD_DARK)
        c.ellipse(55, 127 - k * 14, 34, 11, GOLD)
    coin(c, 112, 70, 34)
    return c


def boats():
    c = seascape()
    boat(c, 60, 70, 0.6, (90, 100, 120, 255))
    boat(c, 95, 95, 0.9, RED)
    return c


def coins():
    c = Canvas(160)
    coin(c, 55, 100, 36)
    coin(c, 105, 100, 36)
    coin(c, 80, 58, 36)
    c.polygon([(30, 20), (36, 32), (48, 34), (39, 42), (42, 54), (30, 47), (18, 54), (21, 42), (12, 34), (24, 32)], WHITE)
    return c


def missiles():
    c = Canvas(160)
    for k, y in enumerate((45, 80, 115)):
        x = 30 + k * 8
        c.polygon([(x, y - 9), (x + 85, y - 9), (x + 110, y), (x + 85, y + 9), (x, y + 9)], WHITE)
        c.polygon([(x, y - 9), (x - 12, y - 20), (x + 12, y - 9)], RED)
        c.polygon([(x, y + 9), (x - 12, y + 20), (x + 12, y + 9)], RED)
        c.rect(x + 70, y - 9, x + 76, y + 9, RED)
    return c


def daily_prize():
    c = Canvas(160)
    c.rect(28, 70, 132, 145, RED)
    c.rect(20, 52, 140, 74, (235, 95, 75, 255))
    c.rect(72, 52, 88, 145, GOLD)
    c.ellipse(62, 40, 18, 12, GOLD)
    c.ellipse(98, 40, 18, 12, GOLD)
    c.ellipse(80, 48, 8, 8, GOLD_DARK)
    return c


def ad_choices():
    c = Canvas(32)
    c.polygon([(4, 3), (29, 16), (4, 29)], (40, 160, 220, 255))
    c.rect(9, 14, 12, 23, WHITE)
    c.ellipse(10.5, 10, 2, 2, WHITE)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {"career": career, "time_attack": time_attack, "cash_mode": cash, "boats": boats, "coins": coins,
                "missiles": missiles, "daily_prize": daily_prize, "ad_choices": ad_choices}
    for name, draw in pictures.items():
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
