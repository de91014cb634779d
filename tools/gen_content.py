#!/usr/bin/env python3
"""Writes the game's content tables under data/ (tables, localisation, dialogue, server pools).

Balance is tuned here, in one place; the output is committed. Running the script again writes the
same bytes: it uses no clock, no randomness and fixed key orders.

    python3 tools/gen_content.py            # writes into data/ next to this folder
    python3 tools/gen_content.py --out DIR  # writes into DIR instead
"""

import argparse
import json
import os
from fractions import Fraction

from game_layers import ENEMY_TARGET_MASK, PLAYER_SNIPER_MASK, PLAYER_TARGET_MASK
from content_text import (BOSS_NAMES, BRAND_TEXT, CHAPTER_THEMES, DIALOGUES, GENERAL_TEXT,
                          LOCAL_TEXT, SHOP_TEXT, SPEAKERS, STAGE_QUEST_TEXT, QUEST_TEXT, TIPS,
                          TYPE_NAMES, WHEEL_NAMES, BODY_NAMES, TOOL_KIND_NAMES, ITEM_TEXT,
                          DUNGEON_THEMES, TITLE_TEXT)

BRANDS = ["KMD", "IMT", "288", "SVH"]
# The collection book shows the tools as a fifth brand, "TO".
TOOL_BRAND_TEXT = {
    "name": ["강화 도구", "Upgrade Tools", "強化ツール", "Улучшающие модули"],
    "text_1": ["바디, 무기, 휠에 장착하는 도구.", "Tools fitted to bodies, weapons and wheels.",
               "ボディ、武器、ホイールに装着するツール。", "Модули для корпусов, оружия и колёс."],
    "text_2": ["장착한 부품의 능력을 높여 줍니다.", "They raise the stats of the part they fit.",
               "装着したパーツの能力を高めます。", "Они усиливают деталь, на которой стоят."],
}

# Brand character: multipliers on the base stats of every part of the brand.
#   KMD balanced and cheap, IMT hits hard, 288 is fast, SVH is armoured.
BRAND_STATS = {
    "KMD": {"hp": 1.00, "def": 1.00, "atk": 1.00, "pen": 1.00, "spd": 1.00, "rot": 1.00},
    "IMT": {"hp": 0.95, "def": 0.90, "atk": 1.15, "pen": 1.10, "spd": 1.00, "rot": 0.95},
    "288": {"hp": 0.90, "def": 0.95, "atk": 1.00, "pen": 1.00, "spd": 1.15, "rot": 1.15},
    "SVH": {"hp": 1.15, "def": 1.15, "atk": 1.05, "pen": 1.05, "spd": 0.90, "rot": 0.90},
}

# Equipment grades 1..5; a grade also sets the start level of a new item. With the two level
# caps the pages use (grade x 10, start + 5 x grade) no item passes level 50, and the account
# level (at most 59) bounds every upgrade; enemies reach level 60. Making needs the account at
# the start level: the lobby tutorial makes its grade 2 body after stage 1-5, where the first
# clears alone bring a new player to level 3.
START_LEVEL = {1: 1, 2: 3, 3: 10, 4: 15, 5: 20}
GRADE_POWER = {1: 1.00, 2: 1.25, 3: 1.55, 4: 1.90, 5: 2.30}
# Enemy parts are levelled by the same tables as the player's, so their base rows start lower:
# (hit points, defence) of an enemy body or wheel against the player's part of the same code, by
# the part's grade. A hit's share is penetration / defence, so the defence sets how much of a
# low-penetration weapon (the starter pistol) gets through at all. Grade 1 machines are the
# first stages' fodder, a few pistol hits each; the top grades keep most of their weight, so the
# later stages, which field them (gen_stages.py), stay as hard as the levels make them.
ENEMY_PART_SCALE = {1: (0.065, 0.10), 2: (0.10, 0.13), 3: (0.30, 0.32), 4: (0.45, 0.45),
                    5: (0.55, 0.55)}
# An enemy weapon's fire interval against the player's weapon of the same code, by grade. Every
# hit takes at least 1 off the body, the wheel and each weapon it passes to, so the fast light
# weapons of the first stages would wear the starter machine down by their rate alone.
ENEMY_FIRE_PACE = {1: 2.5, 2: 2.0, 3: 1.5, 4: 1.2, 5: 1.0}
MAX_LEVEL = 61  # the highest reachable level (60) plus one row for "next level" look-ups
ENEMY_MAX_LEVEL = 61

# Bodies: model number -> grade. The starter is model 02, the tutorial's made body model 03.
BODY_MODELS = {"01": 1, "02": 1, "03": 2, "04": 3, "05": 4, "06": 5}
# Wheels: serial -> (wheel type, grade). Types: Tire2 0, Tire4 1, Rail2 2, Rail4 3, Leg2 4, Leg4 5.
WHEEL_MODELS = {"001": (0, 1), "002": (2, 2), "003": (4, 2), "004": (1, 3), "005": (3, 4),
                "006": (5, 5)}
WHEEL_TOOL = {0: 11, 1: 11, 2: 12, 3: 12, 4: 13, 5: 13}  # Tire Gear, Rail Roller, Leg Hydraulic
# Weapons: serial -> (weapon type, grade, tool kind).
WEAPON_MODELS = {
    "001": (0, 1, 2),   # pistol, takes fuel tools (the starter tool TO_WP_019 fits it)
    "002": (1, 1, 5),   # machine gun, bullet
    "003": (6, 1, 1),   # melee, knife
    "004": (3, 2, 4),   # missile, rocket
    "005": (2, 2, 5),   # sniper, bullet
    "006": (7, 2, 2),   # flame thrower, fuel
    "007": (9, 3, 1),   # shield, knife
    "008": (4, 3, 4),   # guided missile, rocket
    "009": (5, 4, 3),   # high-angle cannon, bomb (the starter tool TO_WP_039 fits it)
    "010": (8, 4, 6),   # laser, energy
    "011": (1, 5, 5),   # heavy machine gun, bullet
    "012": (8, 5, 6),   # heavy laser, energy
}

# Base weapon stats by type: hp, def, atk, pen, angle, turn, interval, distance, proj speed,
# explosion, body %, weapon %, wheel %, projectile key.
WEAPON_BASE = {
    0: (120, 10, 12, 4, 60, 180, 0.50, 12, 20, 0.0, 20, 30, 20, "Bullet_Pistol"),
    1: (140, 12, 6, 3, 70, 200, 0.15, 11, 22, 0.0, 15, 25, 15, "Bullet_MachineGun"),
    2: (110, 8, 60, 25, 30, 90, 2.50, 22, 40, 0.0, 40, 40, 30, "Bullet_Sniper"),
    3: (150, 12, 45, 10, 60, 120, 1.80, 16, 12, 1.5, 30, 40, 30, "Missile_Normal"),
    4: (150, 12, 38, 10, 90, 150, 2.00, 18, 10, 1.2, 30, 40, 30, "Missile_Guided"),
    5: (170, 14, 70, 12, 50, 80, 3.00, 20, 9, 2.5, 35, 45, 35, "Shell_HighAngle"),
    6: (220, 20, 30, 8, 90, 240, 0.80, 3, 0, 0.0, 40, 50, 40, "Melee_Impact"),
    7: (180, 15, 5, 6, 50, 160, 0.10, 6, 8, 0.0, 15, 20, 15, "Flame_Stream"),
    8: (130, 10, 9, 20, 40, 120, 0.20, 15, 0, 0.0, 20, 30, 20, "Laser_Beam"),
    9: (320, 40, 8, 2, 120, 200, 1.50, 3, 0, 0.0, 10, 10, 10, "Shield_Bash"),
}

# Weapon types that launch pooled projectiles, and those that also show muzzle and impact effects
# (the sniper's shot is a ray with a tracer; melee, flame, laser and shield use their own parts).
PROJECTILE_TYPES = (0, 1, 3, 4, 5)
SHOOTING_TYPES = (0, 1, 2, 3, 4, 5)


def projectile_key(proj, enemy):
    """A projectile's layer and masks are template values, so each side has its own template."""
    return f"{proj}_{'E' if enemy else 'P'}"


# Tools: kinds per part, the three factors each kind shows, six grades, three variants each
# (each variant leans on one of the three factors).
TOOL_KINDS = {
    "WP": [(1, ("healthPoint", "defensivePower", "attackDamage")),
           (2, ("healthPoint", "attackDamage", "fireInterval")),
           (3, ("attackDamage", "defensePenetration", "projectileSpeed")),
           (4, ("attackDamage", "projectileSpeed", "explosionRange")),
           (5, ("attackDamage", "defensePenetration", "fireInterval")),
           (6, ("healthPoint", "attackDamage", "defensePenetration"))],
    "BD": [(7, ("healthPoint", "moveSpeed")),
           (8, ("healthPoint", "defensivePower")),
           (9, ("moveSpeed", "rotationSpeed")),
           (10, ("getMoney", "getExp"))],
    "WH": [(11, ("healthPoint", "moveSpeed", "rotationSpeed")),
           (12, ("defensivePower", "moveSpeed", "rotationSpeed")),
           (13, ("healthPoint", "defensivePower", "moveSpeed"))],
}
TOOL_GRADES = 6
TOOL_VARIANTS = 3
TOOL_BASE = [1.05, 1.10, 1.16, 1.23, 1.31, 1.40]
TOOL_FIELDS = ["healthPoint", "defensivePower", "attackDamage", "defensePenetration", "moveSpeed",
               "rotationSpeed", "projectileSpeed", "fireInterval", "explosionRange", "getMoney",
               "getExp"]

GENERALS = ["Megi", "Redeemer", "Amber", "Duke", "Nino", "Stella", "Mark"]
# Skill values by level L (1..60): value1, value2 and the cool-down, as (base, step per level).
GENERAL_SKILL = {
    "Amber": ((5.0, 0.10), (1.20, 0.020), (30.0, -0.20)),     # time, defence ratio
    "Mark": ((4.0, 0.08), (1.30, 0.010), (28.0, -0.20)),      # time, speed ratio
    "Duke": ((3.0, 0.10), (0.0, 0.0), (35.0, -0.25)),         # damage ratio
    "Nino": ((8.0, 0.10), (0.30, 0.010), (32.0, -0.20)),      # time, damage ratio
    "Stella": ((6.0, 0.05), (1.50, 0.050), (20.0, -0.10)),    # distance, damage ratio
    "Megi": ((3.0, 0.03), (2.00, 0.080), (30.0, -0.20)),      # radius, damage ratio
    "Redeemer": ((5.0, 0.10), (0.50, 0.020), (30.0, -0.20)),  # time, damage ratio per second
}
GENERAL_MAX_LEVEL = 60

GACHA_TICKETS = ["Tool", "General", "KMD", "IMT", "288", "SVH"]
TICKET_ITEM_TYPE = {"Tool": 6, "General": 7, "KMD": 8, "IMT": 9, "288": 10, "SVH": 11}
TICKET_SIZES = {"001": 1, "002": 3, "003": 5, "004": 10}
STONE_ITEMS = [("IT_GreenStone_001", 2), ("IT_RedStone_001", 3), ("IT_YellowStone_001", 4),
               ("IT_PurpleStone_001", 5)]
EXP_ITEMS = {"BD": "IT_BDEXP_", "WH": "IT_WHEXP_", "GE": "IT_GEEXP_"}
EXP_ITEM_VALUE = {"001": 100, "002": 500, "003": 2000, "004": 10000}

# The chapters' brands: the enemies of a chapter carry its brand (5 and 10 mix all four).
CHAPTER_BRAND = {1: "KMD", 2: "IMT", 3: "288", 4: "SVH", 5: None,
                 6: "KMD", 7: "IMT", 8: "288", 9: "SVH", 10: None}


def f4(x):
    """A float rounded for the tables (enough for single precision, stable text)."""
    r = round(float(x), 4)
    return int(r) if r == int(r) and abs(r) < 1e9 else r


def texts(k, e, j, r):
    return [k, e, j, r]


# --- items -------------------------------------------------------------------------------------

def body_codes(brand):
    return [f"BD_{brand}_{m}_001" for m in BODY_MODELS]


def wheel_codes(brand):
    return [f"WH_{brand}_{s}" for s in WHEEL_MODELS]


def weapon_codes(brand):
    return [f"WP_{brand}_{s}" for s in WEAPON_MODELS]


def grade_of(code):
    kind, brand = code.split("_")[0], code.split("_")[1]
    if kind == "BD":
        return BODY_MODELS[code.split("_")[2]]
    if kind == "WH":
        return WHEEL_MODELS[code.split("_")[2]][1]
    return WEAPON_MODELS[code.split("_")[2]][1]


def item_texts(names_by_lang, desc_by_lang):
    return [{"itemName": n, "itemDesc": d} for n, d in zip(names_by_lang, desc_by_lang)]


MARKS = {1: "I", 2: "II", 3: "III", 4: "IV", 5: "V"}


def body_info(brand, model):
    g = BODY_MODELS[model]
    bn = BRAND_TEXT[brand]["short"]
    frame = BODY_NAMES[model]
    names = [f"{bn[i]} {frame[i]}" for i in range(4)]
    descs = [ITEM_TEXT["body_desc"][i].format(brand=bn[i], grade=g) for i in range(4)]
    return {"itemCode": f"BD_{brand}_{model}_001", "itemImage": f"BD_{brand}_{model}_001",
            "itemGrade": g, "itemTexts": item_texts(names, descs)}


def wheel_info(brand, serial):
    wtype, g = WHEEL_MODELS[serial]
    bn = BRAND_TEXT[brand]["short"]
    names = [f"{bn[i]} {WHEEL_NAMES[wtype][i]} {MARKS[g]}" for i in range(4)]
    descs = [ITEM_TEXT["wheel_desc"][i].format(brand=bn[i], grade=g) for i in range(4)]
    return {"itemCode": f"WH_{brand}_{serial}", "itemImage": f"WH_{brand}_{serial}",
            "itemGrade": g, "itemTexts": item_texts(names, descs)}


def weapon_info(brand, serial):
    wtype, g, _ = WEAPON_MODELS[serial]
    bn = BRAND_TEXT[brand]["short"]
    names = [f"{bn[i]} {TYPE_NAMES[wtype][i]} {MARKS[g]}" for i in range(4)]
    descs = [ITEM_TEXT["weapon_desc"][i].format(brand=bn[i], grade=g) for i in range(4)]
    return {"itemCode": f"WP_{brand}_{serial}", "itemImage": f"WP_{brand}_{serial}",
            "itemGrade": g, "itemTexts": item_texts(names, descs)}


def prefab_dir(enemy, kind):
    """Folder (below data/prefabs/) of a part's template: the player's and the enemies' differ."""
    return f"Prefabs/{'Enemy' if enemy else 'Mecha'}/{kind}/"


def body_data(brand, model, enemy):
    g = BODY_MODELS[model]
    b = BRAND_STATS[brand]
    p = GRADE_POWER[g]
    heavy = int(model) % 2 == 0  # even models carry more armour, odd ones are lighter
    hp_scale, def_scale = ENEMY_PART_SCALE[g] if enemy else (1.0, 1.0)
    tools = [7, 8, 9, 10]
    return {
        "itemCode": f"BD_{brand}_{model}_001", "eMechaAttribute": 2,
        "prefabName": f"Body_{brand}_{model}",
        "objPrefab": f"{prefab_dir(enemy, 'Body')}Body_{brand}_{model}", "levelPresetKey": brand,
        "healthPoint": f4(1000 * p * b["hp"] * (1.1 if heavy else 1.0) * hp_scale),
        "defensivePower": f4(40 * p * b["def"] * (1.1 if heavy else 1.0) * def_scale),
        "movingSpeed": f4(100 * b["spd"] * (0.95 if heavy else 1.05)),
        "RotationSpeed": f4(100 * b["rot"]),
        "getMoney": f4(1.0 + 0.05 * (g - 1)), "getExp": f4(1.0 + 0.05 * (g - 1)),
        "eToolTypes": tools,
    }


def wheel_data(brand, serial, enemy):
    wtype, g = WHEEL_MODELS[serial]
    b = BRAND_STATS[brand]
    p = GRADE_POWER[g]
    hp_scale, def_scale = ENEMY_PART_SCALE[g] if enemy else (1.0, 1.0)
    cls = wtype // 2  # 0 tire (fast), 1 rail (tough), 2 leg (agile)
    hp = (500, 650, 550)[cls]
    de = (30, 45, 35)[cls]
    sp = (110, 85, 95)[cls]
    rot = (180, 140, 260)[cls]
    return {
        "itemCode": f"WH_{brand}_{serial}", "eWheelType": wtype, "eMechaAttribute": 2,
        "prefabName": f"Wheel_{brand}_{serial}",
        "objPrefab": f"{prefab_dir(enemy, 'Wheel')}Wheel_{brand}_{serial}",
        "levelPresetKey": ("Tire", "Rail", "Leg")[cls],
        "healthPoint": f4(hp * p * b["hp"] * hp_scale),
        "defensivePower": f4(de * p * b["def"] * def_scale),
        "movingSpeed": f4(sp * b["spd"] * (1 + 0.03 * (g - 1))),
        "RotationSpeed": f4(rot * b["rot"]), "eToolType": WHEEL_TOOL[wtype],
    }


def weapon_data(brand, serial, enemy):
    wtype, g, tool = WEAPON_MODELS[serial]
    hp, de, atk, pen, ang, turn, iv, dist, ps, ex, bd, wd, whd, proj = WEAPON_BASE[wtype]
    b = BRAND_STATS[brand]
    p = GRADE_POWER[g]
    scale = 0.5 if enemy else 1.0
    return {
        "itemCode": f"WP_{brand}_{serial}", "eWeaponType": wtype, "eDamageAttribute": 2,
        "prefabName": f"Weapon_{brand}_{serial}",
        "objPrefab": f"{prefab_dir(enemy, 'Weapon')}Weapon_{brand}_{serial}",
        "levelPresetKey": ("Bullet", "Bullet", "Bullet", "Missile", "Missile", "Missile", "Melee",
                           "Melee", "Laser", "Melee")[wtype],
        "healthPoint": f4(hp * p * b["hp"] * scale), "defensivePower": f4(de * p * b["def"] * scale),
        "attackDamage": f4(atk * p * b["atk"] * scale),
        "defensePenetration": f4(pen * p * b["pen"] * scale),
        "rotationAngle": ang, "rotationSpeed": f4(turn * b["rot"]),
        "fireInterval": f4(iv * (1 - 0.03 * (g - 1)) * (ENEMY_FIRE_PACE[g] if enemy else 1.0)), "fireDistance": f4(dist * (1 + 0.02 * (g - 1))),
        "impactEffectKey": f"Impact_{proj}" if wtype in SHOOTING_TYPES else "",
        "muzzleEffectKey": f"Muzzle_{proj}" if wtype in SHOOTING_TYPES else "",
        "projectileKey": projectile_key(proj, enemy) if wtype in PROJECTILE_TYPES else "",
        "tracerInterval": 0.05 if wtype in (0, 1, 2) else 0,
        "tracerKey": "Tracer_Bullet" if wtype in (0, 1, 2) else "",
        "projectileSpeed": ps, "explosionRange": f4(ex * (1 + 0.05 * (g - 1))),
        "bodyDamage": bd, "weaponDamage": wd, "wheelDamage": whd, "eToolType": tool,
        # Rays see the other side's parts (bodies included) and the walls, never "Invisible".
        "targetMask": ENEMY_TARGET_MASK if enemy else
        PLAYER_SNIPER_MASK if wtype == 2 else PLAYER_TARGET_MASK,
    }


def tool_codes():
    """(code, part, kind, grade, variant, shown factors) in table order."""
    out = []
    for part, kinds in TOOL_KINDS.items():
        per_kind = TOOL_GRADES * TOOL_VARIANTS
        for k_index, (kind, shown) in enumerate(kinds):
            for g in range(1, TOOL_GRADES + 1):
                for v in range(TOOL_VARIANTS):
                    serial = k_index * per_kind + (g - 1) * TOOL_VARIANTS + v + 1
                    out.append((f"TO_{part}_{serial:03d}", part, kind, g, v, shown))
    return out


def tool_data(code, kind, g, v, shown):
    row = {"itemCode": code, "eToolType": kind, "toolGrade": g}
    factors = {f: 0 for f in TOOL_FIELDS}
    base = TOOL_BASE[g - 1]
    for i, field in enumerate(shown):
        value = base + (0.05 * g if i == v % len(shown) else 0.0)
        # A longer fire interval would be a penalty: interval tools shorten it.
        factors[field] = f4(1 / value if field == "fireInterval" else value)
    row.update(factors)
    return row


def tool_info(code, part, kind, g, v):
    kn = TOOL_KIND_NAMES[kind]
    suffix = ("A", "B", "C")[v]
    names = [f"{kn[i]} {MARKS.get(g, str(g)) if g <= 5 else 'VI'}-{suffix}" for i in range(4)]
    descs = [ITEM_TEXT["tool_desc"][i].format(grade=g) for i in range(4)]
    return {"itemCode": code, "itemImage": f"TO_{kind:02d}_{g}", "itemGrade": g,
            "itemTexts": item_texts(names, descs)}


# --- levels ------------------------------------------------------------------------------------

def growth(level, rate):
    return 1 + rate * (level - 1)


def level_tables():
    levels = range(1, MAX_LEVEL + 1)

    # Row L is the step to level L; making an item from pieces costs the row of its start level.
    # A first clear gives 100 pieces (200 in hard chapters), a gacha draw 30, so a grade 1 or 2
    # item is made from one draw and the top grades need a first clear or several draws. The
    # first clears of chapter 1 pay for the lobby tutorial's makings and upgrades (TUTORIAL_ROAD).
    def cost_row(L, weapon=False):
        nut = int(round(150 * L ** 1.5, -1))
        parts = 20 + 2 * (L - 1)
        stones = 2 + 2 * (L - 1)
        if weapon:
            return {"level": L, "weaponParts": parts, "nutValue": int(round(nut * 0.8, -1)),
                    "brandValue": stones, "sellPrice": 100 * L}
        return {"level": L, "levelExp": int(round(100 * L ** 1.6, -1)), "parts": parts,
                "nutValue": nut, "brandValue": stones}

    body_rate = {"KMD": (0.080, 0.080), "IMT": (0.075, 0.070), "288": (0.070, 0.075),
                 "SVH": (0.090, 0.090)}
    body = {"bodyExpList": [cost_row(L) for L in levels]}
    for brand in BRANDS:
        hp, de = body_rate[brand]
        spd = 0.006 if brand == "288" else 0.004
        body[f"bd_{brand}_lvList"] = [
            {"level": L, "healthPoint": f4(growth(L, hp)), "defensivePower": f4(growth(L, de)),
             "movingSpeed": f4(growth(L, spd)), "rotationSpeed": f4(growth(L, spd)),
             "getMoney": f4(growth(L, 0.01)), "getExp": f4(growth(L, 0.01))} for L in levels]

    wheel_rate = {"Tire": (0.07, 0.06, 0.008, 0.005), "Rail": (0.09, 0.09, 0.004, 0.003),
                  "Leg": (0.08, 0.07, 0.005, 0.008)}
    wheel = {"wheelExpList": [cost_row(L) for L in levels]}
    for cls in ["Tire", "Rail", "Leg"]:
        hp, de, sp, rot = wheel_rate[cls]
        wheel[f"wh_{cls}_lvList"] = [
            {"level": L, "healthPoint": f4(growth(L, hp)), "defensivePower": f4(growth(L, de)),
             "movingSpeed": f4(growth(L, sp)), "rotationSpeed": f4(growth(L, rot))}
            for L in levels]

    # hp, def, atk, pen, interval shrink, distance, projectile, explosion
    weapon_rate = {"Melee": (0.09, 0.09, 0.08, 0.06, 0.002, 0.0, 0.0, 0.0),
                   "Missile": (0.07, 0.06, 0.09, 0.06, 0.003, 0.004, 0.004, 0.005),
                   "Bullet": (0.07, 0.06, 0.08, 0.07, 0.004, 0.003, 0.003, 0.0),
                   "Laser": (0.07, 0.06, 0.08, 0.09, 0.003, 0.003, 0.0, 0.0)}
    weapon = {"weaponExpList": [cost_row(L, weapon=True) for L in levels]}
    for cls in ["Melee", "Missile", "Bullet", "Laser"]:
        hp, de, atk, pen, iv, dist, ps, ex = weapon_rate[cls]
        weapon[f"wp_{cls}_lvList"] = [
            {"level": L, "healthPoint": f4(growth(L, hp)), "defensivePower": f4(growth(L, de)),
             "attackDamage": f4(growth(L, atk)), "defensePenetration": f4(growth(L, pen)),
             "rotationAngle": 1, "rotationSpeed": f4(growth(L, 0.002)),
             "fireInterval": f4(max(0.75, 1 - iv * (L - 1))), "fireDistance": f4(growth(L, dist)),
             "projectileSpeed": f4(growth(L, ps)), "explosionRange": f4(growth(L, ex))}
            for L in levels]
    return body, wheel, weapon


def account_levels():
    rows = []
    for L in range(2, 61):
        keys, values = ["", "", "", ""], [0, 0, 0, 0]
        slot = 0
        if L % 5 == 0:
            keys[slot], values[slot] = "IT_ToolGacha_001", 1
            slot += 1
        if L % 10 == 0:
            keys[slot], values[slot] = "IT_GeneralGacha_001", 1
            slot += 1
            brand = BRANDS[(L // 10 - 1) % 4]
            keys[slot], values[slot] = f"IT_{brand}Gacha_001", 1
            slot += 1
        rows.append({"level": L, "levelExp": int(round(60 * (L - 1) ** 1.5 + 60, -1)),
                     "nutValue": 1000 * L, "starValue": 10 + 10 * (L // 10),
                     "itemKeys": keys, "itemValues": values})
    return {"accountExpList": rows}


def general_levels():
    rows = []
    for name in GENERALS:
        (a1, s1), (a2, s2), (c0, cs) = GENERAL_SKILL[name]
        for L in range(1, GENERAL_MAX_LEVEL + 1):
            rows.append({"key": name, "level": L, "levelExp": int(round(80 * L ** 1.5, -1)),
                         "nutValue": 500 * L, "generalParts": 5 + L,
                         "skill_Value1": f4(a1 + s1 * (L - 1)),
                         "skill_Value2": f4(a2 + s2 * (L - 1)), "skill_Value3": 0,
                         "skill_CoolTime": f4(max(c0 * 0.5, c0 + cs * (L - 1)))})
    return {"generalLevelList": rows}


def start_levels():
    return {
        "startBDLevelLists": [{"itemCode": c, "level": START_LEVEL[grade_of(c)]}
                              for b in BRANDS for c in body_codes(b)],
        "startWHLevelLists": [{"itemCode": c, "level": START_LEVEL[grade_of(c)]}
                              for b in BRANDS for c in wheel_codes(b)],
        "startWPLevelLists": [{"itemCode": c, "level": START_LEVEL[grade_of(c)]}
                              for b in BRANDS for c in weapon_codes(b)],
    }


def enemy_exp_and_drops():
    exp = [{"enemyLevel": L, "commonExp": 5 + 2 * L, "bossExp": 40 + 12 * L,
            "finalBossExp": 120 + 30 * L} for L in range(1, ENEMY_MAX_LEVEL + 1)]
    drops = [{"enemyLevel": L, "weaponPercent": 9 if L < 30 else 14,
              "nutValue": 20 + 6 * L, "upStoneValue": 1 + L // 8,
              "startRandPart": 1 + L // 20, "endRandPart": 4 + L // 10}
             for L in range(1, ENEMY_MAX_LEVEL + 1)]
    return {"getExpInfoList": exp}, {"dropItemInfoList": drops}


# --- stages ------------------------------------------------------------------------------------

# The lobby tutorial's road: the first clears that hand a new player what each of its chains
# makes, raises or equips. After 1-1 the weapon chain makes a weapon from pieces and raises it
# once (the starter pistol keeps "C", the new weapon takes "B2"); after 1-5 the body chain makes
# "BD_KMD_03_001" and the wheel chain raises the starter wheel with these pieces and the
# progress check's 60 stones. The tool chain after 1-10 links the starter's fuel tool to the
# pistol, and the general chain makes "Mark" from the first dungeon boss's pieces.
TUTORIAL_ROAD = {
    "Chapter_1_1": ["WP_KMD_002", "", ""],
    "Chapter_1_5": ["BD_KMD_03_001", "WH_KMD_001", "WP_KMD_001"],
}


def chapter_level(c, s):
    if c <= 5:
        return 1 + (c - 1) * 6 + (s - 1) * 5 // 9
    return 31 + (c - 6) * 6 + (s - 1) * 5 // 9


def dungeon_level(d, s):
    # The first difficulty is where a new player takes the starter machine (the lobby tutorial
    # sends it there), so it opens at level 1.
    return {1: 1, 2: 22, 3: 40}[d] + (s - 1) * {1: 4, 2: 5, 3: 5}[d]


def brand_of_chapter(c, s):
    brand = CHAPTER_BRAND[c]
    return brand if brand else BRANDS[(s - 1) % 4]


def tier_of_chapter(c):
    """Highest item grade a chapter's enemies and rewards carry."""
    return min(5, 1 + (c - 1) // 2) if c <= 5 else min(5, 3 + (c - 6) // 2)


def stage_rows():
    select, items = [], []
    for c in range(1, 11):
        hard = c > 5
        theme = CHAPTER_THEMES[c]
        for s in range(1, 11):
            key = f"Chapter_{c}_{s}"
            lv = chapter_level(c, s)
            kills = 12 + 3 * s + 2 * (c - 1)
            third = [(5, 50 + 2 * (c - 1)), (4, 60 + 5 * s), (2, 1), (3, 300 * c + 50 * s)][s % 4]
            if s in (5, 10):
                third = (1, 1)
            select.append({
                "key": key, "stageName": f"{c}-{s} {theme[0]}", "rcLevel": f"Lv.{lv}",
                "detailText": [ITEM_TEXT["stage_detail"][i].format(place=theme[i], c=c, s=s)
                               for i in range(4)],
                "eStageQuestType": [6, 0, third[0]], "stageQuestValue": [1, kills, third[1]],
            })
            idx = (c - 1) * 10 + s
            brand = brand_of_chapter(c, s)
            tier = tier_of_chapter(c)
            first = ["", "", ""]
            if s == 10:
                first[0] = f"BD_{brand}_{[m for m, g in BODY_MODELS.items() if g == tier][-1]}_001"
                first[1] = [w for w, (t, g) in WHEEL_MODELS.items() if g == tier][0]
                first[1] = f"WH_{brand}_{first[1]}"
            elif s == 5:
                first[0] = f"WP_{brand}_{[w for w, v in WEAPON_MODELS.items() if v[1] == tier][0]}"
            elif s % 3 == 0:
                pick = [w for w, v in WEAPON_MODELS.items() if v[1] <= tier]
                first[0] = f"WP_{brand}_{pick[s % len(pick)]}"
            first = TUTORIAL_ROAD.get(key, first)
            repeat = [f"WP_{brand}_{w}" for w, v in WEAPON_MODELS.items() if v[1] <= tier][:8]
            repeat += [""] * (30 - len(repeat))
            items.append({"key": key, "exp": (40 + 12 * idx) * (2 if hard else 1),
                          "nutValue": (500 + 150 * idx) * (2 if hard else 1),
                          "starValue": (15 if s == 10 else 5) * (2 if hard else 1),
                          "firstGetkey": first, "repeatGetKey": repeat})
    for d in range(1, 4):
        for s in range(1, 6):
            key = f"Stage_{d}_{s}"
            lv = dungeon_level(d, s)
            theme = DUNGEON_THEMES[d]
            select.append({
                "key": key, "stageName": f"{theme[0]} {s}", "rcLevel": f"Lv.{lv}",
                "detailText": [ITEM_TEXT["dungeon_detail"][i].format(place=theme[i], s=s)
                               for i in range(4)],
                "eStageQuestType": [6, 3 if s % 2 else 0, 5],
                "stageQuestValue": [1, (800 * d + 200 * s) if s % 2 else 20 + 5 * s + 10 * d,
                                    40 + 5 * s],
            })
            first = ["", "", ""]
            brand = BRANDS[(s - 1) % 4]
            first[0] = f"WH_{brand}_{[w for w, (t, g) in WHEEL_MODELS.items() if g == min(5, d + 1)][0]}"
            repeat = [f"WP_{BRANDS[(s - 1) % 4]}_{w}" for w, v in WEAPON_MODELS.items()
                      if v[1] <= min(5, d + 2)][:6]
            repeat += [""] * (30 - len(repeat))
            items.append({"key": key, "exp": 100 * d + 40 * s, "nutValue": 2000 * d + 500 * s,
                          "starValue": 5 * d, "firstGetkey": first, "repeatGetKey": repeat})
    texts_rows = [{"eKey": k, "firstText": v[0], "lastText": v[1]}
                  for k, v in STAGE_QUEST_TEXT.items()]
    return {"stageSelectData": select, "stageSelectText": texts_rows}, {"getItemKeys": items}


def star_rewards():
    rows = [{"key": f"Chapter_{c}", "reward1": 5000 * c * (2 if c > 5 else 1),
             "reward2": 10000 * c * (2 if c > 5 else 1), "reward3": 50 + 10 * c}
            for c in range(1, 11)]
    rows += [{"key": f"Stage_{d}", "reward1": 10000 * d, "reward2": 20000 * d, "reward3": 100 * d}
             for d in range(1, 4)]
    return {"starRewardLists": rows}


def treasure_boxes():
    rows = []
    for c in range(1, 11):
        brand = CHAPTER_BRAND[c] or "KMD"
        tier = tier_of_chapter(c)
        weapon = [w for w, v in WEAPON_MODELS.items() if v[1] == tier][0]
        rows.append({"treasureBoxKey": f"TreasureBox_Chapter_{c}", "appearPercent": 70,
                     "nutValue": 800 * c, "startValue": 5 + c // 2,
                     "brandValue_KMD": 10 * c if brand == "KMD" else 0,
                     "brandValue_IMT": 10 * c if brand == "IMT" else 0,
                     "brandValue_288": 10 * c if brand == "288" else 0,
                     "brandValue_SVH": 10 * c if brand == "SVH" else 0,
                     "boxItems": [{"id": 0, "itemcode": f"WP_{brand}_{weapon}", "exp": 0,
                                   "parts": 3 + c, "level": START_LEVEL[tier]}]})
    for d in range(1, 4):
        # One brand's stones per difficulty: a box fills at most the pop-up's six rows.
        brand = BRANDS[d - 1]
        rows.append({"treasureBoxKey": f"TreasureBox_Stage_{d}", "appearPercent": 100,
                     "nutValue": 3000 * d, "startValue": 10 * d,
                     "brandValue_KMD": 40 * d if brand == "KMD" else 0,
                     "brandValue_IMT": 40 * d if brand == "IMT" else 0,
                     "brandValue_288": 40 * d if brand == "288" else 0,
                     "brandValue_SVH": 40 * d if brand == "SVH" else 0,
                     "boxItems": [{"id": 0, "itemcode": f"TO_WP_{(d - 1) * 3 + 1:03d}", "exp": 0,
                                   "parts": 1, "level": 0}]})
    rows.append({"treasureBoxKey": "TreasureBox_Tutorial", "appearPercent": 100, "nutValue": 500,
                 "startValue": 0, "brandValue_KMD": 10, "brandValue_IMT": 0, "brandValue_288": 0,
                 "brandValue_SVH": 0, "boxItems": []})
    return {"boxDataList": rows}


# --- quests ------------------------------------------------------------------------------------

def quest(key, qtype, target, exp=0, nut=0, star=0, kmd=0, s288=0, imt=0, svh=0, items=()):
    keys, values = ["", "", ""], [0, 0, 0]
    for i, (code, count) in enumerate(items):
        keys[i], values[i] = code, count
    return {"key": key, "eQuestType": qtype, "targetValue": target, "playerExpValue": exp,
            "nutValue": nut, "starValue": star, "brandValue_KMD": kmd, "brandValue_288": s288,
            "brandValue_IMT": imt, "brandValue_SVH": svh, "itemKeys": keys, "itemValues": values}


QUEST_TYPE_NAMES = ["WeaponLevelUp", "BodyLevelUp", "WheelLevelUp", "ToolLevelUp",
                    "GeneralLevelUp", "SpendNut", "SpendStar", "Summons", "WatchAD", "Adventurer",
                    "Attendance", "EnemyKill", "BossKill", "TreasureGet", "StoneGet", "NutGet",
                    "TotalCombatPoint", "PlayerLevel", "MapClear", "MissionComplete", "None"]

# Main chains: targets per kind (each reward grows along the chain).
MAIN_TARGETS = {
    0: [1, 5, 10, 20, 40, 70, 100, 150], 1: [1, 5, 10, 20, 40, 70, 100, 150],
    2: [1, 5, 10, 20, 40, 70, 100, 150], 3: [1, 3, 5, 10, 20, 35, 50],
    4: [1, 5, 10, 20, 40, 70, 100], 5: [10000, 50000, 200000, 500000, 1000000, 3000000, 10000000],
    6: [100, 500, 1000, 3000, 6000, 10000], 7: [1, 11, 30, 60, 100, 200, 400],
    8: [1, 5, 10, 30, 60, 100, 200], 9: [10, 50, 100, 300, 600, 1000, 2000],
    10: [1, 7, 14, 28, 56, 84, 112], 11: [50, 200, 500, 1000, 3000, 6000, 10000, 20000],
    12: [1, 10, 30, 60, 100, 200, 400], 13: [1, 10, 30, 60, 100, 200],
    14: [50, 300, 1000, 3000, 8000, 20000], 15: [5000, 30000, 100000, 300000, 1000000, 3000000],
    16: [5000, 15000, 40000, 80000, 150000, 250000, 400000, 600000],
    17: [5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 59],
    18: [10, 20, 30, 40, 50, 60, 70, 80, 90, 100],
}


def quests():
    daily = [
        quest("DQ_WeaponLevelUp_1", 0, 1, exp=30, nut=2000, kmd=10),
        quest("DQ_BodyLevelUp_1", 1, 1, exp=30, nut=2000, imt=10),
        quest("DQ_WheelLevelUp_1", 2, 1, exp=30, nut=2000, s288=10),
        quest("DQ_WatchAD_1", 8, 2, exp=30, star=10),
        quest("DQ_BossKill_1", 12, 3, exp=50, nut=5000, svh=10),
        quest("DQ_MissionComplete_1", 19, 5, exp=100, star=30, items=[("IT_ToolGacha_001", 1)]),
    ]
    weekly = [
        quest("WQ_WeaponLevelUp_1", 0, 10, exp=200, nut=20000, kmd=50),
        quest("WQ_BodyLevelUp_1", 1, 10, exp=200, nut=20000, imt=50),
        quest("WQ_WheelLevelUp_1", 2, 10, exp=200, nut=20000, s288=50),
        quest("WQ_ToolLevelUp_1", 3, 5, exp=200, nut=20000, items=[("IT_ToolGacha_001", 2)]),
        quest("WQ_GeneralLevelUp_1", 4, 5, exp=200, nut=20000, svh=50),
        quest("WQ_SpendNut_1", 5, 200000, exp=200, star=50),
        quest("WQ_SpendStar_1", 6, 1000, exp=200, nut=50000),
        quest("WQ_WatchAD_1", 8, 10, exp=200, star=50),
        quest("WQ_EnemyKill_1", 11, 500, exp=300, nut=30000, kmd=50, svh=50),
        quest("WQ_TreasureGet_1", 13, 10, exp=200, nut=30000),
        quest("WQ_MissionComplete_1", 19, 10, exp=500, star=150,
              items=[("IT_GeneralGacha_001", 1)]),
    ]
    main = []
    for qtype, targets in MAIN_TARGETS.items():
        for n, target in enumerate(targets, start=1):
            brand_stone = {"kmd": 0, "imt": 0, "s288": 0, "svh": 0}
            brand_stone[["kmd", "imt", "s288", "svh"][(qtype + n) % 4]] = 20 * n
            item = []
            if n % 3 == 0:
                item = [(f"IT_{GACHA_TICKETS[(qtype + n) % 6]}Gacha_001", 1)]
            main.append(quest(f"MQ_{QUEST_TYPE_NAMES[qtype]}_{n}", qtype, target, exp=50 * n,
                              nut=3000 * n, star=10 * n, items=item, **brand_stone))
    text = [{"eKey": k, "titleText": v[0], "firstText": v[1], "lastText": v[2]}
            for k, v in QUEST_TEXT.items()]
    return {"dailyQuestData": daily, "weeklyQuestData": weekly, "mainQuestData": main,
            "questText": text}


# --- gacha -------------------------------------------------------------------------------------

def spread(groups):
    """[(weight percent, [codes])] -> [(code, percent)] with three decimals, summing to 100."""
    out = []
    for weight, codes in groups:
        for code in codes:
            out.append([code, Fraction(weight) / len(codes)])
    rounded = [[c, round(float(p), 3)] for c, p in out]
    total = round(sum(Fraction(str(p)) for _, p in rounded), 3)
    # Put the rounding remainder on the first (most likely) entry so the sum is exactly 100.
    rounded[0][1] = float(Fraction(str(rounded[0][1])) + (Fraction(100) - Fraction(str(total))))
    rounded[0][1] = round(rounded[0][1], 3)
    return [(c, p) for c, p in rounded]


def gacha_pools(tools):
    pools = {}
    pools["General_Star"] = spread([(40, ["Stella", "Mark"]),
                                    (60, ["Megi", "Redeemer", "Amber", "Duke", "Nino"])])
    by_grade = {g: [c for c, _, _, tg, _, _ in tools if tg == g] for g in range(1, 7)}
    pools["Tool_Star"] = spread([(55, by_grade[1]), (30, by_grade[2]), (12, by_grade[3]),
                                 (3, by_grade[4])])
    for brand in BRANDS:
        every = body_codes(brand) + wheel_codes(brand) + weapon_codes(brand)
        grade = {g: [c for c in every if grade_of(c) == g] for g in range(1, 6)}
        pools[f"{brand}_Nut"] = spread([(60, grade[1]), (32, grade[2]), (8, grade[3])])
        pools[f"{brand}_Star"] = spread([(50, grade[2]), (33, grade[3]), (14, grade[4]),
                                         (3, grade[5])])
    return pools


# --- texts -------------------------------------------------------------------------------------

def localisation():
    rows = []
    for key, values in {**LOCAL_TEXT, **TITLE_TEXT}.items():
        rows.append({"mainKey": key, "valueList": [
            {"key": lang, "value": values[i]}
            for i, lang in enumerate(["Korean", "English", "Japanese", "Russian"])]})
    for brand in BRANDS:  # the equipment pages show the brand by its code as key
        rows.append({"mainKey": brand, "valueList": [
            {"key": lang, "value": BRAND_TEXT[brand]["name"][i]}
            for i, lang in enumerate(["Korean", "English", "Japanese", "Russian"])]})
    return {"dataList": rows}


def speech(key="", action=0, detail=0, dtype=2, speaker=0, text=("", "", "", ""), str_value="",
           end_delay=0, start_delay=0.0, appear=(0, 0, 0), appear_check=False, exit_check=False,
           pos=(False, False, False), sound="", mixer="", volume=1.0, loop=0, float_value=0.0,
           fade=False, end_type=0):
    return {
        "key": key, "eActionType": action, "eDetailType": detail, "eDialogueType": dtype,
        "eDisplayImageType": 0, "eScreenEffectType": 2, "eSoundPlay": 11, "eShakeType": 14,
        "eStartDelayType": 1 if start_delay else 0, "eEndDelayType": end_type,
        "eDialSoundPlayType": loop, "c_num": 0, "eCharacterName": speaker,
        "characterHideOn": False, "textList": list(text), "appearCheck": appear_check,
        "exitCheck": exit_check, "appear_num": [0, 0, 0], "posCheck": list(pos),
        "appearCharacterName": list(appear), "startDelayCheck": bool(start_delay),
        "startDelayTime": start_delay, "endDeleyTime": end_delay, "fadeCheck": fade,
        "strValue": str_value, "floatValue": float_value, "soundObject": sound,
        "soundMixer": mixer, "soundVolume": volume,
    }


SPEAKER_NUMBER = {"None": 0, "Megi": 1, "Redeemer": 2, "Amber": 3, "Duke": 4, "Nino": 5,
                  "Stella": 6, "Mark": 7, "Didi": 8, "Yan": 9, "Hex": 10, "Sis": 11, "User": 12}
# Effect kinds of the script (tools/content_text.py): detail type and action of the row.
EFFECT_DETAIL = {"bg": 0, "blackout": 2, "blackin": 3, "whiteout": 4, "whitein": 5, "flash": 8,
                 "zoomin": 9, "zoomout": 10, "bgm": 11, "sfx": 12, "bgmoff": 13, "camshake": 15,
                 "uishake": 16}
ACTION_OF_DETAIL = {0: 1, 11: 3, 12: 3, 13: 3, 14: 4, 15: 4, 16: 4}  # the rest: screen effects
DIALOGUE_TYPE = {"cast": 0, "narrate": 1, "say": 2}
END_NONE, END_REACTION, END_INPUT = 0, 1, 2


def effect_row(step):
    detail = EFFECT_DETAIL[step["effect"]]
    sound = step["effect"] in ("bgm", "sfx")
    end = END_INPUT if step["tap"] else END_REACTION if step["wait"] else END_NONE
    return speech(action=ACTION_OF_DETAIL.get(detail, 2), detail=detail, dtype=0,
                  str_value=step["value"] if step["effect"] == "bg" else "",
                  sound=step["value"] if sound else "",
                  mixer={"bgm": "BGM", "sfx": "SFX"}.get(step["effect"], ""),
                  loop=1 if step["effect"] == "bgm" else 0, end_delay=step["wait"] or 0,
                  end_type=end, fade=step["fade"])


def line_row(key, step):
    appear = [0, 0, 0]
    for slot, name in step["enter"].items():
        appear[slot] = SPEAKER_NUMBER[name]
    leave = [slot in step["leave"] for slot in range(3)]
    return speech(key=key, speaker=SPEAKER_NUMBER[step["speaker"]],
                  dtype=DIALOGUE_TYPE[step["kind"]], text=step["text"], end_type=END_INPUT,
                  appear=tuple(appear), appear_check=any(appear), exit_check=any(leave),
                  pos=tuple(leave))


def dialogue_script():
    """The script's rows in key order; a key is stored by the next keyed row, so the list closes
    with a row keyed "End"."""
    rows = []
    for key, steps in DIALOGUES.items():
        if steps[0]["kind"] == "fx":
            # An effect first would join the previous dialogue.
            raise ValueError(f"dialogue {key} must start with a line, narration or cast step")
        for i, step in enumerate(steps):
            rows.append(effect_row(step) if step["kind"] == "fx"
                        else line_row(key if i == 0 else "", step))
    rows.append(speech(key="End", dtype=0))
    return {"key": "", "languageView": False,
            "speech_Lists": {"listTitle": "Story", "speech_List": rows},
            "start_C_set": [], "languageName": ["Korean", "English", "Japanese", "Russian"]}


# --- writing -----------------------------------------------------------------------------------

def write_json(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, ensure_ascii=False, indent=1) + "\n"
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def write_bytes(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def build():
    tools = tool_codes()
    files = {}
    files["tables/body_info.json"] = {"bodyList": [body_info(b, m) for b in BRANDS
                                                   for m in BODY_MODELS]}
    files["tables/wheel_info.json"] = {"wheelList": [wheel_info(b, s) for b in BRANDS
                                                     for s in WHEEL_MODELS]}
    files["tables/weapon_info.json"] = {"weaponList": [weapon_info(b, s) for b in BRANDS
                                                       for s in WEAPON_MODELS]}
    for enemy, prefix in [(False, ""), (True, "enemy_")]:
        files[f"tables/{prefix}body_data_info.json"] = {
            "prefabPath": prefab_dir(enemy, "Body"),
            "bodyDataList": [body_data(b, m, enemy) for b in BRANDS for m in BODY_MODELS]}
        files[f"tables/{prefix}wheel_data_info.json"] = {
            "prefabPath": prefab_dir(enemy, "Wheel"),
            "wheelDataList": [wheel_data(b, s, enemy) for b in BRANDS for s in WHEEL_MODELS]}
        files[f"tables/{prefix}weapon_data_info.json"] = {
            "prefabPath": prefab_dir(enemy, "Weapon"),
            "weaponDataList": [weapon_data(b, s, enemy) for b in BRANDS for s in WEAPON_MODELS]}
    # Enemies carry the same codes as the player's items, so their drops are grantable pieces.
    files["tables/enemy_body_info.json"] = {"bodyList": files["tables/body_info.json"]["bodyList"]}
    files["tables/enemy_wheel_info.json"] = {
        "wheelList": files["tables/wheel_info.json"]["wheelList"]}
    files["tables/enemy_weapon_info.json"] = {
        "weaponList": files["tables/weapon_info.json"]["weaponList"]}

    desc = []
    for code, kind_text in ITEM_TEXT["items"].items():
        desc.append({"itemCode": code, "itemImage": code if code != "IT_Exp_001" else "UI_Icon_EXP",
                     "itemGrade": 1, "itemTexts": item_texts(kind_text[0], kind_text[1])})
    for kind, prefix in EXP_ITEMS.items():
        for size, value in EXP_ITEM_VALUE.items():
            names = [ITEM_TEXT["exp_item"][kind][i] + f" {int(size)}" for i in range(4)]
            descs = [ITEM_TEXT["exp_item_desc"][i].format(exp=value) for i in range(4)]
            desc.append({"itemCode": prefix + size, "itemImage": prefix + size,
                         "itemGrade": int(size), "itemTexts": item_texts(names, descs)})
    for ticket in GACHA_TICKETS:
        for size, count in TICKET_SIZES.items():
            names = [ITEM_TEXT["ticket"][i].format(pool=ITEM_TEXT["pool"][ticket][i], n=count)
                     for i in range(4)]
            descs = [ITEM_TEXT["ticket_desc"][i].format(pool=ITEM_TEXT["pool"][ticket][i], n=count)
                     for i in range(4)]
            desc.append({"itemCode": f"IT_{ticket}Gacha_{size}",
                         "itemImage": f"IT_{ticket}Gacha_001", "itemGrade": int(size),
                         "itemTexts": item_texts(names, descs)})
    files["tables/item_desc_info.json"] = {"itemDescList": desc}

    body, wheel, weapon = level_tables()
    files["tables/level_body_info.json"] = body
    files["tables/level_wheel_info.json"] = wheel
    files["tables/level_weapon_info.json"] = weapon
    files["tables/level_account_info.json"] = account_levels()
    files["tables/level_general_info.json"] = general_levels()
    files["tables/start_level_data_info.json"] = start_levels()
    files["tables/star_reward_info.json"] = star_rewards()
    pools = gacha_pools(tools)
    order = ["General_Star", "Tool_Star", "KMD_Star", "KMD_Nut", "IMT_Star", "IMT_Nut",
             "288_Star", "288_Nut", "SVH_Star", "SVH_Nut"]
    files["tables/gacha_rate_info.json"] = {
        f"gacha_{name}": [{"itemCode": c, "percent": p} for c, p in pools[name]] for name in order}
    files["tables/treasure_box_info.json"] = treasure_boxes()
    exp, drops = enemy_exp_and_drops()
    files["tables/enemy_drop_info.json"] = drops
    files["tables/enemy_get_exp_info.json"] = exp
    brand_texts = dict(BRAND_TEXT, TO=TOOL_BRAND_TEXT)  # the collection book's tool group too
    files["tables/brand_text_info.json"] = {"brandTexts": [
        {"key": b, "brand": brand_texts[b]["name"], "text_1": brand_texts[b]["text_1"],
         "text_2": brand_texts[b]["text_2"]} for b in BRANDS + ["TO"]]}
    files["tables/general_info.json"] = {"generalDataList": [
        {"key": g, "imageBig": f"General_{g}_Big", "imageSmall": f"General_{g}_Small",
         "imageSkill": f"Skill_{g}", "generalName": GENERAL_TEXT[g][0],
         "skillName": GENERAL_TEXT[g][1], "skillDesc": GENERAL_TEXT[g][2]} for g in GENERALS]}
    files["tables/boss_name_info.json"] = {"bossNameList": [
        {"key": k, "names": v} for k, v in BOSS_NAMES.items()]}
    files["localisation/localized_data.json"] = localisation()

    item_data = [{"key": "IT_NUT_001", "eItemType": 0, "value": 1000,
                  "names": ITEM_TEXT["items"]["IT_NUT_001"][0]},
                 {"key": "IT_StarCandy_001", "eItemType": 1, "value": 10,
                  "names": ITEM_TEXT["items"]["IT_StarCandy_001"][0]}]
    for code, item_type in STONE_ITEMS:
        item_data.append({"key": code, "eItemType": item_type, "value": 10,
                          "names": ITEM_TEXT["items"][code][0]})
    for ticket in GACHA_TICKETS:
        for size, count in TICKET_SIZES.items():
            item_data.append({"key": f"IT_{ticket}Gacha_{size}",
                              "eItemType": TICKET_ITEM_TYPE[ticket], "value": count,
                              "names": [ITEM_TEXT["ticket"][i].format(
                                  pool=ITEM_TEXT["pool"][ticket][i], n=count) for i in range(4)]})
    files["tables/item_data_info.json"] = {"itemDataList": item_data}
    files["tables/tool_info.json"] = {"toolList": [tool_info(c, p, k, g, v)
                                                   for c, p, k, g, v, _ in tools]}
    files["tables/tool_data_info.json"] = {"toolDataList": [tool_data(c, k, g, v, shown)
                                                            for c, p, k, g, v, shown in tools]}
    files["tables/tip_text_info.json"] = {"tipTextList": [{"num": i, "texts": t}
                                                          for i, t in enumerate(TIPS)]}
    select, items = stage_rows()
    files["tables/stage_select_info.json"] = select
    files["tables/stage_get_item_text.json"] = items
    files["tables/quest_info.json"] = quests()
    files["tables/shop_item_info.json"] = {"shopItemLists": [
        {"key": k, "itemImage": v[0], "itemNames": v[1], "itemDetails": v[2]}
        for k, v in SHOP_TEXT.items()]}
    files["dialogue/dialogue_asset.json"] = dialogue_script()
    files["dialogue/charater_name_text.json"] = {"nameData": [
        {"editorName": k, "viewName": v} for k, v in SPEAKERS.items()]}
    server_names = {"General_Star": "ALL_General_Star", "Tool_Star": "ALL_Tool_Star"}
    for brand in BRANDS:
        server_names[f"{brand}_Nut"] = f"ALL_{brand}_Nut"
        server_names[f"{brand}_Star"] = f"ALL_{brand}_Star"
    server_order = ["General_Star", "Tool_Star", "KMD_Nut", "KMD_Star", "IMT_Nut", "IMT_Star",
                    "288_Nut", "288_Star", "SVH_Nut", "SVH_Star"]
    files["server/probability_tables.json"] = {"tables": [
        {"probabilityName": server_names[name],
         "items": [{"itemcode": c, "percent": p} for c, p in pools[name]]}
        for name in server_order]}
    return files


def run_generator(build_files, doc):
    """The command line every content generator shares: build the files, write them under
    --out (data/ by default) in a fixed order."""
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "data"))
    args = parser.parse_args()
    files = build_files()
    for rel in sorted(files):
        if isinstance(files[rel], bytes):  # an image
            write_bytes(args.out, rel, files[rel])
        else:
            write_json(args.out, rel, files[rel])
    print(f"wrote {len(files)} files under {os.path.normpath(args.out)}")


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
