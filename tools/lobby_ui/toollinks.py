"""The tool-link sub-pages: one object "ToolEquipPage" inside each equipment page that links
tools (the weapons, bodies and wheels pages), each with its own component (WeaponToolPage,
BodyToolPage, WheelToolPage). They are placed by `extend` once every page is merged: the weapons
page's placeholder is replaced, the bodies and wheels pages get theirs when their own modules are
there (their `objToolEquipPage` points at the same path).

    <PageKey>/Content/ToolEquipPage        the sub-page (hidden until its page opens it)
      Panel/Title                          the panel's title
      Panel/Tabs/Tab_<n>, Tab_<n>/Check    the body's four tabs (0 Engine, 1 Shield,
                                           2 Transmission, 3 Collector) and their marks
      Panel/Grid/Cards                     the tool cards (GridLayoutGroup, five a row, square)
      Panel/Templates/ToolItem             the hidden card template the sub-page clones
      Panel/Info/Name, Title1-3, Value1-3  the touched tool's name, stat titles and factors
      Panel/ReleaseBtn (+ SelectMark)      arms the unlink of the tool in the slot
      Panel/EquipBtn                       confirms: unlinks, or links the selected tool
      Panel/Close                          back to the page (its CloseToolEquipPage)

The weapons page's tool frame (Content/ToolFrame) becomes the button that opens its sub-page;
the bodies page's tool-slot icons and the wheels page's tool slot open theirs (their modules).

Stable paths for scripts (S = Lobby/Pages/<PageKey>/Content/ToolEquipPage/Panel):
    S/Grid/Cards/<n>                       the n-th listed tool (0 first); selects or deselects it
    S/Tabs/Tab_<n>                         shows body slot n's tab
    S/ReleaseBtn, S/EquipBtn, S/Close
Cards are named by their place in the list after each build ("0", "1", ...).
"""

from lobby_ui import cards
from lobby_ui.common import (DIM, GOLD, PANEL, PLATE, button, call, image,
                             image_component, instance, node, rect, ref, stretch, text)

# (page key, sub-page component, what the close button calls on the page)
PAGES = [("WeaponsPage", "WeaponToolPage"), ("BodiesPage", "BodyToolPage"),
         ("WheelsPage", "WheelToolPage")]
TABS = ["엔진", "실드", "변속기", "수집기"]

# Below the page's title bar and back button, which stay in sight.
PANEL_POS = (0, -60)
PANEL_SIZE = (1500, 760)
GRID_POS = (-240, -60)
GRID_SIZE = (900, 560)
GRID_PADDING = 16
GRID_SPACING = 16
INFO_POS = (470, 60)
INFO_SIZE = (440, 400)


def grid(panel):
    layout = {"type": "GridLayoutGroup",
              "padding": {"left": GRID_PADDING, "right": GRID_PADDING, "top": GRID_PADDING,
                          "bottom": GRID_PADDING},
              "spacing": [GRID_SPACING, GRID_SPACING], "cellSize": [150, 150],
              "constraint": "FixedColumnCount", "constraintCount": 5}
    content = node("Cards", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                              "anchoredPosition": [0, 0], "sizeDelta": [0, GRID_SIZE[1]],
                              "pivot": [0.5, 1]}, layout,
                             {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    return node("Grid", [rect(GRID_POS, GRID_SIZE), image_component(PLATE), {"type": "RectMask2D"},
                         {"type": "ScrollRect", "content": ref(f"{panel}/Grid/Cards"),
                          "horizontal": False, "vertical": True, "movementType": "Clamped"}],
                [content])


def info():
    kids = [text("Name", "", (0, 150), (400, 60), 34, GOLD)]
    for i in range(3):
        y = 50 - 90 * i
        kids += [text(f"Title{i + 1}", "", (-90, y), (220, 50), 28, align="MiddleLeft"),
                 text(f"Value{i + 1}", "", (120, y), (160, 50), 28, GOLD, align="MiddleRight")]
    return node("Info", [rect(INFO_POS, INFO_SIZE), image_component(PLATE)], kids)


def tabs(path, component):
    kids = []
    for n, caption in enumerate(TABS):
        check = image("Check", (0, -34), (150, 8), color=GOLD, active=False)
        kids.append(button(f"Tab_{n}", caption, (-360 + 180 * n, 0), (170, 60), path,
                           f"{component}.OpenSetToggleValue", argument=n, font=26,
                           children=[check]))
    return node("Tabs", [rect((GRID_POS[0], GRID_POS[1] + GRID_SIZE[1] / 2 + 40), (900, 70))],
                kids)


def sub_page(page_key, component):
    path = f"Lobby/Pages/{page_key}/Content/ToolEquipPage"
    panel = f"{path}/Panel"
    body = component == "BodyToolPage"
    release = node("ReleaseBtn", [rect((360, -250), (200, 80)),
                                  image_component(PLATE, raycast=True),
                                  {"type": "Button",
                                   "onClick": [call(path, f"{component}.ReleaseBtnClick")]},
                                  {"type": "ReleaseToolBtn",
                                   "objSelectMark": ref(f"{panel}/ReleaseBtn/SelectMark")}],
                   [text("Text", "해제", size=(200, 80), font=30),
                    image("SelectMark", size=(212, 92), color=[1, 0.85, 0.35, 0.5],
                          active=False)])
    kids = [text("Title", "도구 장착", (0, PANEL_SIZE[1] / 2 - 50), (600, 70), 40, GOLD)]
    if body:
        kids.append(tabs(path, component))
    kids += [grid(panel),
             node("Templates", [rect()], [instance("ToolItem", cards.TOOL_ITEM)], active=False),
             info(), release,
             button("EquipBtn", "장착", (580, -250), (200, 80), path, f"{component}.EquipTool"),
             button("Close", "닫기", (PANEL_SIZE[0] / 2 - 90, PANEL_SIZE[1] / 2 - 50), (140, 60),
                    f"Lobby/Pages/{page_key}", f"{page_key}.CloseToolEquipPage", font=26)]
    fields = {"type": component, "contentsLayout": ref(f"{panel}/Grid/Cards"),
              "objToolItem": ref(f"{panel}/Templates/ToolItem"),
              "releaseToolBtn": ref(f"{panel}/ReleaseBtn"),
              "uiName": ref(f"{panel}/Info/Name")}
    for i in range(1, 4):
        fields[f"uiTitle{i}"] = ref(f"{panel}/Info/Title{i}")
    for i in range(1, 4):
        fields[f"uiValue{i}"] = ref(f"{panel}/Info/Value{i}")
    if body:
        fields["checkList"] = [ref(f"{panel}/Tabs/Tab_{n}/Check") for n in range(len(TABS))]
    fields["parentPage"] = ref(f"Lobby/Pages/{page_key}")
    return node("ToolEquipPage", [stretch(), image_component(DIM, raycast=True), fields],
                [node("Panel", [rect(PANEL_POS, PANEL_SIZE), image_component(PANEL)], kids)],
                active=False)


def _page_type(page):
    for comp in page.get("components", ()):
        return comp.get("type")
    return None


def open_by_tool_frame(page):
    """The weapons page's tool frame opens the sub-page when touched."""
    frame = next((k for k in page.get("children", ()) if k["name"] == "ToolFrame"), None)
    if frame is None:
        return
    path = "Lobby/Pages/WeaponsPage"
    for comp in frame["components"]:
        if comp["type"] == "Image":
            comp["raycastTarget"] = True
    if not any(comp["type"] == "Button" for comp in frame["components"]):
        frame["components"].append(
            {"type": "Button", "onClick": [call(path, "WeaponsPage.OpenToolEquipPage")]})


def extend(ctx, pages, popups):
    for page_key, component in PAGES:
        page = next((p for p in pages if p["name"] == page_key), None)
        # Only under the page's own module (not the shell's placeholder): its close button and
        # parentPage need the page's component.
        if page is None or _page_type(page) != page_key:
            continue
        obj = dict(sub_page(page_key, component), into="Content")
        kids = page.setdefault("children", [])
        names = [k["name"] for k in kids]
        if "ToolEquipPage" in names:
            kids[names.index("ToolEquipPage")] = obj
        else:
            kids.append(obj)
        if page_key == "WeaponsPage":
            open_by_tool_frame(page)


def pages(ctx):
    return []


def popups(ctx):
    return []
