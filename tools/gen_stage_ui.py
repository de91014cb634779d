#!/usr/bin/env python3
"""Writes the stage interface hub's template, data/prefabs/Prefabs/UI/Stage/GameUI.json.

One canvas laid out for 1920 x 1080 (`baseRatio`; the hub matches the canvas to the screen's
proportions), legible at 1280 x 720. It carries every scene object of the hub: the screen frames
and skill overlays, the floating-bar canvas and the health panel, the timer, kill notice, nut and
exp displays and the option button, the mini map with its world-map button and the world map, the
boss bar and warning, the two skill buttons (bottom right, off the joystick's left half; the hub
mirrors them when the joystick changes side), the control-settings panel, the option panel, the
clear, fail and time-over panels, the treasure, heal-offer, notice, sync, over-time, boss-item and
weapon pick-up pop-ups. Buttons are bound to the hub's operations by name.

    python3 tools/gen_stage_ui.py            # writes into data/ next to this folder
    python3 tools/gen_stage_ui.py --out DIR  # writes into DIR instead
"""

import stage_panels
from gen_content import run_generator
from gen_hud import DARK, GREEN, RED, image, label, overlay, rect, text, ui

ROOT = "GameUI"
BASE = [1920, 1080]
# Weapon slots a machine can have: one pre-placed damage row each on the option and end panels.
DAMAGE_ROWS = 5
TREASURE_ROWS = 6
PANEL = [0.08, 0.09, 0.12, 0.92]
BUTTON = [0.22, 0.42, 0.75, 1]
BUTTON_DIM = [0.3, 0.3, 0.34, 1]
TOP_LEFT, TOP, TOP_RIGHT = (0, 1), (0.5, 1), (1, 1)
BOTTOM = (0.5, 0)
MID = (0.5, 0.5)
SKILL_SIZE = 150  # side of a skill button, canvas units


def ref(path):
    return {"ref": f"{ROOT}/{path}"}


def call(method, argument=None):
    out = {"target": {"ref": ROOT}, "method": method}
    if argument is not None:
        out["argument"] = argument
    return out


def button(name, caption, pos, size, method, font=30, color=BUTTON, anchor=MID, extra=(),
           children=(), active=True, argument=None):
    """A button bound to one hub operation, with its caption as a child "Text"."""
    comps = [rect(pos=pos, size=size, anchor=anchor, pivot=anchor),
             {"type": "Image", "color": color},
             {"type": "Button", "onClick": [call(method, argument)] if method else []}, *extra]
    kids = [ui("Text", [rect(size=size), text(caption, font)])] if caption else []
    return ui(name, comps, kids + list(children), active=active)


def panel(name, size, children, extra=(), active=False, color=PANEL):
    return ui(name, [rect(size=size), image(color), *extra], children, active=active)


def option_pop(name, title, buttons, stars=False):
    """The option panel and the three end panels share one shape: title, stage name, the damage
    rows per weapon slot, the reward cards, and the panel's buttons."""
    path = name
    pop = {"type": "InGameOptionPop", "objBoxPrefab": {"prefab": stage_panels.CARD_TEMPLATE},
           "objTitle": ref(f"{path}/Title"),
           "objBoxItem": [ref(f"{path}/Damage/Row_{i}") for i in range(DAMAGE_ROWS)],
           "contentsLayout": ref(f"{path}/Damage"), "contentsLayout2": ref(f"{path}/Rewards"),
           "uiStageName": ref(f"{path}/StageName")}
    # The clear panel's stars sit inside its top edge, so the rest moves down a little.
    title_y, name_y, damage_y, rewards_y = (200, 140, 60, -120) if stars else (300, 230, 80, -110)
    kids = [label("Title", title, (0, title_y), (900, 80), 56, MID),
            label("StageName", "", (0, name_y), (900, 50), 32, MID),
            stage_panels.grid("Damage", (0, damage_y), DAMAGE_ROWS * 113 + 20,
                              [stage_panels.card(f"Row_{i}", f"{ROOT}/{path}/Damage/Row_{i}",
                                                 active=False) for i in range(DAMAGE_ROWS)]),
            stage_panels.grid("Rewards", (0, rewards_y), 8 * 113)]
    for field, child in buttons:
        kids.append(child)
        if field:
            pop[field] = ref(f"{path}/{child['name']}")
        if field in ("objRetryBtn", "objNextBtn"):
            text_field = "uiRetryCanText" if field == "objRetryBtn" else "uiNextCanText"
            pop[text_field] = ref(f"{path}/{child['name']}/Can")
    if stars:
        for i in range(3):
            kids.append(ui(f"StarBack_{i}", [rect(pos=(-120 + 120 * i, 300), size=(100, 100)),
                                             image([0.25, 0.25, 0.25, 1])]))
            kids.append(ui(f"StarAnim_{i}", [rect(pos=(-120 + 120 * i, 300), size=(100, 100)),
                                             image([1, 0.85, 0.2, 1])], active=False))
    return panel(name, (1300, 760), kids, extra=[pop])


def can_button(name, caption, pos, method):
    # Hidden until the end flow decides which leave buttons the stage offers.
    can = ui("Can", [rect(pos=(0, -60), size=(220, 36)), text("", 26, (1, 0.85, 0.4, 1))])
    return button(name, caption, pos, (240, 80), method, children=[can], active=False)


def end_panel(name, title, stars=False):
    buttons = [("objRewardBtn", button("RewardBtn", "보상 2배 (광고)", (-390, -300), (300, 80),
                                       "GameUI.BackToRewardLobby", font=26)),
               ("objRetryBtn", can_button("RetryBtn", "다시 하기", (-60, -290),
                                          "GameUI.RetryToStage")),
               ("objNextBtn", can_button("NextBtn", "다음 스테이지", (220, -290),
                                         "GameUI.NextToStage")),
               (None, button("LobbyBtn", "로비로", (480, -290), (200, 80),
                             "GameUI.BackToLobby"))]
    return option_pop(name, title, buttons, stars)


def skill_button(side, key_hint, method):
    n = f"Skill{side}"
    filled = {"type": "Image", "color": [1, 0.85, 0.35, 1], "raycastTarget": False,
              "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0}
    return ui(n, [rect(size=(SKILL_SIZE, SKILL_SIZE), anchor=(1, 0), pivot=(1, 0)),
                  {"type": "Image", "color": [0.1, 0.1, 0.14, 0.75]},
                  {"type": "Button", "onClick": [call(method)]}],
              # The grey icon under the coloured one that fills as the slot charges.
              [ui("Empty", [rect(size=(SKILL_SIZE - 10, SKILL_SIZE - 10)),
                            {"type": "Image", "color": [0.45, 0.45, 0.5, 1],
                             "raycastTarget": False}]),
               ui("Skill", [rect(size=(SKILL_SIZE - 10, SKILL_SIZE - 10)), filled]),
               ui("EmptyText", [rect(size=(SKILL_SIZE, 40)), text("빈 슬롯", 26)], active=False),
               ui("Key", [rect(pos=(-SKILL_SIZE / 2 + 18, SKILL_SIZE / 2 - 18), size=(30, 30)),
                          text(key_hint, 22, (1, 1, 1, 0.7))])])


def skill_buttons():
    """Laid out by the hub (SetControlView) from the bottom centre of the screen."""
    return ui("SkillButtons", [rect(size=(BASE[0], 300), anchor=BOTTOM, pivot=BOTTOM)],
              [skill_button("L", "A", "GameUI.SkillShotType1"),
               skill_button("R", "S", "GameUI.SkillShotType2")])


def tuto_control():
    tick = ui("HoldCheck", [rect(pos=(-140, 0), size=(44, 44)), image(GREEN)], active=False)
    return panel("TutoControl", (1000, 560), [
        label("Title", "조작 설정", (0, 220), (900, 70), 48, MID),
        button("LeftBtn", "조이스틱 왼쪽", (-230, 60), (380, 150), "GameUI.LeftJoystickBtn"),
        # The side not chosen carries the dark material; a new record has the stick on the left.
        darken(button("RightBtn", "조이스틱 오른쪽", (230, 60), (380, 150),
                      "GameUI.RightJoystickBtn"), "Black"),
        button("HoldBtn", "조이스틱 고정", (0, -90), (380, 80), "GameUI.HoldBtn",
               color=BUTTON_DIM, children=[tick]),
        button("SaveBtn", "확인", (0, -210), (240, 80), "GameUI.TutoControlSave")])


def darken(obj, material):
    for c in obj["components"]:
        if c["type"] == "Image":
            c["material"] = material
    return obj


def world_map():
    return panel("WorldMap", (1500, 900), [
        label("Title", "월드 맵", (0, 390), (900, 70), 48, MID),
        label("BoxCount", "0 / 0", (560, 390), (300, 60), 36, MID),
        button("CloseBtn", "닫기", (0, -380), (240, 80), "GameUI.MiniMap")])


def mini_map():
    """A frame over the mini-map camera's corner (its rect 0.78, 0.68, 0.2, 0.3 of the screen)."""
    frame = [0, 0, 0, 0]
    return ui("MiniMap", [rect(pos=(-38, -22), size=(384, 324), anchor=TOP_RIGHT,
                               pivot=TOP_RIGHT), {"type": "Image", "color": frame,
                                                  "raycastTarget": False}],
              [button("WorldMapBtn", "지도", (0, 0), (110, 56), "GameUI.WorldMap", font=26,
                      anchor=(0, 0))])


def status():
    return [
        ui("Nut", [rect(pos=(-460, -24), size=(320, 54), anchor=TOP_RIGHT, pivot=TOP_RIGHT),
                   image(DARK)],
           [label("Label", "너트", (10, 0), (80, 54), 26, (0, 0.5)),
            ui("Text", [rect(pos=(-12, 0), size=(220, 54), anchor=(1, 0.5), pivot=(1, 0.5)),
                        text("", 32)])]),
        ui("Exp", [rect(pos=(-460, -88), size=(320, 54), anchor=TOP_RIGHT, pivot=TOP_RIGHT),
                   image(DARK)],
           [label("Label", "EXP", (10, 0), (80, 54), 26, (0, 0.5)),
            ui("Text", [rect(pos=(-12, 0), size=(220, 54), anchor=(1, 0.5), pivot=(1, 0.5)),
                        text("", 32)])]),
        button("OptionBtn", "II", (20, -20), (100, 100), "GameUI.OpenOptionPop", font=44,
               anchor=TOP_LEFT)]


def treasure_pop():
    return stage_panels.treasure_panel(f"{ROOT}/TreasureOpen", TREASURE_ROWS)


def heal_ads():
    return panel("HealAds", (800, 440), [
        label("Title", "수리", (0, 150), (700, 70), 48, MID),
        label("Desc", "기체를 완전히 수리합니다.", (0, 50), (700, 60), 32, MID),
        button("ViewBtn", "광고 보기", (-150, -120), (260, 90), "GameUI.HealAdsView"),
        button("CancelBtn", "취소", (150, -120), (260, 90), "GameUI.CancelHealAdsPop",
               color=BUTTON_DIM)])


def notice():
    return panel("AdsNonePop", (700, 420), [
        label("Title", "", (0, 140), (600, 70), 44, MID),
        label("Desc", "", (0, 20), (600, 130), 32, MID),
        button("CloseBtn", "확인", (0, -140), (240, 80), "GameUI.CloseNoneAdsPop")])


def sync_pop():
    fill = {"type": "Image", "color": GREEN, "raycastTarget": False, "imageType": "Filled",
            "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0}
    return panel("SyncPop", (420, 420), [
        ui("FillCircle", [rect(size=(300, 300)), fill]),
        label("Ratio", "0%", (0, 0), (260, 80), 48, MID),
        label("Label", "동기화 중", (0, -180), (360, 50), 30, MID)])


def over_time():
    pulse = {"type": "TweenAnimation", "animationType": "Scale", "endValueV3": [1.3, 1.3, 1],
             "duration": 1.0, "loops": -1, "loopType": "Restart", "autoPlay": False}
    return ui("OverTimeFrame", [rect(pos=(0, -220), size=(500, 160), anchor=TOP, pivot=TOP),
                                image(DARK)],
              [label("Title", "남은 시간", (0, 50), (460, 50), 30, MID),
               ui("OverTimeText", [rect(pos=(0, -25), size=(200, 90)), text("", 72), pulse])],
              active=False)


def boss_item_pop():
    return stage_panels.boss_item_pop(f"{ROOT}/GetBossItemPop")


def weapon_pop():
    return stage_panels.weapon_get_pop(f"{ROOT}/WeaponGetPop")


def warning():
    return ui("Warning", [rect(pos=(0, 120), size=(1000, 180)), image([0.6, 0, 0, 0.8])],
              [label("Text", "WARNING", (0, 0), (960, 160), 96, MID)], active=False)


def boss_bar():
    return ui("BossHP", [rect(pos=(0, -150), size=(800, 50), anchor=TOP, pivot=TOP),
                         image(DARK)],
              [ui("Gage", [rect(size=(790, 30)), image(RED, filled=True)]),
               label("Name", "", (0, 40), (600, 40), 30, MID)], active=False)


def kill_notice():
    return ui("ClearNotice", [rect(pos=(0, -86), size=(320, 50), anchor=TOP, pivot=TOP),
                              image(DARK)],
              [ui("Text", [rect(size=(320, 50)), text("", 32)])], active=False)


def timer():
    """The stage controller recolours its text and pulses it once ten seconds remain."""
    out = label("Timer", "05:00", (0, -20), (240, 64), 48, TOP)
    out["components"].append({"type": "TweenAnimation", "animationType": "Scale",
                              "endValueV3": [1.25, 1.25, 1], "duration": 0.5,
                              "easeType": "OutQuad", "loops": -1, "loopType": "Yoyo",
                              "autoPlay": False})
    return out


def hub_fields():
    snapshot = {"mixer": "SoundMixer\\InGame"}
    return {
        "type": "GameUI", "HUD": ref("HUD"), "playerHPState": ref("PlayerHPState"),
        "objMiniMap": ref("MiniMap"), "objWorldMap": ref("WorldMap"),
        "objClear": ref("Clear"), "objFail": ref("Fail"), "objTimeOver": ref("TimeOver"),
        "objTreasureOpen": ref("TreasureOpen"), "objWarningBox": ref("Warning"),
        "objTutoControl": ref("TutoControl"), "objHoldCheck": ref("TutoControl/HoldBtn/HoldCheck"),
        "objRightReverseBtn": ref("TutoControl/RightBtn"),
        "objLeftReverseBtn": ref("TutoControl/LeftBtn"), "blackMaterial": "Black",
        "objClearNotice": ref("ClearNotice"), "objHealAds": ref("HealAds"),
        "objAdsNonePop": ref("AdsNonePop"), "uiWarningTitle": ref("AdsNonePop/Title"),
        "uiWarningDesc": ref("AdsNonePop/Desc"),
        "objStarAnim": [ref(f"Clear/StarAnim_{i}") for i in range(3)],
        "objStarBack": [ref(f"Clear/StarBack_{i}") for i in range(3)],
        "syncPop": ref("SyncPop"), "uiFillCircle": ref("SyncPop/FillCircle"),
        "uiRatio": ref("SyncPop/Ratio"), "uiTimer": ref("Timer"),
        "uiKillText": ref("ClearNotice/Text"), "uiGold": ref("Nut/Text"),
        "uiGetEXP": ref("Exp/Text"), "uiBoxCount": ref("WorldMap/BoxCount"),
        "uiHealAdsText": ref("HealAds/ViewBtn/Text"), "objOption": ref("Option"),
        "objSkillL": ref("SkillButtons/SkillL"), "objSkillR": ref("SkillButtons/SkillR"),
        "uiEmptySlotL": ref("SkillButtons/SkillL/Empty"),
        "uiEmptySlotR": ref("SkillButtons/SkillR/Empty"),
        "uiSkillSlotL": ref("SkillButtons/SkillL/Skill"),
        "uiSkillSlotR": ref("SkillButtons/SkillR/Skill"),
        "objEmptyTextL": ref("SkillButtons/SkillL/EmptyText"),
        "objEmptyTextR": ref("SkillButtons/SkillR/EmptyText"),
        "objBossHP": ref("BossHP"), "uiGage": ref("BossHP/Gage"), "bossName": ref("BossHP/Name"),
        "baseRatio": BASE,
        "puased": snapshot | {"snapshot": "Paused"}, "resume": snapshot | {"snapshot": "Normal"},
        "objProtectingScreen": ref("ProtectingScreen"), "objSnipingScreen": ref("SnipingScreen"),
        "objWeaponGetPop": ref("WeaponGetPop"), "objPoint": ref("WeaponGetPop/Point"),
        "bodyPath": "UI/Lobby/Body/", "wheelPath": "UI/Lobby/Wheel/",
        "weaponPath": "UI/Lobby/Weapon/", "originOverTime": 3,
        "objOverTimeFrame": ref("OverTimeFrame"), "overTimeText": ref("OverTimeFrame/OverTimeText"),
        "getBossItemPop": ref("GetBossItemPop"),
        "objFrameBlack": ref("FrameBlack"), "objFrameRed": ref("FrameRed"),
        "objOptionBtn": ref("OptionBtn"), "objExp": ref("Exp"), "objNut": ref("Nut"),
        "objMapPortal": ref("MiniMap/WorldMapBtn"),
        "functionsEffect": {"audioClip": "Tile_Function", "mixer": "SFX"},
        "healEffect": {"audioClip": "Heal", "mixer": "SFX"},
        "countDownEffect": {"audioClip": "CountDown", "mixer": "SFX"},
        "stealthEffect": {"audioClip": "Skill_Stealth", "mixer": "SFX"},
        "reloadEffect": {"audioClip": "Sniper_Reload", "mixer": "SFX"}}


def game_ui():
    red_pulse = {"type": "TweenAnimation", "animationType": "Fade", "duration": 0.5,
                 "endValueFloat": 0.3, "loops": -1, "loopType": "Yoyo"}
    option = option_pop("Option", "일시 정지",
                        [(None, button("ContinueBtn", "계속 하기", (0, -290), (300, 80),
                                       "GameUI.CloseOptionPop"))])
    control = tuto_control()
    children = [
        overlay("FrameBlack", [0, 0, 0, 0.25]) | {"active": True},
        overlay("FrameRed", [0.8, 0, 0, 0.35], [red_pulse]),
        overlay("ProtectingScreen", [0.3, 0.6, 1, 0.2]),
        overlay("SnipingScreen", [0, 0, 0, 0.4]),
        {"name": "HUD", "prefab": "Prefabs/UI/HUD/HUDCanvas"},
        {"name": "PlayerHPState", "prefab": "Prefabs/UI/HUD/PlayerHPState"},
        mini_map(), timer(), kill_notice(), *status(), boss_bar(), warning(), over_time(),
        skill_buttons(), world_map(), treasure_pop(), heal_ads(), option,
        end_panel("Clear", "STAGE CLEAR", stars=True), end_panel("Fail", "STAGE FAIL"),
        end_panel("TimeOver", "TIME OVER"), sync_pop(), boss_item_pop(), weapon_pop(),
        control, notice()]
    return {"object": ui(ROOT, [
        {"type": "Canvas", "sortingOrder": 20},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": BASE, "matchWidthOrHeight": 0},
        {"type": "AudioSource", "playOnAwake": False},
        hub_fields(),
        {"type": "GameEventListner"}], children)}


def build():
    # The interface's dark look (locked and unchosen buttons): colours times "_Tint".
    return {"prefabs/Prefabs/UI/Stage/GameUI.json": game_ui(),
            "materials/Black.json": {"name": "Black", "floats": {"_Tint": 0.35}}}


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
