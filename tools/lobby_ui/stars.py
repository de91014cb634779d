"""The star-reward pop-up: announces a claimed chapter star tier (the star bars themselves are
built with the chapter cards and dungeon panels, tools/lobby_ui/chapter.py).

Stable paths for scripts:
    Lobby/Popups/StarRewardPop                      StarRewardPop (LobbyUI.starRewardPop)
    Lobby/Popups/StarRewardPop/Panel/Content/OkBtn  closes the pop-up (as does Panel/Close)
"""

from lobby_ui.common import PLATE, button, image, popup_frame, ref, text

POP = "StarRewardPop"
ICONS = "ItemImage/RewardItem/"
NUT, STAR_CANDY = ICONS + "IT_NUT_001", ICONS + "IT_StarCandy_001"


def pages(ctx):
    return []


def star_reward_pop(ctx):
    path = ctx.popup(POP)
    inner = path + "/Panel/Content"
    close = (path, "StarRewardPop.CloseStarRewardPop")
    kids = [image("Back", (0, 30), (170, 170), color=PLATE),
            image("Frame", (0, 30), (140, 140), sprite=NUT),
            text("Name", "", (0, -90), (700, 60), 38),
            button("OkBtn", "확인", (0, -190), (260, 90), *close)]
    component = {"type": "StarRewardPop", "uiName": ref(f"{inner}/Name"),
                 "originFrame": ref(f"{inner}/Frame"), "nutImage": NUT, "starImage": STAR_CANDY}
    ctx.link("starRewardPop", ref(path))
    return popup_frame(POP, "별 보상 획득!", (900, 580), component, kids, close=close)


def popups(ctx):
    return [star_reward_pop(ctx)]
