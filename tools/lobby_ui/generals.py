"""The generals page ("GeneralPage"): the machine's two general slots on the left (the skill icon
of the general in each, and a marker when the selected general is that one), the list of general
cards on the right (one a row), the info panel with the price of the selected card's next step,
the make/upgrade button and the level-limit notice, the slot chooser and the page's first-time
explainer. The illustration pop-up (tools/lobby_ui/making.py) gets its close button bound here.

    Pages/GeneralPage              GeneralPage
      Content/Slots/SlotL, SlotR           the slot icons (SetSelectSide 0 and 1), each with Skill
                                           (the general's skill icon) and Select (the marker)
      Content/Grid/Cards                   the cards (GridLayoutGroup, one a row)
      Content/Templates/GeneralItem        the hidden card template the page clones
      Content/Info/...                     LimitFrame/LimitLevel, MaterialFrame (PriceNut,
                                           PricePiece), ActionBtn (Label, make or upgrade)
      Content/EquipFrame/Panel             the slot chooser: LeftBtn, RightBtn, CancelBtn
      Content/FirstPopUp/PopUp/Panel       the first-time explainer (CheckFrame/Check, CloseBtn)

Stable paths for scripts (P = Lobby/Pages/GeneralPage/Content):
    Lobby/LeftSideBar/GeneralTap           opens the page
    P/Grid/Cards/<n>                       the n-th card (0 first); its own button selects it
    P/Grid/Cards/<n>/EquipBtn, ReleaseBtn  the selected card's equip and release buttons
    P/Grid/Cards/<n>/IllustBtn, StatusBtn  its illustration and status buttons
    P/Info/ActionBtn                       make or upgrade
    P/EquipFrame/Panel/LeftBtn, RightBtn   seat the selected general in the left or right slot
    P/EquipFrame/Panel/CancelBtn           closes the chooser
    P/Slots/SlotL, P/Slots/SlotR           select the general of that slot
    P/FirstPopUp/PopUp/Panel/CloseBtn      closes the first-time explainer
    Lobby/Popups/IllustPop/Panel/Close     closes the illustration
Cards are named by their place in the list after each build ("0", "1", ...): the page renames
its clones, so a script taps by position as the player does.
"""

from lobby_ui import cards
from lobby_ui import making
from lobby_ui.common import (DIM, GOLD, PANEL, PLATE, WHITE, button, image, image_component,
                             instance, node, page_frame, rect, ref, set_button, stretch, text)
from lobby_ui.weapons import first_pop_up, localized

KEY = "GeneralPage"
NUT_ICON = "ItemImage/RewardItem/IT_Nut_001"
PIECE_ICON = "UI/Equipment/Frame_Piece"

CARD_SIZE = (429, 119)  # the general card template (tools/lobby_ui/cards.py)
GRID_PADDING = 16
SCROLL_BAR = 20
# One column whose cell is the card template's size: the page's cell rule takes the paddings and
# the bar off the grid's width.
GRID_SIZE = (CARD_SIZE[0] + 2 * GRID_PADDING + SCROLL_BAR, 720)
GRID_POS = (380, -20)   # the top stays clear of the page title
SLOTS_POS = (-330, 80)
SLOT_SIZE = 240
INFO_POS = (-330, -300)   # under the slots
INFO_SIZE = (680, 200)
RED = [0.85, 0.2, 0.2, 1]


def grid(page):
    cards_path = f"{page}/Content/Grid/Cards"
    # The page sets the cell size from the grid's width (one column) when it first shows.
    layout = {"type": "GridLayoutGroup",
              "padding": {"left": GRID_PADDING, "right": GRID_PADDING, "top": GRID_PADDING,
                          "bottom": GRID_PADDING},
              "spacing": [0, 12], "cellSize": list(CARD_SIZE),
              "constraint": "FixedColumnCount", "constraintCount": 1}
    content = node("Cards", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                              "anchoredPosition": [0, 0], "sizeDelta": [0, GRID_SIZE[1]],
                              "pivot": [0.5, 1]}, layout,
                             {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    return node("Grid", [rect(GRID_POS, GRID_SIZE), image_component(PLATE), {"type": "RectMask2D"},
                         {"type": "ScrollRect", "content": ref(cards_path), "horizontal": False,
                          "vertical": True, "movementType": "Clamped"}], [content])


def slot_icon(page, name, side, x, caption):
    inner = SLOT_SIZE - 40
    return button(name, None, (x, 0), (SLOT_SIZE, SLOT_SIZE), page, "GeneralPage.SetSelectSide",
                  side, color=PLATE, children=[
                      image("Select", size=(SLOT_SIZE + 16, SLOT_SIZE + 16), color=GOLD,
                            active=False),
                      image("Back", size=(inner, inner), color=[0.1, 0.12, 0.16, 1]),
                      image("Skill", size=(inner, inner), active=False),
                      text("Caption", caption, (0, -SLOT_SIZE / 2 - 30), (SLOT_SIZE, 44), 28)])


def slots(page):
    half = SLOT_SIZE / 2 + 30
    kids = [text("Title", "장착 장군", (0, SLOT_SIZE / 2 + 50), (500, 50), 32, GOLD),
            slot_icon(page, "SlotL", 0, -half, "왼쪽"),
            slot_icon(page, "SlotR", 1, half, "오른쪽")]
    return node("Slots", [rect(SLOTS_POS, (2 * SLOT_SIZE + 60, SLOT_SIZE + 160))], kids)


def equip_frame(page):
    panel = node("Panel", [rect(size=(760, 360)), image_component(PANEL)], [
        text("EquipText", "장착할 위치를 선택하세요", (0, 110), (700, 60), 32, GOLD),
        button("LeftBtn", "왼쪽", (-170, 0), (280, 100), page, "GeneralPage.EquipCheck", 0),
        button("RightBtn", "오른쪽", (170, 0), (280, 100), page, "GeneralPage.EquipCheck", 1),
        button("CancelBtn", "취소", (0, -120), (220, 70), page, "GeneralPage.EquipCheckCancel",
               color=PLATE)])
    return node("EquipFrame", [stretch(), image_component(DIM, raycast=True)], [panel],
                active=False)


def info_panel(page):
    info = f"{page}/Content/Info"
    limit = node("LimitFrame", [rect((-250, 70), (300, 50)), image_component(RED)],
                 [text("Caption", "필요 레벨", (-60, 0), (160, 44), 24),
                  text("LimitLevel", "", (90, 0), (100, 44), 26)], active=False)
    action = node("ActionBtn", [rect((220, -10), (220, 100)),
                                image_component(WHITE, raycast=True),
                                {"type": "Button", "onClick": [
                                    {"target": ref(page), "method": "GeneralPage.UpgradeGeneral"}]}],
                  [localized("Label", "Reinforce_Text", (0, 0), (220, 100), 32)], active=False)
    material = node("MaterialFrame", [rect((-120, -20), (400, 110)), image_component(PLATE)], [
        image("NutIcon", (-160, 25), (40, 40), sprite=NUT_ICON),
        text("PriceNut", "0 / 0", (30, 25), (300, 40), 26, align="MiddleLeft"),
        image("PieceIcon", (-160, -25), (40, 40), sprite=PIECE_ICON),
        text("PricePiece", "0 / 0", (30, -25), (300, 40), 26, align="MiddleLeft")],
        active=False)
    return node("Info", [rect(INFO_POS, INFO_SIZE), image_component(PANEL)],
                [limit, material, action]), info


def general_page(ctx):
    page = ctx.page(KEY)
    content = page + "/Content"
    info_node, info = info_panel(page)
    templates = node("Templates", [rect()], [instance("GeneralItem", cards.GENERAL_ITEM)],
                     active=False)
    kids = [slots(page), grid(page), templates, info_node, equip_frame(page),
            first_pop_up(page)]
    component = {
        "type": "GeneralPage", "contentsLayout": ref(f"{content}/Grid/Cards"),
        "objGeneralItem": ref(f"{content}/Templates/GeneralItem"),
        "objLimitFrame": ref(f"{info}/LimitFrame"),
        "objMaterialFrame": ref(f"{info}/MaterialFrame"),
        "objActionBtn": ref(f"{info}/ActionBtn"),
        "objEquipFrame": ref(f"{content}/EquipFrame"),
        "upgradeText": ref(f"{info}/ActionBtn/Label"),
        "uiPriceNut": ref(f"{info}/MaterialFrame/PriceNut"),
        "uiPricePiece": ref(f"{info}/MaterialFrame/PricePiece"),
        "uiLimitLevel": ref(f"{info}/LimitFrame/LimitLevel"),
        "uiButton": ref(f"{info}/ActionBtn"),
        "objGeneralSkillL": ref(f"{content}/Slots/SlotL/Skill"),
        "objGeneralSkillR": ref(f"{content}/Slots/SlotR/Skill"),
        "objGeneralSelectL": ref(f"{content}/Slots/SlotL/Select"),
        "objGeneralSelectR": ref(f"{content}/Slots/SlotR/Select"),
        "objillustPop": ref(ctx.popup(making.ILLUST)),
        "firstPopUp": ref(f"{content}/FirstPopUp")}
    return page_frame(ctx, KEY, component, kids, title="장군")


def pages(ctx):
    return [general_page(ctx)]


def popups(ctx):
    return []


def extend(ctx, pages, popups):
    """The illustration pop-up's close button stops its gestures through the page."""
    for popup in popups:
        if popup["name"] == making.ILLUST:
            popup.setdefault("overrides", []).append(
                set_button("Panel/Close", ctx.page(KEY), "GeneralPage.IllustClose"))
