#!/usr/bin/env python3
"""Writes the templates of what weapons fire and show under data/prefabs/Prefabs/, and the pool
category that lists them.

  Projectile/<key>          one per projectileKey of the weapon rows, both sides: a dynamic body
                            (no gravity, fixed rotation) on "ProjectileP" / "ProjectileE" with
                            its collider, sprite and WeaponProjectile (move type, splash masks:
                            the other side's parts, shielded by "Obstacle"); missiles and shells
                            trail smoke
  Effect/Muzzle/<key>       the muzzle flashes the rows name, pooled particle bursts
  Effect/Impact/<key>       the impact effects the rows name and "BulletImpact_Anti" (a blocked
                            bullet on a shield)
  Effect/Tracer/<key>       the sniper's tracer "Tracer_Bullet" (BulletTrailer with its trail)
  Effect/Use/TargetPoint    a shell's landing marker with its line: "TargetPoint" for enemy shells,
                            "TargetPointP" for the player's
  Effect/Use/SplashImage    the splash ring: "SplashImage" for the player's bursts, "SplashImageE"
                            for the enemies'
  Pool/Pool_Weapon          KxObjectCategory whose table holds every projectile, muzzle, impact and
                            tracer key the weapon rows use, plus "BulletImpact_Anti"; stage scenes
                            put it under their KxObjectPoolManager

Running it again writes the same bytes.

    python3 tools/gen_projectiles.py            # writes into data/ next to this folder
    python3 tools/gen_projectiles.py --out DIR  # writes into DIR instead
"""

from gen_content import BRANDS, WEAPON_MODELS, run_generator, weapon_data
from game_layers import ENEMY_SIDE, PLAYER_SIDE

POOL_CATEGORY = "Prefabs/Pool/Pool_Weapon"
ANTI_KEY = "BulletImpact_Anti"
PROJECTILE_ORDER, EFFECT_ORDER = 30, 40  # sorting orders: shots over weapons, effects over shots

# By weapon type: move type (Straight 0, Guided 1, HighAngle 2, LongStraight 3), collider radius,
# sprite size, smoke trail. The launch sets the move type again; the template's is for a reader.
PROJECTILE_LOOK = {
    0: (0, 0.08, [0.12, 0.24], False),  # pistol
    1: (0, 0.06, [0.1, 0.2], False),    # machine gun
    3: (3, 0.12, [0.2, 0.45], True),    # missile
    4: (1, 0.12, [0.2, 0.45], True),    # guided missile
    5: (2, 0.15, [0.3, 0.3], True),     # high-angle shell
}
SIDE_COLOUR = {False: [0.55, 0.85, 1.0, 1.0], True: [1.0, 0.55, 0.4, 1.0]}  # player, enemy
# Copies made when a stage is built: fast-firing keys need more.
POOL_COUNT = {"projectile": 20, "muzzle": 10, "impact": 10, "tracer": 5}


def rows():
    """Every weapon row of both sides, in table order."""
    return [(weapon_data(b, s, enemy), enemy) for enemy in (False, True) for b in BRANDS
            for s in WEAPON_MODELS]


def burst(name, count, life, colour, size):
    """A pooled particle burst that returns itself once it has played."""
    return {"object": {"name": name, "components": [
        {"type": "SpriteRenderer", "sprite": f"Effect/{name}", "sortingLayerName": "Object",
         "sortingOrder": EFFECT_ORDER, "size": size, "color": colour},
        {"type": "ParticleSystem",
         "main": {"duration": life, "loop": False, "startLifetimeMultiplier": life,
                  "playOnAwake": True},
         "emission": {"rateOverTimeMultiplier": 0, "burstCount": count}},
        {"type": "BasicParticle"}]}}


def projectile_template(key, wtype, enemy):
    move, radius, size, smoke = PROJECTILE_LOOK[wtype]
    components = [
        {"type": "SpriteRenderer", "sprite": f"Effect/Projectile/{key[:-2]}",
         "sortingLayerName": "Object", "sortingOrder": PROJECTILE_ORDER, "size": size,
         "color": SIDE_COLOUR[enemy]},
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True,
         "mass": 0.05},
        {"type": "CircleCollider2D", "radius": radius}]
    if smoke:
        # The projectile's own particles: played at launch, stopped when the flight ends.
        components.append({"type": "ParticleSystem",
                           "main": {"duration": 1.0, "loop": True, "startLifetimeMultiplier": 0.4,
                                    "playOnAwake": False},
                           "emission": {"rateOverTimeMultiplier": 30}})
    shot = {"type": "WeaponProjectile", "eOwner": "AI" if enemy else "Player",
            "eProjectileMoveType": move, "guidedTime": 5,
            "targetMask": PLAYER_SIDE if enemy else ENEMY_SIDE, "obstacleMask": ["Obstacle"]}
    if smoke:
        shot["ps"] = {"ref": key}
    components.append(shot)
    return {"object": {"name": key, "layer": "ProjectileE" if enemy else "ProjectileP",
                       "components": components}}


def tracer_template(key):
    return {"object": {"name": key, "components": [
        {"type": "TrailRenderer", "time": 0.15, "minVertexDistance": 0.05, "emitting": False,
         "startWidth": 0.06, "endWidth": 0.0, "startColor": [1.0, 0.95, 0.7, 1.0],
         "endColor": [1.0, 0.8, 0.4, 0.0], "sortingLayerName": "Object",
         "sortingOrder": PROJECTILE_ORDER},
        {"type": "BulletTrailer", "tr": {"ref": key}}]}}


def target_point_template(name, colour):
    return {"object": {"name": name, "components": [
        {"type": "SpriteRenderer", "sprite": "Effect/TargetPoint", "sortingLayerName": "Shadow",
         "size": [0.8, 0.8], "color": colour},
        {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "useWorldSpace": True,
         "startWidth": 0.04, "endWidth": 0.04, "startColor": colour, "endColor": colour,
         "sortingLayerName": "Shadow"},
        {"type": "TargetPoint", "lineRenderer": {"ref": name}}]}}


def splash_image_template(name, colour):
    # A unit ring: SetImage scales it to the splash radius.
    return {"object": {"name": name, "components": [
        {"type": "SpriteRenderer", "sprite": "Effect/SplashImage", "sortingLayerName": "Object",
         "sortingOrder": EFFECT_ORDER, "size": [2, 2], "color": colour},
        {"type": "SplashImage", "endTime": 0.5}]}}


def pool_entry(key, path, count):
    return {"KeyName": key, "Prefab": {"prefab": path}, "Count": count}


def build():
    files = {}
    entries = {}  # key -> pool entry, first use first
    for row, enemy in rows():
        wtype = row["eWeaponType"]
        key = row["projectileKey"]
        if key and key not in entries:
            path = f"Prefabs/Projectile/{key}"
            files[f"prefabs/{path}.json"] = projectile_template(key, wtype, enemy)
            entries[key] = pool_entry(key, path, POOL_COUNT["projectile"])
        for field, folder, kind, count, life, size in [
                ("muzzleEffectKey", "Muzzle", "muzzle", 4, 0.15, [0.3, 0.3]),
                ("impactEffectKey", "Impact", "impact", 10, 0.4, [0.6, 0.6])]:
            effect = row[field]
            if effect and effect not in entries:
                path = f"Prefabs/Effect/{folder}/{effect}"
                files[f"prefabs/{path}.json"] = burst(effect, count, life,
                                                      [1.0, 0.85, 0.5, 1.0], size)
                entries[effect] = pool_entry(effect, path, POOL_COUNT[kind])
        tracer = row["tracerKey"]
        if tracer and tracer not in entries:
            path = f"Prefabs/Effect/Tracer/{tracer}"
            files[f"prefabs/{path}.json"] = tracer_template(tracer)
            entries[tracer] = pool_entry(tracer, path, POOL_COUNT["tracer"])
    anti = f"Prefabs/Effect/Impact/{ANTI_KEY}"
    files[f"prefabs/{anti}.json"] = burst(ANTI_KEY, 6, 0.3, [0.6, 0.9, 1.0, 1.0], [0.4, 0.4])
    entries[ANTI_KEY] = pool_entry(ANTI_KEY, anti, POOL_COUNT["impact"])
    for name, colour in [("TargetPoint", [1.0, 0.3, 0.25, 0.8]),
                         ("TargetPointP", [0.3, 0.75, 1.0, 0.8])]:
        files[f"prefabs/Prefabs/Effect/Use/{name}.json"] = target_point_template(name, colour)
    for name, colour in [("SplashImage", [0.3, 0.75, 1.0, 0.35]),
                         ("SplashImageE", [1.0, 0.3, 0.25, 0.35])]:
        files[f"prefabs/Prefabs/Effect/Use/{name}.json"] = splash_image_template(name, colour)
    files[f"prefabs/{POOL_CATEGORY}.json"] = {"object": {
        "name": "Pool_Weapon",
        "components": [{"type": "KxObjectCategory", "PoolTable": list(entries.values())}]}}
    return files


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
