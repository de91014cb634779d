#!/usr/bin/env python3
"""Writes the floating-bar and health-panel templates under data/prefabs/Prefabs/UI/HUD/.

The stage interface hub itself (Stage/GameUI) is written by tools/gen_stage_ui.py, which takes
its building blocks from here. The templates: an enemy bar (HudPack), a drone bar (HudPackDrone),
the player's bar (PlayerHudPack), the pooled damage number (DamageText), the player's health panel
(PlayerHPState: body and wheel gauges, one slot panel and gauge per weapon slot key) and the HUD
canvas (HUDCanvas) that carries the HUD manager, the player's bar and the damage-number pool.

Weapon slot keys: "C" (the centre slot every body has), "B2" (the back mount of every body from
model 02) and "B1L1", "F1L1", "B1R1", "F1R1" (back / front row 1, left / right point 1) on higher
models; the equipment pages look slots up in this order, and the panel lists them in the same
order.
"""

import argparse
import os

from gen_content import write_json

SLOT_KEYS = ["C", "B2", "B1L1", "F1L1", "B1R1", "F1R1"]

HUD_DIR = "prefabs/Prefabs/UI/HUD/"
# The key of the damage numbers' UI pool and the copies made up front.
DAMAGE_POOL_KEY = "DamageText"
DAMAGE_POOL_COUNT = 30

GREEN = [0.35, 0.85, 0.35, 1]
RED = [0.9, 0.25, 0.2, 1]
DARK = [0, 0, 0, 0.6]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def image(color, filled=False):
    out = {"type": "Image", "color": color, "raycastTarget": False}
    if filled:
        out.update({"imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0,
                    "fillAmount": 1})
    return out


def text(value, size, color=(1, 1, 1, 1)):
    return {"type": "Text", "text": value, "fontSize": size, "color": list(color),
            "alignment": "MiddleCenter", "raycastTarget": False}


def ui(name, components, children=None, active=True):
    out = {"name": name, "layer": "UI", "components": components}
    if not active:
        out["active"] = False
    if children:
        out["children"] = children
    return out


def bar(name, width, color, with_level):
    """A floating bar: back plate, gauge, optional level label; shakes when hit."""
    children = [ui("HPBar", [rect(size=(width, 14)), image(DARK)],
                   [ui("Gage", [rect(size=(width - 4, 10)), image(color, filled=True)])])]
    fields = {"type": "HUDPack", "uiGage": {"ref": name + "/HPBar/Gage"},
              "objHPBar": {"ref": name + "/HPBar"},
              "damageEffect": DAMAGE_POOL_KEY, "hitAnim": {"ref": name}}
    if with_level:
        children.append(ui("Level", [rect(pos=(-width / 2 - 18, 0), size=(32, 20)),
                                     text("1", 16)]))
        fields["level"] = {"ref": name + "/Level"}
    shake = {"type": "TweenAnimation", "animationType": "ShakePosition", "duration": 0.2,
             "endValueFloat": 6, "vibrato": 20, "autoPlay": False, "id": "Hit"}
    return {"object": ui(name, [rect(size=(width, 24)), shake, fields], children)}


def damage_text():
    """A number that rises and fades, then goes back to its pool."""
    rise = {"type": "TweenAnimation", "animationType": "LocalMove", "duration": 0.6,
            "endValueV3": [0, 60, 0], "isRelative": True, "easeType": "OutQuad",
            "autoPlay": False, "id": "Rise"}
    fade = {"type": "TweenAnimation", "animationType": "Fade", "duration": 0.3, "delay": 0.4,
            "endValueFloat": 0, "autoPlay": False, "id": "PopUp"}
    return {"object": ui("DamageText", [rect(size=(160, 40)), text("0", 26), rise, fade,
                                        {"type": "DamageText", "uiDamage": {"ref": "DamageText"}}])}


def gauge(name, pos, label, extra=None):
    comps = [rect(pos=pos, size=(140, 18)), image(GREEN, filled=True)]
    if extra:
        comps.append(extra)
    return ui(name, comps, [ui("Label", [rect(pos=(-100, 0), size=(60, 18)), text(label, 14)])])


def health_panel():
    """Body and wheel gauges and one slot panel per weapon slot key, each with its gauge; the
    i-th panel and the i-th gauge belong to the same slot."""
    panels = []
    for i, key in enumerate(SLOT_KEYS):
        g = gauge("Gage", (0, 0), key, {"type": "WeaponGageLinker", "key": key})
        panels.append(ui("Slot_" + key, [rect(pos=(0, -60 - 24 * i), size=(220, 22)),
                                          {"type": "WeaponHPLinker", "key": key}], [g]))
    return {"object": ui("PlayerHPState", [
        rect(pos=(140, -20), size=(240, 200), anchor=(0, 1), pivot=(0, 1)),
        {"type": "PlayerHPState",
         "uiWeapons": [{"ref": "PlayerHPState/Weapon/Slot_" + k + "/Gage"} for k in SLOT_KEYS],
         "uiWheel": {"ref": "PlayerHPState/Wheel"}, "uiBody": {"ref": "PlayerHPState/Body"},
         "objWeapon": {"ref": "PlayerHPState/Weapon"}}],
        [gauge("Body", (0, -12), "BODY"), gauge("Wheel", (0, -36), "WHEEL"),
         ui("Weapon", [rect(size=(220, 140))], panels)])}


def hud_canvas():
    """The canvas of the floating bars with the player's bar and the damage-number pool."""
    return {"object": ui("HUD", [
        {"type": "Canvas", "sortingOrder": 10},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0},
        {"type": "HUDManager", "objHudPack": {"prefab": "Prefabs/UI/HUD/HudPack"},
         "objHudPackDrone": {"prefab": "Prefabs/UI/HUD/HudPackDrone"},
         "objPlayerHudPack": {"ref": "HUD/PlayerHudPack"}},
        {"type": "KxUIObjectPoolManager", "PoolTable": [
            {"KeyName": DAMAGE_POOL_KEY, "Prefab": {"prefab": "Prefabs/UI/HUD/DamageText"},
             "Parent": {"ref": "HUD/DamageTexts"}, "Count": DAMAGE_POOL_COUNT}]}],
        [{"name": "PlayerHudPack", "prefab": "Prefabs/UI/HUD/PlayerHudPack"},
         ui("DamageTexts", [rect(size=(0, 0))])])}


def label(name, value, pos, size, font, anchor):
    return ui(name, [rect(pos=pos, size=size, anchor=anchor, pivot=anchor), text(value, font)])


def overlay(name, color, extra=()):
    return ui(name, [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                      "sizeDelta": [0, 0]}, image(color), *extra], active=False)


def build():
    return {
        HUD_DIR + "HudPack.json": bar("HudPack", 90, RED, True),
        HUD_DIR + "HudPackDrone.json": bar("HudPackDrone", 60, GREEN, False),
        HUD_DIR + "PlayerHudPack.json": bar("PlayerHudPack", 110, GREEN, False),
        HUD_DIR + "DamageText.json": damage_text(),
        HUD_DIR + "PlayerHPState.json": health_panel(),
        HUD_DIR + "HUDCanvas.json": hud_canvas(),
    }


def main():
    data_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=data_dir)
    out = parser.parse_args().out
    templates = build()
    for rel, data in sorted(templates.items()):
        write_json(out, rel, data)
    print(f"wrote {len(templates)} templates under {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
