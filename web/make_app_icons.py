#!/usr/bin/env python3
"""Draws the home-screen icons of the browser build (web/icons/icon-192.png, icon-512.png):
a grey warship on a blue sea under a dark sky. Only needed to change them; the PNGs are committed."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "icons")
SKY, SEA, HULL, DECK = (18, 40, 70), (30, 90, 150), (200, 205, 210), (120, 125, 135)


def pixel(u, v):
    """Colour at (u, v) in 0..1, v downwards."""
    hull = 0.56 <= v <= 0.68 and abs(u - 0.5) <= 0.36 - (v - 0.56) * 1.2
    bridge = 0.44 <= v < 0.56 and 0.40 <= u <= 0.58
    mast = 0.30 <= v < 0.44 and 0.47 <= u <= 0.50
    gun = 0.52 <= v < 0.56 and (0.22 <= u <= 0.34 or 0.64 <= u <= 0.76)
    if hull:
        return HULL
    if bridge or mast or gun:
        return DECK
    return SEA if v > 0.62 else SKY


def png(size):
    rows = b"".join(b"\0" + bytes(c for x in range(size) for c in pixel((x + 0.5) / size, (y + 0.5) / size))
                    for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for size in (192, 512):
        with open(os.path.join(OUT, f"icon-{size}.png"), "wb") as f:
            f.write(png(size))
