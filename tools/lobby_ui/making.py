"""The equipment pages' small pop-ups: the item-made pop-up (MakingPop), the generals'
illustration pop-up (IllustPop) and the floating combat-power numbers (NumText templates).

Stable paths for scripts:
    Lobby/Popups/MakingPop                              MakingPop (LobbyUI.makingPop)
    Lobby/Popups/MakingPop/Panel/Content/Picture        the made item's picture
    Lobby/Popups/MakingPop/Panel/Content/Name           its name
    Lobby/Popups/MakingPop/Panel/Content/Stars/Yellow_0..4, Purple_0..4   the grade stars
    Lobby/Popups/MakingPop/Panel/Content/OkBtn          closes the pop-up (as does Panel/Close)
    Lobby/Popups/IllustPop                              IllustPop
    Lobby/Popups/IllustPop/Panel/Content/View           the area the illustration moves in
    Lobby/Popups/IllustPop/Panel/Content/View/Illust    the rectangle the gestures move and scale
    .../View/Illust/Megi, Redeemer, Amber, Duke, Nino, Stella, Mark   the seven illustrations
    Lobby/Popups/IllustPop/Panel/Close                  left for the generals page to bind (it
                                                        stops the gestures, then hides the pop-up)

Templates: prefabs/UI/Equipment/NumPlus.json (LobbyUI.objNumPlus: green, rises) and
NumMinus.json (LobbyUI.objNumMinus: red, falls); each fades out and destroys itself at the end of
its fade.
"""

from lobby_ui import art_cards
from lobby_ui.art_making import GENERALS, path as illust_path
from lobby_ui.common import (PLATE, button, image, node, popup_frame, rect, ref, stretch, text,
                             text_component)

MAKING = "MakingPop"
ILLUST = "IllustPop"
NUM_DIR = "UI/Equipment/"
YELLOW_STAR = art_cards.DIR + "Star_Yellow"  # the card stars' pictures
PURPLE_STAR = art_cards.DIR + "Star_Purple"
STAR_STEP = 70           # canvas units between star centres
ILLUST_SIZE = (540, 810)  # canvas units of the illustration at scale 1
VIEW_SIZE = (1500, 820)   # the masked area it moves in
NUM_RISE = 60            # canvas units a number travels
NUM_MOVE_SECONDS = 0.6
NUM_FADE_DELAY, NUM_FADE_SECONDS = 0.5, 0.4  # the fade ends last: its end removes the number


def pages(ctx):
    return []


def making_pop(ctx):
    path = ctx.popup(MAKING)
    inner = path + "/Panel/Content"
    close = (path, "MakingPop.CloseMakingPop")

    def star(name, i, sprite):
        return image(f"{name}_{i}", ((i - 2) * STAR_STEP, 0), (60, 60), sprite=sprite,
                     active=False)

    stars = node("Stars", [rect((0, -125), (5 * STAR_STEP, 70))],
                 [star("Yellow", i, YELLOW_STAR) for i in range(5)] +
                 [star("Purple", i, PURPLE_STAR) for i in range(5)])
    kids = [image("Back", (0, 95), (250, 250), color=PLATE),
            image("Picture", (0, 95), (220, 220)),
            text("Name", "", (0, -50), (700, 60), 38), stars,
            button("OkBtn", "확인", (0, -225), (260, 90), *close)]
    component = {"type": "MakingPop", "itemName": ref(f"{inner}/Name"),
                 "itemImage": ref(f"{inner}/Picture"),
                 "objGetPurpleGrade": [ref(f"{inner}/Stars/Purple_{i}") for i in range(5)],
                 "objGetYellowGrade": [ref(f"{inner}/Stars/Yellow_{i}") for i in range(5)]}
    ctx.link("makingPop", ref(path))
    return popup_frame(MAKING, "제작 완료!", (900, 640), component, kids, close=close)


def illust_pop(ctx):
    view = ctx.popup(ILLUST) + "/Panel/Content/View"
    illust = node("Illust", [rect(size=ILLUST_SIZE)],
                  [image(name, size=ILLUST_SIZE, sprite=illust_path(name), active=False)
                   for name in GENERALS])
    area = node("View", [rect((0, -30), VIEW_SIZE), {"type": "RectMask2D"},
                         {"type": "Image", "color": [0, 0, 0, 0.35], "raycastTarget": True}],
                [illust])
    component = {"type": "IllustPop", "rect": ref(view + "/Illust"),
                 "objCharacters": [ref(f"{view}/Illust/{name}") for name in GENERALS]}
    return popup_frame(ILLUST, "", (1600, 960), component, [area])


def popups(ctx):
    ctx.link("objNumPlus", {"prefab": NUM_DIR + "NumPlus"})
    ctx.link("objNumMinus", {"prefab": NUM_DIR + "NumMinus"})
    return [making_pop(ctx), illust_pop(ctx)]


def number(name, sign, color, rise):
    return {"object": node(name, [
        rect(size=(200, 50)), text_component(sign, 36, color),
        {"type": "TweenAnimation", "animationType": "LocalMove", "duration": NUM_MOVE_SECONDS,
         "endValueV3": [0, rise, 0], "isRelative": True, "easeType": "OutQuad",
         "autoPlay": False, "id": "Move"},
        {"type": "TweenAnimation", "animationType": "Fade", "duration": NUM_FADE_SECONDS,
         "delay": NUM_FADE_DELAY, "endValueFloat": 0, "easeType": "Linear", "autoPlay": False,
         "id": "Fade"},
        {"type": "NumText", "uiNum": ref(name)}])}


def templates():
    return {f"prefabs/{NUM_DIR}NumPlus.json": number("NumPlus", "+", [0.4, 1, 0.4, 1], NUM_RISE),
            f"prefabs/{NUM_DIR}NumMinus.json": number("NumMinus", "-", [1, 0.4, 0.4, 1],
                                                      -NUM_RISE)}
