"""The quests page: three tabs (daily, weekly, main) of quest rows, each tab with its red dot,
the receive-all button and the back button.

    Pages/QuestPage        QuestPage
      Content/Tabs/DailyTab, WeeklyTab, MainTab   the tab toggles (Mark, Text, Dot each)
      Content/AllBtn                              receives every claimable row of the tab
      Content/DailyList/Rows/Row_0..5             one row per daily slot (key and slot set)
      Content/WeeklyList/Rows/Row_0..10           one row per weekly slot
      Content/MainList/Rows/Row_0..18             one row per main kind, in kind order
    A row (QuestItem): Title, Detail, Progress, Rewards/Reward_0..N (icon with its Count; a
    press opens the item's information) and GetBtn (the claim).

Stable paths for scripts:
    Lobby/LeftSideBar/QuestTap                               opens the page
    Lobby/Pages/QuestPage/Content/Tabs/WeeklyTab             a tab (DailyTab, MainTab alike)
    Lobby/Pages/QuestPage/Content/DailyList/Rows/Row_0/GetBtn  claims daily slot 0
    Lobby/Pages/QuestPage/Content/AllBtn                     receive-all
    Lobby/Pages/QuestPage/Back                               back to the main page

The rows' keys come from the quest table's daily and weekly lists in slot order (the player's
record copies them in that order); a row has as many reward slots as the largest quest has
rewards. The rewards go to the shared got-items pop-up (tools/lobby_ui/popups.py).
"""

import json
import os

from lobby_ui.common import (BUTTON, GOLD, LEFT, PANEL, PLATE, RIGHT, TAB_DOT, button, call,
                             image_component, instance, node, page_frame, rect, ref, text)

KEY = "QuestPage"
ITEMS_POP = "QuestGetItemPop"  # built by tools/lobby_ui/popups.py
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

TABS = [("Daily", "일일"), ("Weekly", "주간"), ("Main", "메인")]
MAIN_KINDS = 19          # WeaponLevelUp (0) to MapClear (18)
NONE_KIND = 20           # EQuestType.None: a daily or weekly row
MAX_SLOTS = 5            # QuestItem.itemCodes holds five codes
CURRENCIES = ["playerExpValue", "nutValue", "starValue", "brandValue_KMD", "brandValue_IMT",
              "brandValue_288", "brandValue_SVH"]
ITEM_KINDS = ("WP", "BD", "WH", "TO", "IT")

ROW_SIZE = (1500, 110)
ROW_STEP = 120
VIEW_SIZE = (1520, 720)
TABS_Y = 320
SLOT_STEP = 100
SLOT_X = 780             # the first reward slot's centre from the row's left edge
GREY = [0.8, 0.85, 0.92, 1]


def quest_table():
    with open(os.path.join(DATA, "tables", "quest_info.json"), encoding="utf-8") as f:
        return json.load(f)


def reward_count(row):
    currencies = sum(1 for field in CURRENCIES if row[field] != 0)
    items = sum(1 for k in row["itemKeys"] if k.split("_")[0] in ITEM_KINDS and k)
    return currencies + items


def slot_count(table):
    """As many slots as the largest quest has rewards (a row shows at most five)."""
    rows = table["dailyQuestData"] + table["weeklyQuestData"] + table["mainQuestData"]
    n = max(reward_count(r) for r in rows)
    if n > MAX_SLOTS:
        raise ValueError(f"a quest has {n} rewards; a row shows {MAX_SLOTS}")
    return n


def first_main_keys(table):
    """The first quest of each main kind (the row shows its chain's first open entry)."""
    out = {}
    for row in table["mainQuestData"]:
        number = int(row["key"].split("_")[2])
        kind = row["eQuestType"]
        if kind not in out or number < out[kind][0]:
            out[kind] = (number, row["key"])
    return {kind: key for kind, (_, key) in out.items()}


def quest_row(page, rows_path, i, key, kind, slot, slots):
    name = f"Row_{i}"
    path = f"{rows_path}/{name}"
    x0 = -ROW_SIZE[0] / 2
    rewards = []
    for s in range(slots):
        reward = f"Reward_{s}"
        rewards.append(node(reward, [
            rect((x0 + SLOT_X + SLOT_STEP * s, 4), (80, 80)),
            image_component(raycast=True),
            {"type": "Button", "onClick": [call(path, "QuestItem.InfoBtnClick", s)]}],
            [text("Count", "", (20, -44), (90, 28), 22, align="LowerRight")], active=False))
    kids = [text("Title", "", (30, 24), (560, 44), 32, anchor=LEFT, align="MiddleLeft"),
            text("Detail", "", (30, -24), (560, 36), 24, color=GREY, anchor=LEFT,
                 align="MiddleLeft"),
            text("Progress", "", (x0 + SLOT_X - 160, 0), (200, 44), 28, color=GOLD),
            node("Rewards", [rect(size=ROW_SIZE)], rewards),
            button("GetBtn", "받기", (-110, 0), (180, 80), path, "QuestItem.QuestClearBtn",
                   anchor=RIGHT, active=False)]
    comp = {"type": "QuestItem", "parent": ref(page), "key": key, "eQuestType": kind,
            "count": slot, "objGetBtn": ref(f"{path}/GetBtn"),
            "questTitleText": ref(f"{path}/Title"), "questDetailText": ref(f"{path}/Detail"),
            "questDetailCountText": ref(f"{path}/Progress"),
            "itemImages": [ref(f"{path}/Rewards/Reward_{s}") for s in range(slots)],
            "itemCounts": [ref(f"{path}/Rewards/Reward_{s}/Count") for s in range(slots)]}
    # Placed in its list by quest_list.
    return node(name, [rect(size=ROW_SIZE), image_component(PLATE), comp], kids)


def quest_list(page, tab, rows, active):
    """One tab's list: a clipped, vertically scrolled view of `rows` (already built)."""
    list_path = f"{page}/Content/{tab}List"
    rows_path = f"{list_path}/Rows"
    for i, row in enumerate(rows):
        row["components"][0]["anchoredPosition"] = [0, -ROW_STEP / 2 - ROW_STEP * i]
        row["components"][0].update({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1]})
    height = ROW_STEP * len(rows)
    content = node("Rows", [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                             "anchoredPosition": [0, 0], "sizeDelta": [ROW_SIZE[0], height],
                             "pivot": [0.5, 1]}], rows)
    return node(f"{tab}List", [rect((80, -100), VIEW_SIZE), {"type": "RectMask2D"},
                               {"type": "ScrollRect", "content": ref(rows_path),
                                "horizontal": False, "vertical": True,
                                "movementType": "Clamped"}], [content], active=active)


def tab_toggle(tabs_path, name, caption, x, on):
    path = f"{tabs_path}/{name}Tab"
    mark = node("Mark", [rect((0, -40), (200, 8)), image_component(GOLD)])
    dot = instance("Dot", TAB_DOT, pos=(92, 30), active=False)
    return node(f"{name}Tab", [
        rect((x, 0), (220, 84)), image_component(BUTTON, raycast=True),
        {"type": "Toggle", "isOn": on, "graphic": ref(f"{path}/Mark"), "group": ref(tabs_path)}],
        [text("Text", caption, size=(220, 84), font=32), mark, dot])


def quest_page(ctx):
    page = ctx.page(KEY)
    content = page + "/Content"
    table = quest_table()
    slots = slot_count(table)
    lists = {"Daily": [], "Weekly": [], "Main": []}
    for tab, source in (("Daily", "dailyQuestData"), ("Weekly", "weeklyQuestData")):
        rows_path = f"{content}/{tab}List/Rows"
        for i, row in enumerate(table[source]):
            lists[tab].append(quest_row(page, rows_path, i, row["key"], NONE_KIND, i, slots))
    firsts = first_main_keys(table)
    for kind in range(MAIN_KINDS):
        rows_path = f"{content}/MainList/Rows"
        lists["Main"].append(quest_row(page, rows_path, kind, firsts.get(kind, ""), kind, 0,
                                       slots))
    tabs_path = f"{content}/Tabs"
    toggles = [tab_toggle(tabs_path, name, caption, -560 + 240 * i, i == 0)
               for i, (name, caption) in enumerate(TABS)]
    tabs = node("Tabs", [rect((0, TABS_Y), (760, 84)), {"type": "ToggleGroup"}], toggles)
    # The main page stays visible under this one; the panel keeps its buttons out of sight.
    back = node("Panel", [rect((80, -60), (1620, 860)), image_component(PANEL, raycast=True)])
    kids = [back, tabs,
            button("AllBtn", "모두 받기", (720, TABS_Y), (240, 84), page,
                   "QuestPage.AllRewardReceive")]
    kids += [quest_list(page, tab, lists[tab], tab == "Daily") for tab, _ in TABS]
    component = {
        "type": "QuestPage", "questGetItemPop": ref(ctx.popup(ITEMS_POP)),
        "objMainLobby": ref(ctx.page("MainLobby")),
        "objQuestList": [ref(f"{content}/{tab}List") for tab, _ in TABS],
        "toggleList": [ref(f"{tabs_path}/{name}Tab") for name, _ in TABS],
        "questTapIndex": 0,
        "objDailyDot": ref(f"{tabs_path}/DailyTab/Dot"),
        "objWeeklyDot": ref(f"{tabs_path}/WeeklyTab/Dot"),
        "objMainDot": ref(f"{tabs_path}/MainTab/Dot")}
    out = page_frame(ctx, KEY, component, kids, title="퀘스트")
    # The back button leaves through the page, which hides the main page it kept under itself.
    for over in out["overrides"]:
        if over.get("path") == "Back" and over.get("type") == "Button":
            over["onClick"] = [call(page, "QuestPage.SyncMainLobby")]
    return out


def pages(ctx):
    return [quest_page(ctx)]


def popups(ctx):
    return []
