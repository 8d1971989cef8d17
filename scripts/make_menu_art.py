#!/usr/bin/python3
"""Paints the menus' pictures into content/ui/art/: the logo, the title picture of the start
scene, each mode card with its picture, the shade that keeps text readable over the live sea and
the lock mark of the boat thumbnails. Needs Debian's python3-pil and python3-numpy (hence
Debian's own Python in the first line). Only needed to change them; the PNGs are committed.
The drawing is seeded, so a run gives the same files."""
import math
import os
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "ui", "art")
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SS = 2  # supersampling: drawn at twice the size, then reduced (smooth edges)

NAVY = (8, 22, 44)
GOLD = (250, 200, 70)
GOLD_DEEP = (200, 120, 30)
HULL = (34, 40, 52)
DECK = (58, 66, 80)


def gradient(width, height, stops):
    """A vertical gradient through (fraction, (r, g, b[, a])) stops as an RGB(A) image."""
    ys = np.linspace(0.0, 1.0, height)
    channels = len(stops[0][1])
    out = np.zeros((height, width, channels), np.float32)
    fractions = [s[0] for s in stops]
    for c in range(channels):
        column = np.interp(ys, fractions, [s[1][c] for s in stops])
        out[:, :, c] = column[:, None]
    return Image.fromarray(out.clip(0, 255).astype(np.uint8), "RGBA" if channels == 4 else "RGB")


def save(image, name, colors=None):
    """Writes a PNG; `colors` quantises it to a palette first (a much smaller file)."""
    path = os.path.join(OUT, name + ".png")
    if colors:
        if image.mode == "RGBA":
            image = image.quantize(colors, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.FLOYDSTEINBERG)
        else:
            image = image.quantize(colors, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.FLOYDSTEINBERG)
    image.save(path, optimize=True)
    print(f"{path}: {os.path.getsize(path)} bytes")


def warship(draw, x, y, length, color, facing=1, deck=None):
    """A warship's side view: bow at x + length * facing, waterline at y."""
    s = length / 100.0
    f = facing
    lift = 0.8 * s  # heights are drawn lower than lengths: a long, lean hull

    def px(u):
        return x + u * s * f

    def poly(points, fill):
        draw.polygon([(px(u), y - v * lift) for u, v in points], fill=fill)

    poly([(-2, 0), (0, 9), (70, 9.5), (92, 12), (100, 14), (95, 4), (88, -2), (4, -2)], color)  # hull, raked bow
    deck = deck or color
    poly([(22, 9), (24, 16), (56, 16), (58, 9)], deck)  # superstructure
    poly([(32, 16), (34, 24), (50, 24), (52, 16)], deck)  # bridge
    poly([(36, 24), (38, 29), (47, 29), (48, 24)], deck)
    poly([(58, 12), (60, 22), (66, 22), (67, 12)], deck)  # funnel
    poly([(10, 10), (11, 14), (19, 14), (20, 10)], deck)  # after turret
    poly([(74, 11), (75, 15), (84, 15), (85, 11)], deck)  # fore turret
    draw.line([(px(84), y - 13.5 * lift), (px(98), y - 14.5 * lift)], fill=deck, width=max(1, int(1.4 * s)))
    draw.line([(px(10), y - 12 * lift), (px(-3), y - 13 * lift)], fill=deck, width=max(1, int(1.4 * s)))
    draw.line([(px(42), y - 29 * lift), (px(42), y - 46 * lift)], fill=deck, width=max(1, int(1.2 * s)))  # mast
    draw.line([(px(37), y - 41 * lift), (px(47), y - 41 * lift)], fill=deck, width=max(1, int(1.0 * s)))


def waves(draw, rng, box, count, colors, length, thickness):
    x0, y0, x1, y1 = box
    for _ in range(count):
        yy = y0 + (y1 - y0) * rng.random() ** 1.6
        depth = (yy - y0) / max(1.0, y1 - y0)
        w = length * (0.3 + depth) * (0.5 + rng.random())
        xx = x0 + (x1 - x0) * rng.random()
        draw.line([(xx, yy), (xx + w, yy)], fill=rng.choice(colors), width=max(1, int(thickness * (0.4 + depth))))


def title_picture():
    """The start scene's picture: a warship steaming through a sunset, another on the horizon."""
    w, h = 1280, 720
    rng = random.Random(7)
    horizon = int(h * 0.56)
    sky = gradient(w, horizon, [(0.0, (22, 40, 84)), (0.55, (120, 92, 140)), (0.85, (236, 140, 90)),
                                (1.0, (252, 196, 120))])
    sea = gradient(w, h - horizon, [(0.0, (70, 76, 110)), (0.25, (30, 56, 96)), (1.0, (8, 24, 52))])
    image = Image.new("RGB", (w, h))
    image.paste(sky, (0, 0))
    image.paste(sea, (0, horizon))
    glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    g = ImageDraw.Draw(glow)
    sun_x, sun_y = int(w * 0.70), horizon - 40
    for r in range(220, 0, -10):
        g.ellipse([sun_x - r, sun_y - r, sun_x + r, sun_y + r], fill=(255, 200, 120, int(14 * (1 - r / 230))))
    g.ellipse([sun_x - 46, sun_y - 46, sun_x + 46, sun_y + 46], fill=(255, 232, 170, 255))
    image.paste(glow, (0, 0), glow)
    d = ImageDraw.Draw(image)
    # Distant islands on the horizon.
    for cx, width, height in ((w * 0.12, 260, 34), (w * 0.30, 160, 20), (w * 0.93, 220, 28)):
        points = [(cx - width / 2, horizon)]
        for i in range(1, 12):
            t = i / 12
            points.append((cx - width / 2 + width * t, horizon - height * math.sin(math.pi * t) * (0.7 + 0.3 * rng.random())))
        points.append((cx + width / 2, horizon))
        d.polygon(points, fill=(58, 52, 86))
    # The sun's path on the water.
    for i in range(90):
        yy = horizon + 4 + (h - horizon) * (i / 90) ** 1.7
        spread = 30 + 260 * (yy - horizon) / (h - horizon)
        xx = sun_x + rng.uniform(-spread, spread)
        half = rng.uniform(8, 40) * (0.4 + (yy - horizon) / (h - horizon))
        d.line([(xx - half, yy), (xx + half, yy)], fill=(250, 196, 130), width=2)
    waves(d, rng, (0, horizon + 6, w, h), 700, [(44, 74, 118), (20, 44, 82), (90, 104, 140)], 60, 3)
    # A far ship on the horizon, then the hero ship.
    warship(d, w * 0.18, horizon + 2, 120, (46, 42, 70), facing=1)
    hero_x, hero_y, hero_len = w * 0.16, h * 0.80, 800
    # Smoke from the funnel, drifting aft.
    smoke = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    sd = ImageDraw.Draw(smoke)
    for i in range(26):
        t = i / 26
        cx = hero_x + hero_len * (0.63 - 0.55 * t)
        cy = hero_y - hero_len * 0.18 - 90 * t - 20 * math.sin(t * 5)
        r = 16 + 60 * t
        sd.ellipse([cx - r, cy - r * 0.7, cx + r, cy + r * 0.7], fill=(40, 36, 50, int(120 * (1 - t))))
    smoke = smoke.filter(ImageFilter.GaussianBlur(8))
    image.paste(smoke, (0, 0), smoke)
    d = ImageDraw.Draw(image)
    warship(d, hero_x, hero_y, hero_len, (16, 20, 32), facing=1, deck=(24, 28, 42))
    # Spray thrown up at the bow, foam along the waterline and a wake astern.
    bow_x = hero_x + hero_len * 0.95
    for i in range(120):
        t = rng.random()
        xx = bow_x - hero_len * 0.12 * t + rng.uniform(-6, 6)
        yy = hero_y - 34 * (1 - t) * rng.random() + 4
        r = rng.uniform(2, 7)
        d.ellipse([xx - r, yy - r * 0.6, xx + r, yy + r * 0.6], fill=rng.choice([(235, 240, 248), (200, 214, 230)]))
    waves(d, rng, (hero_x - 30, hero_y + 2, hero_x + hero_len * 0.98, hero_y + 10), 80,
          [(220, 230, 240), (160, 180, 205)], 50, 3)
    waves(d, rng, (hero_x - 260, hero_y + 2, hero_x, hero_y + 30), 60, [(200, 214, 230), (120, 150, 190)], 70, 3)
    # A muzzle flash at the fore gun's barrel.
    flash = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    fd = ImageDraw.Draw(flash)
    fx, fy = hero_x + hero_len * 0.985, hero_y - hero_len * 0.145 * 0.8
    for r in range(54, 0, -6):
        fd.ellipse([fx - r * 0.6, fy - r * 0.7, fx + r * 1.8, fy + r * 0.7], fill=(255, 200, 100, int(50 * (1 - r / 60))))
    fd.polygon([(fx, fy - 9), (fx + 70, fy), (fx, fy + 9)], fill=(255, 246, 210, 255))
    fd.ellipse([fx - 6, fy - 12, fx + 22, fy + 12], fill=(255, 250, 225, 255))
    flash = flash.filter(ImageFilter.GaussianBlur(1.5))
    image.paste(flash, (0, 0), flash)
    return image


def logo():
    """The game's name in gold over a dark outline, a wave under it and the line "NAVAL COMBAT"."""
    w, h = 760 * SS, 230 * SS
    font = ImageFont.truetype(BOLD, 132 * SS)
    small = ImageFont.truetype(BOLD, 30 * SS)
    text = "SEAWICK"
    mask = Image.new("L", (w, h), 0)
    md = ImageDraw.Draw(mask)
    box = md.textbbox((0, 0), text, font=font)
    tx = (w - (box[2] - box[0])) // 2 - box[0]
    ty = 14 * SS - box[1]
    md.text((tx, ty), text, font=font, fill=255)
    outline = mask.filter(ImageFilter.MaxFilter(9 * SS + 1))
    shadow = outline.filter(ImageFilter.GaussianBlur(6 * SS))
    fill = gradient(w, h, [(0.0, (255, 244, 200, 255)), (0.25, GOLD + (255,)), (0.55, GOLD_DEEP + (255,)),
                           (1.0, GOLD_DEEP + (255,))])
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    image.paste(Image.new("RGBA", (w, h), (0, 0, 0, 150)), (0, 4 * SS), shadow)
    image.paste(Image.new("RGBA", (w, h), NAVY + (255,)), (0, 0), outline)
    image.paste(fill, (0, 0), mask)
    # A highlight across the upper half of the letters.
    shine = Image.new("L", (w, h), 0)
    ImageDraw.Draw(shine).rectangle([0, 0, w, ty + box[1] + (box[3] - box[1]) * 0.42], fill=70)
    image.paste(Image.new("RGBA", (w, h), (255, 255, 255, 255)), (0, 0), Image.composite(shine, Image.new("L", (w, h), 0), mask))
    # The wave and the line under the name.
    d = ImageDraw.Draw(image)
    base = ty + box[3] + 16 * SS
    points = [(w * 0.14 + i * w * 0.72 / 80, base + 7 * SS * math.sin(i / 80 * math.pi * 6)) for i in range(81)]
    d.line(points, fill=NAVY + (255,), width=11 * SS)
    d.line(points, fill=(120, 200, 240, 255), width=5 * SS)
    sub = "NAVAL COMBAT"
    sb = d.textbbox((0, 0), sub, font=small)
    sx, sy = (w - (sb[2] - sb[0])) // 2 - sb[0], base + 16 * SS
    d.text((sx, sy), sub, font=small, fill=(235, 242, 250, 255), stroke_width=3 * SS, stroke_fill=NAVY + (255,))
    return image.resize((w // SS, h // SS), Image.LANCZOS)


def card_scene(w, h, sky, sea):
    image = Image.new("RGBA", (w, h))
    horizon = int(h * 0.5)
    image.paste(gradient(w, horizon, [(0.0, sky[0] + (255,)), (1.0, sky[1] + (255,))]), (0, 0))
    image.paste(gradient(w, h - horizon, [(0.0, sea[0] + (255,)), (1.0, sea[1] + (255,))]), (0, horizon))
    return image, horizon


def rounded(image, radius):
    mask = Image.new("L", image.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, image.size[0] - 1, image.size[1] - 1], radius, fill=255)
    image.putalpha(Image.composite(image.getchannel("A"), mask, mask))
    return image


def mode_career():
    """Career: a ship under a row of level flags, each a step up."""
    w, h = 240 * SS, 130 * SS
    rng = random.Random(1)
    image, horizon = card_scene(w, h, ((40, 90, 160), (140, 190, 230)), ((40, 90, 140), (14, 40, 80)))
    d = ImageDraw.Draw(image)
    waves(d, rng, (0, horizon + 4, w, h), 60, [(90, 140, 190), (24, 60, 110)], 40 * SS, 2 * SS)
    for i in range(5):
        x = w * (0.1 + i * 0.2)
        top = h * (0.40 - i * 0.06)
        d.line([(x, horizon), (x, top)], fill=(60, 50, 40, 255), width=2 * SS)
        color = GOLD if i < 3 else (200, 200, 210)
        d.polygon([(x, top), (x + 22 * SS, top + 7 * SS), (x, top + 14 * SS)], fill=color + (255,))
    warship(d, w * 0.12, h * 0.86, w * 0.72, HULL + (255,), deck=DECK + (255,))
    return rounded(image.resize((w // SS, h // SS), Image.LANCZOS), 8)


def mode_time():
    """Time attack: a stopwatch over a racing boat's wake."""
    w, h = 240 * SS, 130 * SS
    rng = random.Random(2)
    image, horizon = card_scene(w, h, ((190, 90, 60), (250, 180, 110)), ((60, 80, 120), (16, 30, 64)))
    d = ImageDraw.Draw(image)
    waves(d, rng, (0, horizon + 4, w, h), 60, [(120, 120, 150), (30, 50, 90)], 40 * SS, 2 * SS)
    for i in range(14):  # the wake
        t = i / 14
        d.line([(w * (0.05 + 0.4 * t), h * (0.80 - 0.05 * t)), (w * (0.12 + 0.4 * t), h * (0.80 - 0.05 * t))],
               fill=(235, 240, 250, 255), width=int((4 - 3 * t) * SS))
    warship(d, w * 0.42, h * 0.80, w * 0.34, HULL + (255,), deck=DECK + (255,))
    cx, cy, r = w * 0.78, h * 0.36, 30 * SS
    d.rectangle([cx - 5 * SS, cy - r - 11 * SS, cx + 5 * SS, cy - r], fill=(40, 40, 48, 255))
    d.ellipse([cx - r - 4 * SS, cy - r - 4 * SS, cx + r + 4 * SS, cy + r + 4 * SS], fill=(40, 40, 48, 255))
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(245, 245, 240, 255))
    d.pieslice([cx - r + 4 * SS, cy - r + 4 * SS, cx + r - 4 * SS, cy + r - 4 * SS], -90, 40, fill=(230, 90, 60, 255))
    for k in range(12):
        a = k / 12 * 2 * math.pi
        d.line([(cx + math.sin(a) * r * 0.8, cy - math.cos(a) * r * 0.8), (cx + math.sin(a) * r, cy - math.cos(a) * r)],
               fill=(40, 40, 48, 255), width=2 * SS)
    d.line([(cx, cy), (cx + math.sin(2.27) * r * 0.85, cy - math.cos(2.27) * r * 0.85)], fill=(30, 30, 36, 255), width=3 * SS)
    return rounded(image.resize((w // SS, h // SS), Image.LANCZOS), 8)


def mode_free():
    """Free mode: open sea, green islands and a ship roaming between them."""
    w, h = 240 * SS, 130 * SS
    rng = random.Random(3)
    image, horizon = card_scene(w, h, ((70, 150, 220), (190, 225, 245)), ((40, 130, 170), (12, 60, 100)))
    d = ImageDraw.Draw(image)
    for cx, width, height in ((w * 0.2, 90 * SS, 26 * SS), (w * 0.78, 120 * SS, 34 * SS), (w * 0.5, 50 * SS, 12 * SS)):
        d.ellipse([cx - width / 2, horizon - height, cx + width / 2, horizon + height * 0.3], fill=(60, 130, 70, 255))
        d.ellipse([cx - width / 2, horizon - 3 * SS, cx + width / 2, horizon + height * 0.3], fill=(220, 205, 150, 255))
    d.rectangle([0, horizon + 2 * SS, w, h], fill=None)
    image.paste(gradient(w, h - horizon - 3 * SS, [(0.0, (40, 130, 170, 255)), (1.0, (12, 60, 100, 255))]),
                (0, horizon + 3 * SS))
    d = ImageDraw.Draw(image)
    waves(d, rng, (0, horizon + 6, w, h), 70, [(120, 190, 220), (24, 90, 130)], 40 * SS, 2 * SS)
    warship(d, w * 0.28, h * 0.84, w * 0.46, HULL + (255,), deck=DECK + (255,))
    return rounded(image.resize((w // SS, h // SS), Image.LANCZOS), 8)


def mode_cash():
    """Cash mode: a ship over a heap of gold coins."""
    w, h = 240 * SS, 130 * SS
    rng = random.Random(4)
    image, horizon = card_scene(w, h, ((40, 60, 110), (110, 140, 190)), ((30, 70, 110), (10, 30, 60)))
    d = ImageDraw.Draw(image)
    waves(d, rng, (0, horizon + 4, w, h), 60, [(80, 120, 170), (20, 50, 90)], 40 * SS, 2 * SS)
    warship(d, w * 0.05, h * 0.74, w * 0.50, HULL + (255,), deck=DECK + (255,))
    coins = [(0.66, 0.86), (0.78, 0.86), (0.90, 0.86), (0.72, 0.74), (0.84, 0.74), (0.78, 0.62), (0.60, 0.74)]
    for u, v in coins:
        cx, cy, r = w * u, h * v, 17 * SS
        d.ellipse([cx - r, cy - r * 0.9 + 3 * SS, cx + r, cy + r * 0.9 + 3 * SS], fill=GOLD_DEEP + (255,))
        d.ellipse([cx - r, cy - r * 0.9, cx + r, cy + r * 0.9], fill=GOLD + (255,))
        d.ellipse([cx - r * 0.62, cy - r * 0.55, cx + r * 0.62, cy + r * 0.55], outline=GOLD_DEEP + (255,), width=2 * SS)
    return rounded(image.resize((w // SS, h // SS), Image.LANCZOS), 8)


def shade():
    """The dim over the live sea: darkest at the top (titles) and the bottom (buttons), clear
    in the middle where the sea and the anchored boat show. Stretched to the whole screen."""
    return gradient(4, 256, [(0.0, NAVY + (215,)), (0.30, NAVY + (120,)), (0.55, NAVY + (70,)),
                             (0.80, NAVY + (120,)), (1.0, NAVY + (190,))])


def lock():
    """A padlock for the thumbnails of boats the player cannot pay for yet."""
    s = 32 * SS
    image = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.arc([s * 0.28, s * 0.08, s * 0.72, s * 0.58], 180, 360, fill=(220, 225, 235, 255), width=int(s * 0.11))
    d.line([(s * 0.28 + s * 0.055, s * 0.33), (s * 0.28 + s * 0.055, s * 0.48)], fill=(220, 225, 235, 255), width=int(s * 0.11))
    d.line([(s * 0.72 - s * 0.055, s * 0.33), (s * 0.72 - s * 0.055, s * 0.48)], fill=(220, 225, 235, 255), width=int(s * 0.11))
    d.rounded_rectangle([s * 0.18, s * 0.44, s * 0.82, s * 0.92], int(s * 0.08), fill=(240, 190, 70, 255))
    d.ellipse([s * 0.44, s * 0.58, s * 0.56, s * 0.70], fill=(90, 60, 20, 255))
    d.rectangle([s * 0.475, s * 0.66, s * 0.525, s * 0.80], fill=(90, 60, 20, 255))
    return image.resize((32, 32), Image.LANCZOS)


CARD = (31, 71, 128)  # the mode cards' blue (the other buttons' colour)


def mode_card(picture):
    """A whole mode card: the card's blue with the picture set into its lower half (the
    card's title and description are the layout's text over the upper half)."""
    card = Image.new("RGBA", (260, 300), CARD + (255,))
    frame = Image.new("RGBA", (240, 132), (0, 0, 0, 0))
    ImageDraw.Draw(frame).rounded_rectangle([0, 0, 239, 131], 10, fill=(140, 180, 230, 255))
    card.paste(frame, (10, 156), frame)
    picture = picture.resize((236, 128), Image.LANCZOS)
    card.paste(picture, (12, 158), picture)
    return card


def main():
    os.makedirs(OUT, exist_ok=True)
    save(title_picture(), "title", colors=128)
    save(logo(), "logo", colors=200)
    save(mode_card(mode_career()), "mode_career", colors=96)
    save(mode_card(mode_time()), "mode_time", colors=96)
    save(mode_card(mode_free()), "mode_free", colors=96)
    save(mode_card(mode_cash()), "mode_cash", colors=96)
    save(shade(), "shade")
    save(lock(), "lock")


if __name__ == "__main__":
    main()
