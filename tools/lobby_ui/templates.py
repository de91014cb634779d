"""The lobby's UI templates, data/prefabs/UI/Lobby/<name>.json (tools/gen_lobby.py writes them).

Each template is one object tree with stable inner names; instances set their texts, sprites,
sizes and button calls by overrides (tools/lobby_ui/common.py's helpers):

    PageFrame    full screen, CanvasGroup; Content, Title, Back (button), Placeholder
    PopupFrame   full-screen dimming back; Panel with Title, Content, Close
    ListRow      900 x 110 plate; Icon, Label, Value, Button/Text
    RewardCard   103 x 130; Frame, Icon, Count, Name
    StageButton  150 x 150 button; Face, Label, Lock, Clear, Stars/Star_0..2
    Tab          150 x 84 button; Icon, Text, Mark (the page's check mark), Dot (a TabDot)
    TabCover     150 x 84 locked cover button; Lock, Text
    TabDot       the red dot
    TabBar       the left side bar's strip
    MoneyBar     the top bar: Gold, Cash, Can, Token boxes (Icon, Value; Can also Timer) and
                 the owned-items button Items
"""

from lobby_ui.common import (BUTTON, BUTTON_DIM, DIM, GOLD, LEFT, PANEL, PLATE, RIGHT, TOP,
                             TOP_LEFT, TOP_RIGHT, WHITE, image, image_component, node, rect, stretch,
                             text)

DIR = "prefabs/UI/Lobby/"
RED = [0.9, 0.15, 0.15, 1]
CARD_FRAME = "UI/Card/Frame_Item"
STAR_OFF = "UI/Star/Star_Off"
LOCK = "UI/Lobby/Lock"
DOT = "UI/Lobby/Dot"


def page_frame():
    back = node("Back", [rect((200, -110), (160, 70), TOP_LEFT),
                         image_component(BUTTON_DIM, raycast=True), {"type": "Button"}],
                [text("Text", "< 뒤로", size=(160, 70), font=30)])
    return node("PageFrame", [stretch(), {"type": "CanvasGroup"}],
                [node("Content", [stretch()]),
                 text("Title", "", (0, -110), (900, 70), 48, anchor=TOP), back,
                 text("Placeholder", "", (0, 0), (1200, 120), 56, color=[1, 1, 1, 0.7])])


def popup_frame():
    close = node("Close", [rect((-20, -20), (80, 80), TOP_RIGHT),
                           image_component(BUTTON_DIM, raycast=True), {"type": "Button"}],
                 [text("Text", "X", size=(80, 80), font=40)])
    panel = node("Panel", [rect(size=(1100, 700)), image_component(PANEL, raycast=True)],
                 [text("Title", "", (0, -20), (900, 70), 44, anchor=TOP),
                  node("Content", [stretch()]), close])
    return node("PopupFrame", [stretch(), image_component(DIM, raycast=True)], [panel])


def list_row():
    btn = node("Button", [rect((-20, 0), (200, 80), RIGHT),
                          image_component(BUTTON, raycast=True), {"type": "Button"}],
               [text("Text", "", size=(200, 80), font=28)])
    return node("ListRow", [rect(size=(900, 110)), image_component(PLATE)],
                [image("Icon", (20, 0), (90, 90), anchor=LEFT),
                 text("Label", "", (130, 0), (420, 90), 30, anchor=LEFT, align="MiddleLeft"),
                 text("Value", "", (-240, 0), (200, 90), 30, anchor=RIGHT, align="MiddleRight"),
                 btn])


def reward_card():
    return node("RewardCard", [rect(size=(103, 130))],
                [image("Frame", (0, 13), (103, 103), sprite=CARD_FRAME),
                 image("Icon", (0, 13), (80, 80)),
                 text("Count", "", (-6, -22), (90, 30), 22, align="LowerRight"),
                 text("Name", "", (0, -52), (120, 26), 18)])


def stage_button():
    stars = node("Stars", [rect((0, -52), (130, 36))],
                 [image(f"Star_{i}", (-40 + 40 * i, 0), (34, 34), sprite=STAR_OFF, active=False)
                  for i in range(3)])
    return node("StageButton", [rect(size=(150, 150)), image_component(BUTTON, raycast=True),
                                {"type": "Button"}],
                [image("Face", size=(140, 140), color=[1, 1, 1, 0.15]),
                 text("Label", "", (0, 10), (140, 60), 40),
                 image("Lock", size=(64, 64), sprite=LOCK, active=False),
                 image("Clear", (50, 50), (40, 40), color=GOLD, active=False), stars])


def tab():
    return node("Tab", [rect(size=(150, 84)), image_component(BUTTON, raycast=True),
                        {"type": "Button"}],
                [image("Icon", (0, 12), (48, 48), color=[1, 1, 1, 0.9]),
                 text("Text", "", (0, -26), (150, 30), 24),
                 image("Mark", (0, 0), (150, 84), color=[1, 1, 1, 0.25], active=False),
                 {"name": "Dot", "prefab": "UI/Lobby/TabDot", "active": False}])


def tab_cover():
    return node("TabCover", [rect(size=(150, 84)), image_component(BUTTON_DIM, raycast=True),
                             {"type": "Button"}],
                [image("Lock", (0, 12), (40, 40), sprite=LOCK),
                 text("Text", "", (0, -26), (150, 30), 24, color=[1, 1, 1, 0.6])])


def tab_dot():
    return node("TabDot", [rect((62, 40), (28, 28)), image_component(RED, DOT)])


def tab_bar():
    return node("TabBar", [rect((0, 0), (170, 1080), LEFT), image_component([0, 0, 0, 0.45])])


def money_box(name, pos, width, icon_color, timer=False):
    kids = [image("Icon", (-width / 2 + 30, 0), (44, 44), color=icon_color),
            text("Value", "", (16, 0 if not timer else 8), (width - 70, 44), 30)]
    if timer:
        kids.append(text("Timer", "", (16, -20), (width - 70, 24), 20, color=[0.8, 0.9, 1, 1]))
    return node(name, [rect(pos, (width, 64), TOP_RIGHT, (1, 1)), image_component(PLATE)], kids)


def money_bar():
    items = node("Items", [rect((-20, -12), (120, 64), TOP_RIGHT, (1, 1)),
                           image_component(BUTTON, raycast=True), {"type": "Button"}],
                 [text("Text", "", size=(120, 64), font=26)])
    return node("MoneyBar", [rect((0, 0), (1920, 88), TOP), image_component([0, 0, 0, 0.35])],
                [money_box("Gold", (-1020, -12), 260, GOLD),
                 money_box("Cash", (-750, -12), 230, [1, 0.45, 0.7, 1]),
                 money_box("Can", (-410, -12), 240, [0.5, 0.8, 1, 1], timer=True),
                 money_box("Token", (-160, -12), 200, WHITE), items])


def build():
    trees = {"PageFrame": page_frame(), "PopupFrame": popup_frame(), "ListRow": list_row(),
             "RewardCard": reward_card(), "StageButton": stage_button(), "Tab": tab(),
             "TabCover": tab_cover(), "TabDot": tab_dot(), "TabBar": tab_bar(),
             "MoneyBar": money_bar()}
    return {f"{DIR}{name}.json": {"object": tree} for name, tree in trees.items()}
