"""The tools page ("ToolsPage"): the combine panel (ToolsUpPage) on the left with its four slots,
the auto-fill and combine buttons and the combine's effects; the grid of tool cards on the right
(five a row, the linked tools first) with the two sort buttons above it and the info panel of the
selected tool below; the got-item pop-up that shows a combine's result.

    Pages/ToolsPage                      ToolsPage
      Content/ToolUpPage                 ToolsUpPage: Slot_<i> (i = 0 .. 3; Plate, Filled/Frame,
                                         Filled/Icon, Filled/Stars/Yellow_<k>, Purple_<k>),
                                         SlotPtc_<i>, LinePtc, EffectPtc, AutoBtn, CombineBtn
      Content/Sort                       GradeSortBtn (Check, Up, Down), TypeSortBtn (the same)
      Content/Grid/Cards                 the cards (GridLayoutGroup, square cells, five a row)
      Content/Templates/ToolItem         the hidden card template the page clones
      Content/Info                       Name, Title1 .. Title3, Value1 .. Value3
      Content/GetItemPop/Panel           ToolImage, ToolName, Stars/Yellow_<k>, Purple_<k>,
                                         CloseBtn

Stable paths for scripts (P = Lobby/Pages/ToolsPage/Content):
    Lobby/LeftSideBar/ToolTap            opens the page
    P/Grid/Cards/<n>                     the n-th card (0 first): selects its tool and puts it
                                         into the combine panel, or takes it out again
    P/Sort/GradeSortBtn, P/Sort/TypeSortBtn   sort by grade or by type (again: reverse)
    P/ToolUpPage/Slot_<i>                takes the tool of slot i out
    P/ToolUpPage/AutoBtn                 fills the four slots with the lowest grade that has four
    P/ToolUpPage/CombineBtn              combines (two or four filled slots)
    P/GetItemPop/Panel/CloseBtn          closes the got-item pop-up
Cards are named by their place in the grid after each build ("0", "1", ...), so a script taps by
position as the player does. The page opens sorted by grade, lowest first.
"""

from lobby_ui import art_tools, cards
from lobby_ui.common import (DIM, GOLD, PANEL, PLATE, button, image,
                             image_component, instance, node, page_frame, rect, ref, stretch, text)

KEY = "ToolsPage"
ART = art_tools.DIR
SLOTS = 4
GRID_POS = (480, 20)
GRID_SIZE = (840, 620)
GRID_PADDING = 16
GRID_SPACING = 16
PANEL_POS = (-430, -60)
PANEL_SIZE = (700, 700)   # its top stays below the back button
SLOT_SIZE = (150, 170)
SLOT_Y = 150
INFO_POS = (480, -400)
SORT_POS = (480, 375)


def stars(path, y, size=18, step=19):
    """Five yellow and five purple stars (hidden); returns the node and the two lists of refs."""
    kids = [image(f"{colour}_{i}", (-2 * step + step * i, 0), (size, size),
                  sprite=f"{cards.ART}Star_{colour}", active=False)
            for colour in ("Yellow", "Purple") for i in range(5)]
    yellow = [ref(f"{path}/Stars/Yellow_{i}") for i in range(5)]
    purple = [ref(f"{path}/Stars/Purple_{i}") for i in range(5)]
    return node("Stars", [rect((0, y), (5 * step + size, size + 4))], kids), yellow, purple


def slot_x(i):
    return -255 + 170 * i


def combine_panel(page):
    path = f"{page}/Content/ToolUpPage"
    slots, records, glows = [], [], []
    for i in range(SLOTS):
        glows.append(image(f"SlotPtc_{i}", (slot_x(i), SLOT_Y), (170, 170),
                           sprite=ART + "Combine_Glow", active=False))
        slot = f"{path}/Slot_{i}"
        star_node, yellow, purple = stars(f"{slot}/Filled", -66)
        filled = node("Filled", [rect(size=SLOT_SIZE)], [
            image("Frame", size=(120, 120), sprite=cards.ART + "Tool_Knife"),
            image("Icon", (0, 4), (84, 84)), star_node], active=False)
        slots.append(button(f"Slot_{i}", None, (slot_x(i), SLOT_Y), SLOT_SIZE, path,
                            "ToolsUpPage.ClickClearSlot", argument=i, color=[1, 1, 1, 1],
                            sprite=ART + "Combine_Slot",
                            children=[text("Number", str(i + 1), (0, 0), (60, 60), 40,
                                           [1, 1, 1, 0.25]), filled]))
        records.append({"isEuqip": False, "objSlot": ref(f"{slot}/Filled"), "id": 0,
                        "uiImage": ref(f"{slot}/Filled/Icon"),
                        "uiFrame": ref(f"{slot}/Filled/Frame"), "grade": 0,
                        "objYellowGrade": yellow, "objPurpleGrade": purple})
    effects = [image("LinePtc", (0, SLOT_Y), (680, 60), sprite=ART + "Combine_Line", active=False),
               image("EffectPtc", (0, -40), (320, 320), sprite=ART + "Combine_Flash",
                     active=False)]
    kids = [text("Title", "도구 합성", (0, 290), (600, 60), 36, GOLD),
            text("Hint", "같은 등급 4개: 다음 등급 / 2개: 같은 등급", (0, 40), (660, 50), 24),
            *glows, *slots, *effects,
            button("AutoBtn", "자동 등록", (-150, -260), (240, 90), path,
                   "ToolsUpPage.AutoRegistItem"),
            button("CombineBtn", "합성", (150, -260), (240, 90), path, "ToolsUpPage.UpgradeTool",
                   color=GOLD)]
    component = {"type": "ToolsUpPage", "slotList": records, "parentPage": ref(page),
                 "frameSprites": [cards.ART + "Tool_" + t for t in cards.TOOL_TYPES]}
    return node("ToolUpPage", [rect(PANEL_POS, PANEL_SIZE), image_component(PANEL), component],
                kids), path


def sort_bar(page):
    path = f"{page}/Content/Sort"

    def sort_button(name, caption, x, method, checked):
        return button(name, caption, (x, 0), (260, 64), page, method, font=28, children=[
            image("Check", (-104, 0), (36, 36), sprite=cards.ART + "Mark_Select", active=checked),
            image("Up", (104, 0), (32, 32), sprite=ART + "Arrow_Up"),
            image("Down", (104, 0), (32, 32), sprite=ART + "Arrow_Down", active=False)])

    # Only the grade mark starts shown: the page opens sorted by grade.
    kids = [sort_button("GradeSortBtn", "등급순", -150, "ToolsPage.GradeSortBtn", True),
            sort_button("TypeSortBtn", "종류순", 150, "ToolsPage.TypeSortBtn", False)]
    return node("Sort", [rect(SORT_POS, (600, 70))], kids), path


def grid(page):
    cards_path = f"{page}/Content/Grid/Cards"
    layout = {"type": "GridLayoutGroup",
              "padding": {"left": GRID_PADDING, "right": GRID_PADDING, "top": GRID_PADDING,
                          "bottom": GRID_PADDING},
              "spacing": [GRID_SPACING, GRID_SPACING], "cellSize": [108, 150],
              "constraint": "FixedColumnCount", "constraintCount": 5}
    content = node("Cards", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                              "anchoredPosition": [0, 0], "sizeDelta": [0, GRID_SIZE[1]],
                              "pivot": [0.5, 1]}, layout,
                             {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    return node("Grid", [rect(GRID_POS, GRID_SIZE), image_component(PLATE), {"type": "RectMask2D"},
                         {"type": "ScrollRect", "content": ref(cards_path), "horizontal": False,
                          "vertical": True, "movementType": "Clamped"}], [content])


def info_panel():
    kids = [text("Name", "", (0, 60), (800, 50), 32, GOLD)]
    for i in range(3):
        x = -270 + 270 * i
        kids += [text(f"Title{i + 1}", "", (x, 5), (250, 40), 24),
                 text(f"Value{i + 1}", "", (x, -45), (250, 44), 30)]
    return node("Info", [rect(INFO_POS, (840, 170)), image_component(PANEL)], kids)


def get_item_pop(page):
    path = f"{page}/Content/GetItemPop"
    star_node, yellow, purple = stars(f"{path}/Panel", -110, size=36, step=40)
    panel = node("Panel", [rect(size=(620, 520)), image_component(PANEL)], [
        text("Title", "합성 결과", (0, 210), (560, 60), 36, GOLD),
        image("ToolImage", (0, 60), (180, 180)),
        text("ToolName", "", (0, -60), (560, 50), 30),
        star_node,
        button("CloseBtn", "확인", (0, -200), (220, 70), page, "ToolsPage.CloseGetItemPop")])
    return node("GetItemPop", [stretch(), image_component(DIM, raycast=True)], [panel],
                active=False), path, yellow, purple


def tools_page(ctx):
    page = ctx.page(KEY)
    content = page + "/Content"
    panel, up = combine_panel(page)
    sort, sort_path = sort_bar(page)
    pop, pop_path, yellow, purple = get_item_pop(page)
    templates = node("Templates", [rect()], [instance("ToolItem", cards.TOOL_ITEM)], active=False)
    kids = [panel, sort, grid(page), templates, info_panel(), pop]
    info = f"{content}/Info"
    component = {
        "type": "ToolsPage", "contentsLayout": ref(f"{content}/Grid/Cards"),
        "objToolItem": ref(f"{content}/Templates/ToolItem"),
        "uiName": ref(f"{info}/Name"),
        **{f"uiTitle{i}": ref(f"{info}/Title{i}") for i in range(1, 4)},
        **{f"uiValue{i}": ref(f"{info}/Value{i}") for i in range(1, 4)},
        "objToolUpPage": ref(up), "getItemPop": ref(pop_path),
        "toolName": ref(f"{pop_path}/Panel/ToolName"),
        "toolImage": ref(f"{pop_path}/Panel/ToolImage"),
        "objGetPurpleGrade": purple, "objGetYellowGrade": yellow,
        "gradeCheck": ref(f"{sort_path}/GradeSortBtn/Check"),
        "typeCheck": ref(f"{sort_path}/TypeSortBtn/Check"),
        "gradeUpArrow": ref(f"{sort_path}/GradeSortBtn/Up"),
        "gradeDownArrow": ref(f"{sort_path}/GradeSortBtn/Down"),
        "typeUpArrow": ref(f"{sort_path}/TypeSortBtn/Up"),
        "typeDownArrow": ref(f"{sort_path}/TypeSortBtn/Down"),
        "objSlotPtc": [ref(f"{up}/SlotPtc_{i}") for i in range(SLOTS)],
        "objLinePtc": ref(f"{up}/LinePtc"), "objEffectPtc": ref(f"{up}/EffectPtc")}
    return page_frame(ctx, KEY, component, kids, title="도구")


def pages(ctx):
    return [tools_page(ctx)]


def popups(ctx):
    return []
