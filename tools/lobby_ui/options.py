"""The option page, shown over the main lobby page: the music and effect switches, the
controller, credits, community and quit buttons; and its two pop-ups, the controller settings
(joystick side and hold; closing it writes the option file) and the credits.

Stable paths for scripts:
    Lobby/Pages/OptionPage/Content/Panel/BgmToggle       the music switch (a Toggle)
    Lobby/Pages/OptionPage/Content/Panel/SfxToggle       the effect switch
    Lobby/Pages/OptionPage/Content/Panel/ControllerBtn   opens the controller pop-up
    Lobby/Pages/OptionPage/Content/Panel/CreditBtn       opens the credits
    Lobby/Pages/OptionPage/Content/Panel/CafeBtn         opens the community page outside
    Lobby/Pages/OptionPage/Content/Panel/QuitBtn         quits the game
    Lobby/Popups/ControllerPop/Panel/Content/LeftBtn     joystick on the left (RightBtn: right)
    Lobby/Popups/ControllerPop/Panel/Content/HoldToggle  joystick hold
    Lobby/Popups/ControllerPop/Panel/Close               saves the options and closes
    Lobby/Popups/CreditPop/Panel/Close                   closes the credits
"""

from lobby_ui.common import (BUTTON, BUTTON_DIM, PLATE, WHITE, button, image, image_component, node,
                             page_frame, popup_frame, rect, ref, text)

KEY = "OptionPage"
CONTROLLER = "ControllerPop"
CREDITS = "CreditPop"
DARK = "Black"  # data/materials/Black.json

CREDIT_LINES = ["기획 · 프로그래밍 · 아트", "KXM 개발팀", "", "사운드", "KXM 사운드팀", "",
                "플레이해 주셔서 감사합니다"]


def ctx_page():
    return f"Lobby/Pages/{KEY}"


def call(method, argument=None):
    return (ctx_page(), "OptionPage." + method) + ((argument,) if argument is not None else ())


def switch(name, caption, pos, path):
    """A labelled on/off switch: a Toggle on the box, its check mark shown while on."""
    return node(name, [rect(pos, (420, 90)), image_component(BUTTON_DIM, raycast=True),
                       {"type": "Toggle", "isOn": True, "graphic": ref(path + "/Check")}], [
        image("Box", (-160, 0), (64, 64), color=PLATE),
        image("Check", (-160, 0), (60, 60), sprite="UI/Check_Mark"),
        text("Label", caption, (40, 0), (300, 80), 34)])


def option_page(ctx):
    panel = ctx.page(KEY) + "/Content/Panel"
    kids = [node("Panel", [rect((60, -40), (1000, 580)), image_component(PLATE)], [
        text("Sound", "사운드", (0, 220), (800, 60), 36),
        switch("BgmToggle", "배경음", (-230, 130), panel + "/BgmToggle"),
        switch("SfxToggle", "효과음", (230, 130), panel + "/SfxToggle"),
        button("ControllerBtn", "조작 설정", (-230, -10), (420, 100), *call("ControllerPopup")),
        button("CreditBtn", "만든 사람들", (230, -10), (420, 100), *call("OpenCreditPop")),
        button("CafeBtn", "커뮤니티", (-230, -160), (420, 100), *call("OpenCafeLink")),
        button("QuitBtn", "게임 종료", (230, -160), (420, 100), *call("CloseGame"),
               color=[0.7, 0.2, 0.2, 1])])]
    controller, credits = ctx.popup(CONTROLLER) + "/Panel/Content", ctx.popup(CREDITS)
    component = {"type": "OptionPage", "objControllerPop": ref(ctx.popup(CONTROLLER)),
                 "objMainLobby": ref(ctx.page("MainLobby")), "objCreditPop": ref(credits),
                 "uiSoundToggles": [ref(panel + "/BgmToggle"), ref(panel + "/SfxToggle")],
                 "uiHoldToggle": ref(controller + "/HoldToggle"),
                 "uiLeftReverseBtn": ref(controller + "/LeftBtn"),
                 "uiRightReverseBtn": ref(controller + "/RightBtn"), "blackMaterial": DARK}
    return page_frame(ctx, KEY, component, kids, title="설정")


def controller_pop(ctx):
    inner = ctx.popup(CONTROLLER) + "/Panel/Content"
    kids = [text("Side", "조이스틱 위치", (0, 170), (800, 60), 34),
            button("LeftBtn", "왼쪽", (-200, 60), (320, 110), *call("SetJoystickReverseBtn", 1)),
            button("RightBtn", "오른쪽", (200, 60), (320, 110), *call("SetJoystickReverseBtn", 2)),
            switch("HoldToggle", "조이스틱 고정", (0, -110), inner + "/HoldToggle")]
    return popup_frame(CONTROLLER, "조작 설정", (900, 600), children=kids,
                       close=call("ControllerClose"))


def credit_pop(ctx):
    lines = [text(f"Line_{i}", line, (0, 180 - 55 * i), (800, 50), 32, color=WHITE)
             for i, line in enumerate(CREDIT_LINES)]
    return popup_frame(CREDITS, "만든 사람들", (900, 640), children=lines,
                       close=call("CloseCreditPop"))


def pages(ctx):
    return [option_page(ctx)]


def popups(ctx):
    return [controller_pop(ctx), credit_pop(ctx)]
