"""The profile (ProfilePage on Lobby/Popups/ProfilePage, linked as LobbyUI.profilePage) with its
three pop-ups: the profile itself (nickname, id, e-mail, the nickname change, the account link,
the terms and the question form), the account-link pop-up and the terms; and the main page's
profile button that opens it.

Stable paths for scripts:
    Lobby/Pages/MainLobby/Content/ProfileBtn                     opens the profile
    Lobby/Popups/ProfilePage/ProfileFrame/Panel/Content/NickInput  the new nickname's field
    Lobby/Popups/ProfilePage/ProfileFrame/Panel/Content/ChangeBtn  asks for the new nickname
    Lobby/Popups/ProfilePage/ProfileFrame/Panel/Content/LinkBtn    opens the account link
    Lobby/Popups/ProfilePage/ProfileFrame/Panel/Content/TermsBtn   opens the terms
    Lobby/Popups/ProfilePage/ProfileFrame/Panel/Content/QuestionBtn  the question form outside
    Lobby/Popups/ProfilePage/ProfileFrame/Panel/Close              closes the profile
    Lobby/Popups/ProfilePage/LoginPop/Panel/Content/GoogleSign     links the game-services sign-in
    Lobby/Popups/ProfilePage/Terms/Panel/Close                     closes the terms
"""

from lobby_ui.common import (BUTTON_DIM, WHITE, button, node, popup_frame, rect, ref, stretch,
                             text)

NAME = "ProfilePage"
HOLDER = f"Lobby/Popups/{NAME}"
FRAME, LOGIN, TERMS = "ProfileFrame", "LoginPop", "Terms"

TERMS_LINES = ["서비스 이용약관", "", "1. 계정과 진행 기록은 게임 서버에 보관됩니다.",
               "2. 부정한 방법으로 얻은 재화와 아이템은 회수될 수 있습니다.",
               "3. 문의는 프로필의 문의하기로 보내 주세요.", "",
               "개인정보 처리방침: 닉네임과 계정 연동 정보만 저장합니다."]


def call(method):
    return (HOLDER, "ProfilePage." + method)


def content(pop):
    return f"{HOLDER}/{pop}/Panel/Content"


def nick_input():
    path = content(FRAME) + "/NickInput"
    return node("NickInput", [
        rect((-110, -20), (520, 80)), {"type": "Image", "color": [0.9, 0.9, 0.95, 1]},
        {"type": "InputField", "characterLimit": 12, "textComponent": ref(path + "/Text"),
         "placeholder": ref(path + "/Placeholder"), "caretWidth": 4}], [
        text("Placeholder", "새 닉네임", size=(480, 70), font=32, color=[0.45, 0.47, 0.53, 1],
             align="MiddleLeft"),
        text("Text", "", size=(480, 70), font=34, color=[0.1, 0.1, 0.1, 1], align="MiddleLeft")])


def profile_frame():
    kids = [text("NickLabel", "닉네임", (-300, 200), (200, 50), 30, color=[1, 1, 1, 0.7]),
            text("NickName", "게스트", (80, 200), (560, 60), 38),
            text("IdLabel", "ID", (-300, 130), (200, 50), 30, color=[1, 1, 1, 0.7]),
            text("IdCode", "-", (80, 130), (560, 50), 28),
            text("MailLabel", "이메일", (-300, 60), (200, 50), 30, color=[1, 1, 1, 0.7]),
            text("EMail", "-", (80, 60), (560, 50), 28),
            nick_input(),
            button("ChangeBtn", "변경", (290, -20), (200, 80), *call("ChangeNickNameBtn")),
            button("LinkBtn", "계정 연동", (-260, -160), (240, 90), *call("OpenFederationPop"),
                   font=28),
            button("TermsBtn", "약관", (0, -160), (240, 90), *call("OpenTerms"), font=28),
            button("QuestionBtn", "문의하기", (260, -160), (240, 90), *call("OpenQuestionBtn"),
                   font=28)]
    return popup_frame(FRAME, "프로필", (960, 620), children=kids, close=call("ClosePop"))


def login_pop():
    kids = [text("Info", "계정을 연동하면 기기를 바꿔도 진행이 이어집니다", (0, 110), (760, 50), 28),
            button("GoogleSign", "게임 서비스로 연동", (0, 0), (520, 100),
                   *call("ChangeToFederationGoogle")),
            button("AppleSign", "애플로 연동", (0, -130), (520, 100),
                   *call("ChangeToFederationApple"), color=BUTTON_DIM, active=False)]
    return popup_frame(LOGIN, "계정 연동", (860, 520), children=kids,
                       close=call("CloseFederationPop"))


def terms():
    lines = [text(f"Line_{i}", line, (0, 200 - 56 * i), (1000, 50), 28, color=WHITE)
             for i, line in enumerate(TERMS_LINES)]
    return popup_frame(TERMS, "약관", (1100, 680), children=lines, close=call("CloseTerms"))


def pages(ctx):
    return []


def popups(ctx):
    frame = content(FRAME)
    component = {"type": "ProfilePage", "objProfileFrame": ref(f"{HOLDER}/{FRAME}"),
                 "uiNickName": ref(frame + "/NickName"), "uiIdCode": ref(frame + "/IdCode"),
                 "uieMail": ref(frame + "/EMail"), "objLoginPop": ref(f"{HOLDER}/{LOGIN}"),
                 "objGoogleSign": ref(content(LOGIN) + "/GoogleSign"),
                 "objAppleSign": ref(content(LOGIN) + "/AppleSign"),
                 "objChangeToFederation": ref(frame + "/LinkBtn"),
                 "objTerms": ref(f"{HOLDER}/{TERMS}"), "uiNickInput": ref(frame + "/NickInput")}
    ctx.link("profilePage", ref(HOLDER))
    return [node(NAME, [stretch(), component], [profile_frame(), login_pop(), terms()])]
