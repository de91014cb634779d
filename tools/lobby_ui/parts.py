"""The bodies page ("BodiesPage") and the wheels page ("WheelsPage"), built from one layout that
the table `KINDS` parameterises: the machine preview and the tool slot(s) on the left, the card
grid on the right (bodies three a row, wheels four), the info panel with the next step's prices,
the action button and the level-limit notice, the brand pop-up (and the wheels' wheel-type
pop-up) and the page's first-time explainer.

    Pages/<Key>                    BodiesPage or WheelsPage
      Content/Preview/PlayerPoint          the preview anchor (LobbyUI.AssembleMecha builds here)
      Content/TotalCP                      the machine's total combat power
      Content/Grid/Cards                   the cards (GridLayoutGroup)
      Content/Templates/<Kind>Item, <Kind>PartItem   the hidden card templates the page clones
      Content/Info/...                     ItemName, MaterialFrame (PriceNut, PriceStone +
                                           StoneIcon, PricePiece), LimitFrame/LimitLevel,
                                           ActionBtn (Label), BrandBtn (+ WheelTypeBtn)
      Content/ToolSlots/ToolSlot_<n>       bodies: the four tool slots (Marker, Icon)
      Content/ToolFrame/ToolImg, ToolText  wheels: the tool slot (ToolBtn opens the sub-page)
      Content/ToolEquipPage                the tool-link sub-page (tools/lobby_ui/toollinks.py)
      Content/BrandPopup, WheelPopup       the explainers (Panel/Close each)
      Content/FirstPopUp/PopUp/Panel       the first-time explainer (CheckFrame, CloseBtn)

Stable paths for scripts (P = Lobby/Pages/<Key>/Content):
    Lobby/LeftSideBar/BodyTap, WheelTap    open the pages
    P/Grid/Cards/<n>                       the n-th card (0 first); its own button selects it
    P/Grid/Cards/<n>/SetBtn                equips the selected card's body or wheel
    P/Info/ActionBtn                       make or upgrade
    P/ToolSlots/ToolSlot_<n>               bodies: the tool-link sub-page of slot n (0 engine,
                                           1 shield, 2 transmission, 3 collector)
    P/ToolFrame/ToolBtn                    wheels: the tool-link sub-page of the wheel
    P/FirstPopUp/PopUp/Panel/CloseBtn      closes the first-time explainer
Cards are named by their place in the grid after each build ("0", "1", ...).
"""

from lobby_ui import cards
from lobby_ui import weapons
from lobby_ui.common import (BUTTON, GOLD, PANEL, PLATE, button, image, image_component, instance,
                             node, page_frame, rect, ref, stretch, text)

PICS = "UI/Equipment/"
BRANDS = weapons.BRANDS
STONE_ICON = weapons.STONE_ICON
SLOT_TYPES = ["Engine", "Shield", "Trasmission", "Collector"]  # tool slots 0 to 3
WHEEL_TOOL_TYPES = ["Roller", "Gear", "Hydraulic"]
WHEEL_TYPES = [("Tire", "imgTire"), ("Rail", "imgRail"), ("Leg", "imgLeg")]

# What differs between the two pages.
KINDS = {
    "BodiesPage": {"kind": "Body", "title": "바디", "cell": (131, 203), "columns": 3,
                   "templates": (cards.BODY_ITEM, cards.BODY_PART_ITEM),
                   "equip_page": "objBodyEquipPage", "first": "expop_bodyA"},
    "WheelsPage": {"kind": "Wheel", "title": "휠", "cell": (108, 168), "columns": 4,
                   "templates": (cards.WHEEL_ITEM, cards.WHEEL_PART_ITEM),
                   "equip_page": "objWheelEquipPage", "first": "expop_wheelA"},
}

GRID_POS = weapons.GRID_POS
GRID_SIZE = weapons.GRID_SIZE
INFO_POS = weapons.INFO_POS
TOOL_FRAME_IN = weapons.TOOL_FRAME_IN
TOOL_FRAME_OUT = weapons.TOOL_FRAME_OUT


def grid(page, cell, columns):
    cards_path = f"{page}/Content/Grid/Cards"
    pad = weapons.GRID_PADDING
    layout = {"type": "GridLayoutGroup",
              "padding": {"left": pad, "right": pad, "top": pad, "bottom": pad},
              "spacing": [weapons.GRID_SPACING, weapons.GRID_SPACING], "cellSize": list(cell),
              "constraint": "FixedColumnCount", "constraintCount": columns}
    content = node("Cards", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                              "anchoredPosition": [0, 0], "sizeDelta": [0, GRID_SIZE[1]],
                              "pivot": [0.5, 1]}, layout,
                             {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    return node("Grid", [rect(GRID_POS, GRID_SIZE), image_component(PLATE), {"type": "RectMask2D"},
                         {"type": "ScrollRect", "content": ref(cards_path), "horizontal": False,
                          "vertical": True, "movementType": "Clamped"}], [content])


def info_panel(page, key, wheels):
    limit = node("LimitFrame", [rect((-300, 110), (300, 50)), image_component(weapons.RED)],
                 [text("Caption", "필요 레벨", (-60, 0), (160, 44), 24),
                  text("LimitLevel", "", (90, 0), (100, 44), 26)], active=False)
    action = node("ActionBtn", [rect((380, -10), (220, 100)), image_component(BUTTON, raycast=True),
                                {"type": "Button", "onClick": [
                                    {"target": ref(page),
                                     "method": f"{key}.Upgrade{'Wheel' if wheels else 'Body'}"}]}],
                  [weapons.localized("Label", "Reinforce_Text", (0, 0), (220, 100), 32)],
                  active=False)
    material = node("MaterialFrame", [rect((-60, -10), (600, 130)), image_component(PLATE)], [
        image("NutIcon", (-260, 40), (40, 40), sprite="ItemImage/RewardItem/IT_Nut_001"),
        text("PriceNut", "0 / 0", (-80, 40), (300, 40), 26, align="MiddleLeft"),
        image("StoneIcon", (-260, -10), (40, 40), sprite=STONE_ICON),
        text("PriceStone", "0 / 0", (-80, -10), (300, 40), 26, align="MiddleLeft"),
        image("PieceIcon", (-260, -60), (40, 40), sprite=PICS + "Frame_Piece"),
        text("PricePiece", "0 / 0", (-80, -60), (300, 40), 26, align="MiddleLeft")],
        active=False)
    kids = [text("ItemName", "", (-240, 80), (440, 50), 32, GOLD, align="MiddleLeft"), limit,
            material, action,
            button("BrandBtn", "브랜드", (120, 80), (140, 50), page, f"{key}.BrandDataPop",
                   font=24)]
    if wheels:
        kids.append(button("WheelTypeBtn", "종류", (-40, 80), (140, 50), page,
                           "WheelsPage.WheelTypePop", font=24))
    return node("Info", [rect(INFO_POS, (980, 240)), image_component(PANEL)], kids)


def body_tool_slots(page):
    """Four slot buttons in a row under the preview: an empty marker and the linked tool's icon."""
    kids = []
    for n, kind in enumerate(SLOT_TYPES):
        marker = image("Marker", size=(96, 96), sprite=PICS + "Slot_" + kind)
        icon = image("Icon", size=(96, 96), active=False)
        kids.append(button(f"ToolSlot_{n}", None, (-210 + 140 * n, 0), (120, 120), page,
                           "BodiesPage.OpenToolEquipPage", n, color=PLATE,
                           children=[marker, icon]))
    return node("ToolSlots", [rect((-520, -440), (580, 140))], kids)


def wheel_tool_frame(page):
    kids = [image("ToolImg", (0, 20), (120, 120), active=False),
            text("ToolText", "도구 없음", (0, -70), (200, 40), 24, active=False),
            button("ToolBtn", None, (0, 0), (220, 220), page, "WheelsPage.OpenToolEquipPage",
                   color=[1, 1, 1, 0])]
    return node("ToolFrame", [rect(TOOL_FRAME_OUT, (220, 220)), image_component(PLATE),
                              weapons.tool_frame_tween("In", TOOL_FRAME_IN),
                              weapons.tool_frame_tween("Out", TOOL_FRAME_OUT)], kids)


def first_pop_up(page, key):
    out = weapons.first_pop_up(page)
    # The weapons page's explainer with this page's text key.
    info = out["children"][0]["children"][0]["children"][0]
    for comp in info["components"]:
        if comp["type"] == "LocalizedText":
            comp["key"] = key
    return out


def part_page(ctx, key):
    kind = KINDS[key]
    wheels = kind["kind"] == "Wheel"
    page = ctx.page(key)
    content = page + "/Content"
    info = f"{content}/Info"
    brand_pop, brand = weapons.explainer(page, "BrandPopup", "브랜드", f"{key}.BrandDataClose",
                                         "BrandImage", "BrandText", "KMD")
    tool_page = node("ToolEquipPage", [stretch()], [
        button("Close", "닫기", (0, -200), (200, 70), page, f"{key}.CloseToolEquipPage")],
        active=False)
    templates = node("Templates", [rect()],
                     [instance(kind["kind"] + "Item", kind["templates"][0]),
                      instance(kind["kind"] + "PartItem", kind["templates"][1])],
                     active=False)
    preview = node("Preview", [rect(weapons.PREVIEW_POS, (720, 720))],
                   [node("PlayerPoint", [rect((0, -40), (10, 10))])])
    kids = [preview, text("TotalCP", "", (-620, -250), (300, 60), 40, GOLD),
            grid(page, kind["cell"], kind["columns"]), templates, info_panel(page, key, wheels)]
    component = {
        "type": key, "contentsLayout": ref(f"{content}/Grid/Cards"),
        "obj" + kind["kind"] + "Item": ref(f"{content}/Templates/{kind['kind']}Item"),
        "obj" + kind["kind"] + "PartItem": ref(f"{content}/Templates/{kind['kind']}PartItem"),
        "objLimitFrame": ref(f"{info}/LimitFrame"),
        "objMaterialFrame": ref(f"{info}/MaterialFrame"), "objActionBtn": ref(f"{info}/ActionBtn"),
        "upgradeText": ref(f"{info}/ActionBtn/Label"),
        "uiPriceNut": ref(f"{info}/MaterialFrame/PriceNut"),
        "uiPriceStone": ref(f"{info}/MaterialFrame/PriceStone"),
        "uiPricePiece": ref(f"{info}/MaterialFrame/PricePiece"),
        "uiLimitLevel": ref(f"{info}/LimitFrame/LimitLevel"),
        "uiNameText": ref(f"{info}/ItemName"),
        "uiStoneSprite": ref(f"{info}/MaterialFrame/StoneIcon"),
        "uiButton": ref(f"{info}/ActionBtn"),
        "objPlayerPoint": ref(f"{content}/Preview/PlayerPoint"),
        "uiTotalCP": ref(f"{content}/TotalCP"),
        kind["equip_page"]: ref(content),
        "objToolEquipPage": ref(f"{content}/ToolEquipPage"),
        "objBrandPopup": ref(brand), "brandText": ref(f"{brand}/Panel/BrandText"),
        "brandImage": ref(f"{brand}/Panel/BrandImage"),
        "firstPopUp": ref(f"{content}/FirstPopUp")}
    if wheels:
        wheel_pop, wheel = weapons.explainer(page, "WheelPopup", "휠 종류", "WheelsPage.WheelTypeClose",
                                             "WheelImage", "WheelText", "Wheel_Text")
        tool = f"{content}/ToolFrame"
        kids += [wheel_tool_frame(page), wheel_pop]
        component.update({
            "objToolImg": ref(f"{tool}/ToolImg"), "uiToolImg": ref(f"{tool}/ToolImg"),
            "objToolText": ref(f"{tool}/ToolText"), "objWheelPopup": ref(wheel),
            "WheelText": ref(f"{wheel}/Panel/WheelText"),
            "wheelImage": ref(f"{wheel}/Panel/WheelImage")})
        for t in WHEEL_TOOL_TYPES:
            component["img" + t] = PICS + "Tool_" + t
        for kind_name, field in WHEEL_TYPES:
            ctx.link(field, PICS + "WheelType_" + kind_name)
    else:
        slots = f"{content}/ToolSlots"
        kids.append(body_tool_slots(page))
        for n, field in enumerate(["Engine", "Shield", "Trans", "Collecter"]):
            component["obj" + field] = ref(f"{slots}/ToolSlot_{n}/Marker")
            component["ui" + field] = ref(f"{slots}/ToolSlot_{n}/Icon")
    kids += [tool_page, brand_pop, first_pop_up(page, kind["first"])]
    return page_frame(ctx, key, component, kids, title=kind["title"])


def pages(ctx):
    return [part_page(ctx, key) for key in KINDS]


def popups(ctx):
    return []
