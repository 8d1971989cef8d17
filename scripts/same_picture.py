#!/usr/bin/python3
"""Whether two PNG files show the same picture: exit 0 when they do, 1 when they differ.

Same means the same size and, decoded to RGB, no more than SHARE of the pixels with a
channel further than TOLERANCE (of 255) from the other picture's. Bytes are not compared:
the same pixels may be written with other compression.
  scripts/same_picture.py OLD.png NEW.png [TOLERANCE [SHARE]]   (defaults: 8 and 0.001)
"""
import sys

from PIL import Image, ImageChops


def main():
    old_path, new_path = sys.argv[1], sys.argv[2]
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    share = float(sys.argv[4]) if len(sys.argv) > 4 else 0.001
    with Image.open(old_path) as old_file, Image.open(new_path) as new_file:
        old, new = old_file.convert("RGB"), new_file.convert("RGB")
    if old.size != new.size:
        return 1
    # The largest channel difference of each pixel, then the pixels above the tolerance.
    difference = ImageChops.difference(old, new)
    largest = ImageChops.lighter(ImageChops.lighter(*difference.split()[:2]), difference.split()[2])
    changed = largest.point(lambda v: 255 if v > tolerance else 0).histogram()[255]
    return 0 if changed <= share * old.size[0] * old.size[1] else 1


if __name__ == "__main__":
    sys.exit(main())
