#!/usr/bin/env python3
"""Writes the clan badges' pictures (data/textures/clans/*.png): coloured backgrounds (shield, circle,
hexagon) with a light rim, and white emblems, drawn from plain shapes so that no image library is
needed. The badge list itself is data/config/ClanBadgesConfig.json with data/config/catalog/ClanBadge*.json.

Run from anywhere: python3 data/textures/source/make_clan_badges.py
"""
import math
import os
from png_file import write_png

SIZE = 128
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "clans")


def render(inside, colour, rim=None):
    """inside(x, y) -> signed distance (negative inside) in the unit square, y up; 3x3 samples a pixel."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            cover = 0
            edge = 0
            for sy in range(3):
                for sx in range(3):
                    x = (px + (sx + 0.5) / 3) / SIZE * 2 - 1
                    y = 1 - (py + (sy + 0.5) / 3) / SIZE * 2
                    d = inside(x, y)
                    if d < 0:
                        cover += 1
                        if rim and d > -0.08:
                            edge += 1
            a = cover / 9
            c = colour
            if rim and cover:
                k = edge / cover
                c = [round(a_ * (1 - k) + b_ * k) for a_, b_ in zip(colour, rim)]
            row += [c[0], c[1], c[2], round(a * 255)]
        rows.append(row)
    return rows


def shield(x, y):
    # A flat top with rounded shoulders narrowing to a point at the bottom.
    if y > -0.15:
        return max(abs(x) - 0.8, y - 0.86)
    w = 0.8 * max(0.0, (y + 0.92) / 0.77) ** 0.75
    return max(abs(x) - w, -0.92 - y)


def circle(x, y):
    return math.hypot(x, y) - 0.88


def hexagon(x, y):
    ax, ay = abs(x), abs(y)
    return max(ay * 0.866 + ax * 0.5, ax) - 0.86


def star(x, y, outer=0.7, inner=0.3):
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        pts.append((r * math.cos(a), r * math.sin(a) - 0.04))
    inside = False
    for i in range(10):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % 10]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return -1 if inside else 1


def diamond(x, y):
    return abs(x) * 1.35 + abs(y) - 0.62


def ring(x, y):
    return abs(math.hypot(x, y) - 0.42) - 0.14


def plus(x, y):
    ax, ay = abs(x), abs(y)
    return min(max(ax - 0.15, ay - 0.55), max(ax - 0.55, ay - 0.15))


def triangle(x, y):
    return max(y * -1 - 0.45, abs(x) * 1.7 + y - 0.6)


def chevron(x, y):
    d = abs(abs(x) * 0.9 + y * -1 + 0.05) - 0.16
    return max(d, abs(x) - 0.6, abs(y) - 0.6)


BACKGROUNDS = {
    "clan_background_default": (shield, (43, 92, 214)),
    "clan_background_red": (shield, (210, 58, 46)),
    "clan_background_green": (circle, (40, 160, 80)),
    "clan_background_purple": (hexagon, (128, 62, 196)),
    "clan_background_gold": (shield, (226, 164, 30)),
    "clan_background_teal": (circle, (22, 150, 160)),
}
ICONS = {
    "clan_icon_default": star,
    "clan_icon_diamond": diamond,
    "clan_icon_ring": ring,
    "clan_icon_plus": plus,
    "clan_icon_triangle": triangle,
    "clan_icon_chevron": chevron,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (shape, colour) in BACKGROUNDS.items():
        write_png(os.path.join(OUT, name + ".png"), render(shape, colour, (255, 255, 255)))
    for name, shape in ICONS.items():
        write_png(os.path.join(OUT, name + ".png"), render(shape, (255, 255, 255)))


if __name__ == "__main__":
    main()
