"""The physics layers of the game and which of them touch: the one place the numbers live.

gen_parts.py writes data/project/layers.json and physics.json from it; gen_content.py takes the
weapons' ray masks from it. Three numbers carry meaning in the game code and stay put: 8 "Player"
(the player's wheel unit, which starts tile uses), 14 "Invisible" (the hidden machine, which also
ends them) and 15 "Obstacle" (walls, which melee contacts ignore).
"""

# Index = layer number; "" for a free layer.
LAYERS = [
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
    "PlayerBody",             # 6  the player's body
    "PlayerWeapon",           # 7  the player's mounted weapons
    "Player",                 # 8  the player's wheel unit
    "PlayerWheel",            # 9  the collider bridges of the player's wheel unit
    "PlayerShield",           # 10
    "EnemyBody",              # 11
    "EnemyWheel",             # 12 an enemy's wheel unit and its bridges
    "EnemyWeapon",            # 13
    "Invisible",              # 14 the hidden player's body and wheel unit
    "Obstacle",               # 15 walls
    "EnemyShield",            # 16
    "Passing",                # 17 the dashing machine: drives through enemy parts, hurting them
    "ProjectileP",            # 18 the player's shots
    "ProjectileE",            # 19 the enemies' shots
    "ProjectileP_HighAngle",  # 20 high-angle shells fly over everything and burst on landing
    "ProjectileE_HighAngle",  # 21
    "Tile",                   # 22 function tiles and portals
    "PickUp",                 # 23 drops
    "Drone",                  # 24 the player's drones
    "", "",                   # 25 and 26 free (the engine's tests use them as spares)
    "EnemyHull",              # 27 an enemy machine's outline: keeps the player's wheel unit out
    "",                       # 28 free
    "PlayerMelee",            # 29 the damage colliders of the player's blades and flames
    "EnemyMelee",             # 30 and the enemies': they touch the other side's parts only
    "",
]
assert len(LAYERS) == 32 and LAYERS[8] == "Player" and LAYERS[14] == "Invisible" \
    and LAYERS[15] == "Obstacle"


def layer(name):
    return LAYERS.index(name)


def mask(*names):
    out = 0
    for n in names:
        out |= 1 << layer(n)
    return out


PLAYER_SIDE = ["PlayerBody", "PlayerWeapon", "Player", "PlayerWheel", "PlayerShield", "Drone"]
ENEMY_SIDE = ["EnemyBody", "EnemyWheel", "EnemyWeapon", "EnemyShield"]

# What a weapon's rays see: the other side's parts and the walls; never "Invisible".
PLAYER_TARGET_MASK = mask(*ENEMY_SIDE, "Obstacle")
ENEMY_TARGET_MASK = mask(*PLAYER_SIDE, "Obstacle")
# The player's sniper ray passes enemy shields: a second ray finds the shield in front of the
# struck part and shows the block instead of the hit.
PLAYER_SNIPER_MASK = mask(*[n for n in ENEMY_SIDE if n != "EnemyShield"], "Obstacle")
# What a weapon's sensor aims at: the other side's parts. Walls only hide them.
PLAYER_SENSOR_LAYERS = list(ENEMY_SIDE)
ENEMY_SENSOR_LAYERS = list(PLAYER_SIDE)
SENSOR_OBSTACLE_LAYERS = ["Obstacle"]


def touching_pairs():
    """Pairs of game layers that touch; every other pair of game layers is kept apart."""
    pairs = set()

    def touch(group_a, group_b):
        for a in group_a:
            for b in group_b:
                pairs.add(tuple(sorted((layer(a), layer(b)))))

    touch(PLAYER_SIDE, ENEMY_SIDE)            # machines meet; melee ticks on contact
    touch(["EnemyWheel"], ["EnemyWheel"])     # enemies bump into each other
    # Bodies and weapons are kinematic and never push one another, and the wheel units are
    # narrower than the bodies drawn on them: an enemy's hull keeps other machines' wheel units
    # out to where the images meet. The hidden and the dashing player pass it.
    touch(["EnemyHull"], ["Player", "EnemyWheel"])
    touch(["Obstacle"], PLAYER_SIDE + ENEMY_SIDE +
          ["Invisible", "Passing", "ProjectileP", "ProjectileE"])  # walls stop all but shells
    touch(["ProjectileP"], ENEMY_SIDE)
    touch(["ProjectileE"], PLAYER_SIDE)      # enemies never see "Invisible"
    touch(["Tile"], ["Player", "Invisible"])  # the wheel unit starts and ends tile uses
    # Only the player's body collects, hidden or not; enemy bodies never meet pick-ups.
    touch(["PickUp"], ["PlayerBody", "Invisible"])
    touch(["Passing"], ENEMY_SIDE)            # reported, not pushed (CONTACT_ONLY)
    # Blades and flames are triggers: they tick the parts they touch and let shots pass.
    touch(["PlayerMelee"], ENEMY_SIDE)
    touch(["EnemyMelee"], PLAYER_SIDE)
    return pairs


# Passing strikes enemy parts without being stopped by them.
CONTACT_ONLY = [("Passing", n) for n in ENEMY_SIDE]


def physics_settings():
    game = [i for i, n in enumerate(LAYERS) if i >= 6 and n]
    touching = touching_pairs()
    ignore = []
    for i, a in enumerate(game):
        for b in game[i:]:
            if (a, b) not in touching:
                ignore.append([LAYERS[a], LAYERS[b]])
    return {
        "gravity": [0, 0],
        "queriesHitTriggers": True,
        "queriesStartInColliders": True,
        "autoSyncTransforms": False,
        "ignore": ignore,
        "contactOnly": [list(p) for p in CONTACT_ONLY],
    }
