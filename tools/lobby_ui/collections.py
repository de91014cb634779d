"""The collection book (CollectionsPage): the brand choice, the kind choice with each kind's
owned count, the brand's name and two description lines, and three picture panels, each a
scrolled grid of cards (CollectionItems) with room for its largest group.

    Pages/CollectionsPage/Content
      Brands/Brand_KMD, Brand_IMT, Brand_288, Brand_SVH, Brand_TO   CollectionsPage.BrandCheck
      Info/BrandName, Info/Text1, Info/Text2
      Types/Type_Weapon, Type_Body, Type_Wheel (each with Label and Count) CollectionsPage.TypeClick
      BodyCollections/Scroll/Grid/Card_0..   bodies, 3 cards a row (contentsLayout1)
      WpWhCollections/Scroll/Grid/Card_0..   weapons or wheels, 6 a row (contentsLayout2)
      ToolCollections/Scroll/Grid/Card_0..   tools, 6 a row (contentsLayout3)

Every card is active in the scene: the page collects the shown cards when the shell sets it up,
then hides the cards past the drawn group and the panels it does not show. The code sizes the
cells (squares filling a row beside a 20-unit scroll bar).
"""

import json
import os
from collections import Counter

from lobby_ui.common import (GOLD, PLATE, WHITE, button, image, node,
                             page_frame, rect, ref, text)

KEY = "CollectionsPage"
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

BRANDS = [("KMD", "KMD"), ("IMT", "IMT"), ("288", "288"), ("SVH", "SVH"), ("TO", "도구")]
TYPES = [("Weapon", "무기", "weaponCountText"), ("Body", "바디", "bodyCountText"),
         ("Wheel", "휠", "wheelCountText")]

PANEL_POS, PANEL_SIZE = (250, -100), (1160, 700)
PADDING, SPACING, BAR = 10, 16, 20
# Panel object, grid field, cards a row.
PANELS = [("BodyCollections", "contentsLayout1", 3), ("WpWhCollections", "contentsLayout2", 6),
          ("ToolCollections", "contentsLayout3", 6)]


def _rows(table, field):
    with open(os.path.join(DATA, "tables", table + ".json"), encoding="utf-8") as f:
        return [row["itemCode"] for row in json.load(f)[field]]


def card_counts():
    """Cards per panel: its largest group (a brand's bodies; a brand's weapons or wheels; the
    tools fitting one part). The second "_" part of a code names the group."""
    def largest(*tables):
        groups = Counter()
        for table, field in tables:
            groups.update(f"{table}:{code.split('_')[1]}" for code in _rows(table, field))
        return max(groups.values())
    return {"BodyCollections": largest(("body_info", "bodyList")),
            "WpWhCollections": max(largest(("weapon_info", "weaponList")),
                                   largest(("wheel_info", "wheelList"))),
            "ToolCollections": largest(("tool_info", "toolList"))}


def cell_side(per_row):
    """The side the page gives a cell (UtilFunction.GetCellSize with a 20-unit bar)."""
    width = PANEL_SIZE[0]
    return (width - 2 * PADDING - (per_row - 1) * SPACING - BAR) / per_row


def picture_card(path, name):
    comp = {"type": "CollectionItems", "image": ref(f"{path}/{name}/Picture")}
    return node(name, [rect(size=(100, 100)),
                       {"type": "Image", "color": list(PLATE), "raycastTarget": False}, comp],
                [node("Picture", [{"type": "RectTransform", "anchorMin": [0, 0],
                                   "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                                   "sizeDelta": [-12, -12], "pivot": [0.5, 0.5]},
                                  {"type": "Image", "color": list(WHITE), "raycastTarget": False,
                                   "preserveAspect": True}])])


def panel(content, name, per_row, cards):
    path = f"{content}/{name}"
    grid_path = f"{path}/Scroll/Grid"
    side = cell_side(per_row)
    rows = -(-cards // per_row)
    height = 2 * PADDING + rows * side + (rows - 1) * SPACING
    grid = node("Grid", [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
         "anchoredPosition": [0, 0], "sizeDelta": [PANEL_SIZE[0], round(height, 3)],
         "pivot": [0.5, 1]},
        {"type": "GridLayoutGroup",
         "padding": {"left": PADDING, "right": PADDING, "top": PADDING, "bottom": PADDING},
         "cellSize": [100, 100], "spacing": [SPACING, SPACING],
         "constraint": "FixedColumnCount", "constraintCount": per_row,
         "childAlignment": "UpperLeft"},
        ],
        [picture_card(grid_path, f"Card_{i}") for i in range(cards)])
    scroll = node("Scroll", [rect(size=PANEL_SIZE),
                             {"type": "Image", "color": [0, 0, 0, 0.35], "raycastTarget": True},
                             {"type": "RectMask2D"},
                             {"type": "ScrollRect", "content": ref(grid_path), "horizontal": False,
                              "vertical": True, "movementType": "Clamped"}], [grid])
    return node(name, [rect(PANEL_POS, PANEL_SIZE)], [scroll]), grid_path


def page(ctx):
    path = ctx.page(KEY)
    content = f"{path}/Content"

    def call(method, argument):
        return (path, "CollectionsPage." + method, argument)

    brands = node("Brands", [rect((250, 305), (1160, 90))], [
        button(f"Brand_{b}", caption, (-464 + 232 * i, 0), (210, 80), *call("BrandCheck", b), font=32)
        for i, (b, caption) in enumerate(BRANDS)])
    info = node("Info", [rect((-560, 150), (400, 300))], [
        image("Plate", (0, 0), (400, 300), color=PLATE),
        text("BrandName", "", (0, 95), (380, 60), 38, color=GOLD),
        text("Text1", "", (0, 10), (380, 90), 24),
        text("Text2", "", (0, -90), (380, 90), 24, color=[0.8, 0.85, 0.95, 1])])
    types = node("Types", [rect((-560, -250), (400, 420))], [
        button(f"Type_{t}", None, (0, 130 - 130 * i), (380, 110), *call("TypeClick", t),
               children=[text("Label", caption, (-80, 0), (180, 60), 34),
                         text("Count", "0 / 0", (90, 0), (180, 60), 30, color=GOLD)])
        for i, (t, caption, _) in enumerate(TYPES)])
    kids = [brands, info, types]
    comp = {"type": "CollectionsPage"}
    counts = card_counts()
    items = {"BodyCollections": "bodyItems", "WpWhCollections": "wpwhItems",
             "ToolCollections": "toolItems"}
    objects = {"BodyCollections": "objBodyCollections", "WpWhCollections": "objWpWhCollections",
               "ToolCollections": "objToolCollections"}
    for name, grid_field, per_row in PANELS:
        obj, grid_path = panel(content, name, per_row, counts[name])
        kids.append(obj)
        comp[objects[name]] = ref(f"{content}/{name}")
        comp[grid_field] = ref(grid_path)
        comp[items[name]] = [ref(f"{grid_path}/Card_{i}") for i in range(counts[name])]
    comp.update({"brandName": ref(f"{content}/Info/BrandName"),
                 "text_1st": ref(f"{content}/Info/Text1"),
                 "text_2st": ref(f"{content}/Info/Text2")})
    for t, _, field in TYPES:
        comp[field] = ref(f"{content}/Types/Type_{t}/Count")
    return page_frame(ctx, KEY, component=comp, children=kids, title="도감")


def pages(ctx):
    return [page(ctx)]


def popups(ctx):
    return []
