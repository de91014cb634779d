"""The generals' full-size illustrations for the illustration pop-up (tools/gen_lobby_images.py
writes them): a standing figure in the general's colour on a lit backdrop, the name along the
foot. Big enough to zoom in on (the pop-up scales them up to 2.5 times)."""

import math

from gen_images import PORTRAIT_COLOUR, canvas, png, text_width, write_text

DIR = "UI/Lobby/Illust/"
W, H = 240, 360  # pixels
# The order the pop-up keeps its illustrations in.
GENERALS = ["Megi", "Redeemer", "Amber", "Duke", "Nino", "Stella", "Mark"]


def path(name):
    return DIR + "Illust_" + name


def illustration(name):
    colour = PORTRAIT_COLOUR[name]
    dark = tuple(c // 3 for c in colour)
    back_top, back_low = tuple(c // 5 for c in colour), tuple(c // 2 for c in colour)
    rows = canvas(W, H)
    cx = W / 2
    head_y, head_r = 70, 34
    for y in range(H):
        t = y / (H - 1)
        back = tuple(int(round(a + (b - a) * t)) for a, b in zip(back_top, back_low))
        for x in range(W):
            u, v = x + 0.5, y + 0.5
            head = math.hypot(u - cx, v - head_y)
            # A torso widening to the shoulders, then two legs apart.
            torso = 110 <= v <= 230 and abs(u - cx) <= 30 + min(v - 110, 20) * 1.4
            legs = 230 < v <= 330 and 8 <= abs(u - cx) <= 34
            arms = 120 <= v <= 220 and 62 <= abs(u - cx) <= 78
            glow = max(0.0, 1.0 - math.hypot((u - cx) / W * 2.2, (v - 160) / H * 2.0))
            if head <= head_r or torso or legs or arms:
                light = 1.2 - 0.55 * (u / W)
                rows[y][x] = tuple(min(255, int(c * light)) for c in colour) + (255,)
            elif head <= head_r + 3:
                rows[y][x] = dark + (255,)
            else:
                rows[y][x] = tuple(min(255, int(c + 70 * glow)) for c in back) + (255,)
    for ex in (-12, 12):  # eyes: the figure faces the viewer
        for y in range(62, 72):
            for x in range(int(cx + ex - 4), int(cx + ex + 4)):
                rows[y][x] = (255, 255, 255, 255)
    scale = 3 if text_width(name, 3) <= W - 16 else 2
    write_text(rows, name, (W - text_width(name, scale)) // 2, H - 8 - 7 * scale, scale,
               (255, 255, 255, 255))
    return png(W, H, rows)


def images():
    return {path(name): illustration(name) for name in GENERALS}
