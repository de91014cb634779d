"""The event page: the 28-day attendance board, one cell (AttendanceReward) per day with its
reward authored here (star candy, nuts, the four stones and tools), and the event tab's red dot
(the dot of the side bar's event tab, EventPage.objDotCheck).

Stable paths for scripts:
    Lobby/Pages/EventPage/Content/Board/Day_1 .. Day_28   a cell; its button collects the day
    Lobby/Pages/EventPage/Content/Board/Day_N/Check       the collected mark
    Lobby/LeftSideBar/EventTap/Dot                        the event tab's dot
"""

import json
import os

from lobby_ui.common import PLATE, WHITE, image, image_component, node, page_frame, rect, ref, text

KEY = "EventPage"
DOT = "Lobby/LeftSideBar/EventTap/Dot"
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
ICONS = "ItemImage/RewardItem/"
TOOL_ICONS = "ItemImage/ToolItem/"

# The reward kinds of the cells (EShopItemType values) and their icons.
STAR_CANDY, NUT, GREEN, RED, YELLOW, PURPLE, TOOL = 0, 1, 2, 3, 4, 5, 8
KIND_ICONS = {STAR_CANDY: "IT_StarCandy_001", NUT: "IT_NUT_001", GREEN: "IT_GreenStone_001",
              RED: "IT_RedStone_001", YELLOW: "IT_YellowStone_001", PURPLE: "IT_PurpleStone_001"}

# The board, day 1 to day 28: (kind, amount, tool code). Every seventh day is a bigger one.
BOARD = [
    (STAR_CANDY, 30, ""), (NUT, 5000, ""), (GREEN, 5, ""), (TOOL, 1, "TO_WP_001"),
    (RED, 5, ""), (NUT, 10000, ""), (STAR_CANDY, 100, ""),
    (YELLOW, 5, ""), (NUT, 15000, ""), (PURPLE, 5, ""), (TOOL, 2, "TO_BD_001"),
    (STAR_CANDY, 50, ""), (NUT, 20000, ""), (TOOL, 1, "TO_WP_004"),
    (GREEN, 10, ""), (NUT, 25000, ""), (RED, 10, ""), (TOOL, 2, "TO_WH_001"),
    (STAR_CANDY, 80, ""), (YELLOW, 10, ""), (STAR_CANDY, 200, ""),
    (PURPLE, 10, ""), (NUT, 30000, ""), (TOOL, 3, "TO_BD_004"), (STAR_CANDY, 100, ""),
    (NUT, 50000, ""), (GREEN, 20, ""), (TOOL, 3, "TO_WP_007"),
]
COLUMNS = 7
CELL = (190, 170)
STEP = (210, 182)
BIG_DAY = [0.5, 0.38, 0.12, 1]  # every seventh cell


def tool_images():
    with open(os.path.join(DATA, "tables", "tool_info.json"), encoding="utf-8") as f:
        return {row["itemCode"]: row["itemImage"] for row in json.load(f)["toolList"]}


def cell(board, n, kind, amount, code, tools):
    path = f"{board}/Day_{n + 1}"
    row, col = divmod(n, COLUMNS)
    pos = ((col - (COLUMNS - 1) / 2) * STEP[0], (1.5 - row) * STEP[1])
    icon = TOOL_ICONS + tools[code] if kind == TOOL else ICONS + KIND_ICONS[kind]
    big = n % COLUMNS == COLUMNS - 1
    reward = {"type": "AttendanceReward", "objCheck": ref(path + "/Check"), "attendanceNumber": n,
              "dateText": ref(path + "/Date"), "toolCode": code, "rewardCount": amount,
              "eRewardType": kind}
    return node(f"Day_{n + 1}", [
        rect(pos, CELL), image_component(BIG_DAY if big else PLATE, raycast=True),
        {"type": "Button", "onClick": [{"target": ref(path),
                                        "method": "AttendanceReward.RewardBtn"}]},
        reward], [
        text("Date", str(n + 1), (0, 62), (180, 40), 28),
        image("Icon", (0, 2), (90, 90), sprite=icon),
        text("Count", f"x{amount:,}", (0, -62), (190, 40), 26),
        image("Check", (0, 0), (140, 140), color=[1, 1, 1, 0.9], sprite="UI/Check_Mark",
              active=False)])


def event_page(ctx):
    board = ctx.page(KEY) + "/Content/Board"
    tools = tool_images()
    cells = [cell(board, n, *reward, tools) for n, reward in enumerate(BOARD)]
    kids = [text("Info", "매일 접속하면 그날의 보상을 받을 수 있습니다 (28일)", (60, -470), (1400, 50), 30,
                 color=WHITE),
            node("Board", [rect((60, -70), (1520, 740))], cells)]
    component = {"type": "EventPage", "objDotCheck": ref(DOT)}
    return page_frame(ctx, KEY, component, kids, title="출석 이벤트")


def pages(ctx):
    return [event_page(ctx)]


def popups(ctx):
    return []
