"""The gacha result overlay (GachaReaction with its twelve GachaCards) and the gacha rate pop-up
(GachaProbabilityPop with its RateFrame rows); the shop page points at both and its draw and
rate buttons call them. Art in tools/lobby_ui/art_gacha.py.

The overlay is the last pop-up: while it is up its full-screen back takes every tap, so no tab,
page or money-bar shortcut changes under a draw.

Stable paths for scripts (R = Lobby/Popups/GachaReaction):
    R                                  GachaReaction (ShopPage.gachaReaction); hidden until a draw
    R/Action                           the draw animation (objGachaAction): a tap anywhere on it
                                       speeds it up (GachaReaction.AnimSpeedUp)
    R/Action/Particle                  its particle (actionParticle: the duration is the length)
    R/Cards_1/Card                     the single card (tap: GachaCard.ClickCard)
    R/Cards_11/Card_0 .. Card_10       the eleven cards, top row 0 to 5, bottom row 6 to 10
    <card>/Face, Icon, Name, Count, Grades/Grade_<g>, LegendBack, Normal_1, Normal_2,
    Legend_1, Legend_2                 a card's parts (template prefabs/UI/Gacha/GachaCard)
    R/Flash                            the white flash (backAlpha)
    R/SkipBtn                          skip (GachaReaction.GachaSkip), top right
    R/EndBtn                           close the result (GachaReaction.ClickCheckEnd), bottom;
                                       not interactable until every card has turned

    P = Lobby/Popups/GachaProbabilityPop   GachaProbabilityPop (ShopPage.gachaProbabilityPop)
    P/Panel/Title                      its title (titleText)
    P/Panel/Content/List/Rows/Row_<i>  the rows, as many as the largest pool (template
                                       prefabs/UI/Gacha/RateFrame: Name, Stars/Yellow_<k>,
                                       Stars/Purple_<k>, Brand, Rate)
    P/Panel/Close                      GachaProbabilityPop.CloseGachaRatePop

A hidden object takes no bound call: the shop's rate buttons call the pop-up through the shop
page, with the pop-up's pool number (1, 3, 6 to 13).
"""

import json
import os

from lobby_ui import art_cards, art_gacha
from lobby_ui.art_gacha import DIR as ART, GENERALS
from lobby_ui.common import (BUTTON, GOLD, PLATE, WHITE, button, call, image,
                             image_component, instance, node, popup_frame, rect, ref, stretch,
                             text)

REACTION = "GachaReaction"
RATES = "GachaProbabilityPop"
TEMPLATES = "UI/Gacha/"
CARD = TEMPLATES + "GachaCard"
RATE_FRAME = TEMPLATES + "RateFrame"
DRAW_ANIMATOR = "Gacha_Draw"
DRAW_SECONDS = 2.5       # the particle's duration: the length of the draw animation
SEQUENCE_CARDS = 11
CARD_SIZE = (150, 210)   # an eleven-draw's card; the single card is drawn at 1.6 times this
SINGLE_SCALE = 1.6
CARD_STEP = (180, 250)   # canvas units between card centres (columns, rows)
ROW_SIZE = (1300, 76)
ROW_GAP = 6
LIST_SIZE = (1340, 640)
STAR_STEP = 34
BACK = [0.02, 0.02, 0.05, 0.88]  # the overlay's back: the lobby only just shows through
TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "data",
                      "tables")


def largest_pool():
    """Entries of the longest rate list of the gacha rate table (the pop-up's row count)."""
    with open(os.path.join(TABLES, "gacha_rate_info.json"), encoding="utf-8") as f:
        pools = json.load(f)
    return max(len(rows) for rows in pools.values())


def own(root, path=""):
    return {"ref": f"{root}/{path}" if path else root}


# --- the card template ------------------------------------------------------------------------

def card_template():
    name = "GachaCard"
    w, h = CARD_SIZE
    grades = art_cards.max_grade()
    effect = (w * 1.5, w * 1.5)
    # The edge glow's picture pads the card's on each side; drawn at the card's scale.
    pad = art_gacha.GLOW_PAD * w / art_gacha.CARD_W
    rim = (w + 2 * pad, h + 2 * pad)

    def fx(obj, sprite, size=effect):
        return image(obj, size=size, sprite=ART + sprite, active=False)

    badges = node("Grades", [rect((0, h / 2 - 24), (96, 24))],
                  [image(f"Grade_{g}", size=(96, 24), sprite=f"{art_cards.DIR}Badge_{g}",
                         active=False) for g in range(1, grades + 1)])
    kids = [fx("LegendBack", "Legend_Back", (w * 1.6, h * 1.4)),
            image("Face", size=(w, h), sprite=ART + "Card_Back"),
            image("Icon", (0, 12), (96, 96), active=False), badges,
            text("Name", "", (0, -h / 2 + 40), (w - 12, 34), 20, active=False),
            text("Count", "", (0, -h / 2 + 16), (w - 12, 24), 18, color=GOLD, active=False),
            fx("Normal_1", "Effect_Normal_1"), fx("Normal_2", "Effect_Normal_2", rim),
            fx("Legend_1", "Effect_Legend_1"), fx("Legend_2", "Effect_Legend_2", rim)]
    faces = {f"{g[0].lower()}{g[1:]}Frame": ART + "Face_" + g for g in GENERALS}
    component = {"type": "GachaCard", "imageFrame": own(name, "Face"),
                 "itemFrame": own(name, "Icon"), "originFrame": ART + "Card_Back", **faces,
                 "toolFrame": ART + "Face_Tool", "wbwFrame": ART + "Face_Item",
                 "nameText": own(name, "Name"), "countText": own(name, "Count"),
                 "objNomal_1": own(name, "Normal_1"), "objNomal_2": own(name, "Normal_2"),
                 "objLegend_1": own(name, "Legend_1"), "objLegend_2": own(name, "Legend_2"),
                 "objLegend_Back": own(name, "LegendBack"),
                 "objGrade": [own(name, f"Grades/Grade_{g}") for g in range(1, grades + 1)]}
    return node(name, [rect(size=CARD_SIZE), image_component([1, 1, 1, 0], raycast=True),
                       {"type": "Button"}, component], kids)


def rate_frame_template():
    name = "RateFrame"
    w, h = ROW_SIZE

    def star(colour, k):
        sprite = art_cards.DIR + ("Star_Yellow" if colour == "Yellow" else "Star_Purple")
        return image(f"{colour}_{k}", ((k - 2) * STAR_STEP, 0), (30, 30), sprite=sprite,
                     active=False)

    stars = node("Stars", [rect((-60, 0), (5 * STAR_STEP, 36))],
                 [star("Yellow", k) for k in range(5)] + [star("Purple", k) for k in range(5)])
    kids = [text("Name", "", (-410, 0), (420, h), 28, align="MiddleLeft"), stars,
            text("Brand", "", (220, 0), (300, h), 26, color=[0.75, 0.8, 0.9, 1]),
            text("Rate", "", (530, 0), (200, h), 28, color=GOLD, align="MiddleRight")]
    component = {"type": "RateFrame",
                 "objGetPurpleGrade": [own(name, f"Stars/Purple_{k}") for k in range(5)],
                 "objGetYellowGrade": [own(name, f"Stars/Yellow_{k}") for k in range(5)],
                 "brandText": own(name, "Brand"), "nameText": own(name, "Name"),
                 "rateText": own(name, "Rate")}
    return node(name, [rect(size=ROW_SIZE), image_component(PLATE), component], kids)


def templates():
    return {f"prefabs/{CARD}.json": {"object": card_template()},
            f"prefabs/{RATE_FRAME}.json": {"object": rate_frame_template()},
            f"animators/{DRAW_ANIMATOR}.json": {
                "defaultState": "Draw",
                "states": [{"name": "Draw", "length": DRAW_SECONDS, "loop": True}]}}


# --- the result overlay -----------------------------------------------------------------------

def card(path, name, pos, scale=1.0):
    out = instance(name, CARD, pos=pos, active=False,
                   overrides=[{"path": "", "type": "Button",
                               "onClick": [call(f"{path}/{name}", "GachaCard.ClickCard")]}])
    if scale != 1.0:
        out["scale"] = [scale, scale, 1]
    return out


def sequence_positions():
    """Six cards on the top row, five centred below them."""
    out = []
    for row, count in enumerate((6, 5)):
        for i in range(count):
            out.append(((i - (count - 1) / 2) * CARD_STEP[0], (0.5 - row) * CARD_STEP[1]))
    return out


def draw_action(path):
    spin = {"type": "TweenAnimation", "animationType": "LocalRotate", "endValueFloat": 360,
            "duration": 1.2, "loops": -1, "loopType": "Restart", "easeType": "Linear"}
    pulse = {"type": "TweenAnimation", "animationType": "Scale", "endValueV3": [1.15, 1.15, 1],
             "duration": 0.4, "loops": -1, "loopType": "Yoyo", "easeType": "InOutSine"}
    particle = {"type": "ParticleSystem",
                "main": {"duration": DRAW_SECONDS, "loop": False, "startLifetimeMultiplier": 0.6,
                         "playOnAwake": True},
                "emission": {"rateOverTimeMultiplier": 30}}
    capsule = node("Capsule", [rect(size=(300, 300)), image_component(sprite=ART + "Capsule"),
                               spin, pulse])
    sparks = node("Sparks", [rect(size=(520, 520)),
                             image_component([1, 1, 1, 0.8], sprite=ART + "Spark"), dict(
                                 pulse, duration=0.25, endValueV3=[1.3, 1.3, 1])])
    return node("Action", [
        stretch(), image_component([0.04, 0.03, 0.1, 0.9], raycast=True),
        {"type": "Button", "onClick": [call(path, "GachaReaction.AnimSpeedUp")]},
        {"type": "Animator", "controller": DRAW_ANIMATOR}], [
        sparks, capsule, node("Particle", [rect(size=(10, 10)), particle]),
        text("Hint", "화면을 누르면 빨라집니다", (0, -250), (900, 50), 30,
             color=[0.8, 0.8, 0.9, 1])], active=False)


def reaction(ctx):
    path = ctx.popup(REACTION)
    singles = node("Cards_1", [stretch()],
                   [card(f"{path}/Cards_1", "Card", (0, 40), SINGLE_SCALE)], active=False)
    elevens = node("Cards_11", [stretch()],
                   [card(f"{path}/Cards_11", f"Card_{i}", (x, y + 40))
                    for i, (x, y) in enumerate(sequence_positions())], active=False)
    kids = [draw_action(path), singles, elevens,
            node("Flash", [stretch(), image_component(WHITE)], active=False),
            button("SkipBtn", "건너뛰기", (-40, -40), (220, 80), path, "GachaReaction.GachaSkip",
                   anchor=(1, 1), color=[0.25, 0.25, 0.32, 0.9]),
            button("EndBtn", "확인", (0, 70), (300, 90), path, "GachaReaction.ClickCheckEnd",
                   anchor=(0.5, 0), color=BUTTON)]
    component = {"type": "GachaReaction", "objGachaAction": ref(f"{path}/Action"),
                 "actionParticle": ref(f"{path}/Action/Particle"), "anim": ref(f"{path}/Action"),
                 "backAlpha": ref(f"{path}/Flash"), "gachaEndBtn": ref(f"{path}/EndBtn"),
                 "objCardFrame_1": ref(f"{path}/Cards_1"),
                 "objCardFrame_11": ref(f"{path}/Cards_11"),
                 "card_1": ref(f"{path}/Cards_1/Card"),
                 "card_11": [ref(f"{path}/Cards_11/Card_{i}") for i in range(SEQUENCE_CARDS)],
                 "originTime": DRAW_SECONDS, "delayTime": DRAW_SECONDS}
    # The back takes every tap: nothing of the lobby under the overlay reacts during a draw.
    return node(REACTION, [stretch(), image_component(BACK, raycast=True), component], kids,
                active=False)


# --- the rate pop-up --------------------------------------------------------------------------

def rate_pop(ctx):
    path = ctx.popup(RATES)
    rows_path = f"{path}/Panel/Content/List/Rows"
    rows = [instance(f"Row_{i}", RATE_FRAME) for i in range(largest_pool())]
    grid = node("Rows", [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
         "anchoredPosition": [0, 0], "sizeDelta": [ROW_SIZE[0], LIST_SIZE[1]], "pivot": [0.5, 1]},
        {"type": "GridLayoutGroup", "cellSize": list(ROW_SIZE), "spacing": [0, ROW_GAP],
         "constraint": "FixedColumnCount", "constraintCount": 1, "childAlignment": "UpperCenter",
         "padding": {"top": ROW_GAP}},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], rows)
    listing = node("List", [rect((0, -30), LIST_SIZE),
                            {"type": "Image", "color": [0, 0, 0, 0.35], "raycastTarget": True},
                            {"type": "RectMask2D"},
                            {"type": "ScrollRect", "content": ref(rows_path), "horizontal": False,
                             "vertical": True, "movementType": "Clamped"}], [grid])
    component = {"type": "GachaProbabilityPop", "titleText": ref(f"{path}/Panel/Title")}
    return popup_frame(RATES, "확률", (1440, 860), component, [listing],
                       close=(path, "GachaProbabilityPop.CloseGachaRatePop"))


def pages(ctx):
    return []


def popups(ctx):
    # The rate pop-up first: the result overlay stays the topmost pop-up.
    return [rate_pop(ctx), reaction(ctx)]
