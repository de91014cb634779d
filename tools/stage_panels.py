#!/usr/bin/env python3
"""The stage interface's card and panel builders, and the reward card template.

Run as a script it writes the reward card template, Prefabs/UI/Stage/BoxItem: frame, icon,
name, count, level mark, the doubled-reward mark and one grade mark per item grade. Imported,
its builders give objects of the hub's template (tools/gen_stage_ui.py places them and names
the paths): cards and card grids (the pre-placed damage rows of the option and end panels), the
treasure panel (TreasureOpenPop), the boss-item pop-up (GetBossItemPop) and the weapon pick-up
pop-up (InGameGetWeaponPop with its slot toggles).

Every builder takes the object's path in its document (`path`), from which the references
inside it are written. Sizes are in the hub's reference units (1920 x 1080).

    python3 tools/stage_panels.py            # writes data/prefabs/Prefabs/UI/Stage/BoxItem.json
    python3 tools/stage_panels.py --out DIR  # writes under DIR instead
"""

from gen_content import run_generator
from gen_hud import SLOT_KEYS

CARD_TEMPLATE = "Prefabs/UI/Stage/BoxItem"
CARD_W, CARD_H = 103, 130
CARD_GAP = 10               # card width + gap = 113, the step the end flow sizes rows by
GRADE_MARKS = 6             # the item tables' grades run 1 to 6 (tools)

CARD_DIR = "UI/Card"        # frames and marks, below images/ (tools/gen_images.py draws them)
FRAMES = {"bossFrame": "Frame_Boss", "itemFrame": "Frame_Item", "pieceFrame": "Frame_Piece",
          "toolFrame": "Frame_Tool", "megiFrame": "Frame_Megi", "redeemerFrame": "Frame_Redeemer",
          "amberFrame": "Frame_Amber", "dukeFrame": "Frame_Duke", "stellaFrame": "Frame_Stella",
          "markFrame": "Frame_Mark"}
GRADE_MARK = CARD_DIR + "/Grade_Mark"
MULTI_MARK = CARD_DIR + "/Multi_Mark"
TOOL_KINDS = ["Knife", "Fuel", "Bomb", "Rocket", "Bullet", "Energy"]  # EToolType 1 to 6
TOOL_KIND_DIR = "UI/ToolKind"

PANEL = [0.06, 0.07, 0.1, 0.94]
BUTTON = [0.2, 0.45, 0.8, 1]
WHITE = [1, 1, 1, 1]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": [0.5, 0.5]}


def node(name, components, children=(), active=True):
    out = {"name": name, "layer": "UI", "components": components}
    if not active:
        out["active"] = False
    if children:
        out["children"] = list(children)
    return out


def picture(color=WHITE, sprite=""):
    out = {"type": "Image", "color": list(color), "raycastTarget": False}
    if sprite:
        out["sprite"] = sprite
    return out


def label(name, value, pos, size, font, active=True):
    return node(name, [rect(pos, size), {"type": "Text", "text": value, "fontSize": font,
                                         "color": WHITE, "alignment": "MiddleCenter",
                                         "raycastTarget": False}], active=active)


def button(name, text, pos, size, call, target="GameUI", children=(), active=True):
    image = picture(BUTTON)
    image["raycastTarget"] = True
    press = {"type": "Button"}
    if call:
        press["onClick"] = [{"target": {"ref": target}, "method": call}]
    return node(name, [rect(pos, size), image, press],
                [label("Label", text, (0, 0), size, 28), *children], active=active)


def ref(path):
    return {"ref": path}


def card(name, path, active=True, pos=(0, 0)):
    """A reward card (BoxItem) named `name` at document path `path`."""
    step = (CARD_W - 8) / GRADE_MARKS
    marks = [node(f"Grade_{g + 1}",
                  [rect((-CARD_W / 2 + 4 + step * (g + 0.5), CARD_H / 2 - 9), (step, step)),
                   picture(sprite=GRADE_MARK)], active=False) for g in range(GRADE_MARKS)]
    fields = {"type": "BoxItem", "objLevel": ref(path + "/Level"),
              "objMulti": ref(path + "/Multi"), "frame": ref(path),
              "uiImage": ref(path + "/Icon"), "uiName": ref(path + "/Name"),
              "uiCount": ref(path + "/Count"), "uiLevel": ref(path + "/Level/Text"),
              "objGrade": [ref(f"{path}/Grade_{g + 1}") for g in range(GRADE_MARKS)]}
    fields.update({field: f"{CARD_DIR}/{image}" for field, image in FRAMES.items()})
    return node(name, [rect(pos, (CARD_W, CARD_H)), picture(sprite=f"{CARD_DIR}/Frame_Item"),
                       fields],
                [node("Icon", [rect((0, 12), (72, 72)), picture()]),
                 label("Name", "", (0, -40), (CARD_W - 6, 24), 16),
                 label("Count", "", (20, -18), (64, 24), 20),
                 node("Level", [rect((-30, 30), (40, 24))],
                      [label("Text", "", (0, 0), (40, 24), 16)], active=False),
                 node("Multi", [rect((32, 42), (36, 36)), picture(sprite=MULTI_MARK)],
                      active=False),
                 *marks], active=active)


def card_template():
    return {"object": card("BoxItem", "BoxItem")}


def grid(name, pos, width, children=(), height=CARD_H):
    return node(name, [rect(pos, (width, height)),
                       {"type": "GridLayoutGroup", "cellSize": [CARD_W, CARD_H],
                        "spacing": [CARD_GAP, CARD_GAP], "childAlignment": "MiddleCenter"}],
                children)


def treasure_panel(path, rows, active=False):
    """The treasure panel (TreasureOpenPop): `rows` pre-placed cards in a row and a close
    button (the treasure tile sets the row's width to 150 per row used)."""
    name = path.rsplit("/", 1)[-1]
    cells = [card(f"Row_{i}", f"{path}/Contents/Row_{i}", active=False) for i in range(rows)]
    return node(name, [rect(size=(1100, 520)), picture(PANEL),
                       {"type": "TreasureOpenPop",
                        "objBoxItem": [ref(f"{path}/Contents/Row_{i}") for i in range(rows)],
                        "contentsLayout": ref(path + "/Contents"),
                        "cellWidth": CARD_W, "cellHeight": CARD_H}],
                [label("Title", "보물 상자", (0, 190), (600, 60), 48),
                 node("Contents", [rect((0, 20), (150 * rows, CARD_H + 20)),
                                   {"type": "GridLayoutGroup", "cellSize": [CARD_W, CARD_H],
                                    "spacing": [150 - CARD_W, 0],
                                    "childAlignment": "MiddleCenter"}], cells),
                 button("Close", "확인", (0, -190), (240, 80), "GameUI.TreasureClose")],
                active=active)


def boss_item_pop(path):
    """The boss-item pop-up (GetBossItemPop): its holder stays shown; the pop-up below it,
    with one card and a close button, is hidden until a boss drop is picked up."""
    name = path.rsplit("/", 1)[-1]
    pop = path + "/Pop"
    return node(name, [rect(size=(0, 0)),
                       {"type": "GetBossItemPop", "objGetBossPop": ref(pop),
                        "boxItem": ref(pop + "/Card")}],
                [node("Pop", [rect(size=(600, 460)), picture(PANEL)],
                      [label("Title", "보스 아이템 획득!", (0, 170), (560, 60), 44),
                       card("Card", pop + "/Card", pos=(0, 20)),
                       button("Close", "확인", (0, -160), (240, 80), "GetBossItemPop.ClosePop",
                              target=path)], active=False)])


def weapon_side(prefix, path, x, title):
    """One side of the weapon pop-up: icon, the seven stat texts and the tool mark."""
    texts = [("Name", 30), ("Level", 24), ("CP", 24), ("AttackPoint", 24),
             ("AttackPiercing", 24), ("AttackSpeed", 24), ("HealthPoint", 24)]
    side = f"{path}/{prefix}"
    return node(prefix, [rect((x, 0), (560, 560)), picture([0.12, 0.13, 0.18, 1])],
                [label("Title", title, (0, 250), (520, 40), 28),
                 node("Icon", [rect((-150, 150), (140, 140)), picture()]),
                 node("Tool", [rect((-60, 100), (48, 48)), picture([0.1, 0.1, 0.1, 1])],
                      [node("Image", [rect(size=(44, 44)), picture()])]),
                 *[label(key, "", (90, 200 - 48 * i), (340, 40), font)
                   for i, (key, font) in enumerate(texts[:2])],
                 *[label(key, "", (0, 40 - 48 * i), (520, 40), font)
                   for i, (key, font) in enumerate(texts[2:])]]), side


def weapon_get_pop(path):
    """The weapon pick-up pop-up (InGameGetWeaponPop), hidden: the slot toggles "Slot_" + key,
    the chosen slot's weapon beside the offered one, the upgrade mark, the hub's take and close
    buttons and "Point", the preview body's parent and its wheel's rotation reference."""
    name = path.rsplit("/", 1)[-1]
    chosen, chosen_path = weapon_side("Chosen", path, -320, "장착 중")
    picked, picked_path = weapon_side("Picked", path, 320, "획득 무기")
    toggles = []
    for i, key in enumerate(SLOT_KEYS):
        slot = f"{path}/Slots/Slot_{key}"
        toggles.append(node(f"Slot_{key}", [
            rect(((2 * i - len(SLOT_KEYS) + 1) * 65, 0), (120, 60)), picture([0.25, 0.25, 0.3, 1]) | {"raycastTarget": True},
            {"type": "Toggle", "isOn": False, "graphic": ref(slot + "/Check")},
            {"type": "ToggleSelecter", "objBackground": ref(slot + "/Background"),
             "objEnableMark": ref(slot + "/EnableMark")}],
            [node("Background", [rect(size=(120, 60)), picture([0, 0, 0, 0.6])]),
             node("EnableMark", [rect(size=(120, 60)), picture([0.3, 0.6, 1, 0.4])],
                  active=False),
             node("Check", [rect(size=(40, 40)), picture(sprite="UI/Check_Mark")]),
             label("Key", key, (0, -44), (120, 28), 20)]))
    fields = {"type": "InGameGetWeaponPop", "selecterGroup": ref(path + "/Slots"),
              "uiSelectWeapon": ref(chosen_path + "/Icon"),
              "uiPickWeapon": ref(picked_path + "/Icon")}
    for side, pre in ((chosen_path, "ui"), (picked_path, "uiPick")):
        for key in ("Name", "Level", "CP", "AttackPoint", "AttackPiercing", "AttackSpeed",
                    "HealthPoint"):
            fields[pre + key] = ref(f"{side}/{key}")
    fields.update({"objToolImg": ref(chosen_path + "/Tool"),
                   "uiToolImg": ref(chosen_path + "/Tool/Image"),
                   "objPickToolImg": ref(picked_path + "/Tool"),
                   "uiPickToolImg": ref(picked_path + "/Tool/Image")})
    fields.update({"img" + kind: f"{TOOL_KIND_DIR}/{kind}" for kind in TOOL_KINDS})
    fields["objUpgradeBrtn"] = ref(path + "/Upgrade")
    return node(name, [rect(size=(1400, 860)), picture(PANEL), fields],
                [node("Slots", [rect((0, 350), (700, 80)), {"type": "ToggleSelecterGroup"}],
                      toggles),
                 chosen, picked,
                 node("Point", [rect((0, 0), (200, 200))]),
                 label("Upgrade", "강화", (0, -60), (160, 50), 30, active=False),
                 button("Take", "획득", (-160, -360), (260, 80), "GameUI.CloseGetWeaponPopWithGet"),
                 button("Close", "닫기", (160, -360), (260, 80), "GameUI.CloseGetWeaponPop")],
                active=False)


def build():
    return {"prefabs/" + CARD_TEMPLATE + ".json": card_template()}


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
