"""The gacha result's pictures (tools/gen_lobby_images.py writes them), under images/UI/Gacha/:

    Card_Back               the face-down card (GachaCard.originFrame)
    Face_Item, Face_Tool    the turned face of a weapon, body or wheel (wbwFrame), of a tool
    Face_<General>          the turned face of each of the seven generals
    Effect_Normal_1, _2     the first and second turning effect of a normal card
    Effect_Legend_1, _2     the same of a legendary card
    Legend_Back             the glow behind a legendary card still face down
    Capsule                 the draw animation's capsule; Spark its sparks

The grade badges are the item cards' (UI/Equipment/Badge_<g>). A legendary card's effects are
gold and violet, a normal card's white and blue, so the grade reads before the face turns.
"""

import math

from gen_images import PORTRAIT_COLOUR, canvas, png

DIR = "UI/Gacha/"
GENERALS = ["Megi", "Redeemer", "Amber", "Duke", "Nino", "Stella", "Mark"]
CARD_W, CARD_H = 120, 168  # pixels; the scene draws cards at 1.5 times this
FX = 96
CAPSULE = 128
GLOW_PAD = 14  # pixels of edge glow around a card


def card(rim, top, low, mark=None):
    """A rounded card with a rim, a vertical gradient and an optional `mark(u, v)` in white."""
    rows = canvas(CARD_W, CARD_H)
    radius = 12
    for y in range(CARD_H):
        t = y / (CARD_H - 1)
        fill = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, low))
        for x in range(CARD_W):
            dx = max(radius - x - 0.5, x + 0.5 - (CARD_W - radius), 0)
            dy = max(radius - y - 0.5, y + 0.5 - (CARD_H - radius), 0)
            d = math.hypot(dx, dy)
            if d > radius:
                continue
            edge = min(x, y, CARD_W - 1 - x, CARD_H - 1 - y)
            if d > radius - 5 or edge < 5:
                rows[y][x] = rim + (255,)
            else:
                u, v = (x + 0.5) / CARD_W * 2 - 1, (y + 0.5) / CARD_H * 2 - 1
                on = mark is not None and mark(u, v)
                rows[y][x] = ((255, 255, 255) if on else fill) + (255,)
    return rows


def back_mark(u, v):
    # A diamond outline with a dot: the same back on every card.
    d = abs(u) + abs(v) * 0.72
    return 0.42 < d < 0.52 or math.hypot(u, v * 0.72) < 0.1


def card_back():
    return png(CARD_W, CARD_H, card((210, 180, 90), (40, 46, 90), (18, 20, 44), back_mark))


def item_face(rim, top, low):
    return png(CARD_W, CARD_H, card(rim, top, low))


def general_face(name):
    colour = PORTRAIT_COLOUR[name]
    rows = card((250, 200, 60), tuple(min(255, c + 40) for c in colour),
                tuple(c // 3 for c in colour))
    cx, head_y, head_r = CARD_W / 2, 62, 22
    for y in range(CARD_H):
        for x in range(CARD_W):
            u, v = x + 0.5, y + 0.5
            shoulders = 92 <= v <= 128 and abs(u - cx) <= 16 + (v - 92) * 0.6
            if math.hypot(u - cx, v - head_y) <= head_r or shoulders:
                rows[y][x] = tuple(min(255, int(c * 1.15)) for c in colour) + (255,)
    return png(CARD_W, CARD_H, rows)


def burst(colour, rays):
    """Rays out of a bright centre (the first turning effect)."""
    rows = canvas(FX, FX)
    for y in range(FX):
        for x in range(FX):
            u, v = (x + 0.5) / FX * 2 - 1, (y + 0.5) / FX * 2 - 1
            r = math.hypot(u, v)
            ray = max(0.0, math.cos(math.atan2(v, u) * rays)) ** 6 * max(0.0, 1 - r)
            core = max(0.0, 1 - r * 2.2)
            a = min(1.0, ray + core)
            if a > 0:
                rows[y][x] = colour + (int(round(255 * a)),)
    return png(FX, FX, rows)


def halo(colour, inner=0.55):
    """A soft ring (the second turning effect and the legendary glow)."""
    rows = canvas(FX, FX)
    for y in range(FX):
        for x in range(FX):
            r = math.hypot((x + 0.5) / FX * 2 - 1, (y + 0.5) / FX * 2 - 1)
            a = max(0.0, 1 - abs(r - inner) / (1 - inner)) ** 2 if r < 1 else 0.0
            if a > 0:
                rows[y][x] = colour + (int(round(255 * a)),)
    return png(FX, FX, rows)


def edge_glow(colour):
    """A glow hugging the card's edge (the second effect stays on the turned card)."""
    pad = GLOW_PAD
    w, h = CARD_W + 2 * pad, CARD_H + 2 * pad
    rows = canvas(w, h)
    for y in range(h):
        for x in range(w):
            # Distance outside (positive) or inside (negative) the card's rectangle.
            dx = max(pad - x - 0.5, x + 0.5 - (w - pad))
            dy = max(pad - y - 0.5, y + 0.5 - (h - pad))
            d = max(dx, dy) if dx < 0 or dy < 0 else math.hypot(dx, dy)
            a = max(0.0, 1 - abs(d) / pad) ** 2 if d > -pad / 2 else 0.0
            if a > 0:
                rows[y][x] = colour + (int(round(255 * a)),)
    return png(w, h, rows)


def capsule():
    """A two-tone capsule seen from the side, lit from the top left."""
    rows = canvas(CAPSULE, CAPSULE)
    for y in range(CAPSULE):
        for x in range(CAPSULE):
            u, v = (x + 0.5) / CAPSULE * 2 - 1, (y + 0.5) / CAPSULE * 2 - 1
            r = math.hypot(u, v)
            if r > 0.9:
                continue
            base = (240, 90, 110) if v < -0.04 else (240, 240, 250) if v > 0.04 else (60, 60, 80)
            light = 1.15 - 0.45 * math.hypot(u + 0.35, v + 0.35)
            rim = r > 0.84
            colour = (50, 40, 60) if rim else tuple(max(0, min(255, int(c * light))) for c in base)
            rows[y][x] = colour + (255,)
    return png(CAPSULE, CAPSULE, rows)


def images():
    files = {DIR + "Card_Back": card_back(),
             DIR + "Face_Item": item_face((190, 200, 215), (70, 80, 100), (28, 32, 44)),
             DIR + "Face_Tool": item_face((120, 200, 190), (40, 90, 96), (16, 36, 40)),
             DIR + "Effect_Normal_1": burst((200, 225, 255), 6),
             DIR + "Effect_Normal_2": edge_glow((150, 190, 255)),
             DIR + "Effect_Legend_1": burst((255, 215, 90), 8),
             DIR + "Effect_Legend_2": edge_glow((255, 200, 70)),
             DIR + "Legend_Back": halo((200, 120, 255), 0.7),
             DIR + "Capsule": capsule(),
             DIR + "Spark": halo((255, 250, 220), 0.0)}
    for name in GENERALS:
        files[DIR + "Face_" + name] = general_face(name)
    return files
