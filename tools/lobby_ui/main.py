"""The main lobby page: the account card with the machine preview, the mail, options, collection
and owned-items buttons, the stage button that opens the chapters, three parallax layers, and
its three pop-ups: the first-clear rewards, the level-up rewards and the review prompt (the
got-items pop-up, opened from the card, is a shared one: tools/lobby_ui/popups.py).

Stable paths for scripts:
    Lobby/Pages/MainLobby/Content/StageBtn          opens the chapter page
    Lobby/Pages/MainLobby/Content/ProfileBtn        opens the profile pop-up
    Lobby/Popups/StageClearPop/Panel/Content/OkBtn  closes the first-clear pop-up
    Lobby/Popups/LevelUpPop/Panel/Content/OkBtn     closes the level-up pop-up
    Lobby/Popups/ReviewPop/Panel/Content/LeftBtn    ReviewFlow(0); RightBtn ReviewFlow(1)
"""

from lobby_ui.common import (BUTTON, BUTTON_DIM, GOLD, PLATE, ROOT, WHITE, button, image,
                             image_component, node, page_frame, popup_frame, rect, ref,
                             reward_card, text)

KEY = "MainLobby"
CLEAR_POP = "StageClearPop"
LEVEL_POP = "LevelUpPop"
REVIEW_POP = "ReviewPop"
ITEMS_POP = "QuestGetItemPop"  # built by tools/lobby_ui/popups.py

ICONS = "ItemImage/RewardItem/"
EXP_ICON, NUT_ICON, STAR_ICON = ICONS + "UI_Icon_EXP", ICONS + "IT_NUT_001", ICONS + "IT_StarCandy_001"

# The player layer's place: the middle of the parallax range MainLobby clamps it to
# (x -279.6 .. -219.6, y -33 .. 27).
PLAYER_POS = (-249.6, -3)
SLOT_STEP = 150  # canvas units between reward slots


def content(key):
    return f"Lobby/Pages/{key}/Content"


def pop_content(ctx, name):
    return ctx.popup(name) + "/Panel/Content"


def ctx_page():
    return f"Lobby/Pages/{KEY}"


def page_call(method):
    return (ctx_page(), "MainLobby." + method)


def lobby_call(method, argument):
    return (ROOT, "LobbyUI." + method, argument)


def particles(name):
    """A burst that plays when the pop-up's rewards are shown (the code clears and replays it)."""
    return node(name, [rect(size=(10, 10)),
                       {"type": "ParticleSystem",
                        "main": {"duration": 1, "loop": False, "startLifetimeMultiplier": 1,
                                 "playOnAwake": False},
                        "emission": {"rateOverTimeMultiplier": 0, "burstCount": 24}}])


def slot(i, icon="", label=""):
    """Reward slot i: a reward card whose press opens the information of the code behind it."""
    x = (i - 2.5) * SLOT_STEP
    card = reward_card(f"Slot_{i}", (x, -40), icon=icon, label=label)
    card["components"] = [image_component([1, 1, 1, 0], raycast=True),
                          {"type": "Button", "onClick": [
                              {"target": ref(ctx_page()), "method": "MainLobby.InfoBtnClick",
                               "argument": i}]}]
    return card


def slot_fields(ctx, pop):
    base = pop_content(ctx, pop)
    return ([ref(f"{base}/Slot_{i}/Icon") for i in range(6)],
            [ref(f"{base}/Slot_{i}/Count") for i in range(6)])


def stage_clear_pop(ctx):
    close = page_call("CloseStageClearPop")
    kids = [particles("Zzan"), particles("Ora"),
            text("Headline", "최초 클리어 보상", (0, 170), (800, 60), 40, color=GOLD),
            text("StageName", "", (0, 100), (600, 60), 44),
            slot(0, EXP_ICON, "경험치"), slot(1, NUT_ICON, "너트"),
            slot(2, STAR_ICON, "별사탕")]
    kids += [slot(i) for i in range(3, 6)]
    kids.append(button("OkBtn", "확인", (0, -220), (260, 90), *close))
    return popup_frame(CLEAR_POP, "스테이지 클리어", (1100, 640), children=kids, close=close)


def level_up_pop(ctx):
    close = page_call("CloseLevelPop")
    kids = [particles("Zzan"), particles("Ora"),
            text("Headline", "레벨 업!", (0, 170), (800, 60), 44, color=GOLD),
            text("Level", "", (0, 100), (400, 60), 48),
            slot(0, NUT_ICON, "너트"), slot(1, STAR_ICON, "별사탕")]
    kids += [slot(i) for i in range(2, 6)]
    kids.append(button("OkBtn", "확인", (0, -220), (260, 90), *close))
    return popup_frame(LEVEL_POP, "계정 레벨 업", (1100, 640), children=kids, close=close)


def localized(name, key, pos, size, font, children=(), components=()):
    return node(name, [rect(pos, size),
                       {"type": "Text", "text": "", "fontSize": font, "color": WHITE,
                        "alignment": "MiddleCenter", "raycastTarget": False},
                       {"type": "LocalizedText", "key": key}, *components], children)


def review_pop(ctx):
    def review_button(name, pos, num, caption_key):
        comps = [rect(pos, (300, 90)), image_component(BUTTON, raycast=True),
                 {"type": "Button", "onClick": [
                     {"target": ref(ctx_page()), "method": "MainLobby.ReviewFlow",
                      "argument": num}]}]
        return node(name, comps, [localized("Text", caption_key, (0, 0), (300, 90), 30)])

    kids = [localized("Info", "Review_Text1", (0, 60), (900, 220), 34),
            review_button("LeftBtn", (-200, -180), 0, "Review_Left1"),
            review_button("RightBtn", (200, -180), 1, "Review_Right1")]
    # No close button of its own: the prompt closes from its second or third screen.
    out = popup_frame(REVIEW_POP, "", (1000, 560), children=kids)
    out["overrides"] += [{"path": "Panel/Close", "type": t, "enabled": False}
                         for t in ("Image", "Button")]
    out["overrides"].append({"path": "Panel/Close/Text", "type": "Text", "enabled": False})
    return out


def card():
    """The account card: nickname, level, exp text and gauge, the machine's name and combat
    power (written by the shell's preview), and the owned-items button."""
    return node("Card", [rect((560, 60), (620, 300)), image_component(PLATE)], [
        text("NickName", "", (0, 110), (560, 56), 38),
        image("LevelBadge", (-230, 40), (90, 70), color=BUTTON, children=[
            text("Level", "1", size=(90, 70), font=40)]),
        image("ExpBack", (50, 40), (400, 30), color=BUTTON_DIM, children=[
            node("ExpFill", [rect(size=(400, 30)),
                             {"type": "Image", "color": GOLD, "raycastTarget": False,
                              "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0,
                              "fillAmount": 0}]),
            text("Exp", "", size=(400, 30), font=22)]),
        text("MechName", "", (0, -30), (560, 50), 32),
        text("TotalCP", "", (0, -80), (560, 50), 30, color=GOLD),
        button("ItemsBtn", "보유 아이템", (0, -125), (240, 44), f"Lobby/Popups/{ITEMS_POP}",
               "QuestGetItemPop.OpenInventoryPop", font=24)])


def main_page(ctx):
    page = ctx_page()
    inner = content(KEY)
    comp = {
        "type": "MainLobby",
        "objPlayerPoint": ref(f"{inner}/Player/PlayerPoint"),
        "objExpFill": ref(f"{inner}/Card/ExpBack/ExpFill"),
        "objCase": ref(f"{inner}/Case"),
        "objBackground": ref(f"{inner}/Background"),
        "objPlayer": ref(f"{inner}/Player"),
        "objLevelUpPop": ref(ctx.popup(LEVEL_POP)),
        "objStageClearPop": ref(ctx.popup(CLEAR_POP)),
        "objReviewPop": ref(ctx.popup(REVIEW_POP)),
        "objPostDot": ref(f"{inner}/PostBtn/Dot"),
    }
    level, clear = pop_content(ctx, LEVEL_POP), pop_content(ctx, CLEAR_POP)
    level_icons, level_texts = slot_fields(ctx, LEVEL_POP)
    clear_icons, clear_texts = slot_fields(ctx, CLEAR_POP)
    comp.update({
        "ptcZzan": ref(f"{level}/Zzan"), "ptcOra": ref(f"{level}/Ora"),
        "objFrame2": ref(f"{level}/Slot_3"),
        "uiLevelUpItems": level_icons, "uiLevelUpText": level_texts,
        "objLevelUpItems": [ref(f"{level}/Slot_4"), ref(f"{level}/Slot_5")],
        "ptcZzan2": ref(f"{clear}/Zzan"), "ptcOra2": ref(f"{clear}/Ora"),
        "uiStageClearItems": clear_icons, "uiStageClearText": clear_texts,
        "uiStageName": ref(f"{clear}/StageName"),
        "objStageClearItems": [ref(f"{clear}/Slot_{i}") for i in range(3, 6)],
        "uiNickName": ref(f"{inner}/Card/NickName"),
        "lvText": ref(f"{inner}/Card/LevelBadge/Level"),
        "lvPopText": ref(f"{level}/Level"),
        "lvCurExp": ref(f"{inner}/Card/ExpBack/Exp"),
        "reviewInfoText": ref(pop_content(ctx, REVIEW_POP) + "/Info"),
        "reviewLeftBtnText": ref(pop_content(ctx, REVIEW_POP) + "/LeftBtn/Text"),
        "reviewRightBtnText": ref(pop_content(ctx, REVIEW_POP) + "/RightBtn/Text"),
    })
    ctx.link("CardMechName", ref(f"{inner}/Card/MechName"))
    ctx.link("CardTotalCP", ref(f"{inner}/Card/TotalCP"))
    post_dot = image("Dot", (55, 30), (28, 28), color=[0.9, 0.15, 0.15, 1], sprite="UI/Lobby/Dot",
                     active=False)
    kids = [
        image("Background", (0, 0), (1920, 1080), color=[1, 1, 1, 0.08]),
        image("Case", (0, 0), (900, 700), color=[1, 1, 1, 0.05]),
        node("Player", [rect(PLAYER_POS, (600, 600))], [node("PlayerPoint", [rect(size=(0, 0))])]),
        card(),
        button("StageBtn", "스테이지", (560, -250), (420, 130), *lobby_call("OpenPage", "ChapterPage"),
               font=48),
        button("PostBtn", "우편", (400, 300), (140, 70), *lobby_call("OpenPage", "PostPage"),
               font=28, children=[post_dot]),
        button("CollectionBtn", "도감", (560, 300), (140, 70),
               *lobby_call("OpenPage", "CollectionsPage"), font=28),
        button("OptionBtn", "설정", (720, 300), (140, 70), *lobby_call("OpenPage", "OptionPage"),
               font=28),
        # The profile pop-up (tools/lobby_ui/profile.py).
        button("ProfileBtn", "프로필", (240, 300), (140, 70), "Lobby/Popups/ProfilePage",
               "ProfilePage.ProfilePopUp", font=28),
    ]
    return page_frame(ctx, KEY, component=comp, children=kids, back=False)


def pages(ctx):
    return [main_page(ctx)]


def popups(ctx):
    return [stage_clear_pop(ctx), level_up_pop(ctx), review_pop(ctx)]
