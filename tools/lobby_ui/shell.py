"""The lobby shell: the canvas, the page furniture, the money bar, the left side bar's tabs with
their covers and dots, a placeholder page for every page key, the warhorn pop-up, the preview
body templates and the controller (LobbyUI) with its fields.

`pages(ctx)` runs first of all modules: it records every tab's mark (`ctx.tab_marks`) and returns
one placeholder page frame per page key; the modules after it replace the ones they build.
`scene(ctx, pages, popups)` writes the scene document once every module ran, with the game-event
listener that plays the tutorial's dialogues.
"""

import json
import os

from lobby_ui import preview
from lobby_ui.common import (BASE, MONEY_BAR, MONEY_VIEW, POPUPS, ROOT, TAB, TAB_BAR, TAB_COVER, WHITE,
                             button, image, image_component, instance, node, page_frame, popup_frame, rect, ref,
                             set_button, set_image, set_text, stretch, text)

# Every page key of the controller's table, with the title its placeholder shows.
PAGE_KEYS = [("MainLobby", "로비"), ("ChapterPage", "챕터"), ("AdventurePage", "요일 던전"),
             ("ShopPage", "상점"), ("ToolsPage", "도구"), ("PostPage", "우편함"),
             ("CollectionsPage", "도감"), ("OptionPage", "설정"), ("QuestPage", "퀘스트"),
             ("EventPage", "이벤트"), ("WeaponsPage", "무기"), ("BodiesPage", "바디"),
             ("WheelsPage", "휠"), ("GeneralPage", "장군")]
TITLES = dict(PAGE_KEYS)

# The nine tabs, top to bottom: object suffix, page key, warning number of its cover, dot field.
TABS = [("Weapon", "WeaponsPage", 0, "objWeaponDot"), ("Body", "BodiesPage", 1, "objBodyDot"),
        ("Wheel", "WheelsPage", 2, "objWheelDot"), ("Tool", "ToolsPage", 3, "objToolDot"),
        ("General", "GeneralPage", 4, "objGeneralDot"), ("Shop", "ShopPage", 5, None),
        ("Post", "PostPage", 6, None), ("Event", "EventPage", 7, None),
        ("Adventure", "AdventurePage", 8, None)]
SIDE_BAR = ROOT + "/LeftSideBar"
TAB_STEP = 88
TAB_TOP = 460  # the home button's centre, from the bar's centre

BODY_DIR = "UI/Lobby/Body/"     # the preview bodies (LobbyUI.bodyPath)
BODY_SIZE = 320                 # canvas units of one world unit of a body model
# What a preview body keeps of its battle model's pieces: the slot and wheel indexes and points.
PREVIEW_KEEPS = ("WeaponSystem", "WheelSystem", "ConnectPoint")
SPRITES = {"background": "UI/Lobby/Background", "backImg": "UI/Lobby/BackImg",
           "upgrade": "UI/Lobby/Btn_Upgrade", "making": "UI/Lobby/Btn_Making",
           "warhorn": "ItemImage/RewardItem/UI_Warhorn"}
ICONS = "ItemImage/RewardItem/"
SOUNDS = ["Button", "Coin_1", "Boss_gate", "Equip_6", "Heal"]
LEVEL_GAGE_SOUND = "Heal"


def lobby_call(method, argument=None):
    return (ROOT, "LobbyUI." + method) + ((argument,) if argument is not None else ())


def tab_y(i):
    """Centre of side-bar slot i (0: home, 1..9: the tabs, 10: quests)."""
    return TAB_TOP - TAB_STEP * i


def pages(ctx):
    ctx.tab_marks["MainLobby"] = f"{SIDE_BAR}/HomeTap/Mark"
    for name, key, _, _ in TABS:
        ctx.tab_marks[key] = f"{SIDE_BAR}/{name}Tap/Mark"
    ctx.tab_marks["QuestPage"] = f"{SIDE_BAR}/QuestTap/Mark"
    main = "MainLobby"
    return [page_frame(ctx, key, title=None if key == main else title, placeholder="준비 중입니다",
                       back=key != main) for key, title in PAGE_KEYS]


def popups(ctx):
    return []


def tab(name, caption, y, key, active=True):
    icon = f"UI/Lobby/Icon_{name[:-3]}"
    over = [set_text("Text", caption), set_image("Icon", sprite=icon),
            {"path": "", "type": "RectTransform", "anchoredPosition": [0, y]},
            set_button("", *lobby_call("OpenPage", key))]
    return instance(name, TAB, overrides=over, active=active)


def cover(name, caption, y, num):
    over = [set_text("Text", caption),
            {"path": "", "type": "RectTransform", "anchoredPosition": [0, y]},
            set_button("", *lobby_call("OpenWarningPop", num))]
    return instance(name, TAB_COVER, overrides=over)


def side_bar():
    kids = [tab("HomeTap", "로비", tab_y(0), "MainLobby")]
    for i, (name, key, num, _) in enumerate(TABS, start=1):
        kids.append(tab(f"{name}Tap", TITLES[key], tab_y(i), key))
        kids.append(cover(f"None{name}Tap", TITLES[key], tab_y(i), num))
    kids.append(tab("QuestTap", TITLES["QuestPage"], tab_y(len(TABS) + 1), "QuestPage"))
    return instance("LeftSideBar", TAB_BAR, children=kids)


def money_view():
    over = [set_text("Items/Text", "보유"),
            # The got-items pop-up's owned list (built with the shared pop-ups).
            set_button("Items", POPUPS + "/QuestGetItemPop", "QuestGetItemPop.OpenInventoryPop"),
            set_image("Gold/Icon", sprite=ICONS + "IT_Nut_001", color=WHITE),
            set_image("Cash/Icon", sprite=ICONS + "IT_StarCandy_001", color=WHITE),
            set_image("Can/Icon", sprite=ICONS + "UI_Can", color=WHITE),
            set_image("Token/Icon", sprite=ICONS + "UI_Token", color=WHITE)]
    return instance("MoneyView", MONEY_BAR, overrides=over)


def warhorn_pop():
    close = lobby_call("CloseWarhornPop")
    kids = [image("Icon", (0, 80), (220, 220), sprite=SPRITES["warhorn"]),
            text("Desc", "구독 보상이 도착했습니다", (0, -80), (900, 60), 34),
            button("OkBtn", "받기", (0, -220), (260, 90), *close)]
    out = popup_frame("WarhornPop", "구독 보상", (900, 640), children=kids, close=close)
    return out


def preview_bodies(data_dir):
    """One preview body per body of the body table, named by its item code (the preview builds
    bodyPath + the equipped body's code): the battle model's sprite as an image carrying
    MechaBodyImage, with the model's weapon and wheel indexes and their connect points (same
    names, places and keys) for the preview to mount the wheel and the weapons on."""
    with open(os.path.join(data_dir, "tables", "body_data_info.json"), encoding="utf-8") as f:
        rows = json.load(f)["bodyDataList"]
    out = {}
    for row in rows:
        with open(os.path.join(data_dir, "prefabs", row["objPrefab"] + ".json"),
                  encoding="utf-8") as f:
            body = json.load(f)["object"]
        sprite = next(c["sprite"] for c in body["components"] if c["type"] == "SpriteRenderer")

        def point(o):
            p = o.get("position", [0, 0])
            kids = [point(c) for c in o.get("children", [])]
            kept = [c for c in o.get("components", []) if c["type"] in PREVIEW_KEEPS]
            return node(o["name"], [rect((p[0] * BODY_SIZE, p[1] * BODY_SIZE), (0, 0))] + kept,
                        kids)

        kids = [point(c) for c in body.get("children", [])]
        tree = node(row["itemCode"], [rect(size=(BODY_SIZE, BODY_SIZE)),
                                      {"type": "Image", "sprite": sprite, "preserveAspect": True,
                                       "raycastTarget": False},
                                      {"type": "MechaBodyImage"}], kids)
        out[f"prefabs/{BODY_DIR}{row['itemCode']}.json"] = {"object": tree}
    return out


def controller(ctx):
    bar = SIDE_BAR
    fields = {"type": "LobbyUI", "objLobby_BackImg": ref(ROOT + "/BackImg"),
              "objLeftSideBar": ref(bar), "objBackground": ref(ROOT + "/Background"),
              "objTutoralPanel": ref(ROOT + "/TutorialPanel")}
    for name, _, _, _ in TABS:
        fields[f"obj{name}Tap"] = ref(f"{bar}/{name}Tap")
    fields["objWarhornPop"] = ref(ROOT + "/WarhornPop")
    for name, _, _, _ in TABS:
        fields[f"objNone{name}Tap"] = ref(f"{bar}/None{name}Tap")
    fields.update({
        "bodyPath": BODY_DIR, "wheelPath": preview.WHEEL_DIR,
        "weaponPath": preview.WEAPON_DIR, "ui_Upgrade": SPRITES["upgrade"],
        "ui_Making": SPRITES["making"],
        "uiGold": ref(MONEY_VIEW + "/Gold/Value"), "uiCash": ref(MONEY_VIEW + "/Cash/Value"),
        "uiCan": ref(MONEY_VIEW + "/Can/Value"), "uiCanTimer": ref(MONEY_VIEW + "/Can/Timer"),
        "uiToken": ref(MONEY_VIEW + "/Token/Value"), "objMoneyView": ref(MONEY_VIEW),
        "eStageLevel": "Normal"})
    for name, _, _, dot in TABS:
        if dot:
            fields[dot] = ref(f"{bar}/{name}Tap/Dot")
    fields["objQuestDot"] = ref(f"{bar}/QuestTap/Dot")
    fields.update({"lobbyBGM": {"audioClip": "Lobby", "mixer": "BGM"},
                   "exPackList": [{"audioClip": s, "mixer": "UI"} for s in SOUNDS],
                   "lobbyAudio": ref(ROOT), "levelGage_ExKey": LEVEL_GAGE_SOUND})
    for field, value in ctx.links.items():
        if field in fields:
            raise ValueError(f"LobbyUI.{field} is the shell's own")
        fields[field] = value
    return fields


def scene(ctx, page_list, popup_list):
    canvas = node(ROOT, [
        {"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": BASE, "matchWidthOrHeight": 1},
        {"type": "AudioSource", "playOnAwake": False},
        controller(ctx)], [
        node("Background", [stretch(), image_component(sprite=SPRITES["background"])]),
        node("BackImg", [stretch(), image_component(sprite=SPRITES["backImg"])]),
        node("Pages", [stretch()], page_list),
        side_bar(),
        money_view(),
        node("Popups", [stretch()], popup_list),
        warhorn_pop(),
        # The tutorial module's overlay when it is there, else an empty one.
        getattr(ctx, "tutorial_panel", None) or
        node("TutorialPanel", [stretch(), {"type": "Image", "color": [0, 0, 0, 0],
                                           "raycastTarget": False}], active=False)])
    camera = {"name": "Main Camera", "components": [
        {"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.05, 0.06, 0.09, 1]}]}
    # The developer boot copy: the lobby opened on its own boots through it; opened from a
    # running game it drops itself.
    boot = {"name": "GameEngine", "tag": "GameEngineDev", "prefab": "Prefabs/Stage/GameEngineDev"}
    # The lobby tutorial's dialogues are raised as game events (in the lobby they play every time).
    events = {"name": "GameEventListner", "components": [{"type": "GameEventListner"}]}
    return {"scene": "Lobby", "objects": [boot, camera, canvas, events]}


def templates(data_dir):
    return preview_bodies(data_dir)
