"""The mail page's envelopes (tools/gen_lobby_images.py writes them): closed for a mail not
chosen, opened with a letter showing for the chosen one."""

from gen_images import shape_image

DIR = "UI/Lobby/"
SIZE = 64  # pixels, square
PAPER = (236, 226, 196)
RIM = (120, 96, 60)


def closed(u, v):
    body = abs(u) <= 0.9 and -0.55 <= v <= 0.6
    # The flap's fold: a "V" from the top corners to the middle.
    fold = abs((v + 0.55) - 0.6 * (0.9 - abs(u))) < 0.07
    return body and not fold


def opened(u, v):
    body = abs(u) <= 0.9 and 0.0 <= v <= 0.7
    letter = abs(u) <= 0.65 and -0.75 <= v < 0.0
    lines = letter and abs(u) < 0.45 and any(abs(v - y) < 0.05 for y in (-0.55, -0.35, -0.15))
    return (body or letter) and not lines


def images():
    def fill(u, v):
        return PAPER

    return {DIR + "Mail_Close": shape_image(closed, SIZE, fill, RIM),
            DIR + "Mail_Open": shape_image(opened, SIZE, fill, RIM)}
