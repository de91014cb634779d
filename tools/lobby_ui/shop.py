"""The shop page ("ShopPage") and its buy pop-up ("BuyPop").

Four top tabs, each with its panel and highlight mark: 0 the free ad offers, 1 goods (four
sub-tabs: packs, star candy, nuts and stones, cans), 2 gacha (three sub-tabs: the general pool,
the equipment pools for star candy, the brands' nut pools), 3 mileage goods. Every product tile comes from
TILES below (one row per tile: its ShopItemData key, goods kind, product code, amount, price and
sub-panel); the one-time packs, the subscription and the two repeatable packs start hidden (the
page shows those still for sale). Each gacha pool has a box with its one-draw and eleven-draw
buttons (a CouponCheck keeps their price labels) and a rate button; each gacha sub-panel is a
vertical scroll view of its boxes. The equipment sub-panel puts the tool pool alone in its middle
row, between the brands' star pools: the list's middle scroll position shows it whole and
centred, which is where the lobby tutorial scrolls for the new player's free tool draw.

    Pages/ShopPage                       ShopPage
      Content/Tabs/Tab<i>                  top tab buttons (ShopPage.SetListButtonValue i)
      Content/Tabs/Tab<i>/Check            the tab's highlight mark (objCheckList)
      Content/List<i>                      the tab's panel (objShopList)
      Content/List1/SubTabs/Sub<j>         goods sub-tab toggles (stuffToggleList)
      Content/List1/Detail<j>/<key>        goods sub-panels (objStuffDetail) with their tiles
      Content/List2/SubTabs/Sub<j>         gacha sub-tab toggles (gachaToggleList)
      Content/List2/Detail<j>              gacha sub-panels (objGachaDetail), each a ScrollRect
      Content/List2/Detail<j>/Pools/<pool>   the scrolled list of its pool boxes
      Content/List0/<key>                  the two ad offers, CanAdsTimer and StoneAdsTimer
      Content/List3/<key>                  mileage goods
      Content/Mileage/Value                the mileage balance (uiMileage)
      Content/RestoreBtn                   restore purchases (hidden: nothing shows it)
    Popups/BuyPop                        BuyPop: Panel/Content/Icon, Name, Detail, LimitText,
                                         CountText, BuyBtn, CancelBtn; Panel/Close

Stable paths for scripts (P = Lobby/Pages/ShopPage/Content):
    Lobby/LeftSideBar/ShopTap              opens the page
    P/Tabs/Tab<i>                          top tab i (0 free, 1 goods, 2 gacha, 3 mileage)
    P/List1/SubTabs/Sub<j>                 goods sub-tab j (0 packs, 1 star candy, 2 nuts and
                                           stones, 3 cans)
    P/List1/Detail<j>/<key>                a goods tile by its key ("starcandy_42", "Nut_1",
                                           "Stone_KMD", "Can", "qv_need_pack", ...)
    P/List0/Ads_Can, P/List0/Ads_Stone     the two ad offers
    P/List3/Challenge, P/List3/Mileage_Green ...   mileage goods
    P/List2/SubTabs/Sub<j>                 gacha sub-tab j (0 general, 1 equipment: the brand
                                           star pools and the tool pool, 2 brand nut pools)
    P/List2/Detail<j>/Pools/<pool>/Each, Group, Rate   a pool's one-draw, eleven-draw and rate
                                           buttons; pools "General" (j 0), "KMD_Star",
                                           "IMT_Star", "Tool", "288_Star", "SVH_Star" (j 1),
                                           "KMD_Nut", ... (j 2); below the first row of a list,
                                           drag the list (P/List2/Detail<j>) to bring a box in
    Lobby/Popups/BuyPop/Panel/Content/BuyBtn       buys the pressed tile's product
    Lobby/Popups/BuyPop/Panel/Close                closes the pop-up
"""

from lobby_ui.common import (BUTTON, BUTTON_DIM, GOLD, PANEL, PLATE, WHITE, button, call, image,
                             image_component, node, page_frame, popup_frame, rect, ref, text)

KEY = "ShopPage"
POP = "BuyPop"
ICONS = "ItemImage/RewardItem/"

# Goods kinds (EShopItemType).
STAR_CANDY, NUT, GREEN, RED, YELLOW, PURPLE, CAN, MILEAGE, TOOL, PACK = range(10)

# Where a tile sits: ("List", i) a top tab's panel, ("Detail", j) a goods sub-panel.
FREE, MILEAGE_TAB = ("List", 0), ("List", 3)
PACKS, CANDY, STUFF, CANS = (("Detail", j) for j in range(4))

# key, goods kind, product code, amount, price (star candy, or mileage), panel.
TILES = [
    ("qv_starter_pack", PACK, "qv_starter_pack", 1, 0, PACKS),
    ("qv_low_pack", PACK, "qv_low_pack", 1, 0, PACKS),
    ("qv_middle_pack", PACK, "qv_middle_pack", 1, 0, PACKS),
    ("qv_high_pack", PACK, "qv_high_pack", 1, 0, PACKS),
    ("qv_need_pack", PACK, "qv_need_pack", 1, 0, PACKS),
    ("qv_hurry_pack", PACK, "qv_hurry_pack", 1, 0, PACKS),
    ("qv_warhorn_subscribe", PACK, "qv_warhorn_subscribe", 1, 0, PACKS),
    ("starcandy_42", STAR_CANDY, "starcandy_42", 42, 0, CANDY),
    ("starcandy_185", STAR_CANDY, "starcandy_185", 185, 0, CANDY),
    ("starcandy_290", STAR_CANDY, "starcandy_290", 290, 0, CANDY),
    ("starcandy_690", STAR_CANDY, "starcandy_690", 690, 0, CANDY),
    ("starcandy_1290", STAR_CANDY, "starcandy_1290", 1290, 0, CANDY),
    ("starcandy_2760", STAR_CANDY, "starcandy_2760", 2760, 0, CANDY),
    ("starcandy_3810", STAR_CANDY, "starcandy_3810", 3810, 0, CANDY),
    ("starcandy_5120", STAR_CANDY, "starcandy_5120", 5120, 0, CANDY),
    ("Nut_1", NUT, "", 10000, 100, STUFF),
    ("Nut_2", NUT, "", 55000, 500, STUFF),
    ("Nut_3", NUT, "", 120000, 1000, STUFF),
    ("Stone_KMD", GREEN, "", 300, 300, STUFF),
    ("Stone_IMT", RED, "", 300, 300, STUFF),
    ("Stone_288", YELLOW, "", 300, 300, STUFF),
    ("Stone_SVH", PURPLE, "", 300, 300, STUFF),
    ("Can", CAN, "", 10, 50, CANS),
    ("Ads_Can", CAN, "Ads_Can", 15, 0, FREE),
    ("Ads_Stone", PACK, "", 50, 0, FREE),
    ("Challenge", MILEAGE, "Challenge", 1, 100, MILEAGE_TAB),
    ("Mileage_Green", MILEAGE, "Green", 100, 50, MILEAGE_TAB),
    ("Mileage_Red", MILEAGE, "Red", 100, 50, MILEAGE_TAB),
    ("Mileage_Yellow", MILEAGE, "Yellow", 100, 50, MILEAGE_TAB),
    ("Mileage_Purple", MILEAGE, "Purple", 100, 50, MILEAGE_TAB),
]

# The offer tiles the page shows while they can still be bought (hidden at start).
OFFERS = {"objWarhorn": "qv_warhorn_subscribe", "objStarterPack": "qv_starter_pack",
          "objLowPack": "qv_low_pack", "objMiddlePack": "qv_middle_pack",
          "objHighPack": "qv_high_pack", "objNeedPack": "qv_need_pack",
          "objHurryPack": "qv_hurry_pack"}

TOP_TABS = ["무료", "상품", "뽑기", "마일리지"]
STUFF_TABS = ["패키지", "별사탕", "너트·강화석", "캔"]
GACHA_TABS = ["장군", "장비", "너트"]

# Gacha pools: box name, caption, EGachaType, one-draw type, eleven-draw type.
POOLS = [
    ("General", "장군 뽑기", 0, 1, 2), ("Tool", "도구 뽑기", 1, 4, 5),
    ("KMD_Star", "KMD 뽑기", 3, 10, 11), ("IMT_Star", "IMT 뽑기", 5, 13, 14),
    ("288_Star", "288 뽑기", 7, 16, 17), ("SVH_Star", "SVH 뽑기", 9, 19, 20),
    ("KMD_Nut", "KMD 너트 뽑기", 2, 9, 21), ("IMT_Nut", "IMT 너트 뽑기", 4, 12, 22),
    ("288_Nut", "288 너트 뽑기", 6, 15, 23), ("SVH_Nut", "SVH 너트 뽑기", 8, 18, 24),
]
# Each gacha sub-panel's rows of boxes, top to bottom, each row centred. The tool pool has the
# equipment list's middle row to itself (see the module's note).
GACHA_ROWS = [
    [["General"]],
    [["KMD_Star", "IMT_Star"], ["Tool"], ["288_Star", "SVH_Star"]],
    [["KMD_Nut", "IMT_Nut"], ["288_Nut", "SVH_Nut"]],
]
TOOL_POOL = "Tool"
STAR_ICON = ICONS + "IT_StarCandy_001"
NUT_ICON = ICONS + "IT_Nut_001"

# The draw animation and the rate pop-up are the gacha module's objects, found by name once every
# module's objects are in (see extend); without them the fields stay empty and the rate buttons
# call nothing. The rate buttons call the page (a hidden pop-up takes no bound call).
GACHA_REACTION = "GachaReaction"
RATE_POP = "GachaProbabilityPop"
RATE_OPEN = "ShopPage.OpenRatePop"

PANEL_POS = (110, -130)
PANEL_SIZE = (1560, 720)
TILE = (250, 300)
TILE_STEP = (280, 330)
TILES_PER_ROW = 5
SUB_TABS_Y = 310
DETAIL_POS = (0, -40)
DETAIL_SIZE = (1500, 620)
BOX = (700, 280)
BOX_STEP = (740, 300)
LIST_PAD = 20  # above the first row of a gacha list and below its last
RED_MARK = [0.9, 0.3, 0.25, 1]


def shop_text():
    """The shop item texts (tools/content_text.py), for the tiles' names and pictures."""
    import content_text
    return content_text.SHOP_TEXT


def tile(path, key, kind, code, value, price, pos, active):
    """A product tile at `path`; its button calls its own ShopItem."""
    path_icon = ICONS + shop_text()[key][0]
    name = shop_text()[key][1][0]
    if kind == MILEAGE:
        price_text = f"마일리지 {price}"
    elif price:
        price_text = f"별사탕 {price:,}"
    elif kind in (STAR_CANDY, PACK) and code:
        price_text = "구매"
    else:
        price_text = "광고 보기"
    amount = f"{value:,}" if kind not in (PACK,) else ""
    pop = f"Lobby/Popups/{POP}/Panel/Content"
    component = {"type": "ShopItem", "key": key, "productCode": code, "eShopItemType": kind,
                 "value": value, "useCandy": price, "objBuyPop": ref(f"Lobby/Popups/{POP}"),
                 "itemImage": ref(pop + "/Icon"), "itemNameText": ref(pop + "/Name"),
                 "itemDetailText": ref(pop + "/Detail")}
    return node(key, [rect(pos, TILE), image_component(PLATE, raycast=True),
                      {"type": "Button", "onClick": [call(path, "ShopItem.PurchaseOpenPop")]},
                      component], [
        image("Icon", (0, 40), (150, 150), WHITE, path_icon),
        text("Name", name, (0, -60), (240, 40), 24),
        text("Amount", amount, (0, 100), (240, 36), 24, GOLD),
        node("Price", [rect((0, -115), (210, 50)), image_component(BUTTON)],
             [text("Text", price_text, size=(210, 50), font=24)]),
    ], active=active)


def tile_pos(i):
    col, row = i % TILES_PER_ROW, i // TILES_PER_ROW
    x0 = -TILE_STEP[0] * (TILES_PER_ROW - 1) / 2
    return (x0 + col * TILE_STEP[0], 130 - row * TILE_STEP[1])


def tiles_in(parent_path, where):
    hidden = set(OFFERS.values())
    rows = [t for t in TILES if t[5] == where]
    return [tile(f"{parent_path}/{key}", key, kind, code, value, price, tile_pos(i),
                 key not in hidden)
            for i, (key, kind, code, value, price, _) in enumerate(rows)]


def top_tabs(page, content):
    kids = []
    for i, caption in enumerate(TOP_TABS):
        mark = node("Check", [rect((0, -40), (240, 8)), image_component(GOLD)], active=False)
        kids.append(button(f"Tab{i}", caption, (-640 + 290 * i, 0), (260, 80), page,
                           "ShopPage.SetListButtonValue", i, children=[mark]))
    return node("Tabs", [rect((110, 320), (1560, 90))], kids)


def sub_tabs(path, captions):
    kids = []
    for j, caption in enumerate(captions):
        me = f"{path}/Sub{j}"
        kids.append(node(f"Sub{j}", [
            rect((-500 + 260 * j, 0), (240, 64)), image_component(BUTTON_DIM, raycast=True),
            {"type": "Toggle", "isOn": j == 0, "graphic": ref(me + "/Mark"), "group": ref(path)}],
            [text("Text", caption, size=(240, 64), font=26),
             node("Mark", [rect((0, -28), (220, 6)), image_component(GOLD)])]))
    return node("SubTabs", [rect((0, SUB_TABS_Y), (1500, 70)), {"type": "ToggleGroup"}], kids)


def panel(name, kids, active=False):
    return node(name, [rect(PANEL_POS, PANEL_SIZE), image_component(PANEL, raycast=True)], kids,
                active=active)


def detail(name, kids, active, grid=False):
    """A sub-panel; with `grid` its tiles are laid out in rows, hidden tiles leaving no gap."""
    comps = [rect(DETAIL_POS, DETAIL_SIZE)]
    if grid:
        comps.append({"type": "GridLayoutGroup", "cellSize": list(TILE),
                      "spacing": [TILE_STEP[0] - TILE[0], TILE_STEP[1] - TILE[1]],
                      "constraint": "FixedColumnCount", "constraintCount": TILES_PER_ROW,
                      "childAlignment": "UpperCenter", "padding": {"top": 20}})
    return node(name, comps, kids, active=active)


def rate_number(gacha_type):
    """The rate pop-up's number of a pool: 1 general, 3 tool, 6 to 13 the brand pools."""
    return {0: 1, 1: 3}.get(gacha_type, gacha_type + 4)


def pool_box(page, path, name, caption, gacha_type, one, eleven, pos, anchor):
    nut = gacha_type in (2, 4, 6, 8)
    icon = NUT_ICON if nut else STAR_ICON
    each_price, group_price = ("10,000", "100,000") if nut else ("100", "1,000")

    def draw_button(bname, label, draw, price):
        return button(bname, None, (-170 if bname == "Each" else 170, -80), (300, 110), page,
                      "ShopPage.Click_Gacha", draw, children=[
                          text("Label", label, (0, 28), (300, 40), 26),
                          image("Icon", (-60, -22), (48, 48), WHITE, icon),
                          text("Price", price, (30, -22), (180, 44), 26, GOLD)])

    coupon = {"type": "CouponCheck", "eachImage": ref(f"{path}/Each/Icon"),
              "groupImage": ref(f"{path}/Group/Icon"), "eachText": ref(f"{path}/Each/Price"),
              "groupText": ref(f"{path}/Group/Price"), "eGachaType": gacha_type}
    return node(name, [rect(pos, BOX, anchor, pivot=(0.5, 0.5)), image_component(PLATE),
                       coupon], [
        text("Title", caption, (0, 100), (600, 60), 36),
        button("Rate", "확률", (290, 100), (100, 56), None, None, font=24)
        | {"rateNumber": rate_number(gacha_type)},
        draw_button("Each", "1회", one, each_price),
        draw_button("Group", "11회", eleven, group_price),
    ])


def gacha_detail_path(content, j):
    return f"{content}/List2/Detail{j}"


def pool_detail(name):
    """The gacha sub-panel whose rows hold pool `name`."""
    return next(j for j, rows in enumerate(GACHA_ROWS) if any(name in row for row in rows))


def pool_path(content, name):
    """The box of pool `name`, in its sub-panel's list."""
    return f"{gacha_detail_path(content, pool_detail(name))}/Pools/{name}"


def gacha_list(page, content, j):
    """Sub-panel j: a vertical scroll view (the sub-panel's rectangle, masked) of a list that
    holds its rows of pool boxes, from the top; a list shorter than the view does not move."""
    path = gacha_detail_path(content, j)
    rows = GACHA_ROWS[j]
    height = 2 * LIST_PAD + len(rows) * BOX[1] + (len(rows) - 1) * (BOX_STEP[1] - BOX[1])
    pools = {p[0]: p for p in POOLS}
    boxes = []
    for r, row in enumerate(rows):
        y = -(LIST_PAD + BOX[1] // 2 + r * BOX_STEP[1])
        for i, name in enumerate(row):
            x = (2 * i - (len(row) - 1)) * BOX_STEP[0] // 2
            _, caption, gtype, one, eleven = pools[name]
            boxes.append(pool_box(page, f"{path}/Pools/{name}", name, caption, gtype, one, eleven,
                                  (x, y), (0.5, 1)))
    listing = node("Pools", [rect((0, 0), (DETAIL_SIZE[0], height), (0.5, 1))], boxes)
    scroll = {"type": "ScrollRect", "content": ref(f"{path}/Pools"), "horizontal": False,
              "vertical": True, "movementType": "Clamped"}
    return node(f"Detail{j}", [rect(DETAIL_POS, DETAIL_SIZE),
                               image_component([0, 0, 0, 0], raycast=True), {"type": "RectMask2D"},
                               scroll], [listing], active=j == 0)


def gacha_panel(page, content):
    path = f"{content}/List2"
    details = [gacha_list(page, content, j) for j in range(len(GACHA_TABS))]
    return panel("List2", [sub_tabs(f"{path}/SubTabs", GACHA_TABS)] + details)


def goods_panel(page, content):
    path = f"{content}/List1"
    details = [detail(f"Detail{j}", tiles_in(f"{path}/Detail{j}", ("Detail", j)), j == 0, True)
               for j in range(len(STUFF_TABS))]
    return panel("List1", [sub_tabs(f"{path}/SubTabs", STUFF_TABS)] + details, active=True)


def free_panel(page, content):
    path = f"{content}/List0"
    kids = tiles_in(path, FREE)
    kids += [text("CanAdsTimer", "광고보기", (tile_pos(0)[0], -90), (250, 44), 28, GOLD),
             text("StoneAdsTimer", "광고보기", (tile_pos(1)[0], -90), (250, 44), 28, GOLD)]
    return panel("List0", kids)


def mileage_panel(page, content):
    return panel("List3", tiles_in(f"{content}/List3", MILEAGE_TAB))


def shop_page(ctx):
    page = ctx.page(KEY)
    content = page + "/Content"
    goods = f"{content}/List1"
    kids = [
        top_tabs(page, content),
        free_panel(page, content), goods_panel(page, content), gacha_panel(page, content),
        mileage_panel(page, content),
        node("Mileage", [rect((700, 320), (360, 60)), image_component(PLATE)], [
            text("Label", "마일리지", (-90, 0), (160, 50), 26),
            text("Value", "0", (80, 0), (180, 50), 30, GOLD)]),
        button("RestoreBtn", "구매 복원", (-560, 470), (220, 60), page, "ShopPage.RestoreBtnClick",
               font=24, active=False),
    ]
    tile_path = {t[0]: f"{content}/{t[5][0]}{t[5][1]}/{t[0]}" if t[5][0] == "List"
                 else f"{goods}/Detail{t[5][1]}/{t[0]}" for t in TILES}
    component = {
        "type": "ShopPage",
        **{field: ref(tile_path[key]) for field, key in OFFERS.items()},
        "objRestoreBtn": ref(f"{content}/RestoreBtn"),
        "objShopList": [ref(f"{content}/List{i}") for i in range(4)],
        "objStuffDetail": [ref(f"{goods}/Detail{j}") for j in range(4)],
        "objGachaDetail": [ref(f"{content}/List2/Detail{j}") for j in range(3)],
        "objCheckList": [ref(f"{content}/Tabs/Tab{i}/Check") for i in range(4)],
        "objBuyPop": ref(ctx.popup(POP)), "buyPop": ref(ctx.popup(POP)),
        "stuffToggleList": [ref(f"{goods}/SubTabs/Sub{j}") for j in range(4)],
        "gachaToggleList": [ref(f"{content}/List2/SubTabs/Sub{j}") for j in range(3)],
        "uiMileage": ref(f"{content}/Mileage/Value"),
        "uiCanAdsTimer": ref(f"{content}/List0/CanAdsTimer"),
        "uiStoneAdsTimer": ref(f"{content}/List0/StoneAdsTimer"),
        "shopTapIndex": 1, "stuff_TapIndex": 0, "gacha_TapIndex": 0,
        "stoneFillTimeInterval": 3600.0, "linkNum": 0,
    }
    # The tab marks start hidden; the opening shows the current one.
    return page_frame(ctx, KEY, component, kids, title="상점")


def buy_pop(ctx):
    path = ctx.popup(POP)
    inner = path + "/Panel/Content"
    limit = node("LimitText", [rect((0, -90), (700, 40)),
                               {"type": "Text", "text": "", "fontSize": 24, "color": RED_MARK,
                                "alignment": "MiddleCenter", "raycastTarget": False},
                               {"type": "LocalizedText", "key": "Shop_Limit_Info2"}], active=False)
    kids = [
        image("Icon", (0, 130), (180, 180), WHITE, STAR_ICON),
        text("Name", "", (0, 10), (760, 50), 34),
        text("Detail", "", (0, -40), (760, 50), 26),
        limit,
        text("CountText", "", (0, -130), (400, 40), 26, active=False),
        button("BuyBtn", "구매", (-150, -220), (260, 80), path, "BuyPop.BuyBtnClick"),
        button("CancelBtn", "취소", (150, -220), (260, 80), ctx.page(KEY),
               "ShopPage.PurchaseClosePop", color=BUTTON_DIM),
    ]
    component = {"type": "BuyPop", "uiLimitText": ref(inner + "/LimitText"),
                 "uiCountText": ref(inner + "/CountText")}
    return popup_frame(POP, "구매", size=(900, 640), component=component, children=kids,
                       close=(ctx.page(KEY), "ShopPage.PurchaseClosePop"))


def pages(ctx):
    return [shop_page(ctx)]


def find(objects, name, parent):
    """The scene path of the object called `name` among `objects` (below `parent`), or None."""
    for obj in objects:
        base = f"{parent}/{obj['into']}" if obj.get("into") else parent
        path = f"{base}/{obj['name']}"
        if obj["name"] == name:
            return path
        found = find(obj.get("children", []), name, path)
        if found:
            return found
    return None


def extend(ctx, pages, popups):
    """Points the page at the gacha module's overlay and rate pop-up, and binds the rate
    buttons, when those objects are in the scene."""
    page = next(p for p in pages if p["name"] == KEY)
    reaction = find(pages, GACHA_REACTION, "Lobby/Pages") or find(popups, GACHA_REACTION,
                                                                  "Lobby/Popups")
    rates = find(pages, RATE_POP, "Lobby/Pages") or find(popups, RATE_POP, "Lobby/Popups")
    component = next(c for c in page["components"] if c["type"] == "ShopPage")
    if reaction:
        component["gachaReaction"] = ref(reaction)
    if rates:
        component["gachaProbabilityPop"] = ref(rates)

    def bind(objects):
        for obj in objects:
            number = obj.pop("rateNumber", None)
            if number is not None and rates:
                for comp in obj["components"]:
                    if comp["type"] == "Button":
                        comp["onClick"] = [call(ctx.page(KEY), RATE_OPEN, number)]
            bind(obj.get("children", []))
    bind(page.get("children", []))


def popups(ctx):
    return [buy_pop(ctx)]
