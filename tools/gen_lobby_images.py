#!/usr/bin/env python3
"""Writes the lobby's images under data/images/UI/Lobby/: the back plate, the main page's back
image, the lock of a locked tab, the red dot, the equipment pages' "upgrade" and "make" button
faces and the side bar's tab icons (Icon_<tab>). Other lobby modules add theirs in tools/lobby_ui/art_<owner>.py, each exporting
`images()` -> {path below images/ without ".png": PNG bytes}; every such module is imported here.

Drawn from code like tools/gen_images.py: running it again writes the same bytes.

    python3 tools/gen_lobby_images.py            # writes data/images
    python3 tools/gen_lobby_images.py --out DIR  # writes into DIR/images instead
"""

import argparse
import importlib
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gen_images import (FIVE_STAR, HEXAGON, png, polygon, shape_image, shell,  # noqa: E402
                        wheel, write_images)

DIR = "UI/Lobby/"
PLATE_W, PLATE_H = 192, 108  # the back plate, stretched over the screen


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def background():
    """A dark blue hangar floor: a vertical gradient with faint floor lines."""
    rows = []
    for y in range(PLATE_H):
        base = mix((18, 24, 38), (34, 44, 64), y / (PLATE_H - 1))
        row = []
        for x in range(PLATE_W):
            line = y > PLATE_H * 0.6 and (x - PLATE_W / 2) % 24 == 0
            row.append((mix(base, (70, 90, 120), 0.35) if line else base) + (255,))
        rows.append(row)
    return png(PLATE_W, PLATE_H, rows)


def back_image():
    """The main page's back image: a lit stage in the middle, clear elsewhere."""
    w, h = 192, 100
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            u, v = (x + 0.5) / w * 2 - 1, (y + 0.5) / h * 2 - 1
            r = math.hypot(u * 1.6, (v - 0.35) * 3.0)
            a = max(0.0, 1.0 - r) ** 1.2
            row.append((120, 170, 230, int(round(120 * a))))
        rows.append(row)
    return png(w, h, rows)


def lock():
    def inside(u, v):
        body = -0.7 <= u <= 0.7 and -0.05 <= v <= 0.85
        r = math.hypot(u, v + 0.05)
        shackle = v < -0.05 and 0.32 <= r <= 0.52
        return body or shackle
    return shape_image(inside, 48, lambda u, v: (220, 220, 230), (70, 70, 80))


def dot():
    return shape_image(lambda u, v: u * u + v * v <= 0.85, 32, lambda u, v: (235, 40, 40),
                       (140, 20, 20))


def button_face(colour):
    w, h = 96, 40
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            edge = x < 2 or y < 2 or x >= w - 2 or y >= h - 2
            row.append((mix(colour, (255, 255, 255), 0.3) if edge else colour) + (255,))
        rows.append(row)
    return png(w, h, rows)


ICON = 48  # pixels, square: the side bar's tab icons (white; the tab tints nothing)


def house(u, v):
    roof = v < -0.1 and abs(u) < 0.95 * (v + 1.0) / 0.9
    walls = -0.1 <= v <= 0.85 and abs(u) <= 0.65 and not (abs(u) < 0.2 and v > 0.35)
    return roof or walls


def envelope(u, v):
    inside = abs(u) <= 0.9 and abs(v) <= 0.6
    flap = abs(abs(u) * 0.6 - (v + 0.6)) < 0.08
    return inside and not flap


def gift(u, v):
    box = abs(u) <= 0.8 and -0.35 <= v <= 0.85
    lid = abs(u) <= 0.9 and -0.6 <= v < -0.35
    ribbon = abs(u) < 0.1
    return (box or lid) and not ribbon


def flag(u, v):
    pole = -0.75 <= u <= -0.6 and abs(v) <= 0.9
    cloth = -0.6 < u <= 0.8 and -0.85 <= v <= -0.05 + 0.2 * math.sin(u * 4)
    return pole or cloth


def wrench(u, v):
    p, q = (u + v) / math.sqrt(2), (u - v) / math.sqrt(2)
    handle = abs(q) < 0.16 and -0.9 < p < 0.45
    r = math.hypot(p - 0.6, q)
    head = r < 0.4 and not (abs(q) < 0.14 and p > 0.55)
    return handle or head


def bag(u, v):
    body = abs(u) <= 0.75 - 0.1 * v and -0.3 <= v <= 0.85
    r = math.hypot(u, v + 0.35)
    handle = v < -0.3 and 0.3 <= r <= 0.45
    return body or handle


def scroll(u, v):
    sheet = abs(u) <= 0.7 and abs(v) <= 0.85
    lines = sheet and abs(u) < 0.45 and any(abs(v - y) < 0.06 for y in (-0.45, -0.1, 0.25, 0.6))
    return sheet and not lines


TAB_ICONS = {"Home": house, "Weapon": shell, "Body": lambda u, v: polygon(HEXAGON, u, v),
             "Wheel": wheel, "Tool": wrench, "General": lambda u, v: polygon(FIVE_STAR, u, v),
             "Shop": bag, "Post": envelope, "Event": gift, "Adventure": flag, "Quest": scroll}


def tab_icon(inside):
    return shape_image(inside, ICON, lambda u, v: (240, 244, 250), (120, 130, 150))


def own_images():
    return {DIR + "Background": background(), DIR + "BackImg": back_image(), DIR + "Lock": lock(),
            DIR + "Dot": dot(), DIR + "Btn_Upgrade": button_face((40, 150, 80)),
            DIR + "Btn_Making": button_face((60, 110, 200)),
            **{f"{DIR}Icon_{name}": tab_icon(inside) for name, inside in TAB_ICONS.items()}}


def art_modules():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lobby_ui")
    names = sorted(f[:-3] for f in os.listdir(folder) if f.startswith("art_") and f.endswith(".py"))
    return [importlib.import_module("lobby_ui." + n) for n in names]


def build():
    files = own_images()
    for module in art_modules():
        for path, data in module.images().items():
            if path in files:
                raise ValueError(f"two lobby images at {path}")
            files[path] = data
    return files


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=root)
    args = parser.parse_args()
    write_images(args.out, build())


if __name__ == "__main__":
    main()
