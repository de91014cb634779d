#!/usr/bin/env python3
"""Writes the lobby's images under data/images/UI/Lobby/: the back plate, the main page's back
image, the lock of a locked tab, the red dot and the equipment pages' "upgrade" and "make"
button faces. Other lobby modules add theirs in tools/lobby_ui/art_<owner>.py, each exporting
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

from gen_images import png, shape_image  # noqa: E402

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


def own_images():
    return {DIR + "Background": background(), DIR + "BackImg": back_image(), DIR + "Lock": lock(),
            DIR + "Dot": dot(), DIR + "Btn_Upgrade": button_face((40, 150, 80)),
            DIR + "Btn_Making": button_face((60, 110, 200))}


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
    files = build()
    for path, data in sorted(files.items()):
        target = os.path.join(args.out, "images", path + ".png")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
    print(f"wrote {len(files)} images under {os.path.join(args.out, 'images')}")


if __name__ == "__main__":
    main()
