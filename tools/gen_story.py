#!/usr/bin/env python3
"""Writes the story's scene documents and the dialogue player's canvas:

  prefabs/Prefabs/UI/Dialogue/DialogueUI  the dialogue player's canvas (one per run: the "HUD"
                                          scene holds it as a root object, kept across scenes)
  scenes/HUD.json                         the scene Core adds once it is ready: the pop-up
                                          registry and the dialogue player
  scenes/Prolog.json                      the prologue: a camera tagged "MainCamera", the
                                          prologue driver with its key and touch prompt, the
                                          game-event listener

The canvas is laid out for 1920 x 1080. Back to front: the background frame and its two images,
the portraits (their sorting groups draw them at 630 / 633, above the canvas's own 620), the
screen overlay, the film, the dialogue and narration panels, the check button over the whole
screen and the skip button; each layer above the portraits is a nested canvas with its own order.
Everything stays below the loading cover (800).

    python3 tools/gen_story.py            # writes into data/ next to this folder
    python3 tools/gen_story.py --out DIR  # writes into DIR instead
"""

from content_text import SPEAKERS
from gen_content import run_generator
from gen_hud import image, rect, text, ui

ROOT = "DialogueUI"
TEMPLATE = "Prefabs/UI/Dialogue/DialogueUI"
BASE = [1920, 1080]
PROLOG_KEY = "Prolog_Start"

# Canvas orders: the player's own canvas, then the layers above the portraits (630 / 633).
ORDER_CANVAS = 620
ORDER_OVERLAY = 635
ORDER_FILM = 637
ORDER_PANELS = 640
ORDER_CHECK = 660
ORDER_SKIP = 670

# Pictures below images/ (tools/gen_images.py draws them).
PORTRAIT_DIR = "Story/Portrait/"
FILM_IMAGE = "Story/Film"
NEXT_IMAGE = "Story/Next"
SKIP_IMAGE = "Story/Skip"
WINDOW_IMAGE = "Story/Window"
NARRATION_IMAGE = "Story/NarrationBand"
PORTRAIT_SIZE = (560, 760)
# Every speaker but the player has a portrait.
PORTRAITS = [name for name in SPEAKERS if name != "User"]

FULL = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def ref(path):
    return {"ref": f"{ROOT}/{path}" if path else ROOT}


def call(method):
    return {"target": {"ref": ROOT}, "method": method}


def layer(order):
    """A nested canvas that draws its subtree at `order`."""
    return {"type": "Canvas", "overrideSorting": True, "sortingOrder": order}


def full_image(name, color, sprite=None, extra=(), active=False):
    img = image(color)
    if sprite:
        img["sprite"] = sprite
    return ui(name, [FULL, img, *extra], active=active)


def left_text(value, size):
    out = text(value, size)
    out.update({"alignment": "UpperLeft", "supportRichText": True})
    return out


def portrait(name):
    """A portrait: its sorting group, placed by the player on the slot table (bottom-centre
    pivot, so the slot's y is where the figure stands), and its picture."""
    art = {"type": "Image", "sprite": PORTRAIT_DIR + name, "raycastTarget": False,
           "preserveAspect": True}
    return ui(f"{name}_Portrait",
              [rect(size=PORTRAIT_SIZE, pivot=(0.5, 0)), {"type": "SortingGroup",
                                                          "sortingOrder": 630}],
              [ui("Art", [FULL, art])], active=False)


def dialogue_panel():
    window = ui("Window", [rect(pos=(0, 64), size=(1720, 290), anchor=(0.5, 0), pivot=(0.5, 0)),
                           {"type": "Image", "color": [1, 1, 1, 0.94], "sprite": WINDOW_IMAGE,
                            "raycastTarget": False}],
                [ui("Text", [rect(pos=(0, -20), size=(1560, 220), anchor=(0.5, 1),
                                  pivot=(0.5, 1)), left_text("", 44)])])
    name = ui("Name", [rect(pos=(140, 330), size=(380, 76), anchor=(0, 0), pivot=(0, 0)),
                       image([0.16, 0.32, 0.62, 1])],
              [ui("Text", [rect(size=(380, 76)), text("", 40)])])
    return ui("Dialogue", [FULL, layer(ORDER_PANELS)], [window, name], active=False)


def narration_panel():
    """A band across the middle; the player fades its image and text together."""
    band = {"type": "Image", "color": [1, 1, 1, 1], "sprite": NARRATION_IMAGE,
            "raycastTarget": False}
    window = ui("Window", [rect(size=(1920, 360)), band],
                [ui("Text", [rect(size=(1600, 300)), text("", 48) | {"supportRichText": True}])])
    return ui("Narration", [FULL, layer(ORDER_PANELS)], [window], active=False)


def check_button():
    """The tap that advances the dialogue: the whole screen. Its tween animation is the timer of
    waiting effect rows (a fade of its clear image to clear: nothing to see); the arrow blinks."""
    timer = {"type": "TweenAnimation", "animationType": "Fade", "endValueFloat": 0,
             "duration": 1.0, "isIndependentUpdate": True, "autoPlay": False}
    blink = {"type": "TweenAnimation", "animationType": "Fade", "endValueFloat": 0.2,
             "duration": 0.5, "loops": -1, "loopType": "Yoyo", "easeType": "InOutQuad",
             "isIndependentUpdate": True}
    arrow = ui("Next", [rect(pos=(-180, 110), size=(56, 56), anchor=(1, 0), pivot=(0.5, 0.5)),
                        {"type": "Image", "sprite": NEXT_IMAGE, "raycastTarget": False}, blink])
    return ui("CheckBtn", [FULL, layer(ORDER_CHECK), {"type": "Image", "color": [0, 0, 0, 0]},
                           {"type": "Button", "onClick": [call("DialogueUI.NextStoryBtn")]},
                           timer], [arrow], active=False)


def skip_button():
    return ui("Skip", [rect(pos=(-40, -40), size=(200, 84), anchor=(1, 1), pivot=(1, 1)),
                       layer(ORDER_SKIP), {"type": "Image", "sprite": SKIP_IMAGE},
                       {"type": "Button", "onClick": [call("DialogueUI.SkipCheck")]}],
              [ui("Text", [rect(pos=(-24, 0), size=(120, 84)), text("SKIP", 34)])],
              active=False)


def dialogue_ui():
    children = [
        full_image("BgFrame", [0, 0, 0, 1]),
        full_image("BgImg1", [1, 1, 1, 1]),
        full_image("BgImg2", [1, 1, 1, 1]),
        *[portrait(name) for name in PORTRAITS],
        full_image("ScreenEffect", [0, 0, 0, 0], extra=[layer(ORDER_OVERLAY)]),
        full_image("Film", [1, 1, 1, 1], sprite=FILM_IMAGE, extra=[layer(ORDER_FILM)]),
        dialogue_panel(), narration_panel(), check_button(), skip_button()]
    player = {
        "type": "DialogueUI",
        "objBgFrame": ref("BgFrame"), "objBgImg1": ref("BgImg1"), "objBgImg2": ref("BgImg2"),
        "objScreenEffect": ref("ScreenEffect"), "objDialogue": ref("Dialogue"),
        "objDialogueWindow": ref("Dialogue/Window"), "objDialogueName": ref("Dialogue/Name"),
        "objNarration": ref("Narration"), "objNarrationWindow": ref("Narration/Window"),
        "objCheckBtn": ref("CheckBtn"), "objFilm": ref("Film"), "objSkip": ref("Skip"),
        "txtDialogue": ref("Dialogue/Window/Text"), "txtName": ref("Dialogue/Name/Text"),
        "txtNarration": ref("Narration/Window/Text"), "checkBtn": ref("CheckBtn"),
        "objCharacters": [ref(f"{name}_Portrait") for name in PORTRAITS],
        "baseScreenRaio": [16, 9]}
    return {"object": ui(ROOT, [
        {"type": "Canvas", "sortingOrder": ORDER_CANVAS},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": BASE, "matchWidthOrHeight": 1},
        player], children)}


def global_ui():
    return ui("GlobalUI", [
        {"type": "Canvas", "sortingOrder": 300},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": BASE, "matchWidthOrHeight": 0},
        {"type": "GlobalUI", "objPopUps": {"ref": "GlobalUI/PopUps"}, "sortOrderIndex": 300}],
        [ui("PopUps", [FULL])])


def hud_scene():
    return {"scene": "HUD", "objects": [global_ui(), {"name": ROOT, "prefab": TEMPLATE}]}


def prolog_scene():
    touch = ui("Touch", [rect(pos=(0, -170), size=(1200, 100)),
                         text("화면을 터치하세요", 56, (1, 1, 1, 0.8))])
    return {"scene": "Prolog", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5,
                         "backgroundColor": [0, 0, 0, 1]}]},
        ui("PrologUI", [{"type": "Canvas"},
                        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                         "referenceResolution": BASE, "matchWidthOrHeight": 1},
                        {"type": "PrologUI", "prologKey": PROLOG_KEY,
                         "objTouch": {"ref": "PrologUI/Touch"}}], [touch]),
        {"name": "GameEventListner", "components": [{"type": "GameEventListner"}]}]}


def build():
    return {f"prefabs/{TEMPLATE}.json": dialogue_ui(), "scenes/HUD.json": hud_scene(),
            "scenes/Prolog.json": prolog_scene()}


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
