#!/usr/bin/env python3
"""Writes the general skills' templates under data/prefabs/Prefabs/Skill/ and their images under
data/images/Skill/.

Templates (the stage controller's skill fields name them; the shield is loaded by path):
  ProtectingShield  "Prefabs\\Skill\\ProtectingShield": the shield ring following the machine
  AreaBomb          objAreaBombSkill: the blast circle (radius 1 at scale 1)
  FlameRing         objFlameRingSkill: the burning ring and its flames
  SideTurret        objTurretSkill: a standing turret (sensor, radar, rotating head, muzzle)
  DashEffect        objDashSkill: the dash's trail of particles
  DroneBody         objDroneBody: a drone (DronePlayer), its body collider on "Drone" carrying
                    the DroneBody that takes the drone's hits, and the bar's marker
  DroneSample       objDroneSample: the placeholder on a free drone point
  Stealth           objStealth: the stealth shimmer
  DroneHPBarPoint   objDroneHPBar: the empty anchor a drone's health bar follows

The skills strike the enemies' parts and are shielded by walls; the turret aims at enemy bodies.
Images are drawn from code (rings, discs and a turret), the same bytes every run.

    python3 tools/gen_skills.py            # writes into data/ next to this folder
    python3 tools/gen_skills.py --out DIR  # writes into DIR instead
"""

import math

from gen_content import run_generator
from gen_images import png
from game_layers import ENEMY_SIDE

SKILL_DIR = "prefabs/Prefabs/Skill/"
IMAGE_DIR = "Skill/"
TARGETS = list(ENEMY_SIDE)  # every enemy part a blast or a burn can reach
OBSTACLES = ["Obstacle"]
SKILL_ORDER = 30  # sorting order: over the machines (bodies 10, weapons 20)

# Side turret: shots, range and sound. "Missile_Normal_P" is the player rocket launcher's pool key.
TURRET_PROJECTILE = "Missile_Normal_P"
TURRET_VIEW_RADIUS = 9.0    # world units: a little under the shot's range
TURRET_SHOT_RANGE = 10.0
TURRET_SHOT_SPEED = 12.0
TURRET_TURN_SPEED = 360.0   # degrees per second
FLAME_RING_RADIUS = 2.5     # world units
DRONE_MARKER = [0, 0.25]    # the bar hangs kBarDrop (0.6) below this point


def sprite(name, size, color=None, order=SKILL_ORDER):
    out = {"type": "SpriteRenderer", "sprite": IMAGE_DIR + name, "sortingLayerName": "Object",
           "sortingOrder": order, "size": size}
    if color is not None:
        out["color"] = color
    return out


def particles(duration, lifetime, rate, burst=0, loop=True):
    return {"type": "ParticleSystem",
            "main": {"duration": duration, "loop": loop, "startLifetimeMultiplier": lifetime,
                     "playOnAwake": False},
            "emission": {"rateOverTimeMultiplier": rate, "burstCount": burst}}


def template(name, components, children=None, layer=None):
    obj = {"name": name, "components": components}
    if layer is not None:
        obj["layer"] = layer
    if children:
        obj["children"] = children
    return {"object": obj}


def build_templates():
    t = {}
    t["ProtectingShield"] = template("ProtectingShield", [
        sprite("ProtectingShield", [2.2, 2.2]), {"type": "PlayerTracking"}])
    t["AreaBomb"] = template("AreaBomb", [
        sprite("AreaBomb", [2, 2]),
        {"type": "AreaBomb", "targetMask": TARGETS, "obstacleMask": OBSTACLES}])
    t["FlameRing"] = template("FlameRing", [
        sprite("FlameRing", [2 * FLAME_RING_RADIUS, 2 * FLAME_RING_RADIUS]),
        {"type": "FlameRing", "targetMask": TARGETS, "obstacleMask": OBSTACLES,
         "raidus": FLAME_RING_RADIUS}],
        [{"name": "Flames", "components": [particles(1.0, 0.6, 40)]}])
    t["SideTurret"] = template("SideTurret", [
        sprite("SideTurret_Base", [0.8, 0.8]),
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "FOV2D", "viewRadius": TURRET_VIEW_RADIUS, "viewAngle": 360,
         "targetMask": ["EnemyBody"], "obstacleMask": OBSTACLES},
        {"type": "RadarWithFOV2D"},
        {"type": "RotateWithFOV2D", "objForwardBase": {"ref": "SideTurret"},
         "objRotateTarget": {"ref": "SideTurret/Head"}, "angleSpeed": TURRET_TURN_SPEED,
         "targetAngle": 5},
        {"type": "SideTurret", "objMuzzlePoint": {"ref": "SideTurret/Head/Muzzle"},
         "projectileKey": TURRET_PROJECTILE, "muzzleEffectKey": "", "impactEffectKey": "",
         "eWeaponType": 3, "projectileMoveSpeed": TURRET_SHOT_SPEED,
         "projectileDist": TURRET_SHOT_RANGE, "fireEffect": {"audioClip": "Fire", "mixer": "SFX"}}],
        [{"name": "Head", "components": [sprite("SideTurret_Head", [0.5, 0.8], order=SKILL_ORDER + 1)],
          "children": [{"name": "Muzzle", "position": [0, 0.45]}]}])
    t["DashEffect"] = template("DashEffect", [{"type": "Dash"}],
                               [{"name": "Trail", "components": [particles(0.5, 0.4, 60)]}])
    t["DroneBody"] = template("DroneBody", [
        {"type": "DronePlayer", "objTargetMarker": {"ref": "DroneBody/HPMarker"},
         "objBody": {"ref": "DroneBody/Body"}}],
        [{"name": "Body", "layer": "Drone", "components": [
            sprite("Drone", [0.6, 0.6], order=SKILL_ORDER - 8),
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "CircleCollider2D", "radius": 0.28},
            {"type": "DroneBody", "dronePlayer": {"ref": "DroneBody"}}]},
         {"name": "HPMarker", "position": DRONE_MARKER}], layer="Drone")
    t["DroneSample"] = template("DroneSample", [
        sprite("DroneSample", [0.5, 0.5], order=SKILL_ORDER - 9)])
    t["Stealth"] = template("Stealth", [{"type": "Stealth"}],
                            [{"name": "Shimmer", "components": [particles(1.0, 0.8, 25)]}])
    t["DroneHPBarPoint"] = template("DroneHPBarPoint", [])
    return {SKILL_DIR + name + ".json": doc for name, doc in t.items()}


# --- images ------------------------------------------------------------------------------------

def draw(size, shade):
    """An RGBA image of `size` pixels: shade(u, v) at each pixel centre, u and v in [-1, 1]
    (v up), gives a colour or None for clear."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u = (x + 0.5) / size * 2 - 1
            v = 1 - (y + 0.5) / size * 2
            row.append(shade(u, v) or (0, 0, 0, 0))
        rows.append(row)
    return png(size, size, rows)


def ring(colour, inner, outer, fill_alpha=0):
    def shade(u, v):
        r = math.hypot(u, v)
        if inner <= r <= outer:
            return colour + (230,)
        if r < inner and fill_alpha:
            return colour + (fill_alpha,)
        return None
    return shade


def flames(u, v):
    r = math.hypot(u, v)
    if r > 1:
        return None
    tongue = 0.78 + 0.12 * math.cos(12 * math.atan2(v, u))
    if tongue <= r:
        return (250, 120, 30, 235)
    if r > 0.7:
        return (250, 200, 60, 120)
    return None


def turret_base(u, v):
    if max(abs(u), abs(v)) > 0.9:
        return None
    edge = max(abs(u), abs(v)) > 0.75
    return (70, 90, 110, 255) if edge else (110, 135, 160, 255)


def turret_head(u, v):
    if abs(u) < 0.22 and 0 < v < 0.95:
        return (60, 60, 70, 255)  # the barrel, pointing up
    if math.hypot(u, v + 0.25) < 0.55:
        return (150, 170, 190, 255)
    return None


def drone(u, v):
    r = math.hypot(u, v)
    if r < 0.35:
        return (240, 240, 250, 255)
    for cu, cv in ((0.6, 0.6), (-0.6, 0.6), (0.6, -0.6), (-0.6, -0.6)):
        if math.hypot(u - cu, v - cv) < 0.32:
            return (90, 180, 220, 200)  # rotors
    if abs(abs(u) - abs(v)) < 0.12 and r < 0.85:
        return (120, 130, 140, 255)  # arms
    return None


def build_images():
    return {
        "ProtectingShield": draw(64, ring((80, 170, 250), 0.82, 0.98, fill_alpha=40)),
        "AreaBomb": draw(64, ring((250, 90, 40), 0.9, 1.0, fill_alpha=90)),
        "FlameRing": draw(96, flames),
        "SideTurret_Base": draw(32, turret_base),
        "SideTurret_Head": draw(32, turret_head),
        "Drone": draw(32, drone),
        "DroneSample": draw(32, ring((200, 200, 200), 0.6, 0.8)),
    }


def build():
    files = build_templates()
    for name, data in build_images().items():
        files[f"images/{IMAGE_DIR}{name}.png"] = data
    return files


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
