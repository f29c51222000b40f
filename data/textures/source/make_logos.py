#!/usr/bin/env python3
"""Writes the level-complete logos (data/textures/logo_ball.png, logo_pumpkin.png): the everyday ball
and the seasonal pumpkin, drawn from circles so that no image library is needed."""
import math
import os
from png_file import write_png

SIZE = 256
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..")


def blend(dst, src, a):
    return [round(d * (1 - a) + s * a) for d, s in zip(dst, src)]


def render(shade):
    """shade(x, y) -> (r, g, b, coverage) in the unit square, y up; 2x2 samples a pixel."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(2):
                for sx in range(2):
                    x = (px + (sx + 0.5) / 2) / SIZE * 2 - 1
                    y = 1 - (py + (sy + 0.5) / 2) / SIZE * 2
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / 4
            if a > 0:
                row += [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a * 255)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def ball(x, y):
    r = math.hypot(x, y)
    if r > 0.9:
        return (0, 0, 0, 0)
    if r > 0.84:
        return (40, 24, 16, 1)
    light = max(0.0, 1 - math.hypot(x + 0.35, y - 0.35) * 0.8)
    colour = blend([228, 110, 30], [255, 190, 120], light * 0.6)
    seam = min(abs(x), abs(y), abs(math.hypot(x - 1.05, y) - 0.62), abs(math.hypot(x + 1.05, y) - 0.62))
    if seam < 0.035:
        colour = [40, 24, 16]
    return (*colour, 1)


def pumpkin(x, y):
    # The stem on top.
    if -0.08 < x < 0.08 and 0.6 < y < 0.92 + x * 0.5:
        return (70, 110, 40, 1)
    lobes = [(-0.42, 0.5), (0.42, 0.5), (-0.18, 0.62), (0.18, 0.62)]
    inside = any(((x - cx) / w) ** 2 + ((y + 0.05) / 0.68) ** 2 < 1 for cx, w in lobes)
    if not inside:
        return (0, 0, 0, 0)
    colour = [236, 120, 20]
    # The ribs between the lobes.
    for cx, w in lobes:
        d = abs(((x - cx) / w) ** 2 + ((y + 0.05) / 0.68) ** 2 - 1)
        if d < 0.06:
            colour = [170, 70, 10]
    # The face: two triangle eyes and a zigzag mouth.
    for ex in (-0.32, 0.32):
        if -0.0 < y - 0.05 < 0.22 - abs(x - ex) * 1.3:
            colour = [60, 20, 0]
    mouth_top = -0.2 + 0.06 * math.cos(x * 18)
    if abs(x) < 0.5 and mouth_top - 0.2 + abs(x) * 0.25 < y < mouth_top:
        colour = [60, 20, 0]
    return (*colour, 1)


if __name__ == "__main__":
    write_png(os.path.join(OUT, "logo_ball.png"), render(ball))
    write_png(os.path.join(OUT, "logo_pumpkin.png"), render(pumpkin))
