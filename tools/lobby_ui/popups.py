"""The lobby's shared pop-ups: the got-items pop-up (quest rewards and owned items, a scrolled
grid of slots), the item information pop-up and the numbered warning pop-up, in that order so
that the information opens over the got-items list and a warning over everything.

Stable paths for scripts:
    Lobby/Popups/QuestGetItemPop/Pop/Panel/Close  closes the got-items pop-up
    Lobby/Popups/InfoPop/Panel/Content/OkBtn    closes the item information
    Lobby/Popups/WarningPop/Panel/Content/OkBtn closes the warning
"""

import json
import os

from lobby_ui.common import (DIM, WHITE, button, image, node, popup_frame, rect, ref,
                             reward_card, stretch, text)

GOT_ITEMS = "QuestGetItemPop"
INFO = "InfoPop"
WARNING = "WarningPop"

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
STONES = 4  # the owned-items list puts the four stones first
CELL = (120, 150)
COLUMNS = 7


def slot_count():
    """Room for the longest list: the four stones and one slot for every item code of the item
    table (the owned items hold one entry per code; the quest rewards are among those codes).
    Code adds a slot past the last when a list is longer still."""
    with open(os.path.join(DATA, "tables", "item_desc_info.json"), encoding="utf-8") as f:
        codes = json.load(f)["itemDescList"]
    n = STONES + sum(1 for row in codes if row["itemCode"].startswith("IT_"))
    return -(-n // COLUMNS) * COLUMNS  # whole rows


def got_items_pop(ctx):
    holder = ctx.popup(GOT_ITEMS)
    path = holder + "/Pop"
    grid = f"{path}/Panel/Content/Scroll/Grid"
    n = slot_count()
    slots = []
    for i in range(n):
        name = f"Slot_{i}"
        card = reward_card(name, (0, 0), active=False)
        card["components"] = [
            {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": True},
            {"type": "Button", "onClick": [
                {"target": ref(f"{grid}/{name}"), "method": "QuestGetItem.InfoBtnClick"}]},
            {"type": "QuestGetItem", "itemImage": ref(f"{grid}/{name}/Icon"),
             "itemCount": ref(f"{grid}/{name}/Count")}]
        slots.append(card)
    rows = -(-n // COLUMNS)
    grid_node = node("Grid", [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
         "anchoredPosition": [0, 0], "sizeDelta": [COLUMNS * CELL[0], rows * CELL[1]],
         "pivot": [0.5, 1]},
        {"type": "GridLayoutGroup", "cellSize": list(CELL), "spacing": [0, 0],
         "constraint": "FixedColumnCount", "constraintCount": COLUMNS,
         "childAlignment": "UpperLeft"}], slots)
    scroll = node("Scroll", [rect((0, -40), (COLUMNS * CELL[0], 3 * CELL[1])),
                             {"type": "Image", "color": DIM, "raycastTarget": True},
                             {"type": "RectMask2D"},
                             {"type": "ScrollRect", "content": ref(grid), "horizontal": False,
                              "vertical": True, "movementType": "Clamped"}], [grid_node])
    comp = {"type": "QuestGetItemPop",
            "questItems": [ref(f"{grid}/Slot_{i}") for i in range(n)],
            "titleText": ref(f"{path}/Panel/Title"), "objPopUp": ref(path)}
    pop = popup_frame("Pop", "보유 아이템 목록", (1000, 680), children=[scroll],
                      close=(holder, "QuestGetItemPop.CloseQuestGetItemPop"))
    # The component sits on an always-active holder: the owned-items button reaches it while
    # the pop-up is hidden.
    return node(GOT_ITEMS, [stretch(), comp], [pop])


def info_pop(ctx):
    path = ctx.popup(INFO)
    inner = f"{path}/Panel/Content"
    close = (path, "InfoPop.CloseInfoPop")
    comp = {"type": "InfoPop", "itemImage": ref(f"{inner}/Image"), "nameText": ref(f"{inner}/Name"),
            "descriptionText": ref(f"{inner}/Desc")}
    kids = [image("Frame", (0, 110), (180, 180), sprite="UI/Card/Frame_Item"),
            image("Image", (0, 110), (150, 150)),
            text("Name", "", (0, -20), (700, 56), 38),
            text("Desc", "", (0, -110), (760, 120), 28, color=[0.85, 0.88, 0.95, 1]),
            button("OkBtn", "확인", (0, -220), (240, 80), *close)]
    ctx.link("infoPop", ref(path))
    return popup_frame(INFO, "아이템 정보", (900, 620), component=comp, children=kids,
                       close=close)


def localized(name, key, pos, size, font, color=WHITE):
    return node(name, [rect(pos, size),
                       {"type": "Text", "text": "", "fontSize": font, "color": list(color),
                        "alignment": "MiddleCenter", "raycastTarget": False},
                       {"type": "LocalizedText", "key": key}])


def warning_pop(ctx):
    path = ctx.popup(WARNING)
    inner = f"{path}/Panel/Content"
    close = (path, "WarningPop.CloseWarningPop")
    comp = {"type": "WarningPop", "titleText": ref(f"{inner}/TitleText"),
            "descriptionText": ref(f"{inner}/DescText")}
    kids = [localized("TitleText", "WarningTitle_Read", (0, 140), (800, 60), 42),
            localized("DescText", "WarningDesc_WeaponTap", (0, 10), (800, 160), 30),
            button("OkBtn", "확인", (0, -160), (240, 80), *close)]
    ctx.link("warningPop", ref(path))
    # The frame's own title stays empty: the localised title above shows the warning's.
    return popup_frame(WARNING, "", (900, 480), component=comp, children=kids, close=close)


def pages(ctx):
    return []


def popups(ctx):
    return [got_items_pop(ctx), info_pop(ctx), warning_pop(ctx)]
