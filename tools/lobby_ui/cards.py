"""The equipment pages' item card templates, data/prefabs/UI/Equipment/<name>.json (written by
tools/gen_lobby.py through `templates()`; this module places nothing in the scene itself).

    WeaponItem, WeaponPartItem   108 x 180, a complete weapon and a stack of its pieces
    BodyItem, BodyPartItem       131 x 203
    WheelItem, WheelPartItem     108 x 168
    GeneralItem                  429 x 119
    ToolItem                     108 x 150

The card's root carries its component and its main button (`uiBtn`; the page binds it). Stable
inner names, for pages and input scripts (a page names each card instance itself):

    Frame, Icon, Level, CP       frame, icon, level label, combat power or "x" + pieces
    Grades/Grade_<g>             the grade badges, one per grade up to the tables' highest
    Stars/Yellow_<i>, Stars/Purple_<i>   the tool card's five + five stars (i = 0 .. 4)
    SelectMark, EquipMark, MaterialMark  the marks, hidden at creation
    EquipBtn, ReleaseBtn         weapon and general equip and release buttons (the page binds)
    SetBtn                       the body's and wheel's equip button (the page binds)
    StatusBtn                    the status button (the page binds)
    BlackFrame/StatusFrame/Value1, Value2   the status face and its two values
    IllustBtn, SkillText, LevelFrame        the general card's illustration button, skill text
                                 and level plate
    UpgradeParticle, NewCard, NewCardAnim, UpIcon   the upgrade glow, new-card frame and its
                                 animation, the affordable-upgrade arrow
"""

from lobby_ui import art_cards
from lobby_ui.common import (BOTTOM, BUTTON, BUTTON_DIM, DIM, TOP_RIGHT, WHITE, image,
                             image_component, node, rect, stretch, text)

DIR = "prefabs/UI/Equipment/"
TEMPLATES = "UI/Equipment/"
ART = art_cards.DIR
BRANDS = ["KMD", "IMT", "288", "SVH"]
TOOL_TYPES = ["Knife", "Fuel", "Bomb", "Rocket", "Bullet", "Energy", "Engine", "Shield",
              "Trasmission", "Collector", "Gear", "Roller", "Hydraulic"]
CLEAR = [1, 1, 1, 0]

# Template paths the pages point at (their "prefab" references).
WEAPON_ITEM = TEMPLATES + "WeaponItem"
WEAPON_PART_ITEM = TEMPLATES + "WeaponPartItem"
BODY_ITEM = TEMPLATES + "BodyItem"
BODY_PART_ITEM = TEMPLATES + "BodyPartItem"
WHEEL_ITEM = TEMPLATES + "WheelItem"
WHEEL_PART_ITEM = TEMPLATES + "WheelPartItem"
GENERAL_ITEM = TEMPLATES + "GeneralItem"
TOOL_ITEM = TEMPLATES + "ToolItem"


def ref(root, path=""):
    return {"ref": f"{root}/{path}" if path else root}


def localized(name, key, pos, size, font, color=WHITE):
    out = text(name, "", pos, size, font, color)
    out["components"].append({"type": "LocalizedText", "key": key})
    return out


def card_button(name, key, pos, size, color=BUTTON, active=False, anchor=None):
    """A button of the card; the page attaches its handler at run time."""
    place = rect(pos, size) if anchor is None else rect(pos, size, anchor)
    return node(name, [place, image_component(color, raycast=True), {"type": "Button"}],
                [localized("Text", key, (0, 0), size, 20)], active=active)


def mark(name, sprite):
    """A mark over the whole card, at whatever cell size the page gives the card."""
    return node(name, [stretch(), image_component(WHITE, ART + sprite)], active=False)


def marks(w, h):
    # The equip mark is fitted to the cell by the card's own scale; the other two stretch.
    return [mark("SelectMark", "Mark_Select"),
            image("EquipMark", size=(w, h), sprite=ART + "Mark_Equip", active=False),
            mark("MaterialMark", "Mark_Material")]


def new_card(w, h, anim_scale):
    """The new-card frame and its animation; the animation's own size is the card's over the
    scale the card gives it when fitted (its sprite is drawn scaled up)."""
    anim = image("NewCardAnim", size=(w / anim_scale, h / anim_scale),
                 sprite=ART + "NewCard_Anim", active=False)
    anim["scale"] = [anim_scale, anim_scale, 1]
    return [image("NewCard", size=(w, h), sprite=ART + "NewCard_Frame", active=False), anim]


def root(name, w, h, component, children):
    return node(name, [rect(size=(w, h)), image_component(CLEAR, raycast=True),
                       {"type": "Button"}, component], children)


def base_fields(name, level="Level", cp=True):
    """The base card's fields; a general card has its level in its level plate and no number."""
    fields = {"objSelectMark": ref(name, "SelectMark"), "objEquipMark": ref(name, "EquipMark"),
              "objMaterialMark": ref(name, "MaterialMark"), "uiItemImage": ref(name, "Icon"),
              "uiLevel": ref(name, level)}
    if cp:
        fields["uiCP"] = ref(name, "CP")
    fields["uiBtn"] = ref(name)
    return fields


def graded_card(kind, part, w, h, anim_scale, labels):
    """A weapon, body or wheel card; `part` gives the template of a card of pieces."""
    name = f"{kind}{'Part' if part else ''}Item"
    top = art_cards.max_grade()
    badges = node("Grades", [rect((0, -h / 2 + 24), (w - 12, 18)), image_component(CLEAR)],
                  [image(f"Grade_{g}", size=(w - 20, 16), sprite=f"{ART}Badge_{g}",
                         active=False) for g in range(1, top + 1)])
    # The status face covers the card at whatever cell size the page gives it (the page fits
    # the inner parts by scale and place; this frame follows the card's own rectangle).
    status = node("BlackFrame", [stretch(), image_component(DIM)],
                  [node("StatusFrame", [rect((0, 10), (w - 12, 90)),
                                        image_component([0.12, 0.14, 0.19, 0.9])],
                        [localized("Label1", labels[0], (0, 30), (w - 16, 20), 12),
                         text("Value1", "", (0, 10), (w - 16, 22), 16),
                         localized("Label2", labels[1], (0, -12), (w - 16, 20), 12),
                         text("Value2", "", (0, -32), (w - 16, 22), 16)])],
                  active=False)
    # The buttons keep to the card's bottom edge and top-right corner at any cell size (the
    # status frame grows from the middle and would cover them).
    at_bottom = (0, 38)
    if kind == "Weapon":
        buttons = [card_button("EquipBtn", "Card_Equip", at_bottom, (w - 16, 36), anchor=BOTTOM),
                   card_button("ReleaseBtn", "Card_Release", at_bottom, (w - 16, 36),
                               BUTTON_DIM, anchor=BOTTOM)]
        frame_sprite = ART + ("Frame_Piece" if part else "Frame_Bullet_KMD")
    else:
        buttons = [card_button("SetBtn", "Card_Equip", at_bottom, (w - 16, 36), anchor=BOTTOM)]
        frame_sprite = ART + ("Frame_NotComplete" if part else "Frame_KMD")
    status_btn = node("StatusBtn", [rect((-3, -3), (30, 30), TOP_RIGHT),
                                    image_component(WHITE, ART + "Status_Btn", raycast=True),
                                    {"type": "Button"}], active=False)
    # The level and combat-power labels draw after the glow and the new-card animation, which
    # would otherwise wash them out over the icon.
    labels_ = [text("Level", "", (0, h / 2 - 16), (w - 12, 24), 24),
               text("CP", "", (0, -h / 2 + 46), (w - 12, 26), 24)]
    children = [image("Frame", size=(w, h), sprite=frame_sprite),
                image("Icon", (0, 10), (w - 24, w - 24)),
                badges,
                image("UpgradeParticle", size=(w * 1.3, h * 1.3), sprite=ART + "Upgrade_Glow",
                      active=False),
                *new_card(w, h, anim_scale),
                *labels_, status, *buttons, status_btn,
                node("UpIcon", [rect((-w / 2 + 18, h / 2 - 36), (28, 28)),
                                image_component(WHITE, ART + "Up_Icon")], active=False),
                *marks(w, h)]
    fields = {"type": f"{kind}Item", **base_fields(name), "frame": ref(name, "Frame"),
              "statusFrame": ref(name, "BlackFrame/StatusFrame"),
              "uiStarFrame": ref(name, "Grades"), "uiStatusBtn": ref(name, "StatusBtn"),
              "objGrade": [ref(name, f"Grades/Grade_{g}") for g in range(1, top + 1)]}
    if kind == "Weapon":
        for cls in ("bullet", "missile", "melee"):
            for brand in BRANDS:
                fields[f"{cls}Frame_{brand}"] = f"{ART}Frame_{cls.capitalize()}_{brand}"
        fields.update({"objEquipBtn": ref(name, "EquipBtn"),
                       "objReleaseBtn": ref(name, "ReleaseBtn")})
    else:
        for brand in BRANDS:
            fields[f"frame_{brand}"] = f"{ART}Frame_{brand}"
        fields["frame_NotComplete"] = ART + "Frame_NotComplete"
        fields[f"obj{kind}SetBtn"] = ref(name, "SetBtn")
    values = {"Weapon": ("attackText", "penetrateText"), "Body": ("hpText", "defText"),
              "Wheel": ("moveSpeedText", "RotationSpeedText")}[kind]
    fields.update({"objBlackFrame": ref(name, "BlackFrame"), "objStatusBtn": ref(name, "StatusBtn"),
                   values[0]: ref(name, "BlackFrame/StatusFrame/Value1"),
                   values[1]: ref(name, "BlackFrame/StatusFrame/Value2"),
                   "objUpgradeParticle": ref(name, "UpgradeParticle"),
                   "objNewCardFrame": ref(name, "NewCard"), "newCardAnim": ref(name, "NewCardAnim"),
                   "objUpIcon": ref(name, "UpIcon")})
    return name, root(name, w, h, fields, children)


def general_card():
    name, w, h = "GeneralItem", 429, 119
    children = [image("Frame", size=(w, h), color=[0.12, 0.14, 0.19, 1]),
                image("Icon", (-w / 2 + 60, 0), (100, 100)),
                node("LevelFrame", [rect((-w / 2 + 60, -h / 2 + 16), (90, 26)),
                                    image_component([0, 0, 0, 0.6])],
                     [text("Level", "", size=(90, 26), font=18)]),
                text("SkillText", "", (50, 10), (300, 70), 18),
                card_button("EquipBtn", "Card_Equip", (110, -h / 2 + 22), (110, 34)),
                card_button("ReleaseBtn", "Card_Release", (110, -h / 2 + 22), (110, 34),
                            BUTTON_DIM),
                image("BlackFrame", size=(w, h), color=DIM, active=False),
                node("IllustBtn", [rect((-10, -h / 2 + 22), (110, 34)),
                                   image_component(BUTTON, raycast=True), {"type": "Button"}],
                     [localized("Text", "Card_Illust", (0, 0), (110, 34), 18)], active=False),
                node("StatusBtn", [rect((w / 2 - 20, h / 2 - 20), (32, 32)),
                                   image_component(WHITE, ART + "Status_Btn", raycast=True),
                                   {"type": "Button"}], active=False),
                image("UpgradeParticle", size=(w, h * 1.3), sprite=ART + "Upgrade_Glow",
                      active=False),
                image("NewCard", size=(w, h), sprite=ART + "NewCard_Frame", active=False),
                *marks(w, h)]
    fields = {"type": "GeneralItem", **base_fields(name, "LevelFrame/Level", cp=False),
              "objEquipBtn": ref(name, "EquipBtn"), "objReleaseBtn": ref(name, "ReleaseBtn"),
              "objBlackFrame": ref(name, "BlackFrame"), "objIllustBtn": ref(name, "IllustBtn"),
              "objStatusBtn": ref(name, "StatusBtn"), "skillDetailText": ref(name, "SkillText"),
              "rectLevelFrame": ref(name, "LevelFrame"),
              "objUpgradeParticle": ref(name, "UpgradeParticle"),
              "objNewCardFrame": ref(name, "NewCard")}
    return name, root(name, w, h, fields, children)


def tool_card():
    name, w, h = "ToolItem", 108, 150
    stars = node("Stars", [rect((0, -h / 2 + 20), (w - 8, 20))],
                 [image(f"{colour}_{i}", (-38 + 19 * i, 0), (18, 18),
                        sprite=f"{ART}Star_{colour}", active=False)
                  for colour in ("Yellow", "Purple") for i in range(5)])
    children = [image("Frame", size=(w, h), sprite=ART + "Tool_Knife"),
                image("Icon", (0, 4), (76, 76)),
                text("Level", "", (0, h / 2 - 16), (w - 12, 24), 18),
                text("CP", "", (0, -h / 2 + 44), (w - 12, 24), 18),
                stars, image("NewCard", size=(w, h), sprite=ART + "NewCard_Frame", active=False),
                *marks(w, h)]
    fields = {"type": "ToolItem", **base_fields(name), "frame": ref(name, "Frame"),
              "objYellowGrade": [ref(name, f"Stars/Yellow_{i}") for i in range(5)],
              "objPurpleGrade": [ref(name, f"Stars/Purple_{i}") for i in range(5)],
              "toolGrade": 1,
              **{f"tool_{t}": f"{ART}Tool_{t}" for t in TOOL_TYPES},
              "objNewCardFrame": ref(name, "NewCard")}
    return name, root(name, w, h, fields, children)


def templates():
    labels = {"Weapon": ("AttackDamage_Text", "Penetration_Text"),
              "Body": ("HealthPoint_Text", "DefensivePower_Text"),
              "Wheel": ("MovingSpeed_Text", "RotationSpeed_Text")}
    cells = {"Weapon": (108, 180, 40), "Body": (131, 203, 50), "Wheel": (108, 168, 40)}
    cards = []
    for kind, (w, h, anim) in cells.items():
        for part in (False, True):
            cards.append(graded_card(kind, part, w, h, anim, labels[kind]))
    cards += [general_card(), tool_card()]
    return {f"{DIR}{name}.json": {"object": tree} for name, tree in cards}


def pages(ctx):
    return []


def popups(ctx):
    return []
