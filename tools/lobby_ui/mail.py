"""The mail page: the admin mails as rows of a scrolled list (copies of a row template kept
hidden under the list's grid) and a detail panel with the chosen mail's title, text and reward
cards, the receive button, the receive-all button and the notice of a receipt the server did
not confirm.

    Pages/PostPage         PostPage
      Content/Backdrop                 the page's back plate (PostPage.objMainLobby)
      Content/List/Grid                the rows (GridLayoutGroup); PostItem is the hidden template
        PostItem: GamePostItem, its button; SelectMark, Close, Open, Title, OnDate, ValidateDate
      Content/Detail                   the detail panel (PostPage.objContents)
        Title, Desc, Rewards/Card_0..2 (reward cards), ReceiveBtn
      Content/ReceiveAllBtn, Content/Notice (hidden)

Stable paths for scripts:
    Lobby/Pages/PostPage/Content/Detail/ReceiveBtn  takes the chosen mail
    Lobby/Pages/PostPage/Content/ReceiveAllBtn      takes every listed mail
    Lobby/Pages/PostPage/Content/List/Grid/Post_0, Post_1 ...  the rows, in the order made

A mail of the server carries one reward; the panel has room for three.
"""

from lobby_ui.common import (GOLD, PLATE, button, image, image_component, node, page_frame, rect,
                             ref, reward_card, text)

KEY = "PostPage"
TITLE = "우편함"
REWARD_CARDS = 3
CARD_STEP = 130          # units between reward cards
ROW = (720, 120)         # a row's size; the list is one column of them
ROW_GAP = 12
LIST_SIZE = (740, 700)
NOTICE_KEY = "Notice_PostNotReceived"
ENVELOPE_CLOSED = "UI/Lobby/Mail_Close"
ENVELOPE_OPEN = "UI/Lobby/Mail_Open"


def post_item(path):
    """The row template at `path` (hidden): the code copies it once per mail."""
    comp = {"type": "GamePostItem", "uiTitle": ref(f"{path}/Title"),
            "uiOnDate": ref(f"{path}/OnDate"), "uiValidateDate": ref(f"{path}/ValidateDate"),
            "uiBtn": ref(path), "objSelectMark": ref(f"{path}/SelectMark"),
            "objClose": ref(f"{path}/Close"), "objOpen": ref(f"{path}/Open")}
    kids = [image("SelectMark", (0, 0), ROW, color=[1, 0.85, 0.35, 0.25], active=False),
            image("Close", (-290, 0), (84, 84), sprite=ENVELOPE_CLOSED),
            image("Open", (-290, 0), (84, 84), sprite=ENVELOPE_OPEN, active=False),
            text("Title", "", (50, 22), (520, 50), 32, align="MiddleLeft"),
            text("OnDate", "", (-90, -30), (260, 36), 24, color=[0.8, 0.85, 0.95, 1],
                 align="MiddleLeft"),
            text("ValidateDate", "", (160, -30), (300, 36), 24, color=[0.8, 0.85, 0.95, 1],
                 align="MiddleLeft")]
    return node("PostItem", [rect(size=ROW), image_component(PLATE, raycast=True),
                             {"type": "Button"}, comp], kids, active=False)


def post_list(content):
    grid = f"{content}/List/Grid"
    grid_node = node("Grid", [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
         "anchoredPosition": [0, 0], "sizeDelta": [ROW[0], LIST_SIZE[1]], "pivot": [0.5, 1]},
        {"type": "GridLayoutGroup", "cellSize": list(ROW), "spacing": [0, ROW_GAP],
         "constraint": "FixedColumnCount", "constraintCount": 1, "childAlignment": "UpperCenter",
         "padding": {"top": ROW_GAP}},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
        [post_item(f"{grid}/PostItem")])
    return node("List", [rect((-390, -20), LIST_SIZE),
                         {"type": "Image", "color": [0, 0, 0, 0.35], "raycastTarget": True},
                         {"type": "RectMask2D"},
                         {"type": "ScrollRect", "content": ref(grid), "horizontal": False,
                          "vertical": True, "movementType": "Clamped"}], [grid_node])


def detail(content, page):
    cards = [reward_card(f"Card_{j}", ((j - (REWARD_CARDS - 1) / 2) * CARD_STEP, 0),
                         active=False) for j in range(REWARD_CARDS)]
    kids = [text("Title", "", (0, 280), (700, 60), 40, color=GOLD),
            text("Desc", "", (0, 130), (700, 200), 28),
            text("RewardLabel", "보상", (0, 0), (300, 40), 26, color=[0.8, 0.85, 0.95, 1]),
            node("Rewards", [rect((0, -110), (700, 150))], cards),
            button("ReceiveBtn", "받기", (0, -280), (280, 84), page, "PostPage.GetPost")]
    return node("Detail", [rect((420, -20), (760, 700)), image_component(PLATE)], kids,
                active=False)


def notice():
    return node("Notice", [rect((420, -430), (760, 90)),
                           {"type": "Text", "text": "", "fontSize": 28,
                            "color": [1, 0.55, 0.45, 1], "alignment": "MiddleCenter",
                            "raycastTarget": False},
                           {"type": "LocalizedText", "key": NOTICE_KEY}], active=False)


def post_page(ctx):
    page = ctx.page(KEY)
    content = page + "/Content"
    inner = content + "/Detail"
    rewards = inner + "/Rewards"
    comp = {"type": "PostPage", "objMainLobby": ref(f"{content}/Backdrop"),
            "objPostItem": ref(f"{content}/List/Grid/PostItem"),
            "contentsLayout": ref(f"{content}/List/Grid"),
            "uiTitle": ref(f"{inner}/Title"), "uiDesc": ref(f"{inner}/Desc"),
            "rewardItem": [ref(f"{rewards}/Card_{j}") for j in range(REWARD_CARDS)],
            "rewardItemCount": [ref(f"{rewards}/Card_{j}/Count") for j in range(REWARD_CARDS)],
            "rewardItemImage": [ref(f"{rewards}/Card_{j}/Icon") for j in range(REWARD_CARDS)],
            "objContents": [ref(inner)], "objNotice": ref(f"{content}/Notice")}
    kids = [image("Backdrop", (0, -20), (1600, 760), color=[1, 1, 1, 0.05]),
            post_list(content), detail(content, page),
            button("ReceiveAllBtn", "모두 받기", (-390, -430), (300, 84), page,
                   "PostPage.GetAllPost"),
            notice()]
    return page_frame(ctx, KEY, comp, kids, title=TITLE)


def pages(ctx):
    return [post_page(ctx)]


def popups(ctx):
    return []
