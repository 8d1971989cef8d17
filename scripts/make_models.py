#!/usr/bin/env python3
"""Writes the game's low-poly models as glTF 2.0 files (content/models/<name>.gltf + .bin)
and the catalogue content/models/models.json that names them.

Every model is built here from simple solids, so a look is changed by editing this file and
running it again (python3 scripts/make_models.py). Conventions the game reads:
  * model space in metres, +Y up, the bow or nose along +Z (glTF's own axes);
  * the node "body" is the model; other top-level nodes are parts the game moves on their
    own: "turret" (turns with the unit's aiming, modelled about its pivot, barrels along +Z),
    "prop" (spins about +Z), "rotor" (spins about +Y);
  * a material named "tinted" takes the side's colour (player, enemy, ally); the others keep
    their base colour.
"""
import json
import math
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "models")

# name: base colour (linear RGBA)
PALETTE = {
    "tinted": (1.0, 1.0, 1.0, 1.0),
    "deck": (0.55, 0.50, 0.42, 1.0),
    "steel": (0.42, 0.44, 0.47, 1.0),
    "dark": (0.16, 0.17, 0.19, 1.0),
    "white": (0.88, 0.88, 0.86, 1.0),
    "redlead": (0.50, 0.12, 0.10, 1.0),
    "glass": (0.26, 0.40, 0.50, 1.0),
    "concrete": (0.52, 0.50, 0.46, 1.0),
    "sandbag": (0.62, 0.56, 0.40, 1.0),
    "sand": (0.80, 0.74, 0.55, 1.0),
    "grass": (0.28, 0.50, 0.22, 1.0),
    "rock": (0.45, 0.42, 0.38, 1.0),
    "wood": (0.45, 0.32, 0.18, 1.0),
    "yellow": (0.95, 0.75, 0.10, 1.0),
    "orange": (0.95, 0.45, 0.10, 1.0),
    "red": (0.85, 0.15, 0.10, 1.0),
    "gold": (0.95, 0.78, 0.20, 1.0),
    "crate": (0.70, 0.52, 0.25, 1.0),
    "container_red": (0.70, 0.25, 0.15, 1.0),
    "container_blue": (0.20, 0.40, 0.65, 1.0),
    "container_yellow": (0.75, 0.62, 0.15, 1.0),
    "container_green": (0.25, 0.55, 0.35, 1.0),
    "flame": (1.0, 0.65, 0.15, 1.0),
    "gunmetal": (0.24, 0.25, 0.27, 1.0),
}


# How glossy each material is (glTF roughness; the renderer's highlight sharpens and brightens as
# it falls): paint and metal shine, decks, rock, canvas and concrete are matt.
ROUGHNESS = {"tinted": 0.45, "white": 0.45, "steel": 0.3, "gunmetal": 0.25, "dark": 0.4, "redlead": 0.6,
             "glass": 0.08, "yellow": 0.5, "orange": 0.5, "red": 0.5, "gold": 0.3,
             "container_red": 0.6, "container_blue": 0.6, "container_yellow": 0.6, "container_green": 0.6}


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2)
    return mul(a, 1.0 / length) if length > 1e-9 else a


def yaw(p, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


class Mesh:
    """Triangles by material, in model space with +X to the model's right (the game's axes)."""

    def __init__(self):
        self.triangles = []  # (a, b, c, material)

    def tri(self, a, b, c, m):
        if math.sqrt(sum(x * x for x in cross(sub(b, a), sub(c, a)))) > 1e-9:
            self.triangles.append((a, b, c, m))

    def quad(self, a, b, c, d, m):
        self.tri(a, b, c, m)
        self.tri(a, c, d, m)

    def box(self, center, half, m, yaw_degrees=0.0):
        def p(x, y, z):
            return add(center, yaw((x * half[0], y * half[1], z * half[2]), yaw_degrees))
        self.quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), m)
        self.quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), m)
        self.quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), m)
        self.quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), m)
        self.quad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), m)
        self.quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), m)

    @staticmethod
    def _basis(axis):
        helper = (0, 1, 0) if abs(axis[1]) < 0.9 else (1, 0, 0)
        u = norm(cross(axis, helper))
        return u, cross(axis, u)

    def _ring(self, u, v, r, i, n):
        a = 2 * math.pi * i / n
        return add(mul(u, math.cos(a) * r), mul(v, math.sin(a) * r))

    def cylinder(self, a, b, r, n, m, r2=None):
        axis = sub(b, a)
        if math.sqrt(sum(x * x for x in axis)) < 1e-6:
            return
        u, v = self._basis(norm(axis))
        r2 = r if r2 is None else r2
        for i in range(n):
            d0, d1 = self._ring(u, v, r, i, n), self._ring(u, v, r, i + 1, n)
            e0, e1 = self._ring(u, v, r2, i, n), self._ring(u, v, r2, i + 1, n)
            self.quad(add(a, d0), add(a, d1), add(b, e1), add(b, e0), m)
            self.tri(b, add(b, e0), add(b, e1), m)
            self.tri(a, add(a, d1), add(a, d0), m)

    def cone(self, base, tip, r, n, m):
        axis = sub(tip, base)
        u, v = self._basis(norm(axis))
        for i in range(n):
            d0, d1 = self._ring(u, v, r, i, n), self._ring(u, v, r, i + 1, n)
            self.tri(add(base, d0), add(base, d1), tip, m)
            self.tri(base, add(base, d1), add(base, d0), m)

    def ball(self, c, r, m):
        axes = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
        faces = [(0, 2, 4), (4, 2, 1), (1, 2, 5), (5, 2, 0), (4, 3, 0), (1, 3, 4), (5, 3, 1), (0, 3, 5)]
        for f in faces:
            a, b, cc = axes[f[0]], axes[f[1]], axes[f[2]]
            ab, bc, ca = norm(add(a, b)), norm(add(b, cc)), norm(add(cc, a))
            P = lambda d: add(c, mul(d, r))
            self.tri(P(a), P(ab), P(ca), m)
            self.tri(P(ab), P(b), P(bc), m)
            self.tri(P(ca), P(bc), P(cc), m)
            self.tri(P(ab), P(bc), P(ca), m)

    def hull(self, length, beam, freeboard, draft, bow=0.3, stern=0.7, sheer=0.35, m="tinted", deck="deck", z0=0.0,
             boot="redlead"):
        """A ship's hull with lines: waterlines from the keel up to the deck edge, each its own plan
        (finer and shorter lower down, so the stem rakes forward and the sides flare out towards
        the bow), a sheer line that rises towards the bow (and a little aft), a transom stern, a
        bulwark round the forecastle, a dark boot topping at the water and red below it.
        The deck's plan keeps the outline the game measures: bow tip at +length/2, transom
        corners at (+-beam/2 * stern, -length/2)."""
        hl, hb = length / 2, beam / 2
        start = hl - length * bow  # where the entry begins

        def deck_y(z):
            t = z / hl
            return freeboard * (1 + sheer * (t * t if t > 0 else 0.35 * t * t))

        # Waterlines, deck edge first: height (a share of freeboard above the water, of draft below),
        # how far aft of the bow tip the stem meets it, its width, the entry's fullness, the transom's width.
        levels = [
            ("deck", 1.0, 0.0, 1.0, 1.7, stern),
            ("knuckle", 0.5, 0.012, 0.985, 1.55, stern * 0.97),
            ("boot", 0.14, 0.028, 0.95, 1.4, stern * 0.9),
            ("water", 0.0, 0.034, 0.94, 1.35, stern * 0.86),
            ("bilge", -0.6, 0.075, 0.78, 1.15, stern * 0.55),
            ("keel", -1.0, 0.13, 0.16, 1.0, 0.06),
        ]
        bands = [m, m, "dark", boot, boot]
        stations = [i / 12.0 for i in range(13)]

        def half_breadth(z, width, fullness, transom, stem):
            mid = hb * width
            if z <= -hl + length * 0.08:  # the run aft narrows straight to the transom
                u = (z + hl) / (length * 0.08)
                return hb * transom + (mid - hb * transom) * u
            if z <= start:
                return mid
            u = min((z - start) / max(stem - start, 1e-6), 1.0)
            return mid * (1.0 - u ** fullness)

        def point(level, s, side):
            name, height, set_back, width, fullness, transom = level
            stem = hl - length * set_back
            aft = -hl + (0.0 if height > 0 else length * 0.012 * -height)
            z = aft + (stem - aft) * s
            if name == "deck":
                y = deck_y(z)
            elif height >= 0:
                y = freeboard * height * (0.8 + 0.2 * deck_y(z) / freeboard)
            else:
                # The keel rises towards the stern (the run) and the forefoot is cut away.
                rise = 0.45 + 0.55 * min(max((z + hl) / (length * 0.25), 0.0), 1.0)
                y = draft * height * (rise if name == "keel" else 0.6 + 0.4 * rise)
            return (side * half_breadth(z, width, fullness, transom, stem), y, z + z0)

        for side in (-1, 1):
            for k in range(len(levels) - 1):
                for i in range(len(stations) - 1):
                    a, b = point(levels[k], stations[i], side), point(levels[k], stations[i + 1], side)
                    c, d = point(levels[k + 1], stations[i + 1], side), point(levels[k + 1], stations[i], side)
                    self.quad(a, b, c, d, bands[k])
        for i in range(len(stations) - 1):
            s0, s1 = stations[i], stations[i + 1]
            self.quad(point(levels[0], s0, -1), point(levels[0], s0, 1), point(levels[0], s1, 1), point(levels[0], s1, -1),
                      deck)
            self.quad(point(levels[-1], s0, -1), point(levels[-1], s1, -1), point(levels[-1], s1, 1),
                      point(levels[-1], s0, 1), boot)
        for k in range(len(levels) - 1):  # the transom
            self.quad(point(levels[k], 0, -1), point(levels[k], 0, 1), point(levels[k + 1], 0, 1),
                      point(levels[k + 1], 0, -1), bands[k])
        # A bulwark round the forecastle, rising to the stem.
        rail = freeboard * 0.14 + 0.12
        first = next(i for i, s in enumerate(stations) if s >= 0.62)
        for side in (-1, 1):
            for i in range(first, len(stations) - 1):
                a, b = point(levels[0], stations[i], side), point(levels[0], stations[i + 1], side)
                ra = rail * (stations[i] - stations[first]) / (1 - stations[first]) * 0.6 + rail * 0.4
                rb = rail * (stations[i + 1] - stations[first]) / (1 - stations[first]) * 0.6 + rail * 0.4
                self.quad(a, b, add(b, (0, rb, 0)), add(a, (0, ra, 0)), m)
        return deck_y

    def mast(self, base, height, yard, m="dark"):
        top = add(base, (0, height, 0))
        self.cylinder(base, top, 0.08 * height / 6 + 0.08, 4, m)
        if yard > 0:
            y = add(base, (0, height * 0.8, 0))
            self.cylinder(add(y, (-yard, 0, 0)), add(y, (yard, 0, 0)), 0.06, 4, m)

    def frustum(self, plan_low, y_low, plan_high, y_high, m, top=None, bottom=False):
        """Walls between two plans (lists of (x, z), the same number of corners, anticlockwise
        seen from above) at two heights; `top` caps the upper plan with that material."""
        n = len(plan_low)
        for i in range(n):
            j = (i + 1) % n
            self.quad((plan_low[i][0], y_low, plan_low[i][1]), (plan_low[j][0], y_low, plan_low[j][1]),
                      (plan_high[j][0], y_high, plan_high[j][1]), (plan_high[i][0], y_high, plan_high[i][1]), m)
        for plan, y, material in ((plan_high, y_high, top), (plan_low, y_low, m if bottom else None)):
            if material:
                cx = sum(p[0] for p in plan) / n
                cz = sum(p[1] for p in plan) / n
                for i in range(n):
                    j = (i + 1) % n
                    self.tri((cx, y, cz), (plan[j][0], y, plan[j][1]), (plan[i][0], y, plan[i][1]), material)

    def house(self, center, half, m, taper=0.88, rake=0.25, windows=None, roof="steel"):
        """A deckhouse standing on center's height: walls that lean in, a raked front with the
        corners cut, an optional band of windows (lower and upper share of its height) and a
        roof lip that overhangs a little."""
        cx, y0, cz = center
        hx, h, hz = half[0], half[1] * 2, half[2]

        def plan(t, grow=0.0):
            w = hx * (1 - (1 - taper) * t) + grow
            front = cz + hz - rake * h * t + grow
            back = cz - hz * (1 - 0.04 * t) - grow
            cut = min(w, hz) * 0.35
            return [(cx + w, back), (cx + w, front - cut), (cx + w - cut, front), (cx - w + cut, front),
                    (cx - w, front - cut), (cx - w, back)]

        cuts = [0.0, 1.0] if not windows else [0.0, windows[0], windows[1], 1.0]
        for k in range(len(cuts) - 1):
            material = "glass" if windows and k == 1 else m
            grow = 0.03 if material == "glass" else 0.0
            self.frustum(plan(cuts[k], grow), y0 + h * cuts[k], plan(cuts[k + 1], grow), y0 + h * cuts[k + 1], material,
                         top=m if k == len(cuts) - 2 else None)
        lip = min(hx, hz) * 0.08 + 0.04
        self.frustum(plan(1.0, lip), y0 + h, plan(1.0, lip), y0 + h + lip * 0.8, roof, top=roof)

    def turret_shape(self, size, barrels, barrel_length, m="steel", column=2.5, at=(0, 0, 0), yaw_degrees=0.0):
        """A turret about its pivot `at`: a barbette column below, a gun house with a sloped face
        and bevelled sides, the barrels from their sleeves, a sighting hood on the roof."""
        if column > 0:
            self.cylinder(add(at, (0, -column, 0)), add(at, (0, size * 0.05, 0)), size * 0.42, 10, "dark")
        w, front, back = size * 0.5, size * 0.55, -size * 0.65
        low = [(w, back), (w, front * 0.55), (w * 0.62, front), (-w * 0.62, front), (-w, front * 0.55), (-w, back)]
        high = [(w * 0.82, back + size * 0.04), (w * 0.82, front * 0.3), (w * 0.5, front * 0.55),
                (-w * 0.5, front * 0.55), (-w * 0.82, front * 0.3), (-w * 0.82, back + size * 0.04)]
        house = Mesh()
        house.frustum(low, 0.0, high, size * 0.6, m, top=m)
        house.cylinder((0, 0.0, 0), (0, size * 0.06, 0), size * 0.56, 10, "dark")  # the ring it turns on
        if size > 2.0:
            house.box((0, size * 0.66, -size * 0.15), (size * 0.12, size * 0.06, size * 0.14), "dark")  # sight hood
            house.cylinder((-w * 0.95, size * 0.48, -size * 0.2), (w * 0.95, size * 0.48, -size * 0.2), size * 0.05, 6,
                           "dark")  # rangefinder arms
        reach = size * 0.45 + barrel_length  # the muzzles, where they always were
        for i in range(barrels):
            x = 0.0 if barrels == 1 else (i / (barrels - 1) - 0.5) * size * 0.5
            house.cylinder((x, size * 0.3, front * 0.6), (x, size * 0.31, front + size * 0.12), size * 0.11, 6, "dark")
            house.cylinder((x, size * 0.31, front + size * 0.1), (x, size * 0.36, reach - barrel_length * 0.03),
                           size * 0.075, 6, "gunmetal", size * 0.06)
            house.cylinder((x, size * 0.36, reach - barrel_length * 0.07), (x, size * 0.365, reach),
                           size * 0.08, 6, "gunmetal")
        for a, b, c, material in house.triangles:
            self.tri(*(add(at, yaw(p, yaw_degrees)) for p in (a, b, c)), material)


# ---------------------------------------------------------------------------------------
# The models

def turret(size, barrels, length, column=2.5):
    t = Mesh()
    t.turret_shape(size, barrels, length, column=column)
    return t


def cruiser():
    m = Mesh()
    deck = m.hull(70, 9, 2.6, 3.0, bow=0.28, stern=0.6, sheer=0.45)
    m.house((0, 2.2, 0), (3.2, 1.4, 6.5), "tinted", rake=0.1)  # deckhouse
    m.house((0, 5.0, 3.5), (2.2, 1.25, 2.5), "steel", windows=(0.58, 0.86))  # bridge
    m.cylinder((0, 4.5, -3), (0, 10.5, -3.8), 1.3, 8, "dark", 1.1)  # funnel
    m.mast((0, 7, 3.5), 9, 2.2)
    for z in (10, -10):  # raised barbettes under the turrets
        m.cylinder((0, deck(z), z), (0, 3.8, z), 1.8, 8, "steel")
    m.mast((0, deck(-28), -28), 4, 0)
    return {"body": m, "turret": turret(3.6, 2, 5.5)}


def battleship():
    m = Mesh()
    deck = m.hull(110, 16, 3.2, 4.5, bow=0.25, stern=0.7, sheer=0.35)
    m.house((0, 3.2, 0), (5.0, 1.8, 11), "tinted", rake=0.15)
    m.house((0, 6.8, 5), (3.0, 2.0, 3.5), "steel", rake=0.15)
    m.house((0, 10.8, 5.5), (2.0, 1.9, 2.2), "steel", windows=(0.62, 0.88))
    m.cylinder((0, 6.8, -4), (0, 14, -4.6), 1.9, 8, "dark", 1.6)
    m.mast((0, 14.5, 5.5), 10, 3)
    for z in (15, -15):
        m.cylinder((0, 6.0, z), (0, 5.5, z), 3.0, 8, "steel")
    for z, heading in ((34, 0), (-34, 180)):  # fixed end turrets
        m.turret_shape(6.0, 3, 9.0, column=0, at=(0, deck(z), z), yaw_degrees=heading)
    return {"body": m, "turret": turret(5.4, 3, 8.5)}


def bismark():
    # The flagship: the longest hull, a tall tower bridge, one big raked funnel, four more turrets.
    m = Mesh()
    deck = m.hull(125, 18, 3.8, 5.0, bow=0.32, stern=0.55, sheer=0.4)
    m.house((0, 3.7, 0), (6.0, 1.9, 26), "tinted", taper=0.92, rake=0.2)
    m.house((0, 7.5, 10.5), (3.2, 3.0, 2.8), "steel", rake=0.1)
    m.house((0, 13.5, 11), (2.3, 2.4, 2.2), "steel", windows=(0.66, 0.9))
    m.cone((0, 18.5, 11), (0, 29, 11), 1.0, 5, "dark")
    m.cylinder((0, 7.5, -9), (0, 17, -12), 3.0, 10, "steel", 2.6)
    m.box((0, 17.2, -12), (2.4, 0.4, 2.2), "dark")
    for z, heading in ((36, 0), (46, 0), (-36, 180), (-46, 180)):
        m.turret_shape(6.0, 2, 10.0, column=0, at=(0, deck(z) + (1.6 if abs(z) == 36 else 0), z), yaw_degrees=heading)
    for side in (-1, 1):
        m.box((side * 8.75, 1.2, -15), (0.2, 0.9, 36), "dark")  # armour belt along the parallel midbody
    return {"body": m, "turret": turret(5.6, 2, 10.0)}


def gunboat():
    # A patrol gunboat: a long low hull, a squat bridge, a gun on its pivot amidships.
    m = Mesh()
    m.hull(30, 5.5, 1.6, 1.6, bow=0.3, stern=0.75, sheer=0.5)
    m.house((0, 1.6, -5), (1.9, 1.2, 3.0), "tinted", rake=0.35, windows=(0.55, 0.85))
    m.mast((0, 4.2, -5.5), 5, 1.3)
    m.box((0, 2.4, -12), (1.2, 0.4, 1.0), "steel")
    m.cylinder((0, 1.7, 0), (0, 1.9, 0), 1.2, 8, "steel")
    return {"body": m, "turret": turret(1.8, 1, 3.2, column=0.5)}


def submarine():
    m = Mesh()
    m.cylinder((0, 0, -24), (0, 0, 20), 3.0, 12, "tinted")
    m.cylinder((0, 0, 20), (0, -0.3, 27), 3.0, 12, "tinted", 1.0)
    m.cylinder((0, 0, -24), (0, 0.4, -32), 3.0, 12, "tinted", 0.5)
    m.box((0, 1.8, 0), (1.6, 0.6, 24), "dark")                # casing deck
    m.box((0, 4.8, 4), (1.3, 2.6, 4.2), "dark")                # sail
    m.box((0, 5.6, 4.5), (4.2, 0.18, 1.0), "dark")             # sail planes
    m.box((0, 0, -30), (0.2, 3.5, 1.5), "dark")                # rudder
    m.box((0, 0, -29.5), (4.5, 0.2, 1.2), "dark")              # stern planes
    m.cylinder((0, 7, 5), (0, 10.5, 5), 0.18, 4, "steel")      # periscope
    m.cylinder((0, 7, 3.2), (0, 9.5, 3.2), 0.12, 4, "steel")   # mast
    return {"body": m}


def transport():
    m = Mesh()
    m.hull(80, 13, 4.0, 3.5, bow=0.15, stern=0.85, sheer=0.25)
    colours = ["container_red", "container_blue", "container_yellow", "container_green"]
    for row in range(5):
        for col in range(2):
            tall = (row + col) % 2
            m.box((2.8 if col else -2.8, 5.6 + tall * 1.2, 24.0 - row * 9.0), (2.6, 1.6 + tall * 1.2, 4.0),
                  colours[(row * 2 + col) % 4])
    m.house((0, 4.0, -30), (5.5, 4.75, 4), "white", taper=0.95, rake=0.05, windows=(0.84, 0.95))
    for side in (-1, 1):  # bridge wings
        m.box((side * 6.2, 12.6, -27.5), (0.8, 0.15, 0.9), "white")
    m.cylinder((0, 12, -34.5), (0, 17, -35), 1.3, 8, "dark")
    for z in (30, 8, -14):  # cargo derricks
        m.mast((0, 4.5, z), 9, 3)
    return {"body": m}


def small_boat():
    m = Mesh()
    m.hull(12, 3.6, 1.0, 0.8, bow=0.35, stern=0.8, sheer=0.6, deck="white")
    m.house((0, 1.0, -1.5), (1.2, 0.8, 1.6), "white", taper=0.8, rake=0.35, windows=(0.45, 0.85), roof="white")
    m.mast((0, 2.6, -1.8), 2.5, 0.6)
    return {"body": m, "turret": turret(0.9, 1, 1.8, column=1.0)}


def protected_ship():
    # A white liner the player escorts: high superstructure, two thin funnels.
    m = Mesh()
    m.hull(90, 14, 4.5, 3.8, bow=0.22, stern=0.75, sheer=0.3)
    m.house((0, 4.5, 0), (5.8, 3.0, 28), "white", taper=0.97, rake=0.2, roof="white")
    m.house((0, 10.4, 4), (4.8, 1.6, 20), "white", taper=0.94, rake=0.3, windows=(0.4, 0.8), roof="white")
    for side in (-1, 1):
        m.box((side * 5.9, 8.0, 0), (0.1, 0.5, 26), "glass")
        for z in range(-20, 24, 8):  # lifeboats
            m.box((side * 6.2, 10.8, z), (0.6, 0.5, 2.5), "orange")
    m.cylinder((0, 13.5, -4), (0, 20, -5), 1.4, 8, "redlead")
    m.cylinder((0, 13.5, -13), (0, 19.5, -14), 1.4, 8, "redlead")
    m.mast((0, 13.6, 20), 8, 2.5)
    return {"body": m}


def coastal_gun():
    # A gun on a concrete emplacement, sandbags round the rim.
    m = Mesh()
    m.cylinder((0, -3, 0), (0, 2.6, 0), 8.0, 12, "concrete", 6.8)
    m.cylinder((0, 2.6, 0), (0, 3.4, 0), 5.5, 12, "concrete")
    for i in range(12):
        a = 2 * math.pi * i / 12
        m.box((math.cos(a) * 7.0, 3.2, math.sin(a) * 7.0), (0.9, 0.5, 1.8), "sandbag", -math.degrees(a))
    m.box((-4.5, 3.6, -4.5), (1.2, 0.6, 1.0), "steel")  # ammunition lockers
    m.box((4.5, 3.6, -4.5), (1.2, 0.6, 1.0), "steel")
    return {"body": m, "turret": turret(3.2, 1, 13.0, column=0.8)}


def oil_platform():
    m = Mesh()
    for x in (-1, 1):
        for z in (-1, 1):
            m.cylinder((x * 14.0, -6, z * 14.0), (x * 13.0, 9.5, z * 13.0), 1.7, 8, "yellow", 1.4)
    for x in (-1, 1):  # cross bracing between the legs
        m.cylinder((x * 13.8, 0, -13.8), (x * 13.3, 8, 13.3), 0.35, 4, "steel")
        m.cylinder((-13.8, 0, x * 13.8), (13.3, 8, x * 13.3), 0.35, 4, "steel")
    m.box((0, 10.5, 0), (17, 1.2, 17), "tinted")
    m.box((-9, 13.5, -9), (6, 1.8, 5), "white")
    m.box((-9, 15.6, -9), (6.2, 0.3, 5.2), "steel")
    for x in (-1, 1):
        for z in (-1, 1):  # the derrick
            m.cylinder((9 + x * 3.0, 11.7, 9 + z * 3.0), (9, 34, 9), 0.35, 4, "redlead")
    m.cylinder((14, 11.7, -14), (22, 28, -22), 0.6, 5, "dark")  # flare boom
    m.cone((22, 28, -22), (22.5, 31, -22.5), 0.9, 5, "flame")
    m.cylinder((-10, 11.7, 10), (-10, 12.4, 10), 5.0, 10, "dark")  # helipad
    m.box((-10, 12.45, 10), (3.0, 0.05, 0.4), "yellow")
    return {"body": m, "turret": turret(2.6, 2, 5.0, column=0.4)}


def tank():
    m = Mesh()
    for side in (-1, 1):
        m.box((side * 1.6, 0.65, 0), (0.6, 0.65, 3.5), "dark")
        for z in (-2.4, -0.8, 0.8, 2.4):
            m.cylinder((side * 2.25, 0.6, z), (side * 2.0, 0.6, z), 0.55, 8, "steel")
    m.box((0, 1.6, 0), (1.8, 0.6, 3.2), "tinted")
    m.box((0, 1.5, 3.3), (1.6, 0.35, 0.4), "tinted", 0)
    t = Mesh()
    t.cylinder((0, -0.9, 0), (0, 0.0, 0), 1.0, 8, "tinted")
    t.box((0, 0.35, -0.3), (1.2, 0.45, 1.6), "tinted")
    t.cylinder((0, 0.4, 1.2), (0, 0.5, 5.0), 0.14, 6, "dark")
    t.cylinder((0.5, 0.85, -0.6), (0.5, 1.2, -0.6), 0.3, 6, "dark")
    return {"body": m, "turret": t}


def aircraft():
    # The air strike's attack plane: a propeller nose, low wings, a tailplane and fin.
    m = Mesh()
    m.cylinder((0, 0, -6), (0, 0, 4), 0.75, 10, "tinted", 0.9)
    m.cone((0, 0, 4), (0, 0, 5.6), 0.9, 10, "dark")
    m.cylinder((0, 0.1, -6), (0, 0.35, -8.5), 0.75, 8, "tinted", 0.2)
    for side in (-1, 1):
        m.quad((0, -0.3, 1.8), (side * 6.5, -0.05, 0.6), (side * 6.5, -0.05, -0.6), (0, -0.3, -1.2), "tinted")
        m.quad((0, -0.3, 1.8), (side * 6.5, -0.05, 0.6), (side * 6.5, -0.1, -0.6), (0, -0.4, -1.2), "tinted")
        m.quad((0, 0.2, -7.0), (side * 2.4, 0.25, -7.6), (side * 2.4, 0.25, -8.2), (0, 0.25, -8.4), "tinted")
        m.cylinder((side * 2.2, -0.3, 0.5), (side * 2.2, -0.3, -1.5), 0.25, 6, "dark")  # bomb racks
    m.quad((0, 0.4, -7.0), (0, 2.2, -7.9), (0, 2.2, -8.5), (0, 0.4, -8.6), "tinted")
    m.box((0, 0.75, 1.0), (0.42, 0.3, 1.1), "glass")
    p = Mesh()
    for angle in (0, 120, 240):
        a = math.radians(angle)
        d = (math.cos(a), math.sin(a), 0)
        q = (-math.sin(a) * 0.14, math.cos(a) * 0.14, 0)
        tip = mul(d, 1.6)
        p.quad(add(q, (0, 0, 0.05)), add(add(tip, q), (0, 0, 0.1)), add(sub(tip, q), (0, 0, -0.1)),
               add(mul(q, -1), (0, 0, -0.05)), "dark")
    p.cone((0, 0, 0), (0, 0, 0.5), 0.3, 6, "red")
    return {"body": m, "prop": p}


def helicopter():
    # A support helicopter: a rounded cabin, a tail boom, skids; the rotors spin.
    m = Mesh()
    m.ball((0, 0, 0.5), 1.6, "tinted")
    m.cylinder((0, 0, 0.5), (0, 0, -2.5), 1.5, 8, "tinted", 1.1)
    m.cylinder((0, 0.3, -2.5), (0, 0.6, -8.5), 0.55, 6, "tinted", 0.25)
    m.box((0, 1.2, -8.3), (0.08, 1.1, 0.5), "tinted")
    m.box((0, 0.6, 1.7), (1.0, 0.5, 0.5), "glass")
    for side in (-1, 1):
        m.cylinder((side * 1.2, -1.9, 2.0), (side * 1.2, -1.9, -2.5), 0.08, 4, "dark")
        m.cylinder((side * 1.2, -1.9, 0.8), (side * 0.8, -1.2, 0.8), 0.06, 4, "dark")
        m.cylinder((side * 1.2, -1.9, -1.2), (side * 0.8, -1.2, -1.2), 0.06, 4, "dark")
    m.cylinder((0, 1.5, -0.3), (0, 2.0, -0.3), 0.25, 6, "dark")
    r = Mesh()
    for angle in (0, 90, 180, 270):
        d = yaw((0, 0, 5.2), angle)
        w = yaw((0.18, 0, 0), angle)
        r.quad(add((0, 0.02, 0), w), add(add(d, w), (0, 0.02, 0)), sub(d, w), mul(w, -1), "dark")
    r.cylinder((0, -0.1, 0), (0, 0.15, 0), 0.3, 6, "steel")
    return {"body": m, "rotor": r}


def mine():
    m = Mesh()
    m.ball((0, 0, 0), 1.2, "dark")
    m.cylinder((0, -1.2, 0), (0, -2.4, 0), 0.08, 4, "steel")  # mooring wire
    spikes = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, 0, 1), (0, 0, -1), (0.7, 0.7, 0), (-0.7, 0.7, 0),
              (0, 0.7, 0.7), (0, 0.7, -0.7)]
    for d in spikes:
        m.cylinder(mul(d, 1.0), mul(d, 1.6), 0.12, 4, "steel")
        m.ball(mul(d, 1.65), 0.16, "red")
    return {"body": m}


def island():
    # A rocky island: a ring of sand, a green mound with peaks, a few palms; a fixed shape.
    m = Mesh()
    segments = 18
    state = [0x9E3779B9]

    def noise():
        state[0] = (state[0] * 1664525 + 1013904223) & 0xFFFFFFFF
        return ((state[0] >> 8) & 0xFFFF) / 65535.0
    jitter = [0.8 + noise() * 0.4 for _ in range(segments)]

    # The beach is a regular ring, so the shore the boats meet (the game's island footprint, a
    # regular polygon of the same corners where the sand crosses the water line) matches the
    # model; only the hills inland are jittered.
    def ring(i, radius, y, rough=True):
        a = 2 * math.pi * (i % segments) / segments
        r = radius * (jitter[i % segments] if rough else 1.0)
        return (math.cos(a) * r, y, math.sin(a) * r)
    for i in range(segments):
        m.quad(ring(i, 60, -3, False), ring(i + 1, 60, -3, False), ring(i + 1, 52, 1.5, False), ring(i, 52, 1.5, False),
               "sand")
        m.quad(ring(i, 52, 1.5, False), ring(i + 1, 52, 1.5, False), ring(i + 1, 36, 9), ring(i, 36, 9), "grass")
        m.quad(ring(i, 36, 9), ring(i + 1, 36, 9), ring(i + 1, 18, 20), ring(i, 18, 20), "grass")
        m.tri(ring(i, 18, 20), ring(i + 1, 18, 20), (4, 30, -3), "rock")
    for i in range(3):
        base = ring(i * 6 + 2, 44, 4)
        m.cylinder(base, add(base, (0.8, 9, 0)), 0.35, 4, "wood")
        m.cone(add(base, (0.8, 8.5, 0)), add(base, (0.8, 10.5, 0)), 3.2, 5, "grass")
    return {"body": m}


# The player's ten boats, from a quick runabout to a small frigate; each its own silhouette.
PLAYER_BOATS = [
    # length, beam, freeboard, bow, turrets, cabin_aft, mast, twin_hull, missile_box, extra
    (10, 3.2, 0.9, 0.40, 0, False, False, False, False, "windscreen"),
    (13, 3.8, 1.1, 0.35, 1, False, True, False, False, "radar"),
    (15, 6.5, 1.2, 0.25, 1, True, False, True, False, "arch"),
    (17, 4.4, 1.3, 0.38, 1, False, True, False, True, "flybridge"),
    (20, 5.0, 1.5, 0.30, 2, True, True, False, False, "funnel"),
    (22, 8.0, 1.6, 0.22, 2, False, True, True, True, "radome"),
    (25, 5.6, 1.8, 0.33, 2, False, True, False, True, "stack"),
    (28, 6.2, 2.0, 0.30, 3, True, True, False, True, "helideck"),
    (31, 7.0, 2.2, 0.28, 3, False, True, False, True, "lattice"),
    (35, 7.8, 2.5, 0.26, 4, True, True, False, True, "tower"),
]


def player_boat(hull):
    length, beam, fb, bow, turrets, cabin_aft, mast, twin, missiles, extra = hull
    m = Mesh()
    draft = fb * 0.9
    if twin:
        for x in (-beam * 0.35, beam * 0.35):
            part = Mesh()
            part.hull(length, beam * 0.3, fb, draft, bow=bow, stern=0.8, sheer=0.5, deck="white")
            for a, b, c, mat in part.triangles:
                m.tri(add(a, (x, 0, 0)), add(b, (x, 0, 0)), add(c, (x, 0, 0)), mat)
        m.box((0, fb + 0.3, 0), (beam * 0.5, 0.3, length * 0.35), "white")
    else:
        m.hull(length, beam, fb, draft, bow=bow, stern=0.75, sheer=0.5, deck="white")
    cz = -length * 0.2 if cabin_aft else length * 0.02
    ch = fb * 0.9 + 0.5
    m.house((0, fb, cz), (beam * 0.3, ch, length * 0.13), "white", taper=0.85, rake=0.3, windows=(0.66, 0.88),
            roof="white")
    top = fb + ch * 2
    if mast:
        m.mast((0, top, cz), length * 0.22, beam * 0.25)
    for t in range(turrets):
        fore = t % 2 == 0
        z = (1 if fore else -1) * length * (0.28 - 0.1 * (t // 2))
        m.turret_shape(beam * 0.3, 1 if t < 2 else 2, length * 0.12, column=0, at=(0, fb, z),
                       yaw_degrees=0 if fore else 180)
    if missiles:
        for side in (-1, 1):
            m.box((side * beam * 0.28, fb + 0.5, -length * 0.38), (beam * 0.1, 0.4, length * 0.07), "steel", side * 8)
    if extra == "windscreen":
        m.quad((-1.2, fb, 1.5), (1.2, fb, 1.5), (1.0, fb + 0.8, 0.9), (-1.0, fb + 0.8, 0.9), "glass")
    elif extra == "radar":
        m.box((0, top + length * 0.2, cz), (0.9, 0.08, 0.15), "dark")
    elif extra == "arch":
        for side in (-1, 1):
            m.cylinder((side * beam * 0.3, fb, -length * 0.3), (side * beam * 0.2, fb + 2.2, -length * 0.3), 0.12, 4, "steel")
        m.cylinder((-beam * 0.2, fb + 2.2, -length * 0.3), (beam * 0.2, fb + 2.2, -length * 0.3), 0.12, 4, "steel")
    elif extra == "flybridge":
        m.box((0, top + 0.3, cz - 0.5), (beam * 0.32, 0.12, length * 0.09), "white")
    elif extra == "funnel":
        m.cylinder((0, top - 0.2, cz - length * 0.08), (0, top + 1.5, cz - length * 0.1), 0.6, 8, "redlead")
    elif extra == "radome":
        m.ball((0, top + length * 0.22 + 0.6, cz), 0.7, "white")
    elif extra == "stack":
        m.box((0, top + 0.6, cz - length * 0.12), (0.5, 0.9, 0.8), "dark")
    elif extra == "helideck":
        m.cylinder((0, fb + 0.05, -length * 0.42), (0, fb + 0.15, -length * 0.42), beam * 0.4, 10, "dark")
    elif extra == "lattice":
        for side in (-1, 1):
            m.cylinder((side * 0.8, top, cz - 1), (0, top + length * 0.25, cz - 1), 0.08, 4, "dark")
    elif extra == "tower":
        m.box((0, top + 1.2, cz + length * 0.05), (beam * 0.2, 1.2, length * 0.05), "steel")
        m.box((0, top + 2.3, cz + length * 0.09), (beam * 0.2, 0.2, 0.15), "glass")
    return {"body": m}


def shell():
    m = Mesh()
    m.cylinder((0, 0, -0.4), (0, 0, 0.3), 0.15, 5, "gold")
    m.cone((0, 0, 0.3), (0, 0, 0.55), 0.15, 5, "gold")
    m.cylinder((0, 0, -0.4), (0, 0, -3.0), 0.05, 3, "flame", 0.01)  # tracer streak
    return {"body": m}


def missile():
    m = Mesh()
    m.cylinder((0, 0, -1.8), (0, 0, 1.4), 0.25, 8, "white")
    m.cone((0, 0, 1.4), (0, 0, 2.1), 0.25, 8, "redlead")
    m.box((0, 0, -1.5), (0.8, 0.04, 0.3), "dark")
    m.box((0, 0, -1.5), (0.04, 0.8, 0.3), "dark")
    m.cone((0, 0, -1.8), (0, 0, -2.6), 0.18, 6, "flame")
    return {"body": m}


def crate():
    m = Mesh()
    m.box((0, 0.8, 0), (0.9, 0.9, 0.9), "crate")
    m.box((0, 0.8, 0), (0.95, 0.2, 0.95), "tinted")
    m.box((0, 0.8, 0), (0.2, 0.95, 0.95), "tinted")
    m.cylinder((0, -0.2, 0), (0, 0.0, 0), 1.3, 8, "orange")  # float ring
    return {"body": m}


def buoy():
    m = Mesh()
    m.cylinder((0, -1, 0), (0, 1.5, 0), 1.2, 10, "yellow")
    m.cone((0, 1.5, 0), (0, 5, 0), 0.8, 6, "red")
    m.ball((0, 5.3, 0), 0.35, "white")
    return {"body": m}


MODELS = {
    "cruiser": cruiser, "battleship": battleship, "bismark": bismark, "gunboat": gunboat,
    "submarine": submarine, "transport": transport, "small_boat": small_boat,
    "protected_ship": protected_ship, "coastal_gun": coastal_gun, "oil_platform": oil_platform,
    "tank": tank, "aircraft": aircraft, "helicopter": helicopter, "mine": mine, "island": island,
    "shell": shell, "missile": missile, "crate": crate, "buoy": buoy,
}
for index, hull in enumerate(PLAYER_BOATS):
    MODELS["player_boat_%d" % index] = (lambda s: lambda: player_boat(s))(hull)


# ---------------------------------------------------------------------------------------
# glTF writing

def to_gltf(p):
    # The game's +X is the model's right; glTF's +X is its left.
    return (-p[0], p[1], p[2])


def write_model(name, parts):
    materials = sorted({t[3] for mesh in parts.values() for t in mesh.triangles})
    material_index = {m: i for i, m in enumerate(materials)}
    blob = bytearray()
    buffer_views, accessors, meshes, nodes = [], [], [], []

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        buffer_views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(buffer_views) - 1

    for part_name, mesh in parts.items():
        primitives = []
        for material in materials:
            vertices, lookup, indices = [], {}, []
            for a, b, c, m in mesh.triangles:
                if m != material:
                    continue
                # Mirroring x flips the winding: write c, b, a to keep the faces outward.
                for p in (c, b, a):
                    q = tuple(round(v, 4) for v in to_gltf(p))
                    if q not in lookup:
                        lookup[q] = len(vertices)
                        vertices.append(q)
                    indices.append(lookup[q])
            if not indices:
                continue
            pos = b"".join(struct.pack("<3f", *v) for v in vertices)
            pos_view = view(pos, 34962)
            accessors.append({"bufferView": pos_view, "componentType": 5126, "count": len(vertices), "type": "VEC3",
                              "min": [min(v[i] for v in vertices) for i in range(3)],
                              "max": [max(v[i] for v in vertices) for i in range(3)]})
            pos_accessor = len(accessors) - 1
            wide = len(vertices) > 65535
            idx = b"".join(struct.pack("<I" if wide else "<H", i) for i in indices)
            idx_view = view(idx, 34963)
            accessors.append({"bufferView": idx_view, "componentType": 5125 if wide else 5123, "count": len(indices),
                              "type": "SCALAR"})
            primitives.append({"attributes": {"POSITION": pos_accessor}, "indices": len(accessors) - 1,
                               "material": material_index[material], "mode": 4})
        meshes.append({"name": part_name, "primitives": primitives})
        nodes.append({"name": part_name, "mesh": len(meshes) - 1})

    gltf = {
        "asset": {"version": "2.0", "generator": "seawick scripts/make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": list(range(len(nodes)))}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": [{"name": m, "pbrMetallicRoughness": {"baseColorFactor": list(PALETTE[m]), "metallicFactor": 0.0,
                                                           "roughnessFactor": ROUGHNESS.get(m, 1.0)}}
                      for m in materials],
        "accessors": accessors,
        "bufferViews": buffer_views,
        "buffers": [{"uri": name + ".bin", "byteLength": len(blob)}],
    }
    with open(os.path.join(OUT, name + ".bin"), "wb") as f:
        f.write(blob)
    with open(os.path.join(OUT, name + ".gltf"), "w") as f:
        json.dump(gltf, f, separators=(",", ":"))
        f.write("\n")
    return sum(len(m.triangles) for m in parts.values())


def main():
    os.makedirs(OUT, exist_ok=True)
    catalogue = []
    for name, build in MODELS.items():
        triangles = write_model(name, build())
        catalogue.append({"name": name, "file": name + ".gltf"})
        print("%-16s %5d triangles" % (name, triangles))
    with open(os.path.join(OUT, "models.json"), "w") as f:
        json.dump({"models": catalogue}, f, indent=1)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
