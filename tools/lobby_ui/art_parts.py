"""The bodies and wheels pages' pictures (tools/gen_lobby_images.py writes them): the empty
markers of the body's four tool slots and one picture per wheel type for the wheel-type pop-up."""

import math

from gen_images import shape_image

DIR = "UI/Equipment/"
SIZE = 64  # pixels, square
RIM = (30, 30, 40)
MARKER = (70, 78, 96)
PICTURE = (200, 205, 215)


def gear(u, v):
    r = math.hypot(u, v)
    teeth = 0.72 + 0.12 * (math.cos(8 * math.atan2(v, u)) > 0)
    return 0.25 < r < teeth


def slot_shapes():
    """Tool slot -> the outline of its empty marker (engine, shield, transmission, collector)."""
    return {
        "Engine": lambda u, v: abs(u) < 0.6 and abs(v) < 0.45 or abs(u) < 0.2 and -0.75 < v < 0,
        "Shield": lambda u, v: abs(u) <= 0.7 and -0.75 <= v <= 0.8 - 0.9 * abs(u) ** 2,
        "Trasmission": gear,
        "Collector": lambda u, v: 0.45 < math.hypot(u, v) < 0.8 and v > -0.2 or abs(v + 0.1) < 0.12 and abs(u) < 0.8,
    }


def wheel_shapes():
    """Wheel type -> its picture: a tyre, a track, a leg."""
    return {
        "Tire": lambda u, v: 0.35 < math.hypot(u, v) < 0.85,
        "Rail": lambda u, v: (abs(v) < 0.35 and abs(u) < 0.6) or math.hypot(abs(u) - 0.6, v) < 0.35,
        "Leg": lambda u, v: abs(u - 0.3 * v) < 0.14 and -0.8 < v < 0.6 or abs(v - 0.7) < 0.12 and -0.5 < u < 0.6,
    }


def images():
    out = {}
    for kind, inside in slot_shapes().items():
        out[DIR + "Slot_" + kind] = shape_image(inside, SIZE, lambda u, v: MARKER, RIM)
    for kind, inside in wheel_shapes().items():
        out[DIR + "WheelType_" + kind] = shape_image(inside, SIZE, lambda u, v: PICTURE, RIM)
    return out
