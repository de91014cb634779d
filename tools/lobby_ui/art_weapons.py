"""The weapons page's pictures (tools/gen_lobby_images.py writes them): the four brand emblems
and one picture per weapon type for the brand and weapon-type pop-ups."""

import math

from gen_images import shape_image

DIR = "UI/Equipment/"
SIZE = 64  # pixels, square
RIM = (30, 30, 40)
BRAND_COLOURS = {"KMD": (70, 170, 90), "IMT": (200, 70, 60), "288": (220, 190, 60),
                 "SVH": (150, 90, 200)}


def emblem(u, v):
    """A shield: flat top, pointed bottom."""
    return abs(u) <= 0.8 and -0.8 <= v <= 0.9 - 0.9 * abs(u) ** 2 and v >= -0.8


def shapes():
    """Weapon type -> its outline, on u, v in [-1, 1] (v down)."""
    def barrel(length, thick):
        return lambda u, v: (-0.8 <= u <= -0.8 + length and abs(v) <= thick) or \
            (-0.8 <= u <= -0.3 and 0 <= v <= 0.5 and u <= -0.5)

    def rocket(u, v):
        return abs(v) <= 0.22 and -0.85 <= u <= 0.55 or (u > 0.55 and abs(v) <= 0.22 * (1 - (u - 0.55) / 0.35))

    return {
        "Pistol": barrel(0.9, 0.14),
        "MachineGun": lambda u, v: barrel(1.4, 0.12)(u, v) or (abs(u - 0.1) < 0.12 and 0.1 < v < 0.5),
        "Sniper": barrel(1.7, 0.07),
        "Missile": rocket,
        "GuidedMissile": lambda u, v: rocket(u, v) or (abs(u + 0.6) < 0.15 and abs(v) < 0.5),
        "HighAngleCannon": lambda u, v: abs(-0.6 * u - v) < 0.2 and -0.8 <= u <= 0.7 or math.hypot(u + 0.5, v - 0.5) < 0.35,
        "Melee": lambda u, v: abs(u + v) < 0.14 and -0.8 <= u <= 0.8 or abs(u - v + 0.6) < 0.12 and -0.75 < u < -0.35,
        "FlameThrower": lambda u, v: barrel(0.9, 0.14)(u, v) or math.hypot(u - 0.5, v) < 0.35,
        "Laser": lambda u, v: abs(v) <= 0.05 and -0.9 <= u <= 0.9 or math.hypot(u + 0.7, v) < 0.25,
    }


def images():
    out = {}
    for brand, colour in BRAND_COLOURS.items():
        out[DIR + "Emblem_" + brand] = shape_image(emblem, SIZE, lambda u, v, c=colour: c, RIM)
    for kind, inside in shapes().items():
        out[DIR + "WeaponType_" + kind] = shape_image(inside, SIZE, lambda u, v: (200, 205, 215), RIM)
    return out
