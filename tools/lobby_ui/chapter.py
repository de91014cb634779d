"""The chapter page, the weekday dungeon page and the stage pop-up they share.

    Pages/ChapterPage      ChapterPage and its SwipeInput
      Content/Panels/Normal/Chapter_1..5     cards of 2 x 5 stage buttons (Stages/Stage_1..10)
      Content/Panels/Hard/Chapter_6..10      and the chapter's star bar (StarBar)
      Content/NormalTab, HardTab (each with its Mark), PrevBtn, NextBtn
    Pages/AdventurePage    AdventurePage
      Content/Panels/Normal/Stage_1..5, Content/Panels/Hard/Stage_1..5 (and StarBar each:
      difficulty "1" and "2")
    .../StarBar            ChapterStarReward: Label, Gauge/Fill, Tier_0..2 (the claim buttons,
                           each with its Need), Effect_0..2 (the claimable tiers' highlights)
      Content/NormalTab, HardTab (each with its Mark)
    Popups/StageSelectPop  StageSelectPop: frames, names, stars, texts, 5 + 30 reward cards
      (Panel/Content/FirstRewards/FirstItems/Card_0..4, .../RepeatRewards/RepeatItems/Card_0..29),
      the cost (Cost, CostIcon) and StartBtn

Only chapters 1 to 10 have stages, so neither page offers a third difficulty tab. Every stage
button carries its StageFillStar (stars and lock) and passes its stage number to
LobbyUI.GameStart_SelectStage, which forms the stage key from the record's page.
"""

from lobby_ui.common import (GOLD, LEFT, PLATE, ROOT, WHITE, button, call, image,
                             image_component, node, page_frame, popup_frame, rect, ref,
                             reward_card, set_image, stage_button, text)

CHAPTER = "ChapterPage"
DUNGEON = "AdventurePage"
POP = "StageSelectPop"
DARK = "Black"          # the darkening material of locked buttons
STAR_ON = "UI/Star/Star_On"
ICONS = "ItemImage/RewardItem/"
FIRST_CARDS = 5         # the nut, the star candy and three first-clear items
REPEAT_CARDS = 30
DAYS = ["월", "화", "수", "목", "금"]
CARD_STEP = 115         # units between reward cards


def filled_stage_button(parent, name, pos, caption, stage_key, number):
    """A stage button under the object at path `parent` with its stars and lock (StageFillStar),
    passing `number` to the stage start."""
    stars = [f"Stars/Star_{i}" for i in range(3)]
    fill = {"type": "StageFillStar", "key": stage_key, "blackMaterial": DARK,
            "objFillStar": [ref(f"{parent}/{name}/{p}") for p in stars]}
    out = stage_button(name, pos, caption, (ROOT, "LobbyUI.GameStart_SelectStage", str(number)),
                       components=[fill])
    out["overrides"] += [set_image(p, sprite=STAR_ON) for p in stars]
    return out


def difficulty_tab(name, caption, pos, target, method, num):
    mark = image("Mark", (0, -46), (180, 8), color=GOLD, active=False)
    return button(name, caption, pos, (200, 80), target, method, num, children=[mark])


STAR_BAR_W = 700      # the gauge's length; the tier icons sit at a third, two thirds and its end
TIER_ICONS = [ICONS + "IT_NUT_001", ICONS + "IT_NUT_001", ICONS + "IT_StarCandy_001"]


def star_bar(path, first_key, middle_key):
    """The star-reward bar (ChapterStarReward) at `path`: the stars earned of those possible
    ("Label"), the gauge ("Gauge/Fill", scaled by the earned share), and three tier icons
    ("Tier_0".."Tier_2", each a button claiming its tier, with its star need under it) over their
    highlights ("Effect_0".."Effect_2", shown while the tier waits to be claimed)."""
    chapter = first_key == "Chapter"
    method = "ChapterStarReward.GetRewardCheck" + ("" if chapter else "_DayOfWeek")
    need = 10 if chapter else 5
    xs = [-STAR_BAR_W / 2 + STAR_BAR_W * (i + 1) / 3 + 40 for i in range(3)]
    fill = node("Fill", [rect((0, 0), (STAR_BAR_W, 24), anchor=LEFT), image_component(GOLD)])
    fill["scale"] = [0, 1, 1]  # nothing earned until the bar counts
    kids = [image("Plate", (0, 0), (1300, 110), color=[0, 0, 0, 0.35]),
            image("StarIcon", (-600, 0), (64, 64), sprite=STAR_ON),
            text("Label", "0 / 0", (-470, 0), (180, 50), 32, color=GOLD),
            image("Gauge", (40, 0), (STAR_BAR_W, 24), color=[0.25, 0.28, 0.36, 1],
                  children=[fill])]
    for i, x in enumerate(xs):
        glow = image(f"Effect_{i}", (x, 4), (120, 120), color=[1, 0.85, 0.35, 0.45],
                     active=False)
        glow["components"].append({"type": "ParticleSystem",
                                   "main": {"duration": 1, "loop": True,
                                            "startLifetimeMultiplier": 1, "playOnAwake": True},
                                   "emission": {"rateOverTimeMultiplier": 8}})
        kids.append(glow)
    for i, x in enumerate(xs):
        kids.append(button(f"Tier_{i}", None, (x, 4), (80, 80), path, method, i, color=WHITE,
                           sprite=TIER_ICONS[i],
                           children=[text("Need", str(need * (i + 1)), (0, -54), (120, 30), 24)]))
    component = {"type": "ChapterStarReward", "firstKey": first_key, "middleKey": middle_key,
                 "accumulateStar": ref(f"{path}/Label"), "objFill": ref(f"{path}/Gauge/Fill"),
                 "images": [ref(f"{path}/Tier_{i}") for i in range(3)],
                 "objParticles": [ref(f"{path}/Effect_{i}") for i in range(3)],
                 "blackMaterial": DARK}
    return node("StarBar", [rect((0, -300), (1300, 110)), component], kids)


def chapter_card(panel, chapter):
    parent = f"{panel}/Chapter_{chapter}/Stages"
    stages = []
    for s in range(1, 11):
        row, col = divmod(s - 1, 5)
        stages.append(filled_stage_button(parent, f"Stage_{s}", (-520 + 260 * col, 150 - 250 * row),
                                          f"{chapter}-{s}", f"Chapter_{chapter}_{s}", s))
    kids = [text("Title", f"챕터 {chapter}", (0, 320), (800, 70), 44),
            node("Stages", [rect((0, 0), (1400, 500))], stages),
            star_bar(f"{panel}/Chapter_{chapter}/StarBar", "Chapter", str(chapter))]
    return node(f"Chapter_{chapter}", [rect((0, 0), (1500, 760)), {"type": "Image",
                                                                   "color": PLATE,
                                                                   "raycastTarget": False}],
                kids)


def chapter_page(ctx):
    path = ctx.page(CHAPTER)
    content = path + "/Content"
    cards = content + "/Panels"
    normal = node("Normal", [rect(size=(1920, 1080))],
                  [chapter_card(cards + "/Normal", c) for c in range(1, 6)])
    hard = node("Hard", [rect(size=(1920, 1080))],
                [chapter_card(cards + "/Hard", c) for c in range(6, 11)])
    panels = node("Panels", [rect((0, -40), (1920, 1080))], [normal, hard])
    kids = [panels,
            difficulty_tab("NormalTab", "노멀", (-120, 400), path, "ChapterPage.Stagedifficulty", 1),
            difficulty_tab("HardTab", "하드", (120, 400), path, "ChapterPage.Stagedifficulty", 2),
            button("PrevBtn", "<", (-880, -40), (100, 200), path, "ChapterPage.ChapterDownBtn",
                   font=60),
            button("NextBtn", ">", (880, -40), (100, 200), path, "ChapterPage.ChapterUpBtn",
                   font=60)]
    component = {
        "type": "ChapterPage", "objStageSelectPop": ref(ctx.popup(POP)),
        "normal_ChapterLists": [ref(f"{cards}/Normal/Chapter_{c}") for c in range(1, 6)],
        "hard_ChapterLists": [ref(f"{cards}/Hard/Chapter_{c}") for c in range(6, 11)],
        "difficaltyLists": [ref(f"{cards}/Normal"), ref(f"{cards}/Hard")],
        "objBtnLevel": [ref(f"{content}/NormalTab/Mark"), ref(f"{content}/HardTab/Mark")],
        "objUpBtn": ref(f"{content}/NextBtn"), "objDownBtn": ref(f"{content}/PrevBtn")}
    out = page_frame(ctx, CHAPTER, component, kids)
    out["components"].append({"type": "SwipeInput", "objTuto": ref(ROOT + "/TutorialPanel"),
                              "chapterPage": ref(path)})
    return out


def dungeon_panel(panels, name, difficulty):
    stages = [filled_stage_button(f"{panels}/{name}", f"Stage_{s}", (-560 + 280 * (s - 1), 40), DAYS[s - 1],
                                  f"Stage_{difficulty}_{s}", s) for s in range(1, 6)]
    return node(name, [rect(size=(1920, 1080))],
                stages + [text("Info", "월~금은 그날의 스테이지만, 주말에는 모두 열립니다",
                               (0, 220), (1400, 50), 30, color=[1, 1, 1, 0.8]),
                          star_bar(f"{panels}/{name}/StarBar", "Stage", str(difficulty))])


def dungeon_page(ctx):
    path = ctx.page(DUNGEON)
    content = path + "/Content"
    stages = content + "/Panels"
    panels = node("Panels", [rect((0, -40), (1920, 1080))],
                  [dungeon_panel(stages, "Normal", 1), dungeon_panel(stages, "Hard", 2)])
    kids = [panels,
            difficulty_tab("NormalTab", "노멀", (-120, 400), path, "AdventurePage.StageLevel", 1),
            difficulty_tab("HardTab", "하드", (120, 400), path, "AdventurePage.StageLevel", 2)]
    component = {
        "type": "AdventurePage", "objStageSelectPop": ref(ctx.popup(POP)),
        "difficaltyLists": [ref(f"{stages}/Normal"), ref(f"{stages}/Hard")],
        "objBtnLevel": [ref(f"{content}/NormalTab/Mark"), ref(f"{content}/HardTab/Mark")],
        "objStage_Normal": [ref(f"{stages}/Normal/Stage_{s}") for s in range(1, 6)],
        "objStage_Hard": [ref(f"{stages}/Hard/Stage_{s}") for s in range(1, 6)],
        "objBtn": [ref(f"{content}/NormalTab"), ref(f"{content}/HardTab")],
        "blackMaterial": DARK, "dayOfWeekCheck": True}
    return page_frame(ctx, DUNGEON, component, kids)


def pages(ctx):
    return [chapter_page(ctx), dungeon_page(ctx)]


def reward_row(name, items, pos, cards, method, pop_path, first_icons=()):
    """A horizontal scroll row of `cards` picture cards under `items`, each bound to
    StageSelectPop.`method` with its index."""
    row_path = f"{pop_path}/Panel/Content/{name}"
    width = 60 + CARD_STEP * cards
    kids = []
    for i in range(cards):
        card = reward_card(f"Card_{i}", (60 + CARD_STEP * i - width / 2, 0),
                           icon=first_icons[i] if i < len(first_icons) else "", active=False)
        card["overrides"].append(set_image("Frame", raycastTarget=True))
        card["components"] = [
            {"type": "CollectionItems", "image": ref(f"{row_path}/{items}/Card_{i}/Icon")},
            {"type": "Button", "onClick": [call(pop_path, method, i)]}]
        kids.append(card)
    content = node(items, [rect((0, 0), (width, 140), anchor=(0, 0.5))], kids)
    return node(name, [rect(pos, (700, 140)), {"type": "RectMask2D"},
                       {"type": "ScrollRect", "content": ref(f"{row_path}/{items}"),
                        "horizontal": True, "vertical": False, "movementType": "Clamped"}],
                [content])


def stage_pop(ctx):
    path = ctx.popup(POP)
    inner = path + "/Panel/Content"

    def frame(name, deco, label):
        return [image(name, (-330, 330), (720, 100), color=[0.2, 0.24, 0.32, 1],
                      children=[text(label, "", (0, 0), (680, 90), 40)]),
                image(deco, (-720, 330), (60, 100), color=GOLD)]

    kids = frame("ChapterFrame", "ChapterDeco", "ChapterName")
    kids += frame("StageFrame", "StageDeco", "StageName")
    kids += [image(f"Star_{i}", (200 + 90 * i, 330), (80, 80), sprite=STAR_ON, active=False)
             for i in range(3)]
    kids += [text("Detail", "", (-330, 210), (720, 110), 26, align="UpperLeft"),
             text("LevelLabel", "권장 레벨", (300, 230), (300, 50), 28),
             text("Level", "", (300, 180), (300, 50), 34, color=GOLD)]
    for q in range(3):
        y = 100 - 60 * q
        kids.append(image(f"SmallStar_{q}", (-720, y), (44, 44), sprite=STAR_ON, active=False))
        kids.append(text(f"Quest{q + 1}", "", (-300, y), (780, 50), 28, align="MiddleLeft"))
    kids += [text("FirstLabel", "첫 클리어 보상", (-330, -90), (700, 40), 26),
             reward_row("FirstRewards", "FirstItems", (-330, -180), FIRST_CARDS,
                        "StageSelectPop.InfoFirstItemBtnClick", path,
                        [ICONS + "IT_NUT_001", ICONS + "IT_StarCandy_001"]),
             text("RepeatLabel", "반복 보상", (380, -90), (700, 40), 26),
             reward_row("RepeatRewards", "RepeatItems", (380, -180), REPEAT_CARDS,
                        "StageSelectPop.InfoGetItemBtnClick", path),
             image("CostIcon", (180, -340), (60, 60), sprite=ICONS + "UI_Can"),
             text("Cost", "", (300, -340), (160, 60), 36),
             button("StartBtn", "출격", (540, -340), (280, 100), ROOT,
                    "LobbyUI.GameStart_Adventure", font=40)]
    component = {
        "type": "StageSelectPop",
        "objQuestClearStar": [ref(f"{inner}/Star_{i}") for i in range(3)],
        "objQuestClearSmallStar": [ref(f"{inner}/SmallStar_{q}") for q in range(3)],
        "objChapterFrame": ref(f"{inner}/ChapterFrame"),
        "objChapterDeco": ref(f"{inner}/ChapterDeco"),
        "objStageFrame": ref(f"{inner}/StageFrame"), "objStageDeco": ref(f"{inner}/StageDeco"),
        "uiCanText": ref(f"{inner}/Cost"),
        "uiChapterNameText": ref(f"{inner}/ChapterFrame/ChapterName"),
        "uiStageNameText": ref(f"{inner}/StageFrame/StageName"),
        "uiDetailText": ref(f"{inner}/Detail"), "uiRCLevel": ref(f"{inner}/Level"),
        "uiClearText1": ref(f"{inner}/Quest1"), "uiClearText2": ref(f"{inner}/Quest2"),
        "uiClearText3": ref(f"{inner}/Quest3"), "useMaterial": ref(f"{inner}/CostIcon"),
        "canSprite": ICONS + "UI_Can", "tokenSprite": ICONS + "UI_Token",
        "objFirstItems": ref(f"{inner}/FirstRewards/FirstItems"),
        "objRepeatItems": ref(f"{inner}/RepeatRewards/RepeatItems"),
        "uiScrollRects": ref(f"{inner}/FirstRewards"),
        "uiScrollRects2": ref(f"{inner}/RepeatRewards")}
    ctx.link("stageSelectPop", ref(path))
    return popup_frame(POP, "", (1600, 900), component, kids,
                       close=(path, "StageSelectPop.ClosePopup"))


def popups(ctx):
    return [stage_pop(ctx)]
