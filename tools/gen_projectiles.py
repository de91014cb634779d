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

The sprites these name are drawn here too, under data/images/Effect/: near-white so that the
templates' tints give the side's colour (the shot's nose points up, as the sprite flies), a muzzle
flash, an impact burst per kind of shot, the blocked bullet's spark ring, the landing marker and
the splash ring.

Running it again writes the same bytes.

    python3 tools/gen_projectiles.py            # writes into data/ next to this folder
    python3 tools/gen_projectiles.py --out DIR  # writes into DIR instead
"""

import math

from gen_content import BRANDS, WEAPON_MODELS, run_generator, weapon_data
from gen_images import SAMPLES, png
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


def build_templates():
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


# --- the sprites: shade(u, v) gives (r, g, b, a) or None, u across and v up, both -1 to 1 -------

def paint(width, height, shade):
    """An RGBA image with soft edges: each pixel averages SAMPLES squared samples."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            total, alpha = [0, 0, 0], 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade((x + (sx + 0.5) / SAMPLES) / width * 2 - 1,
                              1 - (y + (sy + 0.5) / SAMPLES) / height * 2)
                    if c:
                        alpha += c[3]
                        for i in range(3):
                            total[i] += c[i] * c[3]
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(t / alpha)) for t in total) +
                           (int(round(alpha / SAMPLES ** 2)),))
        rows.append(row)
    return png(width, height, rows)


def lit(grey, u):
    """A round body lit from the left: `grey` at the middle, lighter left, darker right."""
    g = grey * (1.12 - 0.3 * (u + 1) / 2)
    return tuple(max(0, min(255, int(round(g)))) for _ in range(3))


def bullet(u, v):
    """A streak: a bright round head fading into a tail behind it."""
    head = u * u / 0.7 ** 2 + (v - 0.55) ** 2 / 0.45 ** 2
    if head <= 1.0:
        return (255, 255, 255, 255)
    if v < 0.55 and abs(u) < 0.55 * (v + 1) / 1.55:
        return (255, 255, 240, int(round(230 * (v + 1) / 1.55)))
    return None


def rocket(u, v):
    """A rocket, nose up: pointed nose, body, four fins and a flame at the tail."""
    if 0.45 <= v <= 0.95 and abs(u) <= 0.36 * (0.95 - v) / 0.5:
        return lit(235, u / 0.36) + (255,)  # nose
    if -0.55 <= v < 0.45 and abs(u) <= 0.36:
        band = -0.1 < v < 0.02
        return lit(150 if band else 215, u / 0.36) + (255,)
    if -0.75 <= v < -0.2 and abs(u) <= 0.36 + 0.55 * (-0.2 - v) / 0.55 and abs(u) > 0.2:
        return lit(120, u) + (255,)  # fins
    if -1.0 <= v < -0.55 and abs(u) <= 0.26 * (v + 1.0) / 0.45:
        return (255, 210, 120, 230)  # flame
    return None


def shell(u, v):
    """A shell, nose up: rounded nose, case with a driving band, flat base."""
    if v >= 0.15 and u * u / 0.42 ** 2 + (v - 0.15) ** 2 / 0.8 ** 2 <= 1.0:
        return lit(230, u / 0.42) + (255,)
    if -0.85 <= v < 0.15 and abs(u) <= 0.42:
        band = -0.6 < v < -0.45
        return lit(160 if band else 205, u / 0.42) + (255,)
    return None


def spikes(u, v, points, long, short, turn):
    """The edge of a star of `points` rays at the point's angle, between `short` and `long`."""
    a = (math.atan2(v, u) - math.radians(turn)) % (2 * math.pi / points)
    t = abs(a / (2 * math.pi / points) - 0.5) * 2  # 1 on a ray, 0 between two
    return short + (long - short) * t ** 3


def muzzle(u, v):
    """A flash from a barrel pointing up: a white core, a long flame forward, short side rays."""
    r = math.hypot(u, v + 0.45)
    reach = spikes(u, v + 0.45, 8, 0.6, 0.25, 90)
    if v > -0.45:
        reach = max(reach, 1.4 * (1 - abs(u) / 0.3) if abs(u) < 0.3 else 0)
    if r > reach:
        return None
    t = r / max(reach, 1e-6)
    return (255, 255, int(round(255 - 130 * t)), int(round(255 * (1 - 0.5 * t * t))))


def impact(rays, long, core):
    """A burst: a white core fading to yellow, `rays` rays of length `long`, sparks past them."""
    def shade(u, v):
        r = math.hypot(u, v)
        reach = spikes(u, v, rays, long, core, 90)
        if r <= reach:
            t = r / long
            return (255, int(round(255 - 90 * t)), int(round(230 - 200 * t)),
                    int(round(255 * (1 - 0.6 * t))))
        for i in range(rays):
            a = math.radians(90 + (i + 0.5) * 360 / rays)
            if math.hypot(u - 0.88 * long * math.cos(a), v - 0.88 * long * math.sin(a)) < 0.06:
                return (255, 220, 150, 220)
        return None
    return shade


def rimmed_disc(r, inner, outer, rim_alpha, fill_alpha):
    """White: a rim from `inner` to `outer` over a fill whose alpha fill_alpha(r) gives; None
    outside."""
    if inner <= r <= outer:
        return (255, 255, 255, rim_alpha)
    if r < inner:
        return (255, 255, 255, int(round(fill_alpha(r))))
    return None


def spark_ring(u, v):
    """A blocked bullet on a shield: a thin ring with short sparks flying out of it."""
    r = math.hypot(u, v)
    ring = rimmed_disc(r, 0.5, 0.62, 230, lambda r: 120 * (1 - r / 0.5))
    if ring:
        return ring
    if r <= spikes(u, v, 8, 0.95, 0.62, 90):
        return (255, 255, 255, 200)
    return None


def target_mark(u, v):
    """A landing marker: two rings and the four ticks of a sight."""
    r = math.hypot(u, v)
    if 0.82 <= r <= 0.96 or 0.36 <= r <= 0.46:
        return (255, 255, 255, 255)
    if (abs(u) < 0.05 and 0.5 < abs(v) < 0.8) or (abs(v) < 0.05 and 0.5 < abs(u) < 0.8):
        return (255, 255, 255, 255)
    if r < 0.1:
        return (255, 255, 255, 255)
    return None


def splash_ring(u, v):
    """The splash's reach: a solid rim over a faint fill (the template's tint sets the colour)."""
    return rimmed_disc(math.hypot(u, v), 0.9, 1.0, 255, lambda r: 90 + 80 * r)


# Per projectile sprite: its drawing and its pixel size (width, height), as tall as the template's.
PROJECTILE_IMAGES = {"Bullet_Pistol": (bullet, 12, 24), "Bullet_MachineGun": (bullet, 10, 20),
                     "Missile_Normal": (rocket, 20, 44), "Missile_Guided": (rocket, 20, 44),
                     "Shell_HighAngle": (shell, 24, 32)}
# Per impact kind: rays, ray length and core radius of its burst.
IMPACT_LOOK = {"Bullet": (8, 0.7, 0.3), "Missile": (12, 0.98, 0.5), "Shell": (14, 0.98, 0.55)}
EFFECT_SIZE = 48  # pixels, square


def build_images():
    images = {}
    for key in sorted({row["projectileKey"][:-2] for row, _ in rows() if row["projectileKey"]}):
        shade, width, height = PROJECTILE_IMAGES[key]
        images[f"Projectile/{key}"] = paint(width, height, shade)
    for row, _ in rows():
        if row["muzzleEffectKey"]:
            images[row["muzzleEffectKey"]] = paint(EFFECT_SIZE, EFFECT_SIZE, muzzle)
        key = row["impactEffectKey"]
        if key:
            images[key] = paint(EFFECT_SIZE, EFFECT_SIZE, impact(*IMPACT_LOOK[key.split("_")[1]]))
    images[ANTI_KEY] = paint(EFFECT_SIZE, EFFECT_SIZE, spark_ring)
    images["TargetPoint"] = paint(EFFECT_SIZE, EFFECT_SIZE, target_mark)
    images["SplashImage"] = paint(64, 64, splash_ring)
    return images


def build():
    files = build_templates()
    for name, data in build_images().items():
        files[f"images/Effect/{name}.png"] = data
    return files


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
