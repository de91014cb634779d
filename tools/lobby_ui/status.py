"""The item status pop-up (StatusPop): the picture, name and description of a weapon, body, wheel
or general, its start and maximum level, and six stat rows with the value at the current level
beside the value at the next (the arrow and the next-level label over that column), and two
particle effects the upgrade switches on. The equipment pages open it; LobbyUI.statusPop holds
it.

    Popups/StatusPop                         StatusPop (hidden)
      Panel/Close                            StatusPop.CloseStatusPop
      Panel/Content/Particle1, Particle2     the upgrade effects (hidden)
      Panel/Content/Item/Frame, Image, Name, Desc (rich text: the skill values in red)
      Panel/Content/Levels/Start/Value, Levels/Max/Value
      Panel/Content/Stats/CurLevel, Arrow, ChangeText, NextLevel
      Panel/Content/Stats/Row_0..5 with Label (LocalizedText), Cur, Next
"""

from lobby_ui.common import (GOLD, PLATE, WHITE, image, node, popup_frame, rect, ref, text)

NAME = "StatusPop"
ROWS = 6
ROW_STEP = 78
# The weapon's labels; the code sets each row's key for the item shown.
LABELS = ["AttackDamage_Text", "Penetration_Text", "FireInterval_Text", "FireDistance_Text",
          "ProjectileSpeed_Text", "ExplosionRange_Text"]
ROW_X, ROW_W = 90, 720
LABEL_X, CUR_X, NEXT_X = -200, 60, 260  # from a row's centre
HEAD_Y = 250
ARROW = "UI/Lobby/Status_Arrow"


def particles(name, pos):
    """A looping sparkle while the pop-up shows an upgrade (shown by StatusPop.SetParticle)."""
    return node(name, [rect(pos, (10, 10)),
                       {"type": "ParticleSystem",
                        "main": {"duration": 1.5, "loop": True, "startLifetimeMultiplier": 1,
                                 "playOnAwake": True},
                        "emission": {"rateOverTimeMultiplier": 0, "burstCount": 30}}],
                active=False)


def localized(name, key, pos, size, font):
    return node(name, [rect(pos, size),
                       {"type": "Text", "text": "", "fontSize": font, "color": list(WHITE),
                        "alignment": "MiddleLeft", "raycastTarget": False},
                       {"type": "LocalizedText", "key": key}])


def stat_row(i):
    y = HEAD_Y - 80 - ROW_STEP * i
    return node(f"Row_{i}", [rect((ROW_X, y), (ROW_W, ROW_STEP - 10))], [
        image("Plate", (0, 0), (ROW_W, ROW_STEP - 10), color=PLATE),
        localized("Label", LABELS[i], (LABEL_X, 0), (300, 56), 28),
        text("Cur", "", (CUR_X, 0), (200, 56), 30),
        text("Next", "", (NEXT_X, 0), (200, 56), 30, color=GOLD)])


def status_pop(ctx):
    path = ctx.popup(NAME)
    inner = f"{path}/Panel/Content"
    stats = f"{inner}/Stats"
    close = (path, "StatusPop.CloseStatusPop")
    item = node("Item", [rect((-380, 40), (440, 640))], [
        image("Frame", (0, 150), (260, 260), color=PLATE),
        node("Image", [rect((0, 150), (230, 230)),
                       {"type": "Image", "color": list(WHITE), "raycastTarget": False,
                        "preserveAspect": True}]),
        text("Name", "", (0, -20), (440, 60), 38),
        node("Desc", [rect((0, -170), (470, 220)),
                      {"type": "Text", "text": "", "fontSize": 23,
                       "color": [0.85, 0.88, 0.95, 1], "alignment": "UpperCenter",
                       "raycastTarget": False, "supportRichText": True}])])
    levels = node("Levels", [rect((-380, -320), (440, 60))], [
        node("Start", [rect((-110, 0), (200, 60))], [
            text("Caption", "시작 레벨", (-40, 0), (120, 50), 24),
            text("Value", "", (60, 0), (80, 50), 28, color=GOLD)]),
        node("Max", [rect((110, 0), (200, 60))], [
            text("Caption", "최대 레벨", (-40, 0), (120, 50), 24),
            text("Value", "", (60, 0), (80, 50), 28, color=GOLD)])])
    stat_kids = [text("CurLevel", "", (ROW_X + CUR_X, HEAD_Y), (200, 60), 34),
                 image("Arrow", (ROW_X + (CUR_X + NEXT_X) // 2, HEAD_Y), (60, 40), sprite=ARROW),
                 text("ChangeText", "다음 레벨", (ROW_X + NEXT_X, HEAD_Y + 55), (200, 44), 24,
                      color=GOLD),
                 text("NextLevel", "", (ROW_X + NEXT_X, HEAD_Y), (200, 60), 34, color=GOLD)]
    stat_kids += [stat_row(i) for i in range(ROWS)]
    rows = [f"{stats}/Row_{i}" for i in range(ROWS)]
    comp = {"type": "StatusPop",
            "objParticle1": ref(f"{inner}/Particle1"), "objParticle2": ref(f"{inner}/Particle2"),
            "objArrow": ref(f"{stats}/Arrow"), "objChangeText": ref(f"{stats}/ChangeText"),
            "itemImage": ref(f"{inner}/Item/Image"), "nameText": ref(f"{inner}/Item/Name"),
            "descriptionText": ref(f"{inner}/Item/Desc"),
            "maxLevelText": ref(f"{inner}/Levels/Max/Value"),
            "startLevelText": ref(f"{inner}/Levels/Start/Value"),
            "curLevelText": ref(f"{stats}/CurLevel"), "nextLevelText": ref(f"{stats}/NextLevel"),
            "objStatusList": [ref(r) for r in rows],
            "localizedTexts": [ref(f"{r}/Label") for r in rows],
            "curStatusTexts": [ref(f"{r}/Cur") for r in rows],
            "nextStatusTexts": [ref(f"{r}/Next") for r in rows]}
    kids = [particles("Particle1", (-380, 190)), particles("Particle2", (200 + ROW_X, 0)), item,
            levels,
            node("Stats", [rect((200, 0), (800, 700))], stat_kids)]
    ctx.link("statusPop", ref(path))
    return popup_frame(NAME, "상세 정보", (1400, 860), component=comp, children=kids, close=close)


def pages(ctx):
    return []


def popups(ctx):
    return [status_pop(ctx)]
