"""The level-up panels: one template each under data/prefabs/UI/Equipment/<Panel>.json, and an
instance of it put hidden under its page by `extend` (no control opens a panel yet; the game
hands a panel its card through InitUpPage).

    WeaponsUpPage   under WeaponsPage/Content    the ten weapon stats; pieces, nuts, stones
    BodiesUpPage    under BodiesPage/Content     CP, HP, defence, moving and rotation speed;
    WheelsUpPage    under WheelsPage/Content     experience items, pieces, nuts, stones
    GeneralUpPage   under GeneralPage/Content    levels and skill texts; experience items,
                                                 pieces, nuts
A panel is placed only under a page of its page class (a placeholder page gets none).

Stable paths for scripts (U = Lobby/Pages/<PageKey>/Content/<Panel>):
    U/Top/Current/<Stat>, U/Top/Next/<Stat>   the two columns (Level first)
    U/Bottom/ExpGauge/Fill, U/Bottom/PartGauge/Fill (U/Bottom/Gauge/Fill on the weapon panel)
    U/Bottom/Exp_<Size>/UseBtn, RemoveBtn      Size Small, Medium, Large, XLarge
    U/Bottom/AutoBtn                           auto-fill
    U/Bottom/UpgradeBtn                        the upgrade
"""

from lobby_ui.common import (GOLD, PANEL, PLATE, WHITE, button, image,
                             image_component, node, rect, ref, text)

DIR = "prefabs/UI/Equipment/"
TEMPLATES = "UI/Equipment/"
SIZE = (1100, 760)
GREEN = [0.3, 0.8, 0.4, 1]
NUT_ICON = "ItemImage/RewardItem/IT_Nut_001"
STONE_ICON = "ItemImage/RewardItem/IT_GreenStone_001"
SIZES = ["Small", "Medium", "Large", "XLarge"]
SIZE_FIELDS = [("uiUseSmall", "uiSmallExp"), ("uiUseMedium", "uiMediumExp"),
               ("uiUseLarge", "uiLargeExp"), ("uiUseXLarge", "uiXLargeExp")]

# Per panel: (page key, page class, its stats as (object name, label, current field, next field),
# the upgrade method, whether it uses experience items, whether it pays stones).
WEAPON_STATS = [("CP", "전투력", "uiCurrentCP", "uiNextCP"),
                ("Attack", "공격력", "uiCurrentAttackPoint", "uiNextCuAttackPoint"),
                ("Piercing", "관통력", "uiCurrentAttackPiercing", "uiNextAttackPiercing"),
                ("Speed", "공격 속도", "uiCurrentAttackSpeed", "uiNextAttackSpeed"),
                ("HP", "체력", "uiCurrentHealthPoint", "uiNextHealthPoint"),
                ("Defence", "방어력", "uiCurrentDefensivePower", "uiNextDefensivePower"),
                ("Distance", "사거리", "uiCurrentFireDistance", "uiNextFireDistance"),
                ("Projectile", "탄속", "uiCurrentProjectileSpeed", "uiNextProjectileSpeed"),
                ("Explosion", "폭발 범위", "uiCurrentExplosionRange", "uiNextExplosionRange")]
PART_STATS = [("CP", "전투력", "uiCurrentCP", "uiNextCP"),
              ("HP", "체력", "uiCurrentHP", "uiNextHP"),
              ("Defence", "방어력", "uiCurrentDefence", "uiNextDefence"),
              ("MoveSpeed", "이동 속도", "uiCurrentMoveSpeed", "uiNextMoveSpeed"),
              ("RotateSpeed", "회전 속도", "uiCurrentRotateSpeed", "uiNextRotateSpeed")]
GENERAL_STATS = [("Desc", "스킬", "uiCurrentDesc", "uiNextDesc")]
PANELS = {
    "WeaponsUpPage": ("WeaponsPage", "UpgradeWeapon", WEAPON_STATS, False, True),
    "BodiesUpPage": ("BodiesPage", "UpgradeBody", PART_STATS, True, True),
    "WheelsUpPage": ("WheelsPage", "UpgradeWheel", PART_STATS, True, True),
    "GeneralUpPage": ("GeneralPage", "UpgradeGeneral", GENERAL_STATS, True, False),
}


def path(name, *parts):
    return ref("/".join((name,) + parts))


def column(name, side, x, stats, fields):
    """One column of the top part: its level, then a labelled row per stat."""
    prefix = "uiCurrent" if side == "Current" else "uiNext"
    fields[prefix + "Level"] = path(name, "Top", side, "Level")
    kids = [text("Level", "LV.", (0, 150), (440, 50), 34, GOLD)]
    step = 300 / max(len(stats), 1) if len(stats) > 1 else 0
    for i, (obj, label, current, nxt) in enumerate(stats):
        y = 100 - i * min(step, 36) if len(stats) > 1 else 40
        tall = len(stats) == 1
        kids.append(text(obj + "Label", label, (-150, y), (140, 34), 22, align="MiddleLeft"))
        kids.append(text(obj, "", (70, y if not tall else -20), (300, 34 if not tall else 150),
                         22, WHITE if side == "Current" else GREEN, align="MiddleLeft"))
        fields[current if side == "Current" else nxt] = path(name, "Top", side, obj)
    return node(side, [rect((x, 0), (480, 340)), image_component(PLATE)], kids)


def gauge(name, obj, pos, caption, amount_field, fill_field, fields):
    """A labelled gauge: its fill's horizontal scale is the value (the pivot on its left)."""
    fill = node("Fill", [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                          "anchoredPosition": [0, 0], "sizeDelta": [400, 30],
                          "pivot": [0, 0.5]}, image_component(GREEN)])
    fields[fill_field] = path(name, "Bottom", obj, "Fill")
    fields[amount_field] = path(name, "Bottom", obj, "Amount")
    return node(obj, [rect(pos, (400, 30)), image_component(PLATE)],
                [fill, text("Caption", caption, (-280, 0), (150, 30), 22, align="MiddleLeft"),
                 text("Amount", "0 / 0", (0, 0), (400, 30), 22)])


def bottom(name, upgrade, exp_items, stones, fields):
    kids = []
    if exp_items:
        kids.append(gauge(name, "ExpGauge", (80, 130), "경험치", "uiExpAmountText", "objExpFill",
                          fields))
        kids.append(gauge(name, "PartGauge", (80, 85), "조각", "uiPartAmountText", "objPartFill",
                          fields))
        for i, size in enumerate(SIZES):
            use, held = SIZE_FIELDS[i]
            slot = f"Exp_{size}"
            fields[use] = path(name, "Bottom", slot, "Use")
            fields[held] = path(name, "Bottom", slot, "Held")
            kids.append(node(slot, [rect((-390 + i * 200, -10), (180, 110)),
                                    image_component(PLATE)], [
                text("Held", "0", (0, 30), (170, 36), 24),
                text("Use", "0", (0, -5), (170, 30), 22, GOLD),
                button("RemoveBtn", "-", (-55, -38), (60, 30), name, f"{name}.Remove{size}Exp",
                       font=22),
                button("UseBtn", "+", (55, -38), (60, 30), name, f"{name}.Use{size}Exp",
                       font=22)]))
        kids.append(button("AutoBtn", "자동 선택", (400, -10), (180, 70), name,
                           f"{name}.AutoRegistItem", font=24))
    else:
        kids.append(gauge(name, "Gauge", (80, 110), "조각", "uiAmountText", "objFill", fields))
        # Kept hidden by the panel.
        kids.append(button("AllClearBtn", "전체 해제", (400, 110), (180, 50), name, None,
                           font=22, active=False))
        fields["objAllClearBtn"] = path(name, "Bottom", "AllClearBtn")
        grid = node("Grid", [rect((-80, -10), (820, 120)),
                             {"type": "GridLayoutGroup",
                              "padding": {"left": 10, "right": 10, "top": 10, "bottom": 10},
                              "spacing": [10, 10], "cellSize": [100, 180],
                              "constraint": "FixedColumnCount", "constraintCount": 4}])
        kids.append(grid)
        fields["contentsLayout"] = path(name, "Bottom", "Grid")
    kids.append(image("NutIcon", (-480, -110), (40, 40), sprite=NUT_ICON))
    kids.append(text("PriceNut", "0 / 0", (-330, -110), (240, 40), 24, align="MiddleLeft"))
    fields["uiPriceNut"] = path(name, "Bottom", "PriceNut")
    if stones:
        kids.append(image("StoneIcon", (-180, -110), (40, 40), sprite=STONE_ICON))
        kids.append(text("PriceBrand", "0 / 0", (-30, -110), (240, 40), 24, align="MiddleLeft"))
        fields["uiUpStoneIcon"] = path(name, "Bottom", "StoneIcon")
        fields["uiPriceBrand"] = path(name, "Bottom", "PriceBrand")
    else:
        # The general's stone text is never written.
        kids.append(text("PriceBrand", "", (-30, -110), (240, 40), 24, align="MiddleLeft"))
        fields["uiPriceBrand"] = path(name, "Bottom", "PriceBrand")
    kids.append(button("UpgradeBtn", "강화", (400, -110), (200, 70), name, f"{name}.{upgrade}",
                       font=30))
    return node("Bottom", [rect((0, -210), (1060, 300)), image_component(PLATE)], kids)


def panel(name):
    page, upgrade, stats, exp_items, stones = PANELS[name]
    fields = {}
    top = node("Top", [rect((0, 150), (1060, 360))],
               [column(name, "Current", -260, stats, fields),
                text("Arrow", ">", (0, 0), (60, 60), 48, GOLD),
                column(name, "Next", 260, stats, fields)])
    low = bottom(name, upgrade, exp_items, stones, fields)
    component = dict({"type": name}, **fields)
    return name, node(name, [rect(size=SIZE), image_component(PANEL, raycast=True), component],
                      [text("Title", "레벨 업", (0, 345), (600, 50), 34, GOLD), top, low])


def templates():
    return {f"{DIR}{name}.json": {"object": tree} for name, tree in map(panel, PANELS)}


def pages(ctx):
    return []


def popups(ctx):
    return []


def extend(ctx, pages, popups):
    """Each panel hidden under its page's content, tied to the page through `parentPage`."""
    for name, (key, *_rest) in PANELS.items():
        page = next((p for p in pages if p["name"] == key), None)
        if page is None or not any(c.get("type") == key for c in page.get("components", [])):
            continue  # the page is still the shell's placeholder
        over = [{"path": "", "type": name, "parentPage": ref(ctx.page(key))}]
        page.setdefault("children", []).append(
            {"name": name, "prefab": TEMPLATES + name, "overrides": over, "into": "Content",
             "active": False})
