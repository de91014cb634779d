"""The building blocks every lobby page module uses (tools/gen_lobby.py puts the pages together).

The lobby scene is one canvas, laid out for 1920 x 1080 (the controller matches the canvas to the
screen's proportions):

    Lobby                  the canvas; LobbyUI and its audio source
      Background           full-screen back plate (furniture)
      BackImg              the main page's back image (furniture)
      Pages/<key>          one page frame per page key ("MainLobby", "ChapterPage" ...)
      LeftSideBar          the tabs with their covers and dots
      MoneyView            the money bar (nuts, star candies, cans, tokens, owned items)
      Popups/<name>        every pop-up, hidden
      WarhornPop           the subscription reward pop-up
      TutorialPanel        the tutorial overlay

A page module (tools/lobby_ui/<name>.py) exports `pages(ctx)` and `popups(ctx)`, each returning a
list of scene-object dicts; pages go under "Lobby/Pages", pop-ups under "Lobby/Popups". Object
names are stable: scripts tap them by path. A page whose name is a key the shell already placed a
placeholder for replaces that placeholder.

Every reference is written as a path from the scene root: use `ctx.page(key)` / `ctx.popup(name)`
and `ref(path)`. Sizes are in canvas units (1920 x 1080). The helpers' signatures are stable.
"""

ROOT = "Lobby"
PAGES = ROOT + "/Pages"
POPUPS = ROOT + "/Popups"
BASE = [1920, 1080]

# Templates (data/prefabs/UI/Lobby/, written by tools/gen_lobby.py).
TEMPLATE_DIR = "UI/Lobby/"
PAGE_FRAME = TEMPLATE_DIR + "PageFrame"
POPUP_FRAME = TEMPLATE_DIR + "PopupFrame"
LIST_ROW = TEMPLATE_DIR + "ListRow"
REWARD_CARD = TEMPLATE_DIR + "RewardCard"
STAGE_BUTTON = TEMPLATE_DIR + "StageButton"
TAB = TEMPLATE_DIR + "Tab"
TAB_COVER = TEMPLATE_DIR + "TabCover"
TAB_DOT = TEMPLATE_DIR + "TabDot"
TAB_BAR = TEMPLATE_DIR + "TabBar"
MONEY_BAR = TEMPLATE_DIR + "MoneyBar"

# Paths other modules point at (the shell builds these objects).
MONEY_VIEW = ROOT + "/MoneyView"
CAN_TEXT = MONEY_VIEW + "/Can/Value"        # "12/29": CanFillTimer's count text
CAN_TIMER_TEXT = MONEY_VIEW + "/Can/Timer"  # "MM:SS": CanFillTimer's countdown text
CAN_BOX = MONEY_VIEW + "/Can"               # the can box (its button: the can shop shortcut)

# Colours.
WHITE = [1, 1, 1, 1]
PANEL = [0.07, 0.08, 0.11, 0.96]
PLATE = [0.12, 0.14, 0.19, 1]
BUTTON = [0.2, 0.45, 0.8, 1]
BUTTON_DIM = [0.3, 0.3, 0.34, 1]
GOLD = [1, 0.85, 0.35, 1]
DIM = [0, 0, 0, 0.6]

MID, TOP, BOTTOM, LEFT, RIGHT = (0.5, 0.5), (0.5, 1), (0.5, 0), (0, 0.5), (1, 0.5)
TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT = (0, 1), (1, 1), (0, 0), (1, 0)


class Context:
    """What the modules share while the scene is put together.

    `page(key)`, `popup(name)`: the scene paths of a page frame and of a pop-up.
    `link(field, value)`: sets a field of the controller (LobbyUI) that points at an object the
    module builds, e.g. `ctx.link("stageSelectPop", ref(ctx.popup("StageSelectPop")))`; the shell
    writes its own fields and every linked one into LobbyUI's component.
    `tab_mark(key)`: the path of the mark on the tab of page `key`, or None when no tab opens it
    (the page frame helper sets `checkMaker` from it).
    """

    def __init__(self):
        self.links = {}
        self.tab_marks = {}

    @staticmethod
    def page(key):
        return f"{PAGES}/{key}"

    @staticmethod
    def popup(name):
        return f"{POPUPS}/{name}"

    def link(self, field, value):
        if field in self.links and self.links[field] != value:
            raise ValueError(f"LobbyUI.{field} linked twice")
        self.links[field] = value

    def tab_mark(self, key):
        return self.tab_marks.get(key)


def ref(path):
    """A reference to the object at `path` (from the scene root, e.g. "Lobby/Popups/InfoPop")."""
    return {"ref": path}


def call(target, method, argument=None):
    """One bound call of a button: `method` is "Class.Method" (KX_UI_METHOD / KX_UI_METHOD_ARG)
    on the component of that class on the object at path `target`."""
    out = {"target": ref(target), "method": method}
    if argument is not None:
        out["argument"] = argument
    return out


def rect(pos=(0, 0), size=(100, 100), anchor=MID, pivot=None):
    """A RectTransform at `pos` from `anchor` (pivot = anchor unless given)."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size),
            "pivot": list(pivot if pivot is not None else anchor)}


def stretch(inset=0):
    """A RectTransform filling its parent, `inset` units in from each side."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset], "pivot": [0.5, 0.5]}


def node(name, components, children=(), active=True):
    """A scene object on the UI layer."""
    out = {"name": name, "layer": "UI", "components": list(components)}
    if not active:
        out["active"] = False
    if children:
        out["children"] = list(children)
    return out


def text_component(value, size=30, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": list(color),
            "alignment": align, "raycastTarget": False}


def image_component(color=WHITE, sprite="", raycast=False):
    out = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if sprite:
        out["sprite"] = sprite
    return out


def text(name, value, pos=(0, 0), size=(300, 50), font=30, color=WHITE, anchor=MID,
         align="MiddleCenter", active=True):
    """A text object. `value` is shown as written (localised texts are set by code)."""
    return node(name, [rect(pos, size, anchor), text_component(value, font, color, align)],
                active=active)


def image(name, pos=(0, 0), size=(100, 100), color=WHITE, sprite="", anchor=MID, children=(),
          active=True):
    """An image object; `sprite` is a path below data/images/ without extension."""
    return node(name, [rect(pos, size, anchor), image_component(color, sprite)], children,
                active=active)


def button(name, caption, pos, size, target, method, argument=None, font=30, color=BUTTON,
           sprite="", anchor=MID, children=(), active=True):
    """A button calling `method` ("Class.Method") on the object at `target`, with an optional
    JSON `argument`; its caption (when not None) is a child "Text"."""
    comps = [rect(pos, size, anchor), image_component(color, sprite, raycast=True),
             {"type": "Button", "onClick": [call(target, method, argument)] if method else []}]
    kids = [text("Text", caption, size=size, font=font)] if caption is not None else []
    return node(name, comps, kids + list(children), active=active)


def _instance(name, template, pos=None, size=None, anchor=None, overrides=(), components=(),
              children=(), into=None, active=True):
    out = {"name": name, "prefab": template}
    over = []
    if pos is not None or size is not None or anchor is not None:
        r = {"path": "", "type": "RectTransform"}
        if pos is not None:
            r["anchoredPosition"] = list(pos)
        if size is not None:
            r["sizeDelta"] = list(size)
        if anchor is not None:
            r.update({"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(anchor)})
        over.append(r)
    over.extend(overrides)
    if over:
        out["overrides"] = over
    if components:
        out["components"] = list(components)
    if children:
        kids = []
        for child in children:
            if into and "into" not in child:
                child = dict(child, into=into)
            kids.append(child)
        out["children"] = kids
    if not active:
        out["active"] = False
    return out


def set_text(path, value, **fields):
    """An override of the Text at `path` inside an instance ("" is the instance itself)."""
    return dict({"path": path, "type": "Text", "text": value}, **fields)


def set_image(path, **fields):
    """An override of the Image at `path` inside an instance (color, sprite, ...)."""
    return dict({"path": path, "type": "Image"}, **fields)


def set_button(path, target, method, argument=None):
    """An override binding the Button at `path` inside an instance to one call."""
    return {"path": path, "type": "Button", "onClick": [call(target, method, argument)]}


def page_frame(ctx, key, component=None, children=(), title=None, placeholder=None, back=True):
    """The page registered under `key`, at `ctx.page(key)`: an instance of the page frame (full
    screen; a "Content" child that takes `children`, a "Title" text, a "Back" button at the top
    left opening "MainLobby" (disabled with `back` False) and a "Placeholder" text).

    `component` is the page's component dict without the base fields (default
    {"type": "LobbyPage"}); `key`, `canvasGroup` (the frame's own) and `checkMaker` (the page's
    tab mark, when a tab opens it) are filled in first, as the base fields come first. `title`
    is written on the frame's title bar (none when None); `placeholder` on the placeholder text
    (hidden when None). A child named "X" ends up at f"{ctx.page(key)}/Content/X"."""
    fields = {"type": "LobbyPage"} if component is None else dict(component)
    page = {"type": fields.pop("type"), "key": key, "canvasGroup": ref(ctx.page(key))}
    mark = ctx.tab_mark(key)
    if mark:
        page["checkMaker"] = ref(mark)
    page.update(fields)
    over = [set_text("Title", title or "", enabled=title is not None),
            set_text("Placeholder", placeholder or "", enabled=placeholder is not None)]
    if back:
        over.append(set_button("Back", ROOT, "LobbyUI.OpenPage", "MainLobby"))
    else:
        over += [{"path": "Back", "type": t, "enabled": False} for t in ("Image", "Button")]
        over.append({"path": "Back/Text", "type": "Text", "enabled": False})
    return _instance(key, PAGE_FRAME, overrides=over, components=[page], children=children,
                     into="Content", active=False)


def popup_frame(name, title, size=(1100, 700), component=None, children=(), close=None,
                active=False):
    """A pop-up at `ctx.popup(name)`: a dimming back over the whole screen, a centred panel of
    `size` with a "Title" text, a "Content" object (it takes `children`, laid out from the
    panel's centre) and a "Close" button at the top right. `close` = (target path, "Class.Method"
    [, argument]) binds the close button; without it the close button hides nothing, so pass
    one. `component` is a component dict put on the pop-up's root. A child named "X" ends up at
    f"{ctx.popup(name)}/Panel/Content/X"; the close button at f"{ctx.popup(name)}/Panel/Close".
    A button's target must be a live object: bind the opening button to a component outside the
    hidden pop-up (the pop-up's own component can serve its close and inner buttons)."""
    over = [set_text("Panel/Title", title),
            {"path": "Panel", "type": "RectTransform", "sizeDelta": list(size)}]
    if close:
        over.append(set_button("Panel/Close", *close))
    return _instance(name, POPUP_FRAME, overrides=over,
                     components=[component] if component else (), children=children,
                     into="Panel/Content", active=active)


def list_row(name, pos, label="", value="", size=(900, 110), button_caption=None, on_click=None,
             icon="", active=True):
    """A list row: plate, "Icon", "Label" (left), "Value" (right) and a "Button" with a "Text"
    caption at the right end. `on_click` = (target path, "Class.Method"[, argument]); without it
    (or without a caption) the row's button is hidden."""
    side = min(90, size[1] - 10)  # the icon fits the row's height
    over = [set_text("Label", label), set_text("Value", value),
            {"path": "", "type": "RectTransform", "anchoredPosition": list(pos),
             "sizeDelta": list(size)},
            {"path": "Icon", "type": "RectTransform", "sizeDelta": [side, side]},
            {"path": "Label", "type": "RectTransform", "anchoredPosition": [side + 40, 0]}]
    if icon:
        over.append(set_image("Icon", sprite=icon))
    if button_caption is not None and on_click:
        over.append(set_text("Button/Text", button_caption))
        over.append(set_button("Button", *on_click))
    else:
        over.append({"path": "Button", "type": "Image", "enabled": False})
        over.append({"path": "Button", "type": "Button", "enabled": False})
        over.append({"path": "Button/Text", "type": "Text", "enabled": False})
    return _instance(name, LIST_ROW, overrides=over, active=active)


def reward_card(name, pos, icon="", count="", label="", active=True):
    """A reward card (103 x 130): "Frame", "Icon", "Count" (bottom right), "Name" (under the
    frame). Code sets them; the arguments give what shows before."""
    over = [set_text("Count", count), set_text("Name", label),
            {"path": "", "type": "RectTransform", "anchoredPosition": list(pos)}]
    if icon:
        over.append(set_image("Icon", sprite=icon))
    return _instance(name, REWARD_CARD, overrides=over, active=active)


def stage_button(name, pos, caption, on_click=None, components=(), active=True):
    """A stage button (150 x 150): "Face" image, "Label" text, "Lock" image (hidden), "Clear"
    mark (hidden) and "Stars" with "Star_0".."Star_2" (hidden; room for star bars). `on_click` =
    (target path, "Class.Method"[, argument]); `components` go on the button's root (e.g. a
    StageFillStar)."""
    over = [set_text("Label", caption),
            {"path": "", "type": "RectTransform", "anchoredPosition": list(pos)}]
    if on_click:
        over.append(set_button("", *on_click))
    return _instance(name, STAGE_BUTTON, overrides=over, components=components, active=active)


def instance(name, template, pos=None, size=None, anchor=None, overrides=(), components=(),
             children=(), into=None, active=True):
    """Any template instance: pose by RectTransform override, extra `overrides` (see set_text,
    set_image, set_button), `components` added to its root, `children` (placed into the inner
    object at path `into` when given)."""
    return _instance(name, template, pos, size, anchor, overrides, components, children, into,
                     active)
