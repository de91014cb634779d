"""The weapons page ("WeaponsPage"): the machine preview with its slot buttons and the equip
overlay on the left, the grid of weapon and part cards on the right, the info panel with the
prices of the selected card's next step, the action button, the level-limit and tool frames, the
brand and weapon-type pop-ups, the sell pop-up and the page's first-time explainer.

    Pages/WeaponsPage              WeaponsPage
      Content/Preview/PlayerPoint          the preview anchor (LobbyUI.AssembleMecha builds here)
      Content/Preview/Slots                the slot buttons "WeaponSlot_<key>" (tools/lobby_ui/preview.py)
      Content/Preview/Equip                the equip overlay: CancelFrame, Btns/EquipSlot_<key>, EquipText
      Content/TotalCP                      the machine's total combat power
      Content/Grid/Cards                   the cards (GridLayoutGroup for the cell shape, four
                                           a row; the page's CardGrid builds only the cards in
                                           view plus a line of margin and places them itself)
      Content/Templates/WeaponItem, WeaponPartItem   the hidden card templates the page clones
      Content/Info/...                     ItemName, PriceNut, PriceStone (+StoneIcon),
                                           PricePiece (+PieceIcon), LimitFrame/LimitLevel,
                                           ActionBtn (Label, the action), MaterialFrame,
                                           SellBtn, BrandBtn, WeaponTypeBtn
      Content/ToolFrame/ToolImg, ToolText  the tool frame (tween 0 brings it in, 1 takes it out)
      Content/ToolEquipPage                the tool-link sub-page (filled by its own page)
      Content/BrandPopup, WeaponPopup      the two explainers (Close each)
      Content/SellPop/Panel                SellPrice, SellItemName, SellItemImage, OkBtn, CancelBtn
      Content/FirstPopUp/PopUp/Panel       the first-time explainer (CheckFrame/Check, CloseBtn)

Stable paths for scripts (P = Lobby/Pages/WeaponsPage/Content):
    Lobby/LeftSideBar/WeaponTap            opens the page
    P/Grid/Cards/<n>                       the n-th card (0 first); its own button selects it
    P/Grid/Cards/<n>/EquipBtn, ReleaseBtn  the selected card's equip and release buttons
    P/Info/ActionBtn                       upgrade or make
    P/Preview/Equip/Btns/EquipSlot_<key>   equips the selected weapon in slot <key>
    P/Preview/Slots/WeaponSlot_<key>       selects the weapon of slot <key>
    P/Info/SellBtn, P/SellPop/Panel/OkBtn  sells the selected weapon
    P/FirstPopUp/PopUp/Panel/CloseBtn      closes the first-time explainer
Cards are named by their place in the grid ("0", "1", ...): the grid renames its clones as they
scroll in, so a script taps by position as the player does; a card far down the list exists once
the list is scrolled to it (the page's own operations scroll to a card they need).
"""

from lobby_ui import cards
from lobby_ui import preview as slot_module
from lobby_ui.common import (BUTTON, DIM, GOLD, LEFT, PANEL, PLATE, WHITE, button, image,
                             image_component, instance, node, page_frame, rect, ref, stretch,
                             text)

KEY = "WeaponsPage"
STONE_ICON = "ItemImage/RewardItem/IT_GreenStone_001"
TOOL_TYPES = ["Knife", "Fuel", "Bomb", "Rocket", "Bullet", "Energy"]
BRANDS = ["KMD", "IMT", "288", "SVH"]
WEAPON_TYPES = [("Pistol", "imgPistol"), ("MachineGun", "imgMachinGun"), ("Sniper", "imgSniper"),
                ("Missile", "imgMissile"), ("GuidedMissile", "imgGuidedMissile"),
                ("HighAngleCannon", "imgHighAngleCannon"), ("Melee", "imgMelee"),
                ("FlameThrower", "imgFlameThrower"), ("Laser", "imgLaser")]

GRID_POS = (330, 10)   # the top stays clear of the page title
GRID_SIZE = (980, 660)
GRID_PADDING = 16
GRID_SPACING = 16
PREVIEW_POS = (-520, 60)
INFO_POS = (330, -400)
RED = [0.85, 0.2, 0.2, 1]


def localized(name, key, pos, size, font, color=WHITE, anchor=None):
    comps = [rect(pos, size) if anchor is None else rect(pos, size, anchor),
             {"type": "Text", "text": "", "fontSize": font, "color": list(color),
              "alignment": "MiddleCenter", "raycastTarget": False},
             {"type": "LocalizedText", "key": key}]
    return node(name, comps)


TOOL_FRAME_IN = (-300, -400)
TOOL_FRAME_OUT = (-300, -760)   # below the screen's edge


def tool_frame_tween(name, pos):
    return {"type": "TweenAnimation", "animationType": "LocalMove", "duration": 0.25,
            "endValueV3": [pos[0], pos[1], 0], "autoPlay": False, "id": name}


def grid(page):
    cards = f"{page}/Content/Grid/Cards"
    layout = {"type": "GridLayoutGroup",
              "padding": {"left": GRID_PADDING, "right": GRID_PADDING, "top": GRID_PADDING,
                          "bottom": GRID_PADDING},
              "spacing": [GRID_SPACING, GRID_SPACING], "cellSize": [108, 180],
              "constraint": "FixedColumnCount", "constraintCount": 4}
    content = node("Cards", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                              "anchoredPosition": [0, 0], "sizeDelta": [0, GRID_SIZE[1]],
                              "pivot": [0.5, 1]}, layout,
                             {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    return node("Grid", [rect(GRID_POS, GRID_SIZE), image_component(PLATE), {"type": "RectMask2D"},
                         {"type": "ScrollRect", "content": ref(cards), "horizontal": False,
                          "vertical": True, "movementType": "Clamped"}], [content]), cards


def templates_holder():
    """The hidden card templates; the page clones them into the grid."""
    kids = [instance("WeaponItem", cards.WEAPON_ITEM),
            instance("WeaponPartItem", cards.WEAPON_PART_ITEM)]
    return node("Templates", [rect()], kids, active=False)


def preview(page):
    path = f"{page}/Content/Preview"
    equip = f"{path}/Equip"
    slots = node("Slots", [rect(size=(720, 720)), {"type": "ButtonSelecterGroup"}],
                 slot_module.slot_buttons(f"{path}/Slots"))
    # The overlay's object stays active so that it sets its buttons up with the page; its three
    # parts start hidden.
    cancel = button("CancelFrame", None, (0, 0), (720, 720), page, "WeaponsPage.EquipCheckCancel",
                    color=DIM, active=False)
    btns = node("Btns", [rect(size=(720, 720))], slot_module.equip_buttons(f"{equip}/Btns"),
                active=False)
    prompt = text("EquipText", "장착할 위치를 선택하세요", (0, 330), (700, 60), 32, GOLD,
                  active=False)
    overlay = node("Equip", [rect(size=(720, 720)),
                             {"type": "EquipSelecterGroup", "objCancelFrame": ref(f"{equip}/CancelFrame"),
                              "objBtns": ref(f"{equip}/Btns"),
                              "objEquipText": ref(f"{equip}/EquipText")}],
                   [cancel, btns, prompt])
    kids = [node("PlayerPoint", [rect((0, -40), (10, 10))]), slots, overlay]
    return node("Preview", [rect(PREVIEW_POS, (720, 720))], kids)


def info_panel(page):
    info = f"{page}/Content/Info"
    limit = node("LimitFrame", [rect((-300, 110), (300, 50)), image_component(RED)],
                 [text("Caption", "필요 레벨", (-60, 0), (160, 44), 24),
                  text("LimitLevel", "", (90, 0), (100, 44), 26)], active=False)
    action = node("ActionBtn", [rect((380, -10), (220, 100)), image_component(BUTTON, raycast=True),
                                {"type": "Button", "onClick": [
                                    {"target": ref(page), "method": "WeaponsPage.UpgradeWeapon"}]}],
                  [localized("Label", "Reinforce_Text", (0, 0), (220, 100), 32)], active=False)
    material = node("MaterialFrame", [rect((-60, -10), (600, 130)), image_component(PLATE)], [
        image("NutIcon", (-260, 40), (40, 40), sprite="ItemImage/RewardItem/IT_Nut_001"),
        text("PriceNut", "0 / 0", (-80, 40), (300, 40), 26, align="MiddleLeft"),
        image("StoneIcon", (-260, -10), (40, 40), sprite=STONE_ICON),
        text("PriceStone", "0 / 0", (-80, -10), (300, 40), 26, align="MiddleLeft"),
        image("PieceIcon", (-260, -60), (40, 40)),
        text("PricePiece", "0 / 0", (-80, -60), (300, 40), 26, align="MiddleLeft")],
        active=False)
    kids = [text("ItemName", "", (-240, 80), (440, 50), 32, GOLD, align="MiddleLeft"), limit,
            material, action,
            button("SellBtn", "판매", (380, 80), (160, 60), page, "WeaponsPage.SellPopUpBtn"),
            button("BrandBtn", "브랜드", (120, 80), (140, 50), page, "WeaponsPage.BrandDataPop",
                   font=24),
            button("WeaponTypeBtn", "종류", (-40, 80), (140, 50), page,
                   "WeaponsPage.WeaponTypePop", font=24)]
    return node("Info", [rect(INFO_POS, (980, 240)), image_component(PANEL)], kids)


def tool_frame(page):
    path = f"{page}/Content/ToolFrame"
    kids = [image("ToolImg", (0, 20), (120, 120), active=False),
            text("ToolText", "도구 없음", (0, -70), (200, 40), 24, active=False)]
    return node("ToolFrame", [rect(TOOL_FRAME_OUT, (220, 220)), image_component(PLATE),
                              tool_frame_tween("In", TOOL_FRAME_IN),
                              tool_frame_tween("Out", TOOL_FRAME_OUT)], kids), path


def explainer(page, name, caption, close, value_image, value_text, key):
    path = f"{page}/Content/{name}"
    return node(name, [stretch(), image_component(DIM, raycast=True)], [
        node("Panel", [rect(size=(700, 420)), image_component(PANEL)], [
            text("Title", caption, (0, 160), (600, 60), 34, GOLD),
            image(value_image, (0, 40), (140, 140)),
            localized(value_text, key, (0, -90), (600, 60), 30),
            button("Close", "닫기", (0, -170), (200, 60), page, close)])], active=False), path


def sell_pop(page):
    panel = node("Panel", [rect(size=(700, 480)), image_component(PANEL)], [
        text("Title", "판매", (0, 190), (600, 60), 36, GOLD),
        image("SellItemImage", (0, 70), (140, 140)),
        text("SellItemName", "", (0, -30), (600, 50), 30),
        text("SellPrice", "", (0, -90), (600, 50), 30, GOLD),
        button("OkBtn", "판매", (-130, -180), (220, 70), page, "WeaponsPage.SellBtn"),
        button("CancelBtn", "취소", (130, -180), (220, 70), page, "WeaponsPage.SellClosePop")])
    return node("SellPop", [stretch(), image_component(DIM, raycast=True)], [panel], active=False)


def first_pop_up(page):
    path = f"{page}/Content/FirstPopUp"
    popup = node("PopUp", [stretch(), image_component(DIM, raycast=True)], [
        node("Panel", [rect(size=(900, 520)), image_component(PANEL)], [
            localized("InfoText", "expop_weapon", (0, 60), (800, 300), 30),
            node("CheckFrame", [rect((-200, -160), (60, 60)), image_component(PLATE, raycast=True),
                                {"type": "Button", "onClick": [
                                    {"target": ref(path), "method": "FirstPopUp.NotLookCheckBtn"}]}],
                 [image("Check", size=(44, 44), color=GOLD, active=False),
                  text("Caption", "다시 보지 않기", (170, 0), (260, 50), 26, anchor=LEFT)]),
            button("CloseBtn", "닫기", (300, -160), (180, 70), path, "FirstPopUp.ClosePopUp")])],
        active=False)
    comp = {"type": "FirstPopUp", "objPopUp": ref(f"{path}/PopUp"),
            "objCheckFrame": ref(f"{path}/PopUp/Panel/CheckFrame"),
            "objCheck": ref(f"{path}/PopUp/Panel/CheckFrame/Check"),
            "infoText": ref(f"{path}/PopUp/Panel/InfoText")}
    return node("FirstPopUp", [stretch(), comp], [popup])


def weapons_page(ctx):
    page = ctx.page(KEY)
    content = page + "/Content"
    grid_node, _ = grid(page)
    tool_node, tool = tool_frame(page)
    brand_pop, brand = explainer(page, "BrandPopup", "브랜드", "WeaponsPage.BrandDataClose",
                                 "BrandImage", "BrandText", "KMD")
    weapon_pop, weapon = explainer(page, "WeaponPopup", "무기 종류", "WeaponsPage.WeaponTypeClose",
                                   "WeaponImage", "WeaponText", "Pistol_Text")
    tool_page = node("ToolEquipPage", [stretch(), image_component(DIM, raycast=True)], [
        text("Text", "준비 중입니다", size=(600, 80), font=36),
        button("Close", "닫기", (0, -200), (200, 70), page, "WeaponsPage.CloseToolEquipPage")],
        active=False)
    kids = [preview(page), text("TotalCP", "", (-620, -360), (300, 60), 40, GOLD), grid_node,
            templates_holder(), info_panel(page), tool_node, tool_page, brand_pop, weapon_pop,
            sell_pop(page), first_pop_up(page)]
    info = f"{content}/Info"
    pics = "UI/Equipment/"
    component = {
        "type": "WeaponsPage", "contentsLayout": ref(f"{content}/Grid/Cards"),
        "uiItemName": ref(f"{info}/ItemName"),
        "uiPriceNut": ref(f"{info}/MaterialFrame/PriceNut"),
        "uiPriceStone": ref(f"{info}/MaterialFrame/PriceStone"),
        "uiPricePiece": ref(f"{info}/MaterialFrame/PricePiece"),
        "uiStoneSprite": ref(f"{info}/MaterialFrame/StoneIcon"),
        "uiPieceSprite": ref(f"{info}/MaterialFrame/PieceIcon"),
        "objLimitFrame": ref(f"{info}/LimitFrame"),
        "uiLimitLevel": ref(f"{info}/LimitFrame/LimitLevel"),
        "objActionBtn": ref(f"{info}/ActionBtn"), "objMaterialFrame": ref(f"{info}/MaterialFrame"),
        "upgradeText": ref(f"{info}/ActionBtn/Label"), "uiButton": ref(f"{info}/ActionBtn"),
        "uiTotalCP": ref(f"{content}/TotalCP"),
        "objPlayerPoint": ref(f"{content}/Preview/PlayerPoint"),
        "selecterGroup": ref(f"{content}/Preview/Slots"),
        "equipGroup": ref(f"{content}/Preview/Equip"),
        "objWeaponEquipPage": ref(content), "objToolEquipPage": ref(f"{content}/ToolEquipPage"),
        "objToolImg": ref(f"{tool}/ToolImg"), "uiToolImg": ref(f"{tool}/ToolImg"),
        "objToolText": ref(f"{tool}/ToolText"),
        "objBrandPopup": ref(brand), "objWeaponPopup": ref(weapon),
        "brandText": ref(f"{brand}/Panel/BrandText"), "brandImage": ref(f"{brand}/Panel/BrandImage"),
        "weaponText": ref(f"{weapon}/Panel/WeaponText"),
        "weaponImage": ref(f"{weapon}/Panel/WeaponImage"),
        "objSellPop": ref(f"{content}/SellPop"),
        "uiSellPrice": ref(f"{content}/SellPop/Panel/SellPrice"),
        "uiSellItemName": ref(f"{content}/SellPop/Panel/SellItemName"),
        "uiSellItemImage": ref(f"{content}/SellPop/Panel/SellItemImage"),
        "firstPopUp": ref(f"{content}/FirstPopUp")}
    for t in TOOL_TYPES:
        component["img" + t] = pics + "Tool_" + t
    for b in BRANDS:
        component["img" + b] = pics + "Emblem_" + b
    component["objWeaponItem"] = ref(f"{content}/Templates/WeaponItem")
    component["objWeaponPartItem"] = ref(f"{content}/Templates/WeaponPartItem")
    # The lobby's brand and weapon-type pictures the pop-ups show.
    for b in BRANDS:
        ctx.link("img" + b, pics + "Emblem_" + b)
    for kind, field in WEAPON_TYPES:
        ctx.link(field, pics + "WeaponType_" + kind)
    return page_frame(ctx, KEY, component, kids, title="무기")


def pages(ctx):
    return [weapons_page(ctx)]


def popups(ctx):
    return []
