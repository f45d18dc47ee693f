#!/usr/bin/python3
"""Prints the body of the colour-index palette table of core/Colors.cpp.

Indices 0-9 are the named colours, 250-255 the grey ramp. Indices 10-249 are
24 hues (0, 15, ..., 345 degrees) in blocks of ten: five values
V = 255 x (1.0, 0.8, 0.6, 0.5, 0.3), each first fully saturated and then at
half saturation. Each block entry is the HSV colour (hue, S, V) converted to
RGB with the usual sector formula, every component truncated to an integer.
The arithmetic is exact (fractions), so no component lands one below an
integer through rounding error.

Run: /usr/bin/python3 scripts/gen-aci-palette.py
"""
from fractions import Fraction
import math

NAMED = [(0, 0, 0), (255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 255, 255),
         (0, 0, 255), (255, 0, 255), (255, 255, 255), (128, 128, 128), (192, 192, 192)]
GREYS = [51, 80, 105, 130, 190, 255]
VALUES = [Fraction(10, 10), Fraction(8, 10), Fraction(6, 10), Fraction(5, 10), Fraction(3, 10)]
SATURATIONS = [Fraction(1), Fraction(1, 2)]


def hsv_to_rgb(hue_step, s, v):
    """hue_step is the hue in 15-degree steps (0..23); s and v are fractions."""
    sector, f = hue_step // 4, Fraction(hue_step % 4, 4)
    p = v * (1 - s)
    q = v * (1 - s * f)
    t = v * (1 - s * (1 - f))
    rgb = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][sector]
    return tuple(math.floor(c) for c in rgb)


def palette():
    entries = list(NAMED)
    for hue_step in range(24):
        for value in VALUES:
            for sat in SATURATIONS:
                entries.append(hsv_to_rgb(hue_step, sat, 255 * value))
    entries += [(g, g, g) for g in GREYS]
    assert len(entries) == 256
    return entries


def main():
    entries = palette()

    def row(first, count):
        return ", ".join("Rgb(%d, %d, %d)" % entries[i] for i in range(first, first + count))

    print("    // 0-9: black, the six primaries and secondaries, white, two greys")
    print("    " + row(0, 5) + ",")
    print("    " + row(5, 5) + ",")
    for hue_step in range(24):
        first = 10 + 10 * hue_step
        print("    // %d-%d: hue %d degrees" % (first, first + 9, 15 * hue_step))
        print("    " + row(first, 5) + ",")
        print("    " + row(first + 5, 5) + ",")
    print("    // 250-255: grey ramp")
    print("    " + row(250, 3) + ",")
    print("    " + row(253, 3) + ",")


if __name__ == "__main__":
    main()
