#!/usr/bin/env python3
"""Writes the machine-part templates, the trail marks, the wheel animator, the two part materials
and the physics layer table under data/.

Templates, for the player ("Prefabs/Mecha/...") and the enemies ("Prefabs/Enemy/..."), one per
row of the stat tables, at the path the row's `objPrefab` names:
  Body/Body_<brand>_<model>      sprite, kinematic body and collider, MechaBody, the weapon slot
                                 points (WeaponSystem), the wheel points (WheelSystem) and, on
                                 player bodies, two drone points
  Wheel/Wheel_<brand>_<serial>   rigid body with its own solid collider, Wheel, one connect point
                                 per tyre, rail or leg (each a collider bridge with its own body
                                 and a fixed joint to the unit), trail points, animators with the
                                 bool "Move"; enemy units carry a NavAgent
  Weapon/Weapon_<brand>_<serial> kinematic body and collider, the aim (FOV2D, RadarWithFOV2D,
                                 RotateWithFOV2D), Weapon; a "Turret" child that turns to the
                                 target with the sprite and the muzzle point; by type the laser's
                                 beam and impact, the sniper's aiming line and marker, the blade
                                 or flame collider with its WeaponMelee (layer "PlayerMelee" /
                                 "EnemyMelee") and the flame's particles; shields on
                                 "PlayerShield" / "EnemyShield"

The aim: the sensor looks from the weapon's rest direction (the template's up axis) as far as
the row's fireDistance, at the other side's parts, hidden by "Obstacle"; the rotator turns the
turret and rests along the weapon itself. The data set-up sets its cone and turn rate.

Weapon slot keys (one scheme, shared with the health panel of gen_hud.py): "C", the centre slot
every body has (the starter kit mounts there), "B2", the back mount of every body from model 02
(the lobby tutorial mounts the player's first made weapon there), then "B1L1", "F1L1", "B1R1",
"F1R1" (back / front row 1, left / right point 1). Model 01 has "C" only, model 02 "C" and "B2";
each higher model adds the next side key, so model 06 has all six. The equipment pages and the
health panel list slots in this order. Enemy rosters fill "C" and the side keys first and the
back mount last, so their weapons keep the points they had before bodies carried it.

Wheel point keys: every body carries all six, "WL", "WR" (two-point units: tyres, rails, legs
left and right) and "WFL", "WFR", "WBL", "WBR" (four-point units: front / back, left / right). A
wheel unit's connect points use the two or the four keys of its type, so every wheel fits every
body.

Trail marks: pooled keys "Trail_Tire", "Trail_Rail", "Trail_Leg" (Prefabs/Effect/Trail/...), by
the wheel's class. Materials: data/materials/Flash.json (the hit flash, float "_FlashAmount")
and Invisible.json (hidden parts, drawn see-through by "_Alpha").

Pick-ups: Prefabs/DropItem/DropItem_<kind> (DROP_ITEMS): a trigger on layer "PickUp" carrying
DropItem with its kind, the item's sprite over a glow in its colour, and on them the collection
tweens (the sprite grows, both fade out), whose end removes the pick-up. Upgrade stones and weapon pieces come per brand in
the brand's colour. The destruction effect "FX_Explosion", under Prefabs/Effect/ (the player's
machine) and Prefabs/Effect/Not_Used/ (the enemies'): a burst sprite that grows and fades while
its particles live, then removes itself. gen_images.py draws the sprites these name.

Running it again writes the same bytes.

    python3 tools/gen_parts.py            # writes into data/ next to this folder
    python3 tools/gen_parts.py --out DIR  # writes into DIR instead
"""

from gen_content import (BODY_MODELS, BRANDS, WEAPON_MODELS, WHEEL_MODELS, prefab_dir,
                         run_generator, weapon_data)
from gen_hud import SLOT_KEYS
from game_layers import (ENEMY_SENSOR_LAYERS, LAYERS, PLAYER_SENSOR_LAYERS,
                         SENSOR_OBSTACLE_LAYERS, physics_settings)

TWO_POINT_KEYS = ["WL", "WR"]
FOUR_POINT_KEYS = ["WFL", "WFR", "WBL", "WBR"]
WHEEL_POINT_KEYS = TWO_POINT_KEYS + FOUR_POINT_KEYS
WHEEL_POINT_POS = {"WL": [-0.42, 0], "WR": [0.42, 0], "WFL": [-0.42, 0.3], "WFR": [0.42, 0.3],
                   "WBL": [-0.42, -0.3], "WBR": [0.42, -0.3]}
SLOT_POS = {"C": [0, 0.1], "B2": [0, -0.32], "B1L1": [-0.3, -0.2], "F1L1": [-0.3, 0.3],
            "B1R1": [0.3, -0.2], "F1R1": [0.3, 0.3]}
BACK_SLOT = "B2"
SIDE_SLOTS = [k for k in SLOT_KEYS if k not in ("C", BACK_SLOT)]
# A slot's weapon draws this many steps of five above the body: outer slots over the centre.
SLOT_RENDER_OFFSET = {"C": 1, "B2": 2, "B1L1": 2, "F1L1": 2, "B1R1": 2, "F1R1": 2}
TRAIL_KEYS = {0: "Trail_Tire", 1: "Trail_Rail", 2: "Trail_Leg"}  # by wheel class (type // 2)
TRAIL_INTERVAL = {0: 0.35, 1: 0.3, 2: 0.45}  # world units between two marks
WHEEL_ANIMATOR = "Wheel_Move"
BODY_SIZE = 1.1  # a body's image, world units
WHEEL_RADIUS = 0.45  # the wheel unit's circle: its contacts with walls and shots
# An enemy wheel unit's hull (layer "EnemyHull"): with the other machine's wheel circle it spans
# a body's image, so machines driven into each other stop where their images meet.
HULL_RADIUS = BODY_SIZE - WHEEL_RADIUS
BODY_ORDER, WHEEL_ORDER, WEAPON_ORDER = 10, 5, 20  # sorting orders: wheels under bodies
DROP_ORDER = 2  # pick-ups lie under the machines, their glow under them
EXPLOSION_ORDER = 30  # over everything of the machines

# Every enumeration colours stones by brand: green KMD, red IMT, yellow 288, purple SVH.
BRAND_COLOUR = {"KMD": (70, 190, 90), "IMT": (220, 70, 60), "288": (235, 200, 50),
                "SVH": (150, 80, 210)}
DROP_FOLDER = "Prefabs/DropItem"
DROP_IMAGE_FOLDER = "DropItem"
DROP_GLOW_IMAGE = "DropItem/Glow"
EXPLOSION_IMAGE = "Effect/FX_Explosion"
EXPLOSION_FOLDERS = ["Prefabs/Effect", "Prefabs/Effect/Not_Used"]  # the player's, the enemies'
COLLECT_SECONDS = 0.35  # the collection tweens; the pick-up goes when they end


def drop_items():
    """(template name, EDropItemType, shape drawn, colour, size in world units) of every pick-up."""
    items = []
    for b in BRANDS:
        items.append((f"DropItem_Weapon_{b}", "WeaponItem", "weapon", BRAND_COLOUR[b], 0.55))
        items.append((f"DropItem_Upstone_{b}", f"Upstone_{b}", "stone", BRAND_COLOUR[b], 0.5))
    items += [("DropItem_Nut", "Nut", "nut", (196, 198, 206), 0.45),
              ("DropItem_NutBoss", "Nut", "nut", (240, 188, 56), 0.6),
              ("DropItem_Body", "BodyItem", "body", (84, 136, 230), 0.6),
              ("DropItem_Leg", "WheelItem", "leg", (96, 196, 120), 0.6),
              ("DropItem_General", "General", "general", (48, 200, 214), 0.65)]
    return items


DROP_ITEMS = drop_items()


def slots_of(model):
    """Model 01: "C" only; model 02 adds the back mount; each later model one more side key. In
    the scheme's order."""
    m = int(model)
    kept = {"C"} | ({BACK_SLOT} if m >= 2 else set()) | set(SIDE_SLOTS[:max(0, m - 2)])
    return [k for k in SLOT_KEYS if k in kept]


def mount_order(model):
    """The slots an enemy roster's weapons fill, in turn: the centre and the side points, then
    the back mount."""
    slots = slots_of(model)
    return [k for k in slots if k != BACK_SLOT] + [k for k in slots if k == BACK_SLOT]


def sprite(name, order, size):
    return {"type": "SpriteRenderer", "sprite": name, "sortingLayerName": "Object",
            "sortingOrder": order, "size": size}


def body_template(brand, model, enemy):
    name = f"Body_{brand}_{model}"
    code = f"BD_{brand}_{model}_001"
    slots = [{"name": f"Slot_{k}", "position": SLOT_POS[k], "components": [
        {"type": "ConnectPoint", "connectKey": k, "scale": [1, 1, 1],
         "renderingOffset": SLOT_RENDER_OFFSET[k]}]} for k in slots_of(model)]
    wheel_points = [{"name": f"Point_{k}", "position": WHEEL_POINT_POS[k], "components": [
        {"type": "ConnectPoint", "connectKey": k, "scale": [1, 1, 1]}]} for k in WHEEL_POINT_KEYS]
    children = [
        {"name": "WeaponSystem", "components": [{"type": "WeaponSystem"}], "children": slots},
        {"name": "WheelSystem", "components": [{"type": "WheelSystem"}], "children": wheel_points},
    ]
    body = {"type": "MechaBody", "eOwner": "AI" if enemy else "Player",
            "bodyData": {"itemCode": code}}
    if not enemy:
        points = [{"name": f"DronePoint_{i}", "position": [x, -0.45]} for i, x in
                  enumerate([-0.55, 0.55])]
        children.append({"name": "DronePoints", "children": points})
        body["dronePoint"] = [{"objDronePoint": {"ref": f"{name}/DronePoints/DronePoint_{i}"},
                               "droneScale": [0.6, 0.6, 1]} for i in range(len(points))]
    return {"object": {"name": name, "layer": "EnemyBody" if enemy else "PlayerBody",
                       "components": [
                           sprite(f"Mecha/Body/{name}", BODY_ORDER, [BODY_SIZE, BODY_SIZE]),
                           {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
                           {"type": "BoxCollider2D", "size": [0.9, 0.9]},
                           body],
                       "children": children}}


def wheel_template(brand, serial, enemy):
    wtype, _ = WHEEL_MODELS[serial]
    cls = wtype // 2
    name = f"Wheel_{brand}_{serial}"
    keys = TWO_POINT_KEYS if wtype % 2 == 0 else FOUR_POINT_KEYS
    owner = "AI" if enemy else "Player"
    points = []
    for k in keys:
        points.append({"name": k, "position": WHEEL_POINT_POS[k], "components": [
            sprite(f"Mecha/Wheel/{name}", WHEEL_ORDER, [0.3, 0.5]),
            {"type": "Animator", "controller": WHEEL_ANIMATOR},
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "mass": 0.2},
            {"type": "BoxCollider2D", "size": [0.25, 0.45]},
            {"type": "FixedJoint2D", "connectedBody": {"ref": name}},
            {"type": "ColliderBridge", "eOwner": owner},
            {"type": "ConnectPoint", "connectKey": k, "scale": [1, 1, 1]}],
            "children": [{"name": "Trail", "position": [0, -0.2]}]})
    wheel = {"type": "Wheel", "eOwner": owner, "wheelData": {"itemCode": f"WH_{brand}_{serial}"},
             "objTrailPoint": [{"ref": f"{name}/{k}/Trail"} for k in keys],
             "trailEffectKey": TRAIL_KEYS[cls], "trailInterval": TRAIL_INTERVAL[cls]}
    components = [
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "angularDrag": 5},
        {"type": "CircleCollider2D", "radius": WHEEL_RADIUS},
        wheel]
    if enemy:
        components.append({"type": "NavAgent", "maxSpeed": 1, "rotationSpeed": 180})
        points.append({"name": "Hull", "layer": "EnemyHull", "components": [
            {"type": "CircleCollider2D", "radius": HULL_RADIUS}]})
    return {"object": {"name": name, "layer": "EnemyWheel" if enemy else "Player",
                       "components": components, "children": points}}


MUZZLE_Y = 0.45  # the muzzle point on the turret, along its up axis
PISTOL, MACHINE_GUN, MELEE, SNIPER, FLAME, LASER, SHIELD = 0, 1, 6, 2, 7, 8, 9


def particles(duration, lifetime, rate, loop=True, play=True, burst=0):
    return {"type": "ParticleSystem",
            "main": {"duration": duration, "loop": loop, "startLifetimeMultiplier": lifetime,
                     "playOnAwake": play},
            "emission": {"rateOverTimeMultiplier": rate, "burstCount": burst}}


def line(width, color, order):
    return {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "startWidth": width,
            "endWidth": width, "startColor": color, "endColor": color,
            "sortingLayerName": "Object", "sortingOrder": order}


def damage_collider(name, layer, size, extra):
    """A trigger on its own kinematic body (so it meets kinematic parts too), in front of the
    muzzle along the turret's up axis, carrying the tick component."""
    return {"name": name, "layer": layer, "position": [0, MUZZLE_Y + size[1] / 2],
            "components": [
                {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
                {"type": "BoxCollider2D", "isTrigger": True, "size": size},
                {"type": "WeaponMelee", **extra}]}


def weapon_template(brand, serial, enemy):
    wtype = WEAPON_MODELS[serial][0]
    row = weapon_data(brand, serial, enemy)
    reach = row["fireDistance"]
    name = f"Weapon_{brand}_{serial}"
    shield = wtype == SHIELD
    layer = ("EnemyShield" if shield else "EnemyWeapon") if enemy else \
        ("PlayerShield" if shield else "PlayerWeapon")
    melee_layer = "EnemyMelee" if enemy else "PlayerMelee"
    weapon = {"type": "Weapon", "eOwner": "AI" if enemy else "Player",
              "weaponData": {"itemCode": f"WP_{brand}_{serial}"},
              "objMuzzlePoint": {"ref": f"{name}/Turret/Muzzle"}}
    components = [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [0.3, 0.7]},
        # Before the weapon, so that they are awake when the enemy's data set-up reaches them.
        {"type": "FOV2D", "viewRadius": reach, "viewAngle": row["rotationAngle"],
         "targetMask": ENEMY_SENSOR_LAYERS if enemy else PLAYER_SENSOR_LAYERS,
         "obstacleMask": SENSOR_OBSTACLE_LAYERS},
        {"type": "RadarWithFOV2D"},
        {"type": "RotateWithFOV2D", "objForwardBase": {"ref": name},
         "objRotateTarget": {"ref": f"{name}/Turret"}, "angleSpeed": row["rotationSpeed"]},
    ]
    muzzle = {"name": "Muzzle", "position": [0, MUZZLE_Y]}
    turret = {"name": "Turret", "components": [
        sprite(f"Mecha/Weapon/{name}", WEAPON_ORDER, [0.4, 0.8])], "children": [muzzle]}
    children = [turret]
    if wtype == LASER:
        components.append(line(0.08, [1, 0.25, 0.3, 0.9], WEAPON_ORDER))
        children.append({"name": "LazerImpact", "active": False,
                         "components": [particles(0.5, 0.3, 30)]})
        weapon["objLazerImpact"] = {"ref": f"{name}/LazerImpact"}
    elif wtype == SNIPER:
        children.append({"name": "SniperLine", "components": [
            line(0.02, [1, 0.2, 0.2, 0.6], WEAPON_ORDER)]})
        children.append({"name": "SniperImpact", "active": False,
                         "components": [particles(1.0, 0.5, 20)]})
        weapon["sniperLine"] = {"ref": f"{name}/SniperLine"}
        weapon["objSniperImpact"] = {"ref": f"{name}/SniperImpact"}
    elif wtype == MELEE:
        blade = damage_collider("Blade", melee_layer, [0.35, reach * 0.5],
                                {"objImpact": {"ref": f"{name}/Turret/Blade/Impact"}})
        blade["children"] = [{"name": "Impact", "components": [particles(0.3, 0.2, 0, burst=6)]}]
        turret["children"].append(blade)
    elif wtype == FLAME:
        turret["children"].append(
            damage_collider("FlameCollider", melee_layer, [0.6, reach - MUZZLE_Y], {}))
        muzzle["children"] = [{"name": "Flame", "components": [
            particles(1.0, 0.6, 40, play=False)]}]
        weapon["objCollider"] = {"ref": f"{name}/Turret/FlameCollider"}
    components.append(weapon)
    return {"object": {"name": name, "layer": layer, "components": components,
                       "children": children}}


def trail_template(key):
    return {"object": {"name": key, "components": [
        {"type": "SpriteRenderer", "sprite": f"Effect/{key}", "sortingLayerName": "Shadow",
         "size": [0.25, 0.12], "color": [0.2, 0.18, 0.15, 0.6]},
        {"type": "ParticleSystem",
         "main": {"duration": 2.0, "loop": False, "startLifetimeMultiplier": 2.0,
                  "playOnAwake": True},
         "emission": {"rateOverTimeMultiplier": 0, "burstCount": 1}},
        {"type": "BasicParticle"}]}}


def fade_tween(seconds, auto):
    return {"type": "TweenAnimation", "animationType": "Fade", "endValueFloat": 0,
            "duration": seconds, "easeType": "InQuad", "autoPlay": auto}


def scale_tween(scale, seconds, auto):
    return {"type": "TweenAnimation", "animationType": "Scale", "endValueV3": [scale, scale, 1],
            "duration": seconds, "easeType": "OutQuad", "autoPlay": auto}


def drop_template(name, kind, colour, size):
    # Opaque tint: the glow image fades out on its own, and the life's fade sets its alpha.
    tint = [round(c / 255, 3) for c in colour] + [1]
    # The tweens play on the children, so the trigger keeps its shape while they run.
    icon = {"name": "Icon", "components": [
        sprite(f"{DROP_IMAGE_FOLDER}/{name}", DROP_ORDER, [size, size]),
        scale_tween(1.6, COLLECT_SECONDS, False),
        fade_tween(COLLECT_SECONDS, False)]}
    glow = {"name": "Glow", "components": [
        {"type": "SpriteRenderer", "sprite": DROP_GLOW_IMAGE, "sortingLayerName": "Object",
         "sortingOrder": DROP_ORDER - 1, "size": [round(size * 1.8, 3)] * 2, "color": tint},
        fade_tween(COLLECT_SECONDS, False)]}
    return {"object": {"name": name, "layer": "PickUp", "components": [
        {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": True},
        {"type": "DropItem", "eDropItemType": kind, "itemSprite": {"ref": f"{name}/Icon"},
         "itemGlow": {"ref": f"{name}/Glow"}}],
        "children": [icon, glow]}}


def explosion_template(size):
    seconds = 0.6
    return {"object": {"name": "FX_Explosion", "components": [
        {"type": "SpriteRenderer", "sprite": EXPLOSION_IMAGE, "sortingLayerName": "Object",
         "sortingOrder": EXPLOSION_ORDER, "size": [size, size]},
        scale_tween(1.8, seconds, True),
        fade_tween(seconds, True),
        {"type": "ParticleSystem",
         "main": {"duration": seconds, "loop": False, "startLifetimeMultiplier": seconds,
                  "playOnAwake": True},
         "emission": {"rateOverTimeMultiplier": 0, "burstCount": 24}},
        {"type": "BasicParticle"}]}}


def build():
    files = {}
    for enemy in (False, True):
        for b in BRANDS:
            for m in BODY_MODELS:
                files[f"prefabs/{prefab_dir(enemy, 'Body')}Body_{b}_{m}.json"] = \
                    body_template(b, m, enemy)
            for s in WHEEL_MODELS:
                files[f"prefabs/{prefab_dir(enemy, 'Wheel')}Wheel_{b}_{s}.json"] = \
                    wheel_template(b, s, enemy)
            for s in WEAPON_MODELS:
                files[f"prefabs/{prefab_dir(enemy, 'Weapon')}Weapon_{b}_{s}.json"] = \
                    weapon_template(b, s, enemy)
    for key in TRAIL_KEYS.values():
        files[f"prefabs/Prefabs/Effect/Trail/{key}.json"] = trail_template(key)
    for name, kind, _, colour, size in DROP_ITEMS:
        files[f"prefabs/{DROP_FOLDER}/{name}.json"] = drop_template(name, kind, colour, size)
    for folder, size in zip(EXPLOSION_FOLDERS, [2.0, 1.6]):
        files[f"prefabs/{folder}/FX_Explosion.json"] = explosion_template(size)
    files[f"animators/{WHEEL_ANIMATOR}.json"] = {
        "defaultState": "Idle",
        "parameters": [{"name": "Move", "type": "bool"}],
        "states": [{"name": "Idle", "length": 1.0, "loop": True},
                   {"name": "Move", "length": 0.5, "loop": True}],
        "transitions": [{"from": "Idle", "to": "Move",
                         "conditions": [{"param": "Move", "is": True}]}]}
    files["materials/Flash.json"] = {"name": "Flash", "floats": {"_FlashAmount": 0}}
    files["materials/Invisible.json"] = {"name": "Invisible", "floats": {"_Alpha": 0.35}}
    files["project/layers.json"] = {"layers": LAYERS}
    files["project/physics.json"] = physics_settings()
    return files


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
