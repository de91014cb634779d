#!/usr/bin/env python3
"""Writes the pooled enemy templates: one per roster entry, at Prefabs/Enemy/Unit/<key>.

A roster entry names what the stage's pool key gets:
  key           the object pool key (and the template's name)
  body          enemy body code, "BD_<brand>_<model>_001"
  wheel         enemy wheel code, "WH_<brand>_<serial>"
  weapons       enemy weapon codes, placed on the body's slots in slot order ("C" first)
  personality   "Aggressive" (looks for targets while idle) or "Defensive" (waits to be hit)
  patrol        patrols around its spawn point while idle
  backOff       None, or the health ratio (0 to 1; 1 or more: always) at or below which it
                backs off from a close target
  boss          None, "boss" or "final" (a final boss clears the stage when killed)
  bossCode      key of the boss name shown when it spawns ("" spawns it without banner)
  haveHUD       a floating health bar is made at spawn
  sight         view radius of the body's sensor, world units (default 5)

The template: the Enemy on the root; "Body" (the enemy body template with the weapons at its
slot points, a 360-degree FOV2D on the player's body layer with walls in the way, and the
RadarWithFOV2D that names the nearest target); "Wheel" (the enemy wheel template, whose NavAgent
drives toward the marker); "Marker" (AI_TargetMarker); "HPBarPoint" (the point the bar follows,
below the machine).

The stage content imports `roster_files(entries)` to write its own rosters; here a few
archetypes. Running it again writes the same bytes.

    python3 tools/gen_enemies.py            # writes into data/ next to this folder
    python3 tools/gen_enemies.py --out DIR  # writes into DIR instead
"""

from gen_content import BODY_MODELS, BRANDS, WEAPON_MODELS, WHEEL_MODELS, prefab_dir, \
    run_generator
from gen_parts import SLOT_POS, mount_order

UNIT_DIR = "Prefabs/Enemy/Unit/"
BAR_POINT = [0, -0.75]  # below the machine, clear of its sprite
SIGHT = 5  # default view radius, world units

ARCHETYPES = [
    # A line enemy: looks for the player, patrols its point, one pistol.
    {"key": "Enemy_Normal_KMD", "body": "BD_KMD_02_001", "wheel": "WH_KMD_001",
     "weapons": ["WP_KMD_001"], "personality": "Aggressive", "patrol": True, "backOff": None,
     "boss": None, "bossCode": "", "haveHUD": True},
    # A guard: waits until hit, keeps its distance once at half health.
    {"key": "Enemy_Guard_IMT", "body": "BD_IMT_03_001", "wheel": "WH_IMT_002",
     "weapons": ["WP_IMT_002", "WP_IMT_005"], "personality": "Defensive", "patrol": False,
     "backOff": 0.5, "boss": None, "bossCode": "", "haveHUD": True},
    # The adds a boss releases.
    {"key": "Enemy_Add_288", "body": "BD_288_01_001", "wheel": "WH_288_003",
     "weapons": ["WP_288_003"], "personality": "Aggressive", "patrol": False, "backOff": None,
     "boss": None, "bossCode": "", "haveHUD": True},
    # A boss with adds (the stage links its relative spawner), always keeping its distance.
    {"key": "Enemy_Boss_SVH", "body": "BD_SVH_05_001", "wheel": "WH_SVH_005",
     "weapons": ["WP_SVH_002", "WP_SVH_004", "WP_SVH_008", "WP_SVH_005"],
     "personality": "Aggressive", "patrol": False, "backOff": 100, "boss": "boss",
     "bossCode": "Boss_Chapter_1", "haveHUD": True, "sight": 6},
    # A final boss: its kill clears the stage.
    {"key": "Enemy_FinalBoss_KMD", "body": "BD_KMD_06_001", "wheel": "WH_KMD_006",
     "weapons": ["WP_KMD_002", "WP_KMD_004", "WP_KMD_008", "WP_KMD_005", "WP_KMD_006"],
     "personality": "Aggressive", "patrol": False, "backOff": None, "boss": "final",
     "bossCode": "Boss_Tutorial", "haveHUD": True, "sight": 6},
]


def part_path(code, kind):
    """The enemy template of a part code ("BD_KMD_02_001" -> Prefabs/Enemy/Body/Body_KMD_02)."""
    parts = code.split("_")
    brand = parts[1]
    assert brand in BRANDS, code
    if kind == "Body":
        assert parts[0] == "BD" and parts[2] in BODY_MODELS, code
        return f"{prefab_dir(True, 'Body')}Body_{brand}_{parts[2]}"
    models = WHEEL_MODELS if kind == "Wheel" else WEAPON_MODELS
    assert parts[0] == ("WH" if kind == "Wheel" else "WP") and parts[2] in models, code
    return f"{prefab_dir(True, kind)}{kind}_{brand}_{parts[2]}"


def enemy_template(entry):
    key = entry["key"]
    model = entry["body"].split("_")[2]
    slots = mount_order(model)
    assert len(entry["weapons"]) <= len(slots), f"{key}: more weapons than body slots"
    assert entry["personality"] in ("Aggressive", "Defensive"), key
    assert entry["boss"] in (None, "boss", "final"), key
    weapons = [{"name": f"Weapon_{slot}", "prefab": part_path(code, "Weapon"),
                "position": SLOT_POS[slot]}
               for slot, code in zip(slots, entry["weapons"])]
    body = {"name": "Body", "prefab": part_path(entry["body"], "Body"), "components": [
        {"type": "FOV2D", "viewRadius": entry.get("sight", SIGHT), "viewAngle": 360,
         "targetMask": ["PlayerBody"], "obstacleMask": ["Obstacle"]},
        {"type": "RadarWithFOV2D"}], "children": weapons}
    back_off = entry["backOff"]
    enemy = {"type": "Enemy", "eEnemyPersonality": entry["personality"],
             "objSteering": {"ref": f"{key}/Wheel"}, "objBody": {"ref": f"{key}/Body"},
             "targetMarker": {"ref": f"{key}/Marker"}, "path": {"ref": f"{key}/Wheel"},
             "searchFov": {"ref": f"{key}/Body"}, "haveHUD": entry["haveHUD"],
             "canPatrol": entry["patrol"], "objHPBarPoint": {"ref": f"{key}/HPBarPoint"},
             "isBoss": entry["boss"] == "boss", "isFinalBoss": entry["boss"] == "final",
             "bossCode": entry["bossCode"], "isMovingBackward": back_off is not None,
             "moveBackward_HPRate": 100 if back_off is None else back_off}
    return {"object": {"name": key, "components": [enemy], "children": [
        body,
        {"name": "Wheel", "prefab": part_path(entry["wheel"], "Wheel")},
        {"name": "Marker", "components": [{"type": "AI_TargetMarker"}]},
        {"name": "HPBarPoint", "position": BAR_POINT}]}}


def roster_files(entries):
    """The template files of a roster, by path below data/."""
    files = {}
    for entry in entries:
        rel = f"prefabs/{UNIT_DIR}{entry['key']}.json"
        assert rel not in files, f"{entry['key']} twice"
        files[rel] = enemy_template(entry)
    return files


def build():
    return roster_files(ARCHETYPES)


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
