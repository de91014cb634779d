"""The tools page's pictures (tools/gen_lobby_images.py writes them): the sort arrows, the
combine slot's plate and the combine's three effects (the glow under a filled slot, the line that
joins the slots and the flash of the result)."""

import math

from gen_images import shape_image

DIR = "UI/Equipment/"
SIZE = 64  # pixels, square
RIM = (30, 30, 40)
GOLD = (240, 200, 80)


def arrow(up):
    def inside(u, v):
        w = (v + 0.9) / 1.8 if up else (0.9 - v) / 1.8  # v grows downwards
        return -0.8 <= v <= 0.8 and abs(u) <= 0.85 * w
    return inside


def plate(u, v):
    return abs(u) <= 0.9 and abs(v) <= 0.9


def glow(u, v):
    return math.hypot(u, v) <= 0.95


def line(u, v):
    return abs(v) <= 0.25 and abs(u) <= 0.95


def fade(colour, strength):
    return lambda u, v: tuple(int(c * (1 - strength * min(1.0, math.hypot(u, v)))) for c in colour)


def images():
    return {
        DIR + "Arrow_Up": shape_image(arrow(True), SIZE, lambda u, v: GOLD, RIM),
        DIR + "Arrow_Down": shape_image(arrow(False), SIZE, lambda u, v: GOLD, RIM),
        DIR + "Combine_Slot": shape_image(plate, SIZE, fade((70, 80, 100), 0.4), RIM),
        DIR + "Combine_Glow": shape_image(glow, SIZE, fade((255, 220, 120), 0.8), GOLD),
        DIR + "Combine_Line": shape_image(line, SIZE, lambda u, v: (255, 230, 150), GOLD),
        DIR + "Combine_Flash": shape_image(glow, SIZE, fade((255, 255, 230), 0.6), (255, 240, 180)),
    }
