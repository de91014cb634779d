"""The status pop-up's arrow between the current and the next-level column."""

from gen_images import png, polygon

ARROW = "UI/Lobby/Status_Arrow"
W, H = 48, 32
SAMPLES = 4


def arrow():
    """A gold arrow pointing right, edges smoothed by sampling each pixel 4 x 4 times."""
    corners = [(0, 0.35), (0.55, 0.35), (0.55, 0.05), (1, 0.5), (0.55, 0.95), (0.55, 0.65),
               (0, 0.65)]
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            hits = sum(polygon(corners, (x + (i + 0.5) / SAMPLES) / W, (y + (j + 0.5) / SAMPLES) / H)
                       for i in range(SAMPLES) for j in range(SAMPLES))
            row.append((255, 214, 90, int(round(255 * hits / SAMPLES ** 2))))
        rows.append(row)
    return png(W, H, rows)


def images():
    return {ARROW: arrow()}
