"""The equipment item cards' pictures (tools/gen_lobby_images.py writes them), under
images/UI/Equipment/:

    Frame_<Class>_<Brand>   weapon frames: Class Bullet, Missile or Melee, Brand KMD, IMT, 288, SVH
    Frame_<Brand>           body and wheel frames; Frame_NotComplete for a card of pieces
    Frame_Piece             the weapon piece card's frame
    Tool_<Type>             tool frames, one per tool type (Knife ... Hydraulic)
    Badge_<g>               the grade badge of grade g, 1 to the highest grade of the tables
    Star_Yellow, Star_Purple the tool card's grade stars
    Mark_Select, Mark_Equip, Mark_Material, NewCard_Frame, NewCard_Anim, Up_Icon, Upgrade_Glow,
    Status_Btn              the marks and small buttons every card shares

A frame's rim takes its brand's stone colour (green, red, yellow, purple) and its top corners the
class's sign (round for bullets, a point for missiles, a cut for melee), so a player tells the
weapon's class and brand apart at a glance.
"""

import json
import math
import os

from gen_images import FIVE_STAR, png, polygon, shape_image

DIR = "UI/Equipment/"
BRAND_COLOUR = {"KMD": (70, 190, 90), "IMT": (220, 70, 60), "288": (235, 195, 50),
                "SVH": (160, 90, 220)}
CLASSES = ["Bullet", "Missile", "Melee"]
TOOL_COLOUR = {"Knife": (200, 200, 210), "Fuel": (230, 120, 40), "Bomb": (90, 90, 100),
               "Rocket": (220, 70, 60), "Bullet": (220, 180, 60), "Energy": (80, 200, 240),
               "Engine": (120, 160, 90), "Shield": (80, 120, 220), "Trasmission": (170, 130, 90),
               "Collector": (200, 90, 190), "Gear": (150, 150, 160), "Roller": (100, 180, 150),
               "Hydraulic": (60, 150, 200)}
PIECE_COLOUR = (80, 140, 240)
NOT_COMPLETE = (110, 110, 120)
FRAME_W, FRAME_H = 72, 112  # pixels; the card stretches its frame
RIM = 5                     # pixels
BADGE_W, BADGE_H = 80, 16
STAR = 32
MARK = 48
TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "data",
                      "tables")


def max_grade():
    """The highest `itemGrade` of the weapon, body and wheel display tables (the badges must
    cover it)."""
    best = 1
    for name in ("weapon_info.json", "body_info.json", "wheel_info.json"):
        with open(os.path.join(TABLES, name), encoding="utf-8") as f:
            table = json.load(f)
        stack = [table]
        while stack:
            node = stack.pop()
            if isinstance(node, dict):
                best = max(best, int(node.get("itemGrade", 0)))
                stack.extend(node.values())
            elif isinstance(node, list):
                stack.extend(node)
    return best


def corner_sign(kind, cx, cy):
    """True inside the class's sign in a top corner (cx, cy: pixels from that corner)."""
    if kind == "Bullet":
        return math.hypot(cx - 12, cy - 12) < 6
    if kind == "Missile":
        return cy >= 6 and cy <= 18 and abs(cx - 12) <= (18 - cy) * 0.5
    if kind == "Melee":
        return abs(cx - cy) < 2.5 and 5 < cx < 20
    return False


def frame(rim, kind=None, dashed=False):
    """A card: a dark face in a rim of `rim` colour, corners cut, the class sign at the top."""
    rows = []
    for y in range(FRAME_H):
        row = []
        for x in range(FRAME_W):
            cx, cy = min(x, FRAME_W - 1 - x), min(y, FRAME_H - 1 - y)
            if cx + cy < 5:
                row.append((0, 0, 0, 0))
            elif cx < RIM or cy < RIM or cx + cy < 10:
                gap = dashed and ((x + y) // 6) % 2 == 1
                row.append((0, 0, 0, 0) if gap else rim + (255,))
            elif kind and y < FRAME_H // 2 and corner_sign(kind, cx, y):
                row.append(rim + (255,))
            else:
                row.append(tuple(int(c * 0.2) + 18 for c in rim) + (235,))
        rows.append(row)
    return png(FRAME_W, FRAME_H, rows)


def badge(grade, top):
    """`grade` pips on a dark plate; grades past five turn the pips purple one by one."""
    rows = []
    count = min(grade, 5)
    purple = max(0, grade - 5)
    step = BADGE_W / (top if top <= 5 else 5)
    for y in range(BADGE_H):
        row = []
        for x in range(BADGE_W):
            slot = int(x // step)
            cx = (slot + 0.5) * step
            if slot < count and math.hypot(x + 0.5 - cx, y + 0.5 - BADGE_H / 2) < BADGE_H * 0.36:
                row.append((170, 90, 230, 255) if slot < purple else (250, 200, 60, 255))
            else:
                row.append((20, 22, 30, 200))
        rows.append(row)
    return png(BADGE_W, BADGE_H, rows)


def star_image(colour):
    return shape_image(lambda u, v: polygon(FIVE_STAR, u, v), STAR, lambda u, v: colour,
                       tuple(int(c * 0.35) for c in colour))


def ring(colour, width=0.12, alpha=255):
    """A square outline (the select, equip and material marks lie over the card)."""
    rows = []
    for y in range(MARK):
        row = []
        for x in range(MARK):
            u = abs((x + 0.5) / MARK * 2 - 1)
            v = abs((y + 0.5) / MARK * 2 - 1)
            row.append(colour + (alpha,) if max(u, v) > 1 - width else (0, 0, 0, 0))
        rows.append(row)
    return png(MARK, MARK, rows)


def disc(inner, colour, sign):
    """A disc with a white sign on it (`sign(u, v)`)."""
    def inside(u, v):
        return math.hypot(u, v) < 0.92

    def fill(u, v):
        return (255, 255, 255) if sign(u, v) else colour

    return shape_image(inside, inner, fill, tuple(int(c * 0.4) for c in colour))


def up_arrow(u, v):
    return (abs(u) < 0.16 and -0.1 < v < 0.6) or (v <= -0.1 and v > -0.65 and
                                                   abs(u) < (v + 0.65) * 0.9)


def info_sign(u, v):
    return (abs(u) < 0.12 and -0.15 < v < 0.6) or math.hypot(u, v + 0.42) < 0.14


def glow(colour):
    rows = []
    for y in range(MARK):
        row = []
        for x in range(MARK):
            d = math.hypot((x + 0.5) / MARK * 2 - 1, (y + 0.5) / MARK * 2 - 1)
            row.append(colour + (int(round(255 * max(0.0, 1 - d) ** 1.5)),))
        rows.append(row)
    return png(MARK, MARK, rows)


def images():
    files = {}
    for kind in CLASSES:
        for brand, colour in BRAND_COLOUR.items():
            files[f"{DIR}Frame_{kind}_{brand}"] = frame(colour, kind)
    for brand, colour in BRAND_COLOUR.items():
        files[f"{DIR}Frame_{brand}"] = frame(colour)
    files[DIR + "Frame_NotComplete"] = frame(NOT_COMPLETE, dashed=True)
    files[DIR + "Frame_Piece"] = frame(PIECE_COLOUR, dashed=True)
    for tool, colour in TOOL_COLOUR.items():
        files[f"{DIR}Tool_{tool}"] = frame(colour)
    top = max_grade()
    for grade in range(1, top + 1):
        files[f"{DIR}Badge_{grade}"] = badge(grade, top)
    files[DIR + "Star_Yellow"] = star_image((250, 200, 60))
    files[DIR + "Star_Purple"] = star_image((170, 90, 230))
    files[DIR + "Mark_Select"] = ring((255, 255, 255))
    files[DIR + "Mark_Equip"] = ring((90, 220, 120), 0.08)
    files[DIR + "Mark_Material"] = ring((250, 160, 40))
    files[DIR + "NewCard_Frame"] = ring((255, 230, 120), 0.1, 200)
    files[DIR + "NewCard_Anim"] = glow((255, 240, 170))
    files[DIR + "Upgrade_Glow"] = glow((120, 255, 160))
    files[DIR + "Up_Icon"] = disc(MARK, (50, 170, 80), up_arrow)
    files[DIR + "Status_Btn"] = disc(MARK, (60, 110, 200), info_sign)
    return files
