#!/usr/bin/env python3
"""Writes the game's small built-in images under data/images/: the digit images of the number
displays, the tick of a ticked box and one icon per item image that the tables name (bodies,
wheels, weapons, tools, other items, shop products and generals), so a window run shows something
in every slot; the pick-ups' sprites and their glow (gen_parts.py names them: a hex nut, a cut
stone, a shell for a weapon piece, an armour plate, a wheel, a star for a general), the
destruction burst and the wheels' trail marks (a tyre's tread, a track's links, a leg's print);
for the stage panels the skill buttons' icons (coloured and grey), the nut and star-candy reward
icons, the reward cards' frames, grade and doubled-reward marks, the clear panel's stars and the
tool-slot kind icons.

The icons are stand-ins drawn from code: a panel in the colour of the item's kind, a border in
the colour of its grade and a pattern taken from its name. Running the script again writes the
same bytes (no clock, no randomness, fixed orders).

    python3 tools/gen_images.py            # reads data/tables, writes data/images
    python3 tools/gen_images.py --out DIR  # writes into DIR/images instead
"""

import argparse
import hashlib
import json
import math
import os
import struct
import zlib

from gen_parts import DROP_GLOW_IMAGE, DROP_IMAGE_FOLDER, DROP_ITEMS, EXPLOSION_IMAGE, TRAIL_KEYS

ICON = 64           # pixels, square: item icons
DIGIT_W, DIGIT_H = 24, 36
SEGMENT = 4         # pixels: thickness of a digit's stroke

TICK = 64           # pixels, square: the tick mark (white; an Image tints it)
TICK_PATH = "UI/Check_Mark"
NUMBER_DIR = "UI/Number"      # ResourceManager.imageNumberPath without its slash
NUMBER_PREFIX = "Number_"     # ResourceManager.imageNumberNaming
ITEM_DIR = "ItemImage"        # ResourceManager.itemImagePath without its slash

KIND_COLOUR = {
    "Body": (52, 96, 168), "Wheel": (58, 140, 84), "Weapon": (168, 60, 52),
    "ToolItem": (112, 72, 160), "RewardItem": (196, 150, 40), "GeneralItem": (40, 140, 150),
}
GRADE_COLOUR = [(150, 150, 150), (230, 230, 230), (90, 200, 90), (80, 140, 240),
                (190, 90, 230), (250, 180, 40), (240, 70, 70)]


def png(width, height, pixels):
    """PNG bytes of an RGBA image; `pixels` is a list of rows of (r, g, b, a)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# Seven segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
DIGIT_SEGMENTS = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg",
                  "abcdfg"]


def segment_boxes():
    w, h, t = DIGIT_W - 4, DIGIT_H - 4, SEGMENT
    x0, y0 = 2, 2
    mid = y0 + h // 2 - t // 2
    return {
        "a": (x0, y0, x0 + w, y0 + t),
        "b": (x0 + w - t, y0, x0 + w, y0 + h // 2 + t // 2),
        "c": (x0 + w - t, mid, x0 + w, y0 + h),
        "d": (x0, y0 + h - t, x0 + w, y0 + h),
        "e": (x0, mid, x0 + t, y0 + h),
        "f": (x0, y0, x0 + t, y0 + h // 2 + t // 2),
        "g": (x0, mid, x0 + w, mid + t),
    }


def digit(d):
    """A white digit with a one-pixel dark outline on a clear ground."""
    boxes = segment_boxes()
    ink = [[False] * DIGIT_W for _ in range(DIGIT_H)]
    for s in DIGIT_SEGMENTS[d]:
        x1, y1, x2, y2 = boxes[s]
        for y in range(y1, y2):
            for x in range(x1, x2):
                ink[y][x] = True
    rows = []
    for y in range(DIGIT_H):
        row = []
        for x in range(DIGIT_W):
            if ink[y][x]:
                row.append((255, 255, 255, 255))
            elif any(0 <= y + dy < DIGIT_H and 0 <= x + dx < DIGIT_W and ink[y + dy][x + dx]
                     for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                row.append((20, 20, 20, 255))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return png(DIGIT_W, DIGIT_H, rows)


def icon(kind, name, grade):
    return png(ICON, ICON, icon_rows(kind, name, grade))


def icon_rows(kind, name, grade):
    base = KIND_COLOUR[kind]
    edge = GRADE_COLOUR[max(0, min(grade, len(GRADE_COLOUR) - 1))]
    seed = hashlib.sha256(name.encode("utf-8")).digest()
    stripe = 6 + seed[0] % 10           # pixels between stripes
    slope = (seed[1] % 3) - 1           # -1, 0 or 1: the stripes' direction
    light = tuple(min(255, c + 60) for c in base)
    rows = []
    for y in range(ICON):
        row = []
        for x in range(ICON):
            # Rounded corners: the four corner triangles stay clear.
            cx = min(x, ICON - 1 - x)
            cy = min(y, ICON - 1 - y)
            if cx + cy < 5:
                row.append((0, 0, 0, 0))
            elif cx < 3 or cy < 3 or cx + cy < 8:
                row.append(edge + (255,))
            elif ((x + slope * y) // stripe) % 2 == 0:
                row.append(light + (255,))
            else:
                row.append(base + (255,))
        rows.append(row)
    return rows


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5


def tick():
    """A white tick with soft edges on a clear ground: two strokes meeting low on the left."""
    strokes = [(12.0, 33.0, 26.0, 47.0), (26.0, 47.0, 52.0, 17.0)]
    half = 5.0  # pixels: half the stroke's thickness
    rows = []
    for y in range(TICK):
        row = []
        for x in range(TICK):
            d = min(segment_distance(x + 0.5, y + 0.5, *s) for s in strokes)
            cover = max(0.0, min(1.0, half + 0.5 - d))
            row.append((255, 255, 255, int(round(cover * 255))))
        rows.append(row)
    return png(TICK, TICK, rows)


# --- pick-ups and the burst: shapes on a clear ground, in coordinates u, v from -1 to 1 (v down) --

DROP_ICON = 48      # pixels, square
GLOW = 64
BURST = 64
SAMPLES = 3         # per pixel and axis: soft edges
OUTLINE = 0.09      # the dark rim's width, in shape units


def polygon(corners, u, v):
    """Even-odd test of the point against the polygon."""
    inside = False
    j = len(corners) - 1
    for i, (xi, yi) in enumerate(corners):
        xj, yj = corners[j]
        if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def star(points, outer, inner, turn=-90.0):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        corners.append((r * math.cos(a), r * math.sin(a)))
    return corners


HEXAGON = star(3, 0.92, 0.92, 0.0)  # six corners at one radius
GEM = [(-0.45, -0.8), (0.45, -0.8), (0.92, -0.22), (0.0, 0.95), (-0.92, -0.22)]
PLATE = [(-0.8, -0.85), (0.8, -0.85), (0.8, 0.12), (0.0, 0.95), (-0.8, 0.12)]
FIVE_STAR = star(5, 0.98, 0.42)


def shell(u, v):
    """A shell lying from lower left to upper right: case, rounded nose, rim."""
    p, q = (u - v) / math.sqrt(2), (u + v) / math.sqrt(2)
    case = -0.78 < p < 0.25 and abs(q) < 0.3
    nose = p >= 0.25 and (p - 0.25) ** 2 / 0.5 ** 2 + q * q / 0.3 ** 2 <= 1.0
    rim = -0.9 < p <= -0.78 and abs(q) < 0.36
    return case or nose or rim


def wheel(u, v):
    r = math.hypot(u, v)
    if 0.56 <= r <= 0.94 or r <= 0.22:
        return True
    if r < 0.56:
        a = math.atan2(v, u)
        spoke = (a + math.pi) % (math.pi / 3) - math.pi / 6  # six spokes
        return abs(r * math.sin(spoke)) < 0.07
    return False


SHAPES = {
    "nut": lambda u, v: polygon(HEXAGON, u, v) and math.hypot(u, v) > 0.34,
    "stone": lambda u, v: polygon(GEM, u, v),
    "weapon": shell,
    "body": lambda u, v: polygon(PLATE, u, v),
    "leg": wheel,
    "general": lambda u, v: polygon(FIVE_STAR, u, v),
}


def shade(shape, colour, u, v):
    """Lit from above: lighter toward the top; a stone's crown and left facets catch more."""
    light = 1.18 - 0.32 * (v + 1.0) / 2.0
    if shape == "stone":
        light *= 1.15 if v < -0.22 else (1.0 if u < 0 else 0.82)
    elif shape == "leg" and math.hypot(u, v) >= 0.56:
        light *= 0.62  # the tyre is darker than the hub
    return tuple(max(0, min(255, int(round(c * light)))) for c in colour)


def sample_sum(value, x, y, width, height):
    """The sum of value(u, v) over the pixel's SAMPLES squared samples (u, v from -1 to 1, v
    down) in an image of width by height pixels."""
    total = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            total += value((x + (sx + 0.5) / SAMPLES) / width * 2 - 1,
                           (y + (sy + 0.5) / SAMPLES) / height * 2 - 1)
    return total


def coverage(inside, x, y, size):
    """The share of the pixel's samples inside the shape, 0 to SAMPLES squared."""
    return sample_sum(inside, x, y, size, size)


def drop_icon(shape, colour):
    return shape_image(SHAPES[shape], DROP_ICON, lambda u, v: shade(shape, colour, u, v),
                       tuple(int(c * 0.4) for c in colour))


def shape_image(inside, size, fill, rim):
    """A shape with soft edges and a dark rim; `fill(u, v)` colours its inside."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = coverage(inside, x, y, size)
            if hits == 0:
                row.append((0, 0, 0, 0))
                continue
            u = (x + 0.5) / size * 2 - 1
            v = (y + 0.5) / size * 2 - 1
            edge = any(not inside(u + OUTLINE * math.cos(a), v + OUTLINE * math.sin(a))
                       for a in [i * math.pi / 4 for i in range(8)])
            rgb = rim if edge else fill(u, v)
            row.append(rgb + (int(round(255 * hits / SAMPLES ** 2)),))
        rows.append(row)
    return png(size, size, rows)


def glow():
    """White, strongest in the middle and gone at the edge (the pick-up tints it)."""
    rows = []
    for y in range(GLOW):
        row = []
        for x in range(GLOW):
            r = math.hypot((x + 0.5) / GLOW * 2 - 1, (y + 0.5) / GLOW * 2 - 1)
            row.append((255, 255, 255, int(round(255 * max(0.0, 1.0 - r) ** 1.5))))
        rows.append(row)
    return png(GLOW, GLOW, rows)


def burst():
    """A twelve-point flash: white-yellow core, orange body, red tips."""
    corners = []
    for i in range(24):
        r = (0.96 if i % 4 == 0 else 0.74) if i % 2 == 0 else 0.42
        a = math.radians(-90 + i * 15)
        corners.append((r * math.cos(a), r * math.sin(a)))
    stops = [(0.0, (255, 250, 210)), (0.35, (255, 200, 60)), (0.7, (245, 110, 30)),
             (1.0, (200, 40, 20))]
    rows = []
    for y in range(BURST):
        row = []
        for x in range(BURST):
            hits = coverage(lambda u, v: polygon(corners, u, v), x, y, BURST)
            if hits == 0:
                row.append((0, 0, 0, 0))
                continue
            r = min(1.0, math.hypot((x + 0.5) / BURST * 2 - 1, (y + 0.5) / BURST * 2 - 1))
            for (r0, c0), (r1, c1) in zip(stops, stops[1:]):
                if r <= r1:
                    t = (r - r0) / (r1 - r0)
                    rgb = tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))
                    break
            row.append(rgb + (int(round(255 * hits / SAMPLES ** 2)),))
        rows.append(row)
    return png(BURST, BURST, rows)


# --- trail marks: white, the template tints them dark; u across, v down, both -1 to 1. A mark is
# laid turned as its machine, which drives up the image: the mark is wider than long. ---------

TRAIL_W, TRAIL_H = 50, 24  # pixels: as wide against tall as the template's sprite


def tyre_tread(u, v):
    """Chevron tread blocks either side of a groove along the way."""
    if abs(u) < 0.08 or abs(u) > 0.94 or abs(v) > 0.9:
        return False
    return ((v + 0.6 * abs(u)) * 2.5) % 1.0 < 0.5


def track_links(u, v):
    """A track's print: two side edges joined by links across the way."""
    if abs(u) > 0.96 or abs(v) > 0.9:
        return False
    return abs(u) > 0.8 or (v * 2.5) % 1.0 < 0.45


def leg_print(u, v):
    """A foot: a round heel behind and three splayed toes reaching forward (up)."""
    x, y = u * TRAIL_W / 2, v * TRAIL_H / 2  # pixels from the middle, so the toes keep their shape
    if (x / 5.0) ** 2 + ((y - 5.5) / 5.5) ** 2 <= 1.0:
        return True
    for turn in (-0.7, 0.0, 0.7):  # radians off forward
        c, s = math.cos(turn), math.sin(turn)
        along, across = -(y - 2.0) * c + x * s, x * c + (y - 2.0) * s
        if ((along - 7.5) / 5.5) ** 2 + (across / 2.2) ** 2 <= 1.0:
            return True
    return False


TRAIL_SHAPES = {"Trail_Tire": tyre_tread, "Trail_Rail": track_links, "Trail_Leg": leg_print}


def trail_mark(inside):
    rows = []
    for y in range(TRAIL_H):
        row = []
        for x in range(TRAIL_W):
            hits = sample_sum(inside, x, y, TRAIL_W, TRAIL_H)
            row.append((255, 255, 255, int(round(255 * hits / SAMPLES ** 2))))
        rows.append(row)
    return png(TRAIL_W, TRAIL_H, rows)


# --- the stage panels' cards: skill icons, reward icons, card frames and marks ------------------

CARD_W, CARD_H = 64, 80     # pixels: a card frame (the card stretches it)
MARK = 24                   # pixels, square: a grade mark
STAR = 64                   # pixels, square: the clear panel's star marks
FRAME_COLOUR = {"Frame_Boss": (230, 80, 60), "Frame_Item": (130, 130, 140),
                "Frame_Piece": (80, 140, 240), "Frame_Tool": (170, 100, 230),
                "Frame_Megi": (240, 120, 60), "Frame_Redeemer": (220, 60, 60),
                "Frame_Amber": (240, 190, 60), "Frame_Duke": (90, 110, 200),
                "Frame_Stella": (230, 120, 200), "Frame_Mark": (90, 200, 120)}
REWARD_DROPS = {"DropItem_Nut": ("nut", (196, 198, 206)),
                "DropItem_StarCandy": ("general", (250, 140, 200))}
TOOL_KINDS = ["Knife", "Fuel", "Bomb", "Rocket", "Bullet", "Energy"]


def grey(rows):
    """The same picture in grey (the skill icon of a slot that is charging)."""
    out = []
    for row in rows:
        out.append([(v, v, v, a) for r, g, b, a in row
                    for v in [int(round((0.3 * r + 0.59 * g + 0.11 * b) * 0.7))]])
    return out


def card_frame(colour):
    """A card: a dark face inside a rim of the frame's colour, corners cut."""
    rows = []
    for y in range(CARD_H):
        row = []
        for x in range(CARD_W):
            cx, cy = min(x, CARD_W - 1 - x), min(y, CARD_H - 1 - y)
            if cx + cy < 4:
                row.append((0, 0, 0, 0))
            elif cx < 4 or cy < 4 or cx + cy < 8:
                row.append(colour + (255,))
            else:
                row.append(tuple(int(c * 0.22) + 16 for c in colour) + (235,))
        rows.append(row)
    return png(CARD_W, CARD_H, rows)


def star_mark(size, colour):
    return shape_image(lambda u, v: polygon(FIVE_STAR, u, v), size, lambda u, v: colour,
                       (60, 40, 10))


def multi_mark():
    """An orange disc with two white chevrons pointing up: the doubled-reward mark."""
    def chevron(u, v, top):
        return abs(v - (top + abs(u) * 0.8)) < 0.11 and abs(u) < 0.45

    rows = []
    for y in range(MARK * 2):
        row = []
        for x in range(MARK * 2):
            u = (x + 0.5) / MARK - 1
            v = (y + 0.5) / MARK - 1
            if math.hypot(u, v) > 0.95:
                row.append((0, 0, 0, 0))
            elif chevron(u, v, -0.42) or chevron(u, v, -0.02):
                row.append((255, 255, 255, 255))
            else:
                row.append((235, 120, 30, 255))
        rows.append(row)
    return png(MARK * 2, MARK * 2, rows)


def card_images(tables):
    """Path below images/ -> PNG bytes of every picture the stage cards and icons add."""
    files = {}
    for row in load(tables, "general_info.json")["generalDataList"]:
        key = row["key"]
        rows = icon_rows("GeneralItem", "Skill_" + key, 5)
        files[f"{ITEM_DIR}/Skill/Skill_{key}"] = png(ICON, ICON, rows)
        files[f"{ITEM_DIR}/Skill/Skill_{key}_Gray"] = png(ICON, ICON, grey(rows))
    for name, (shape, colour) in REWARD_DROPS.items():
        files[f"{ITEM_DIR}/RewardItem/{name}"] = drop_icon(shape, colour)
    for name, colour in FRAME_COLOUR.items():
        files[f"UI/Card/{name}"] = card_frame(colour)
    files["UI/Card/Grade_Mark"] = star_mark(MARK, (250, 200, 60))
    files["UI/Card/Multi_Mark"] = multi_mark()
    files["UI/Star/Star_On"] = star_mark(STAR, (250, 200, 60))
    files["UI/Star/Star_Off"] = star_mark(STAR, (70, 70, 80))
    for grade, kind in enumerate(TOOL_KINDS, start=1):
        files[f"UI/ToolKind/{kind}"] = icon("ToolItem", kind, grade)
    return files


def load(tables, name):
    with open(os.path.join(tables, name), encoding="utf-8") as f:
        return json.load(f)


# The money pictures the money bar, reward cards and pop-ups show: shapes a player tells apart
# at a glance, instead of the striped placeholder of other items.
CURRENCY_ICONS = {
    "IT_Nut_001": ("nut", (170, 176, 188)), "IT_NUT_001": ("nut", (170, 176, 188)),
    "IT_StarCandy_001": ("general", (245, 120, 180)), "UI_Icon_EXP": ("general", (90, 170, 240)),
    "IT_GreenStone_001": ("stone", (70, 190, 90)), "IT_RedStone_001": ("stone", (215, 65, 60)),
    "IT_YellowStone_001": ("stone", (235, 200, 50)),
    "IT_PurpleStone_001": ("stone", (155, 85, 205)),
    "UI_Can": ("can", (90, 160, 220)), "UI_Token": ("ticket", (230, 150, 60)),
}
CURRENCY_SHAPES = dict(SHAPES, can=lambda u, v: abs(u) < 0.55 and abs(v) < 0.8,
                       ticket=lambda u, v: abs(u) < 0.85 and abs(v) < 0.5
                       and math.hypot(abs(u) - 0.85, v) > 0.22)


def currency_icon(name):
    shape, colour = CURRENCY_ICONS[name]
    return shape_image(CURRENCY_SHAPES[shape], ICON, lambda u, v: shade(shape, colour, u, v),
                       tuple(int(c * 0.4) for c in colour))


def item_icons(tables):
    """(path below images/ without extension, kind, name, grade) of every icon, sorted."""
    icons = {}

    def add(folder, kind, image, grade):
        if image:
            icons[f"{ITEM_DIR}/{folder}/{image}"] = (kind, image, grade)

    for table, key, kind in [("body_info.json", "bodyList", "Body"),
                             ("wheel_info.json", "wheelList", "Wheel"),
                             ("weapon_info.json", "weaponList", "Weapon")]:
        prefix = {"Body": "BD_", "Wheel": "WH_", "Weapon": "WP_"}[kind]
        for row in load(tables, table)[key]:
            brand = row["itemCode"][3:6]
            add(f"{kind}/{prefix}{brand}", kind, row["itemImage"], row["itemGrade"])
    for row in load(tables, "tool_info.json")["toolList"]:
        add("ToolItem", "ToolItem", row["itemImage"], row["itemGrade"])
    for row in load(tables, "item_desc_info.json")["itemDescList"]:
        add("RewardItem", "RewardItem", row["itemImage"], row["itemGrade"])
    for row in load(tables, "shop_item_info.json")["shopItemLists"]:
        image = row.get("itemImage", "")
        if image.startswith(("IT", "UI")) and f"{ITEM_DIR}/RewardItem/{image}" not in icons:
            add("RewardItem", "RewardItem", image, 1)
    for row in load(tables, "general_info.json")["generalDataList"]:
        for field in ("imageBig", "imageSmall", "imageSkill"):
            add("GeneralItem", "GeneralItem", row[field], 5)
    return sorted((path,) + value for path, value in icons.items())


# --- the story's pictures -----------------------------------------------------------------------
# Portraits (one per speaking character: a figure in the character's colour with the name on a
# plate), the dialogue backgrounds under "BGImage/" (the script names them), the prologue's film
# and the dialogue widgets: the check button's arrow, the skip button, the text window and the
# narration band. Small pictures: the canvas stretches them.
PORTRAIT_W, PORTRAIT_H = 140, 190
BG_W, BG_H = 320, 180
PORTRAIT_COLOUR = {
    "Megi": (70, 150, 220), "Redeemer": (200, 60, 60), "Amber": (235, 160, 40),
    "Duke": (90, 110, 90), "Nino": (240, 120, 170), "Stella": (120, 200, 230),
    "Mark": (110, 80, 150), "Didi": (120, 220, 120), "Yan": (220, 200, 90),
    "Hex": (150, 150, 160), "Sis": (200, 120, 230),
}
# A 5 x 7 pixel font for the names on the plates (rows top to bottom, "#" inked).
GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
}


def canvas(width, height, colour=(0, 0, 0, 0)):
    return [[colour] * width for _ in range(height)]


def write_text(rows, word, left, top, scale, colour):
    for i, ch in enumerate(word.upper()):
        for gy, line in enumerate(GLYPHS[ch]):
            for gx, cell in enumerate(line):
                if cell != "#":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        rows[top + gy * scale + dy][left + (i * 6 + gx) * scale + dx] = colour


def text_width(word, scale):
    return (len(word) * 6 - 1) * scale


def portrait_image(name):
    """A head and shoulders in the character's colour, lit from the left, with the name."""
    colour = PORTRAIT_COLOUR[name]
    dark = tuple(c // 3 for c in colour)
    w, h = PORTRAIT_W, PORTRAIT_H
    rows = canvas(w, h)
    head_x, head_y, head_r = w / 2, 52, 30
    for y in range(h):
        for x in range(w):
            u, v = x + 0.5, y + 0.5
            head = math.hypot(u - head_x, v - head_y)
            # Shoulders: a rounded trapezoid from the neck down.
            half = 22 + (v - 84) * 0.55
            body = v >= 84 and abs(u - w / 2) <= min(half, w / 2 - 4)
            inside = head <= head_r or body
            rim = (head_r < head <= head_r + 2.5) or (
                v >= 82 and not body and abs(u - w / 2) <= min(half + 2.5, w / 2 - 1.5)
                and head > head_r)
            if inside:
                light = 1.15 - 0.5 * (u / w)
                rows[y][x] = tuple(min(255, int(c * light)) for c in colour) + (255,)
            elif rim:
                rows[y][x] = dark + (255,)
    # Eyes, so the figure faces the viewer.
    for ex in (-11, 11):
        for y in range(46, 54):
            for x in range(int(head_x + ex - 3), int(head_x + ex + 3)):
                rows[y][x] = (255, 255, 255, 255)
    # The plate sits on the chest, above the part the dialogue window covers.
    plate_top = 94
    for y in range(plate_top, plate_top + 28):
        for x in range(6, w - 6):
            rows[y][x] = dark + (235,)
    scale = 2 if text_width(name, 2) <= w - 16 else 1
    write_text(rows, name, (w - text_width(name, scale)) // 2,
               plate_top + (28 - 7 * scale) // 2, scale, (255, 255, 255, 255))
    return png(w, h, rows)


def sky(top, bottom, y, height):
    t = y / (height - 1)
    return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))


def skyline(seed_text, x, base, spread):
    """Building heights along x from a name's hash: blocks 12 to 28 pixels wide."""
    seed = hashlib.sha256(seed_text.encode("utf-8")).digest()
    pos, i = 0, 0
    while True:
        width = 12 + seed[i % 32] % 17
        if x < pos + width:
            return base + seed[(i + 7) % 32] % spread, (x - pos, width, i)
        pos += width
        i += 1


def background(name):
    """A dialogue background: a sky and a skyline or a hangar, per the picture's kind."""
    w, h = BG_W, BG_H
    rows = []
    if name == "Prolog_City":  # ruins at dusk, windows burning
        for y in range(h):
            row = []
            for x in range(w):
                height, (ox, bw, i) = skyline(name, x, 40, 80)
                colour = sky((40, 30, 70), (230, 120, 60), y, h)
                if h - y <= height:
                    colour = (30, 26, 36)
                    if ox % 6 in (2, 3) and (h - y) % 10 in (4, 5, 6) and (i + y // 10) % 3 == 0:
                        colour = (250, 170, 60)
                row.append(colour + (255,))
            rows.append(row)
    elif name == "Prolog_Base":  # a hangar: ribbed walls, a lit floor, a gate
        for y in range(h):
            row = []
            for x in range(w):
                colour = (58, 66, 80) if x % 40 > 3 else (40, 46, 58)
                if y > h * 0.72:
                    colour = sky((90, 96, 108), (60, 64, 72), y - int(h * 0.72), h - int(h * 0.72))
                if 110 <= x < 210 and 40 <= y < int(h * 0.72):
                    stripe = ((x + y) // 10) % 2 == 0 and y > int(h * 0.72) - 12
                    colour = (230, 190, 40) if stripe else (24, 28, 34)
                row.append(colour + (255,))
            rows.append(row)
    else:  # Prolog_Sortie: the open gate toward the fields, dawn
        for y in range(h):
            row = []
            for x in range(w):
                colour = sky((120, 160, 210), (240, 200, 150), y, h)
                if y > h * 0.62:
                    colour = sky((70, 110, 70), (40, 70, 44), y - int(h * 0.62), h - int(h * 0.62))
                if x < 40 or x >= w - 40 or y < 20:
                    colour = (40, 46, 58)
                row.append(colour + (255,))
            rows.append(row)
    return png(w, h, rows)


def film():
    """Black bars above and below with sprocket holes; clear in between."""
    w, h = BG_W, BG_H
    bar = 11
    rows = canvas(w, h)
    for y in list(range(bar)) + list(range(h - bar, h)):
        for x in range(w):
            hole = 3 <= (y - (h - bar) if y >= h - bar else y) < 8 and x % 16 in range(4, 11)
            rows[y][x] = (230, 230, 220, 200) if hole else (0, 0, 0, 255)
    return png(w, h, rows)


def arrow():
    """The check button's "next" mark: a white triangle pointing down."""
    size = 32
    rows = canvas(size, size)
    for y in range(6, 26):
        half = (26 - y) * 0.6
        for x in range(size):
            if abs(x + 0.5 - size / 2) <= half:
                rows[y][x] = (255, 255, 255, 255)
    return png(size, size, rows)


def skip_mark():
    """The skip button's plate with two arrows pointing right."""
    w, h = 100, 42
    rows = canvas(w, h, (20, 24, 32, 200))
    for base in (62, 78):
        for y in range(10, 32):
            reach = 11 - abs(y + 0.5 - 21)
            for x in range(base, base + int(reach) + 1):
                rows[y][x] = (255, 255, 255, 255)
    return png(w, h, rows)


def window_plate():
    """The dialogue window: a dark plate with a light rim."""
    w, h = 172, 30
    rows = canvas(w, h, (16, 20, 30, 230))
    for y in range(h):
        for x in range(w):
            if x in (0, w - 1) or y in (0, h - 1):
                rows[y][x] = (200, 210, 230, 255)
    return png(w, h, rows)


def narration_band():
    """The narration band: dark in the middle, fading out at the top and bottom."""
    w, h = 64, 36
    rows = []
    for y in range(h):
        edge = min(y, h - 1 - y) / (h / 2)
        rows.append([(0, 0, 0, int(220 * min(1.0, edge * 2.5)))] * w)
    return png(w, h, rows)


STORY_BACKGROUNDS = ["Prolog_City", "Prolog_Base", "Prolog_Sortie"]


def story_images():
    files = {f"Story/Portrait/{name}": portrait_image(name) for name in PORTRAIT_COLOUR}
    files.update({f"BGImage/{name}": background(name) for name in STORY_BACKGROUNDS})
    files.update({"Story/Film": film(), "Story/Next": arrow(), "Story/Skip": skip_mark(),
                  "Story/Window": window_plate(), "Story/NarrationBand": narration_band()})
    return files


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data")
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=root)
    args = parser.parse_args()
    files = {f"{NUMBER_DIR}/{NUMBER_PREFIX}{d}": digit(d) for d in range(10)}
    files[TICK_PATH] = tick()
    for path, kind, name, grade in item_icons(os.path.join(root, "tables")):
        files[path] = currency_icon(name) if name in CURRENCY_ICONS else icon(kind, name, grade)
    for name, _, shape, colour, _ in DROP_ITEMS:
        files[f"{DROP_IMAGE_FOLDER}/{name}"] = drop_icon(shape, colour)
    files[DROP_GLOW_IMAGE] = glow()
    files[EXPLOSION_IMAGE] = burst()
    for key in TRAIL_KEYS.values():
        files[f"Effect/{key}"] = trail_mark(TRAIL_SHAPES[key])
    files.update(card_images(os.path.join(root, "tables")))
    files.update(story_images())
    write_images(args.out, files)


def write_images(out, files):
    """Writes {path below images/ without ".png": PNG bytes} under out/images, in path order."""
    for path, data in sorted(files.items()):
        target = os.path.join(out, "images", path + ".png")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
    print(f"wrote {len(files)} images under {os.path.join(out, 'images')}")


if __name__ == "__main__":
    main()
