"""The machine preview's models and the weapons page's two slot pickers.

Templates (data/prefabs/, written by tools/gen_lobby.py):

    UI/Lobby/Wheel/<wheel code>     the preview wheel (WheelImage): one image per wheel unit of
                                    the battle model, each with the unit's connect point; the
                                    body's MechaBodyImage places them on its wheel points
    UI/Lobby/Weapon/<weapon code>   the preview weapon: the battle model's turret sprite, its
                                    pivot where the battle model turns
    UI/Equipment/SlotButton         one slot button (Button, ButtonSelecter): "EnableMark" shown
                                    when the body has the slot, "CheckMark" while lit, "Key"
    UI/Equipment/EquipSlotButton    one equip-overlay button (Button, EquipSelecter) with its
                                    "EnableMark" and "Key"

The weapons page places the pickers' buttons with `slot_buttons(path)` and `equip_buttons(path)`:
one button per slot key of the body templates (`SLOT_KEYS`), named "<prefix>_<slot key>" (the
code reads the key after the first "_"), laid out like the slots on the machine. Scripts tap
"<path>/WeaponSlot_<key>" and "<path>/EquipSlot_<key>" (on the weapons page:
"Lobby/Pages/WeaponsPage/Content/Preview/Slots/WeaponSlot_C" and
"Lobby/Pages/WeaponsPage/Content/Preview/Equip/Btns/EquipSlot_C").
"""

import json
import os

from lobby_ui.common import (BUTTON_DIM, GOLD, PLATE, image, image_component, instance,
                             node, rect, ref, text)

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
WHEEL_DIR = "UI/Lobby/Wheel/"    # LobbyUI.wheelPath and GameUI.wheelPath
WEAPON_DIR = "UI/Lobby/Weapon/"  # LobbyUI.weaponPath and GameUI.weaponPath
SLOT_BUTTON = "UI/Equipment/SlotButton"
EQUIP_BUTTON = "UI/Equipment/EquipSlotButton"
MODEL_SIZE = 320   # canvas units of one world unit of a battle model (as the preview bodies)
PICKER_STEP = 360  # canvas units of one world unit of a slot's place in the pickers
BUTTON_SIZE = 120  # the equip overlay's buttons (the overlay dims the machine while it shows)
# The slot buttons sit over the machine the whole time the page shows: small and see-through,
# so that the body and its weapons show between and through them.
SLOT_SIZE = 64
SLOT_BACK = [0.3, 0.3, 0.34, 0.35]
SLOT_ENABLED = [0.2, 0.45, 0.8, 0.45]
SLOT_LIT = [1, 0.85, 0.35, 0.55]


def _read(path):
    with open(os.path.join(DATA, path), encoding="utf-8") as f:
        return json.load(f)


def _rows(table, field):
    return _read(f"tables/{table}.json")[field]


def _model(row):
    return _read(f"prefabs/{row['objPrefab']}.json")["object"]


def _component(obj, kind):
    return next((c for c in obj.get("components", []) if c["type"] == kind), None)


def _body_slots():
    """{slot key: its place on the first body that has it}, in the order first met."""
    out = {}
    for row in _rows("body_data_info", "bodyDataList"):
        for part in _model(row).get("children", []):
            if not _component(part, "WeaponSystem"):
                continue
            for point in part.get("children", []):
                cp = _component(point, "ConnectPoint")
                if cp and cp["connectKey"] not in out:
                    out[cp["connectKey"]] = point.get("position", [0, 0])
    return out


SLOTS = _body_slots()
SLOT_KEYS = list(SLOTS)


def _scaled(pair, factor):
    return [round(pair[0] * factor, 3), round(pair[1] * factor, 3)]


def preview_wheel(row):
    units = []
    for unit in _model(row).get("children", []):
        cp = _component(unit, "ConnectPoint")
        sprite = _component(unit, "SpriteRenderer")
        if not cp or not sprite:
            continue
        units.append(node(unit["name"], [
            rect(_scaled(unit.get("position", [0, 0]), MODEL_SIZE),
                 _scaled(sprite["size"], MODEL_SIZE)),
            {"type": "Image", "sprite": sprite["sprite"], "preserveAspect": True,
             "raycastTarget": False},
            {"type": "ConnectPoint", "connectKey": cp["connectKey"],
             "scale": cp.get("scale", [1, 1, 1])}]))
    return node(row["itemCode"], [rect(size=(0, 0)), {"type": "WheelImage"}], units)


def preview_weapon(row):
    turret = next(c for c in _model(row).get("children", []) if _component(c, "SpriteRenderer"))
    sprite = _component(turret, "SpriteRenderer")
    size = _scaled(sprite["size"], MODEL_SIZE)
    return node(row["itemCode"], [rect(size=(0, 0))], [
        node("Turret", [rect(_scaled(turret.get("position", [0, 0]), MODEL_SIZE), size),
                        {"type": "Image", "sprite": sprite["sprite"], "preserveAspect": True,
                         "raycastTarget": False}])])


def slot_button_template():
    name = "SlotButton"
    return node(name, [
        rect(size=(SLOT_SIZE, SLOT_SIZE)), image_component(SLOT_BACK, raycast=True),
        {"type": "Button"},
        {"type": "ButtonSelecter", "objEnableMark": ref(f"{name}/EnableMark"),
         "objCheckMark": ref(f"{name}/CheckMark")}], [
        image("EnableMark", size=(SLOT_SIZE - 10, SLOT_SIZE - 10), color=SLOT_ENABLED,
              active=False),
        text("Key", "", size=(SLOT_SIZE, 30), font=20),
        image("CheckMark", size=(SLOT_SIZE + 12, SLOT_SIZE + 12), color=SLOT_LIT, active=False)])


def equip_button_template():
    name = "EquipSlotButton"
    return node(name, [
        rect(size=(BUTTON_SIZE, BUTTON_SIZE)), image_component(BUTTON_DIM, raycast=True),
        {"type": "Button"},
        {"type": "EquipSelecter", "objEnableMark": ref(f"{name}/EnableMark")}], [
        image("EnableMark", size=(BUTTON_SIZE - 12, BUTTON_SIZE - 12), color=GOLD, active=False),
        text("Key", "", size=(BUTTON_SIZE, 40), font=26, color=PLATE)])


def _buttons(template, prefix):
    return [instance(f"{prefix}_{key}", template, pos=_scaled(SLOTS[key], PICKER_STEP),
                     overrides=[{"path": "Key", "type": "Text", "text": key}])
            for key in SLOT_KEYS]


def slot_buttons(path, prefix="WeaponSlot"):
    """The slot buttons for the ButtonSelecterGroup at the scene path `path`: one per slot key,
    at f"{path}/{prefix}_{key}"."""
    return _buttons(SLOT_BUTTON, prefix)


def equip_buttons(path, prefix="EquipSlot"):
    """The equip overlay's buttons for the object at the scene path `path` (below the
    EquipSelecterGroup): one per slot key, at f"{path}/{prefix}_{key}"."""
    return _buttons(EQUIP_BUTTON, prefix)


def pages(ctx):
    return []


def popups(ctx):
    return []


def templates():
    out = {f"prefabs/{SLOT_BUTTON}.json": {"object": slot_button_template()},
           f"prefabs/{EQUIP_BUTTON}.json": {"object": equip_button_template()}}
    for row in _rows("wheel_data_info", "wheelDataList"):
        out[f"prefabs/{WHEEL_DIR}{row['itemCode']}.json"] = {"object": preview_wheel(row)}
    for row in _rows("weapon_data_info", "weaponDataList"):
        out[f"prefabs/{WEAPON_DIR}{row['itemCode']}.json"] = {"object": preview_weapon(row)}
    return out
