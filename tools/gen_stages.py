#!/usr/bin/env python3
"""Writes the stage scenes (data/scenes/Chapter_c_s, Stage_d_s, Tutorial_n) from the map
archetypes in data/maps/ and the stage table below, with what they need that no one else makes:

  prefabs/Prefabs/Enemy/Unit/<key>   the rosters: per brand ten normal archetypes (one per weapon
                                     type) in three weights (light, "_Heavy", "_Elite": heavier
                                     bodies for later tiers), the adds, the chapter and dungeon
                                     bosses and the training boss (gen_enemies.roster_files)
  prefabs/Prefabs/Stage/Tile/<kind>  function tiles: trigger on "Tile", animator with the kind's
                                     use state and "Active"/"First", sprite, their particles
  prefabs/Prefabs/Stage/GameEngineDev  the developer boot copy: the "GameEngine" object of
                                     data/scenes/Init.json; a stage opened on its own boots
                                     through it, one opened from the lobby drops it
  prefabs/Prefabs/Pool/Pool_Effect   pool category of the wheels' trail marks
  animators/Tile_<kind>.json         the tiles' animator controllers
  images/Map/...                     floors, walls, tiles and marks, drawn from code
  images/Mecha/...                   every body, wheel and weapon part in its brand's colour

A scene: the boot copy, the stage frame of gen_stage.py (controller, builder, cameras with the
player's tagged "PlayerCamera", pools, the stage interface with its event listener, joystick),
the map (GameGrid over the sectors, each with its floor, walls and outer "Obstacle" frame),
the spawn points below the SpawnManager, the world-map zone page and the path grid.
Chapters 6 to 10 reuse the maps of 1 to 5 at their own (higher) levels. Running it again writes
the same bytes.

    python3 tools/gen_stages.py            # writes into data/ next to this folder
    python3 tools/gen_stages.py --out DIR  # writes into DIR instead
"""

import json
import math
import os

from gen_content import (BODY_MODELS, BRANDS, CHAPTER_BRAND, WEAPON_MODELS, WHEEL_MODELS, brand_of_chapter, chapter_level,
                         dungeon_level, run_generator, stage_rows, tier_of_chapter,
                         treasure_boxes)
from gen_enemies import roster_files
from gen_images import SAMPLES, coverage, png
from gen_projectiles import POOL_CATEGORY
from gen_stage import stage_scene
from gen_stage_ui import button, rect

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, os.pardir, "data")
MAP_DIR = os.path.join(DATA, "maps")
TILE_DIR = "Prefabs/Stage/Tile/"
BOOT_TEMPLATE = "Prefabs/Stage/GameEngineDev"
EFFECT_POOL = "Prefabs/Pool/Pool_Effect"
IMAGE_DIR = "Map/"
FRAME = 1.0          # world units: thickness of a sector's outer wall
PLUG = 2.0           # world units: the frame's gap, closed by its own wall (see frame())
FOV_RADIUS = 9.0     # a spawn point wakes when the player comes this near
BOSS_FOV = 11.0
NAV_NODE = 0.5       # path-grid node size, world units
NAV_CLEARANCE = 0.55  # world units kept free of walls around a path node: half a machine's width
TILE_SIZE = 1.6      # a tile's trigger and sprite, world units
RESPAWN = 10.0       # seconds until a slot spawns again

# --- the stage table ----------------------------------------------------------------------------
# Stage s of every chapter takes the map of this archetype; chapters 6-10 reuse 1-5's.
CHAPTER_MAPS = {1: "OpenField", 2: "OpenField", 3: "Corridors", 4: "Corridors", 5: "BossFortress",
                6: "WarpSectors", 7: "WarpSectors", 8: "PortalHub", 9: "PortalHub",
                10: "BossFortress"}
CHAPTER_TIME = {"OpenField": 300.0, "Corridors": 270.0, "WarpSectors": 300.0, "PortalHub": 300.0,
                "BossFortress": 360.0}
DUNGEON_TIME = 300.0
# The tutorials: their map, the event keys their event slots raise, whether the training boss is
# there and the enemies' level. The first two move on only when the machine is destroyed (no
# timer, nothing to clear): the simulator's arena sends machines at the player from every side,
# strong enough to win in a few minutes, and the script says so. The third is cleared by the
# training boss or left by a defeat.
TUTORIALS = {
    1: {"map": "TutorialArena", "events": ["TutorialScene_Start", "ControllerTutorial"],
        "boss": False, "level": 6},
    2: {"map": "TutorialArena", "events": ["Tutorial_2_Start"], "boss": False, "level": 8},
    3: {"map": "TutorialField", "events": ["Tutorial_3_Start"], "boss": True, "level": 1},
}
CLEAR_DIALOGUES = {"Chapter_1_10": "Chapter_1_10_Clear", "Chapter_5_10": "Chapter_5_10_Clear",
                   "Chapter_10_10": "Chapter_10_10_Clear"}

# --- rosters ------------------------------------------------------------------------------------
TYPE_NAMES = ["Pistol", "MachineGun", "Sniper", "Missile", "Guided", "Cannon", "Melee", "Flame",
              "Laser", "Shield"]
# Per weapon type: body model, wheel serial, a second weapon type (or None), personality, backs off.
ARCHETYPE = {
    0: ("02", "001", None, "Aggressive", None),
    1: ("03", "001", 0, "Aggressive", None),
    2: ("03", "002", None, "Defensive", 0.5),
    3: ("03", "002", 1, "Aggressive", 100),
    4: ("04", "004", 1, "Aggressive", 100),
    5: ("04", "005", 0, "Defensive", 100),
    6: ("02", "003", None, "Aggressive", None),
    7: ("03", "003", None, "Aggressive", None),
    8: ("04", "005", 2, "Defensive", 0.5),
    9: ("04", "004", 1, "Aggressive", None),
}


def weapon_of_type(t, tier=5):
    """The lowest-grade weapon serial of type `t` (a grade-5 type only from tier 5)."""
    serials = sorted((g, s) for s, (wt, g, _) in WEAPON_MODELS.items() if wt == t and g <= tier)
    return serials[0][1] if serials else None


def type_grade(t):
    return min(g for _, (wt, g, _) in WEAPON_MODELS.items() if wt == t)


# Normal machines grow heavier with the tier of their stage: the archetype's body model steps up
# by this many for the tier (a heavier grade, see ENEMY_PART_SCALE in gen_content.py), under a
# pool key of its own, so the first chapters meet light machines and the last ones heavy.
BODY_STEP = {1: 0, 2: 0, 3: 1, 4: 1, 5: 2}
CLASS_SUFFIX = {0: "", 1: "_Heavy", 2: "_Elite"}
# The first dungeon difficulty is played with the starter machine: light machines of its tier.
DUNGEON_TIER = {1: 1, 2: 4, 3: 5}


def normal_key(brand, t, step=0):
    return f"Enemy_{brand}_{TYPE_NAMES[t]}{CLASS_SUFFIX[step]}"


def add_key(brand):
    return f"Enemy_{brand}_Add"


def roster_entries():
    entries = []
    for brand in BRANDS:
        for step in CLASS_SUFFIX:
            for t, (body, wheel, second, personality, back) in ARCHETYPE.items():
                weapons = [f"WP_{brand}_{weapon_of_type(t)}"]
                if second is not None:
                    weapons.append(f"WP_{brand}_{weapon_of_type(second)}")
                model = f"{min(6, int(body) + step):02d}"
                entries.append({"key": normal_key(brand, t, step),
                                "body": f"BD_{brand}_{model}_001", "wheel": f"WH_{brand}_{wheel}",
                                "weapons": weapons, "personality": personality, "patrol": True,
                                "backOff": back, "boss": None, "bossCode": "",
                                "haveHUD": True})
        entries.append({"key": add_key(brand), "body": f"BD_{brand}_01_001",
                        "wheel": f"WH_{brand}_003", "weapons": [f"WP_{brand}_001"],
                        "personality": "Aggressive", "patrol": False, "backOff": None,
                        "boss": None, "bossCode": "", "haveHUD": True})
    for c in range(1, 11):
        brand = CHAPTER_BRAND[c] or BRANDS[(c - 1) % 4]
        model = "05" if c <= 5 else "06"
        types = [0, 3, 4, 5, 8][: int(model) - 1]
        entries.append(boss_entry(f"Boss_Chapter_{c}", brand, model, "006" if c > 5 else "005",
                                  [weapon_of_type(t) for t in types]))
    for d in range(1, 4):
        brand = BRANDS[d - 1]
        model = ["03", "05", "06"][d - 1]  # the first one meets the starter machine
        types = [1, 3, 4, 5, 8][: int(model) - 1]
        entries.append(boss_entry(f"Boss_Stage_{d}", brand, model, "005",
                                  [weapon_of_type(t) for t in types]))
    # The training boss: a slow pistol machine a new player can beat.
    entries.append(boss_entry("Boss_Tutorial", "KMD", "03", "001", ["001", "006"]))
    return entries


def boss_key(code):
    return f"Enemy_{code}"


def boss_entry(code, brand, model, wheel, serials):
    return {"key": boss_key(code), "body": f"BD_{brand}_{model}_001", "wheel": f"WH_{brand}_{wheel}",
            "weapons": [f"WP_{brand}_{s}" for s in serials], "personality": "Aggressive",
            "patrol": False, "backOff": None, "boss": "final", "bossCode": code,
            "haveHUD": True, "sight": 8}


def roster_of(brands, tier):
    """Normal keys of a stage: the brands' archetypes whose weapons the tier carries."""
    return [normal_key(b, t, BODY_STEP[tier]) for b in brands for t in range(10)
            if type_grade(t) <= tier]


# --- tiles --------------------------------------------------------------------------------------
TILE_KINDS = {  # kind -> animation state of its use (Base Layer), colour of its sprite
    "Warp": ("UsingObject_Warpgate_Active", (70, 170, 240)),
    "Portal": ("UsingObject_Portal_Active", (170, 90, 230)),
    "Healing": ("UsingObject_Repair_Active", (80, 210, 110)),
    "BaseCamp": ("UsingObject_Camp_Active", (200, 170, 90)),
    "Treasure": ("UsingObject_Treasure_Active", (240, 200, 60)),
    "Boss": ("UsingObject_Boss_Active", (230, 70, 60)),
}
USE_SECONDS = 0.6  # the use animation: the player stands this long before the tile acts


def tile_controller(kind):
    use = TILE_KINDS[kind][0]
    return {"defaultState": "Idle",
            "parameters": [{"name": "Active", "type": "bool"}, {"name": "First", "type": "bool"}],
            "states": [{"name": "Idle", "length": 1.0, "loop": True},
                       {"name": use, "length": USE_SECONDS}],
            "transitions": [
                {"from": "Idle", "to": use, "conditions": [{"param": "Active", "is": True}]},
                {"from": use, "to": "Idle", "conditions": [{"param": "Active", "is": False}]}]}


def effect(name, colour, active=False):
    return {"name": name, "active": active, "components": [
        {"type": "SpriteRenderer", "sprite": IMAGE_DIR + "Spark", "sortingLayerName": "Effect",
         "size": [TILE_SIZE, TILE_SIZE], "color": colour},
        {"type": "ParticleSystem",
         "main": {"duration": 0.3, "loop": False, "startLifetimeMultiplier": 0.5,
                  "playOnAwake": False},
         "emission": {"rateOverTimeMultiplier": 20, "burstCount": 12}}]}


def tile_template(kind):
    children = []
    if kind == "Healing":
        children.append(effect("HealFx", [0.4, 1, 0.5, 1]))
        children.append({"name": "Label", "position": [0, 1.1], "components": [
            {"type": "TextMesh", "text": "Ready", "characterSize": 0.35,
             "sortingLayerName": "Foreground"}]})
    if kind == "Treasure":
        children.append(effect("BoxFx", [1, 0.9, 0.4, 1]))
    return {"object": {"name": f"Tile_{kind}", "layer": "Tile", "components": [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [TILE_SIZE, TILE_SIZE]},
        {"type": "Animator", "controller": f"Tile_{kind}"},
        {"type": "SpriteRenderer", "sprite": f"{IMAGE_DIR}Tile_{kind}",
         "sortingLayerName": "Background", "sortingOrder": 5, "size": [TILE_SIZE, TILE_SIZE]}],
        "children": children}}


# --- maps ---------------------------------------------------------------------------------------

def load_maps():
    maps = {}
    for name in sorted(os.listdir(MAP_DIR)):
        if name.endswith(".json"):
            with open(os.path.join(MAP_DIR, name), encoding="utf-8") as f:
                doc = json.load(f)
            maps[doc["name"]] = doc
    return maps


def ref(path):
    return {"ref": path}


def wall(name, at, size, sprite="Wall"):
    return {"name": name, "layer": "Obstacle", "position": at, "components": [
        {"type": "BoxCollider2D", "size": size},
        {"type": "SpriteRenderer", "sprite": IMAGE_DIR + sprite, "size": size,
         "sortingLayerName": "Object", "sortingOrder": 1}]}


def frame(size):
    """The sector's outer wall as one polygon, its map collider: a ring open for PLUG units in
    the middle of its bottom side (a ring is no simple polygon), that gap closed by a wall of
    its own placed before it. The four sides are drawn by sprites below it."""
    w, h, t, g = size[0] / 2, size[1] / 2, FRAME, PLUG / 2
    pts = [[g, -h], [w, -h], [w, h], [-w, h], [-w, -h], [-g, -h], [-g, -h + t],
           [-w + t, -h + t], [-w + t, h - t], [w - t, h - t], [w - t, -h + t], [g, -h + t]]
    sides = [("Top", [0, h - t / 2], [2 * w, t]), ("Bottom", [0, -h + t / 2], [2 * w, t]),
             ("Left", [-w + t / 2, 0], [t, 2 * h - 2 * t]),
             ("Right", [w - t / 2, 0], [t, 2 * h - 2 * t])]
    plug = wall("FrameGap", [0, -h + t / 2], [PLUG, t])
    ring = {"name": "Obstacle", "layer": "Obstacle", "components": [
        {"type": "PolygonCollider2D", "points": pts}], "children": [
        {"name": f"Side{n}", "position": at, "components": [
            {"type": "SpriteRenderer", "sprite": IMAGE_DIR + "Wall", "size": s,
             "sortingLayerName": "Object", "sortingOrder": 1}]} for n, at, s in sides]}
    return plug, ring


def add(a, b):
    return [a[0] + b[0], a[1] + b[1]]


class SceneMap:
    """One archetype laid out for one stage: the map objects, spawn points and zone page."""

    def __init__(self, doc, name, theme, level, keys, boss_code, treasure_key, events):
        self.doc, self.name, self.theme, self.level = doc, name, theme, level
        self.keys, self.boss_code, self.treasure_key, self.events = keys, boss_code, \
            treasure_key, events
        self.centers = {s["name"]: s["center"] for s in doc["sectors"]}
        self.treasures, self.portals, self.zones = [], set(), set()
        self.points, self.adds = [], []

    def tile_path(self, sector, tile):
        return f"Map/{sector}/{tile}"

    def tile(self, sector, t):
        kind = t["kind"]
        path = self.tile_path(sector, t["name"])
        ft = {"type": "FunctionalTile", "eFunctional": kind, "anim": ref(path)}
        if kind in ("Warp", "Boss"):
            dest = t["to"].split("/")
            ft["otherTile" if kind == "Warp" else "bossOtherTile"] = ref(
                self.tile_path(dest[0], dest[1]))
            if "zone" in t:
                ft["zoneCheck"], ft["zoneNumber"] = True, t["zone"]
                self.zones.add(t["zone"])
        if kind == "Portal":
            ft["portalNumber"], ft["isActive"] = t["portal"], t.get("found", False)
            self.portals.add(t["portal"])
        if kind == "Healing":
            ft["healParticle"], ft["textMesh"] = ref(path + "/HealFx"), ref(path + "/Label")
        if kind == "Treasure":
            ft["treasureParticle"], ft["boxKey"] = ref(path + "/BoxFx"), self.treasure_key
            self.treasures.append(path)
        return {"name": t["name"], "prefab": TILE_DIR + f"Tile_{kind}", "position": t["at"],
                "components": [ft]}

    def sector(self, s):
        w, h = s["size"]
        children = [{"name": "Floor", "components": [
            {"type": "SpriteRenderer", "sprite": f"{IMAGE_DIR}Floor_{self.theme}", "size": [w, h],
             "sortingLayerName": "Background"}]}]
        children += [wall(f"Wall_{i}", [x, y], [ww, hh])
                     for i, (x, y, ww, hh) in enumerate(s.get("walls", []))]
        children += [self.tile(s["name"], t) for t in s.get("tiles", [])]
        children += [wall(d["name"], d["at"], d["size"], "Door") for d in s.get("doors", [])]
        boss = s.get("boss")
        if boss is not None and self.boss_code:
            children.append({"name": "BossMark", "active": False, "position": boss["image"],
                             "components": [{"type": "SpriteRenderer",
                                             "sprite": IMAGE_DIR + "BossMark", "size": [2, 2],
                                             "sortingLayerName": "Background",
                                             "sortingOrder": 6}]})
        children += list(frame(s["size"]))
        return {"name": s["name"], "position": s["center"],
                "components": [{"type": "GridSector", "isStartSector": s.get("start", False)}],
                "children": children}

    def slot_objects(self, slots):
        out = []
        for i, slot in enumerate(slots):
            out.append({"name": f"Slot_{i}", "position": slot["at"], "children": [
                {"name": f"Patrol_{k}", "position": p} for k, p in enumerate(slot["patrol"])]})
        return out

    def fov(self, radius):
        return {"type": "FOV2D", "viewRadius": radius, "viewAngle": 360,
                "targetMask": ["PlayerBody"], "obstacleMask": ["Obstacle"]}

    def spawn_point(self, name, sector, at, slots, keys, level, not_fov=False, events=None,
                    radius=FOV_RADIUS, extra=None, key_extra=None, recycle=True):
        path = f"SpawnManager/{name}"
        infos = []
        for i in range(len(slots)):
            info = {"objPoint": ref(f"{path}/Slot_{i}"), "spawnTimer": RESPAWN, "level": level,
                    "canRecycle": recycle}
            if events:
                info.update({"hasEvent": True, "eventKey": events[i], "canRecycle": False,
                             "gameEventType": 0})
            infos.append(info)
        key_infos = [dict({"spawnKey": k, "percent": 100}, **(key_extra or {})) for k in keys]
        point = {"type": "SpawnPoint", "spawnerInfos": infos, "spawnKeyInfos": key_infos,
                 "fov2d": ref(path), "activeZoneName": sector, "notFovCheck": not_fov}
        comps = [self.fov(radius), point] + (extra or [])
        return {"name": name, "position": add(self.centers[sector], at), "components": comps,
                "children": self.slot_objects(slots)}

    def build_points(self):
        points, count = [], 0
        for s in self.doc["sectors"]:
            for i, sp in enumerate(s.get("spawns", [])):
                # Weights rotate over the roster so each point leans toward other machines.
                keys = self.keys[i % len(self.keys):] + self.keys[:i % len(self.keys)]
                points.append(self.spawn_point(f"{s['name']}_Spawn_{i}", s["name"], sp["at"],
                                               sp["slots"], keys[:3], self.level,
                                               not_fov=sp.get("notFov", False)))
                count += len(sp["slots"])
            for i, ev in enumerate(s.get("events", [])):
                if i >= len(self.events):
                    break
                point = self.spawn_point(f"{s['name']}_Event_{i}", s["name"], ev["at"],
                                         [{"at": [0, 0], "patrol": []}], [""], self.level,
                                         not_fov=True, events=[self.events[i]])
                if ev.get("delay"):
                    point["components"][1]["delayTime"] = ev["delay"]
                points.append(point)
            boss = s.get("boss")
            if boss is not None and self.boss_code:
                points.append(self.boss_point(s, boss))
        return points, count

    def boss_point(self, s, boss):
        name = f"{s['name']}_Boss"
        path = f"SpawnManager/{name}"
        check = {"type": "BossStateCheck", "zoneNumber": boss["zone"],
                 "objCheckObstacle": [ref(f"Map/{s['name']}/{d}") for d in boss["doors"]],
                 "bossImage": ref(f"Map/{s['name']}/BossMark")}
        if boss.get("portal"):
            check["portal"] = ref(f"Map/{s['name']}/{boss['portal']}")
        key_extra = None
        children_extra = []
        if boss["adds"] and self.add_key:
            key_extra = {"isRelativeSpwaner": True, "objRelativeSpawner": ref(path + "/Adds")}
            half = len(boss["adds"]) // 2
            groups = [{"hpStep": step, "spawnKey": self.add_key, "level": self.level,
                       "objPoint": [ref(f"{path}/Adds/Point_{k}") for k in ks]}
                      for step, ks in ((70, range(half)), (30, range(half, len(boss["adds"]))))]
            children_extra.append({"name": "Adds", "active": False, "components": [
                {"type": "RelativeSpawnPoint", "pointList": groups}], "children": [
                {"name": f"Point_{k}", "position": add(p, [-boss["at"][0], -boss["at"][1]])}
                for k, p in enumerate(boss["adds"])]})
        point = self.spawn_point(name, s["name"], boss["at"], [{"at": [0, 0], "patrol": []}],
                                 [boss_key(self.boss_code)], self.boss_level, radius=BOSS_FOV,
                                 extra=[check], key_extra=key_extra, recycle=False)
        point["children"] += children_extra
        return point

    def zone_page(self):
        zones = sorted(self.zones | {1})
        return {"name": "WorldMap", "tag": "ZoneData", "components": [
            {"type": "ZoneData", "key": self.name, "objTreasure": [ref(p) for p in self.treasures]}],
            "children": [{"name": f"Zone_{n}", "components": [{"type": "Zone", "number": n}]}
                         for n in zones]}

    def portal_page(self):
        """This zone's page of portal buttons, placed on the hub's world-map panel."""
        count = len(self.portals)
        buttons = [button(f"Portal_{n}", f"포탈 {n}", ((i - (count - 1) / 2) * 260, 0), (220, 90),
                          "GameUI.SelectPortal", argument=n,
                          extra=[{"type": "Portal", "number": n}])
                   for i, n in enumerate(sorted(self.portals))]
        return {"name": "PortalPage", "into": "WorldMap", "layer": "UI",
                "components": [rect(size=(1400, 300)), {"type": "PortalData", "key": self.name}],
                "children": buttons}

    def nav(self):
        xs = [c[0] + d * s["size"][0] / 2 for s in self.doc["sectors"] for c in [s["center"]]
              for d in (-1, 1)]
        ys = [c[1] + d * s["size"][1] / 2 for s in self.doc["sectors"] for c in [s["center"]]
              for d in (-1, 1)]
        center = [(min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2]
        return {"name": "NavGrid", "position": [0, 0], "components": [
            {"type": "NavGrid", "center": center,
             "size": [max(xs) - min(xs) + 2, max(ys) - min(ys) + 2], "nodeSize": NAV_NODE,
             "collisionRadius": NAV_CLEARANCE, "obstacleLayers": ["Obstacle"]}]}

    def objects(self):
        sectors = [self.sector(s) for s in self.doc["sectors"]]
        points, _ = self.build_points()
        return [{"name": "Map", "components": [{"type": "GameGrid"}], "children": sectors},
                {"name": "SpawnManager", "components": [{"type": "SpawnManager"}],
                 "children": points},
                self.zone_page(), self.nav()]


def slot_count(doc):
    return sum(len(sp["slots"]) for s in doc["sectors"] for sp in s.get("spawns", []))


# --- scenes -------------------------------------------------------------------------------------
SKILL_FIELDS = {"objAreaBombSkill": "AreaBomb", "objFlameRingSkill": "FlameRing",
                "objTurretSkill": "SideTurret", "objDashSkill": "DashEffect",
                "objDroneBody": "DroneBody", "objDroneSample": "DroneSample",
                "objStealth": "Stealth", "objDroneHPBar": "DroneHPBarPoint"}


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise KeyError(name)


def stage_values(row):
    values = {"stageTime": row["time"], "enemyKillType": row["killRule"],
              "stageKillCount": row["kills"], "clearDialogueKey": row.get("clear", "")}
    values.update({field: {"prefab": f"Prefabs/Skill/{name}"}
                   for field, name in SKILL_FIELDS.items()})
    return values


def pool_category(keys_counts):
    return {"name": "Pool_Enemy", "components": [{"type": "KxObjectCategory", "PoolTable": [
        {"KeyName": k, "Prefab": {"prefab": f"Prefabs/Enemy/Unit/{k}"}, "Count": n}
        for k, n in keys_counts]}]}


def scene(row, maps):
    doc = maps[row["map"]]
    m = SceneMap(doc, row["name"], row["theme"], row["level"], row["roster"],
                 row["bossCode"], row["boxKey"], row.get("events", []))
    m.add_key = row.get("add", "")
    m.boss_level = row["level"] + 1
    own = m.objects()
    doc_scene = stage_scene(row["name"], own, tutorial=row["tutorial"], values=stage_values(row))
    objects = doc_scene["objects"]
    rig = find(objects, "CameraRig")
    rig["children"][0]["tag"] = "PlayerCamera"
    find(objects, "StartMarker")["position"] = doc["start"]
    slots = slot_count(doc)
    counts = [(k, max(1, min(4, slots // max(1, len(row["roster"]))))) for k in row["roster"]]
    if m.add_key:
        counts.append((m.add_key, 2))
    if row["bossCode"]:
        counts.append((boss_key(row["bossCode"]), 1))
    pool = find(objects, "ObjectPool")
    pool["children"] = [{"name": "Pool_Weapon", "prefab": POOL_CATEGORY},
                        {"name": "Pool_Effect", "prefab": EFFECT_POOL}, pool_category(counts)]
    find(objects, "GameUI")["children"] = [m.portal_page()]
    boot = {"name": "GameEngine", "tag": "GameEngineDev", "prefab": BOOT_TEMPLATE}
    return {"scene": row["name"], "objects": [boot] + objects}


def stage_table():
    """Every stage scene's row: map, level, roster, time, kill rule, boss, box and zone key."""
    select = {r["key"]: r for r in stage_rows()[0]["stageSelectData"]}
    rows = []
    for c in range(1, 11):
        base = c if c <= 5 else c - 5
        for s in range(1, 11):
            name = f"Chapter_{c}_{s}"
            quest = select[name]
            kills = quest["stageQuestValue"][1]
            boss = s in (5, 10)
            brands = [CHAPTER_BRAND[c]] if CHAPTER_BRAND[c] else BRANDS
            lead = brand_of_chapter(c, s)
            rows.append({"name": name, "map": CHAPTER_MAPS[s], "theme": f"Chapter_{base}",
                         "level": chapter_level(c, s),
                         "roster": roster_of(brands, tier_of_chapter(c)),
                         "time": CHAPTER_TIME[CHAPTER_MAPS[s]], "killRule": not boss,
                         "kills": kills, "bossCode": f"Boss_Chapter_{c}" if boss else "",
                         "add": add_key(lead) if boss else "",
                         "boxKey": f"TreasureBox_Chapter_{c}", "tutorial": False,
                         "clear": CLEAR_DIALOGUES.get(name, "")})
    for d in range(1, 4):
        for s in range(1, 6):
            name = f"Stage_{d}_{s}"
            brand = BRANDS[(s - 1) % 4]
            rows.append({"name": name, "map": "DungeonHall", "theme": f"Stage_{d}",
                         "level": dungeon_level(d, s),
                         "roster": roster_of([brand], DUNGEON_TIER[d]), "time": DUNGEON_TIME,
                         "killRule": False, "kills": 30, "bossCode": f"Boss_Stage_{d}",
                         "add": add_key(brand), "boxKey": f"TreasureBox_Stage_{d}",
                         "tutorial": False})
    for n, t in TUTORIALS.items():
        rows.append({"name": f"Tutorial_{n}", "map": t["map"], "theme": "Tutorial",
                     "level": t["level"], "roster": [normal_key("KMD", 0), normal_key("KMD", 6)],
                     "time": 300.0, "killRule": False, "kills": 30,
                     "bossCode": "Boss_Tutorial" if t["boss"] else "", "add": "",
                     "boxKey": "TreasureBox_Tutorial", "tutorial": True, "events": t["events"]})
    return rows


# --- images -------------------------------------------------------------------------------------
THEMES = {"Chapter_1": (118, 108, 84), "Chapter_2": (110, 92, 74), "Chapter_3": (78, 96, 112),
          "Chapter_4": (104, 84, 104), "Chapter_5": (96, 96, 96), "Stage_1": (70, 92, 96),
          "Stage_2": (96, 80, 64), "Stage_3": (84, 70, 96), "Tutorial": (88, 112, 96)}
FLOOR_PX, CELL_PX = 512, 16


def floor(colour):
    dark = tuple(max(0, c - 18) for c in colour)
    rows = []
    for y in range(FLOOR_PX):
        row = []
        for x in range(FLOOR_PX):
            line = x % CELL_PX == 0 or y % CELL_PX == 0
            checker = ((x // CELL_PX) + (y // CELL_PX)) % 2 == 0
            c = dark if line else (colour if checker else tuple(c + 6 for c in colour))
            row.append(c + (255,))
        rows.append(row)
    return png(FLOOR_PX, FLOOR_PX, rows)


def bricks(base, mortar):
    size = 32
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            shift = 8 if (y // 8) % 2 else 0
            edge = y % 8 == 0 or (x + shift) % 16 == 0
            row.append((mortar if edge else base) + (255,))
        rows.append(row)
    return png(size, size, rows)


def tile_image(colour):
    size = 48
    light = tuple(min(255, c + 70) for c in colour)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            r = math.hypot(u, v)
            if max(abs(u), abs(v)) > 0.94:
                row.append(light + (255,))
            elif abs(r - 0.6) < 0.08:
                row.append(light + (255,))
            elif r < 0.35:
                row.append(colour + (230,))
            else:
                row.append(tuple(c // 2 for c in colour) + (200,))
        rows.append(row)
    return png(size, size, rows)


def disc(colour):
    size = 32
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = coverage(lambda u, v: math.hypot(u, v) < 0.9, x, y, size)
            row.append(colour + (255 * hits // (SAMPLES * SAMPLES),))
        rows.append(row)
    return png(size, size, rows)


# The machines' parts, by brand colour and kind: nobody else draws them, and the stages show them.
BRAND_COLOUR = {"KMD": (70, 160, 80), "IMT": (190, 60, 55), "288": (210, 170, 50),
                "SVH": (130, 80, 180)}
PIXELS_PER_UNIT = 100  # the content's scale: the player reads its body's width from its image


def part_sizes():
    """Sprite name -> its renderer's size in the part templates, world units."""
    sizes = {}
    root = os.path.join(DATA, "prefabs", "Prefabs", "Mecha")

    def walk(obj):
        for c in obj.get("components", []):
            if c.get("type") == "SpriteRenderer" and c.get("sprite", "").startswith("Mecha/"):
                sizes.setdefault(c["sprite"], c.get("size", [1, 1]))
        for child in obj.get("children", []):
            walk(child)

    for folder, _, names in sorted(os.walk(root)):
        for name in sorted(names):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                walk(json.load(f)["object"])
    return sizes


def part_image(kind, colour, serial, size):
    n = int(serial)
    dark = tuple(c // 2 for c in colour)
    light = tuple(min(255, c + 70) for c in colour)
    width = max(8, round(size[0] * PIXELS_PER_UNIT))
    height = max(8, round(size[1] * PIXELS_PER_UNIT))
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            u, v = (x + 0.5) / width * 2 - 1, (y + 0.5) / height * 2 - 1
            if kind == "Body":  # an armour plate, more ribs on later models
                inside = abs(u) < 0.85 and abs(v) < 0.8 and abs(u) + abs(v) < 1.45
                edge = inside and (abs(u) > 0.72 or abs(v) > 0.67 or abs(u) + abs(v) > 1.3)
                rib = inside and int((v + 1) * (2 + n)) % 3 == 0 and abs(u) < 0.5
                c = (light if edge else dark if rib else colour) + (255,) if inside else (0,) * 4
            elif kind == "Wheel":  # a tread with its cleats
                inside = abs(u) < 0.7 and abs(v) < 0.95
                cleat = int((v + 1) * (4 + n)) % 2 == 0
                c = ((40, 40, 44) if cleat else dark) + (255,) if inside else (0,) * 4
            else:  # a barrel on a mount, longer for later serials
                mount = math.hypot(u, v - 0.4) < 0.45
                barrel = abs(u) < 0.12 + 0.02 * (n % 3) and -0.95 + 0.03 * (12 - n) < v < 0.4
                c = (light + (255,)) if barrel else (colour + (255,)) if mount else (0,) * 4
            row.append(c)
        rows.append(row)
    return png(width, height, rows)


def part_images():
    sizes = part_sizes()
    files = {}
    for brand, colour in BRAND_COLOUR.items():
        for kind, serials in (("Body", BODY_MODELS), ("Wheel", WHEEL_MODELS),
                              ("Weapon", WEAPON_MODELS)):
            for serial in serials:
                name = f"Mecha/{kind}/{kind}_{brand}_{serial}"
                files[f"images/{name}.png"] = part_image(kind, colour, serial,
                                                         sizes.get(name, [1, 1]))
    return files


def build_images():
    files = {f"images/{IMAGE_DIR}Floor_{t}.png": floor(c) for t, c in THEMES.items()}
    files[f"images/{IMAGE_DIR}Wall.png"] = bricks((120, 116, 128), (70, 68, 76))
    files[f"images/{IMAGE_DIR}Door.png"] = bricks((150, 70, 60), (90, 40, 34))
    for kind, (_, colour) in TILE_KINDS.items():
        files[f"images/{IMAGE_DIR}Tile_{kind}.png"] = tile_image(colour)
    files[f"images/{IMAGE_DIR}Spark.png"] = disc((255, 255, 255))
    files[f"images/{IMAGE_DIR}BossMark.png"] = tile_image((200, 40, 40))
    files.update(part_images())
    return files


# --- all ----------------------------------------------------------------------------------------

def boot_template():
    with open(os.path.join(DATA, "scenes", "Init.json"), encoding="utf-8") as f:
        init = json.load(f)
    return {"object": find(init["objects"], "GameEngine")}


def effect_pool():
    return {"object": {"name": "Pool_Effect", "components": [{"type": "KxObjectCategory",
                                                              "PoolTable": [
        {"KeyName": k, "Prefab": {"prefab": f"Prefabs/Effect/Trail/{k}"}, "Count": 30}
        for k in ("Trail_Tire", "Trail_Rail", "Trail_Leg")]}]}}


def build():
    maps = load_maps()
    files = roster_files(roster_entries())
    for kind in TILE_KINDS:
        files[f"prefabs/{TILE_DIR}Tile_{kind}.json"] = tile_template(kind)
        files[f"animators/Tile_{kind}.json"] = tile_controller(kind)
    files[f"prefabs/{BOOT_TEMPLATE}.json"] = boot_template()
    files[f"prefabs/{EFFECT_POOL}.json"] = effect_pool()
    boxes = {b["treasureBoxKey"] for b in treasure_boxes()["boxDataList"]}
    for row in stage_table():
        assert row["boxKey"] in boxes, row["name"]
        files[f"scenes/{row['name']}.json"] = scene(row, maps)
    files.update(build_images())
    return files


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
