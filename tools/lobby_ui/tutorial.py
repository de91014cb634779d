"""The lobby tutorial overlay ("Lobby/TutorialPanel", TutorialRoutine): five cover panels, the
frames of the four equipment grids, five grids mirroring the equipment pages' card grids, and one
highlight button per step, each calling its step operation and pulsing a ring on its child.

    Lobby/TutorialPanel                TutorialRoutine (hidden; the progress check shows it)
      Panel_1 .. Panel_5               the cover panels (block every touch under them)
      WP_, BD_, WH_, GE_ScrollViewFrame   a ring round the page's card grid; WP_ has "None"
      WeaponGrid, BodyGrid, WheelGrid, GeneralGrid, ToolGrid
                                       the mirror grids: the page grid's rectangle, padding,
                                       spacing and columns; cells Cell_0, Cell_1 ... in the
                                       page's card order (a screenful)
      <Highlight>                      a highlight over a page control (e.g. "WP_MakingBtn")
      <Grid>/Cell_<n>/<Highlight>      a highlight over card n of that grid, or over a button
                                       of that card (equip, set)
      every highlight: Ring            the pulsing ring (its TweenAnimation)

Each highlight lies over the control it stands for at any screen proportions: its rectangle is
the control's, read here from that page's own generated objects and templates and expressed
from the overlay's full-screen root with the same anchors the control has on the screen, so the
canvas scaler moves both alike. A card highlight fills its cell (or lies on a button of the card)
and starts in the cell of the card a new player has there. The routine sets the mirror grid's
cell size by the pages' rule and, when it shows a card highlight, moves it (SetParent) to the
cell over the card the chain picked: the cells are laid out as the page lays out its cards,
unscrolled, so it scrolls the page's grid back to its top, or, for a card below the cells' whole
lines, by whole lines until that card's line is the last whole one, and counts the cell from the
first line then shown (a grid that stops at its end short of that moves the mirror down by what
it could not scroll).

Stable paths for scripts (T = Lobby/TutorialPanel): T/<Highlight> (e.g. T/ChapterBtn,
T/WP_PageBtn, T/MakingCancleBtn) and T/<Grid>/Cell_<n>/<Highlight> (e.g.
T/WeaponGrid/Cell_1/WP_MakingItemBtn) — tap the one shown; a card highlight's cell is the one
over the card its step picks, so a script looks for it by name among its grid's cells.
HIGHLIGHTS below lists them all.
"""

import copy
import math
import sys

from lobby_ui import cards, preview, shell, shop
from lobby_ui import templates as lobby_templates
from lobby_ui.common import (GOLD, POPUPS, ROOT, call, image_component, node, ref,
                             stretch)

OVERLAY = ROOT + "/TutorialPanel"
ROUTINE = "TutorialRoutine"
P = ROOT + "/Pages"
SIDE = shell.SIDE_BAR

COVER = [0, 0, 0, 0.45]
CLEAR = [1, 1, 1, 0]
RING = [1, 0.85, 0.35, 1]
RING_WIDTH = 6
FRAME_WIDTH = 4

# The mirror grids: field, object name, the page grid's content, its columns and cell height
# over width (the pages' own rule), and the cards' template (for a highlight on a card's button).
GRIDS = [
    ("contentsLayout", "WeaponGrid", f"{P}/WeaponsPage/Content/Grid/Cards", 4, 1.8,
     cards.WEAPON_ITEM),
    ("contentsLayout2", "BodyGrid", f"{P}/BodiesPage/Content/Grid/Cards", 3, 1.54,
     cards.BODY_ITEM),
    ("contentsLayout3", "WheelGrid", f"{P}/WheelsPage/Content/Grid/Cards", 4, 1.55,
     cards.WHEEL_ITEM),
    ("contentsLayout4", "GeneralGrid", f"{P}/GeneralPage/Content/Grid/Cards", 1, 1 / 3.6,
     cards.GENERAL_ITEM),
    ("contentsLayout5", "ToolGrid",
     f"{P}/WeaponsPage/Content/ToolEquipPage/Panel/Grid/Cards", 5, 1.0, cards.TOOL_ITEM),
]
SCROLL_BAR = 20  # what the pages' cell rule keeps free for the scroll bar

# The scroll-view frames: field, object name, the page grid they ring.
FRAMES = [("objWP_ScrollViewFrame", "WP_ScrollViewFrame", f"{P}/WeaponsPage/Content/Grid"),
          ("objBD_ScrollViewFrame", "BD_ScrollViewFrame", f"{P}/BodiesPage/Content/Grid"),
          ("objWH_ScrollViewFrame", "WH_ScrollViewFrame", f"{P}/WheelsPage/Content/Grid"),
          ("objGE_ScrollViewFrame", "GE_ScrollViewFrame", f"{P}/GeneralPage/Content/Grid")]

# One highlight per step, in the routine's field order: field, step operation (and argument),
# and what it lies over: ("at", control path) a control of a page, pop-up or the side bar;
# ("moved", control path, tween id) the same control where its tween brings it; ("scrolled",
# control path, scroll view path, vertical position) the same control where the step before
# scrolls its list; ("card", grid, row) a whole card of a mirror grid, in the cell of the card a
# new player has there; ("card_button", grid, row, button) a button of that card.
# The slot the weapon chain equips into; while no body has it, the starter body's only slot (the
# toggle step then has a control to lie on, and the slot it names is the content's to add).
TOGGLE_SLOT = "B2" if "B2" in preview.SLOT_KEYS else "C"
W, B, G = f"{P}/WeaponsPage/Content", f"{P}/BodiesPage/Content", f"{P}/GeneralPage/Content"
SHOP = f"{P}/ShopPage/Content"
# The free tool draw: the tool pool's one-draw, in the gacha list the toggle step switches to and
# scrolls to its middle (where the shop's layout puts the tool pool).
TOOL_DRAW = shop.pool_path(SHOP, shop.TOOL_POOL) + "/Each"
GACHA_LIST = shop.gacha_detail_path(SHOP, shop.pool_detail(shop.TOOL_POOL))
GACHA_SCROLL = 0.5
TOOL_LINK = f"{W}/ToolEquipPage/Panel"
HIGHLIGHTS = [
    ("objChapterBtn", "ChapterBtn", None, ("at", f"{P}/MainLobby/Content/StageBtn")),
    ("objStageBtn", "StageBtn", None,
     ("at", f"{P}/ChapterPage/Content/Panels/Normal/Chapter_1/Stages/Stage_1")),
    ("objStartBtn", "StartBtn", None, ("at", f"{POPUPS}/StageSelectPop/Panel/Content/StartBtn")),
    ("objAdventureBtn", "AdventureBtn", None, ("at", f"{SIDE}/AdventureTap")),
    ("objWP_PageBtn", "PageBtn", "WeaponsPage", ("at", f"{SIDE}/WeaponTap")),
    # A new player's list: the equipped starter weapon, then the parts; once made, the new
    # weapon comes second.
    ("objWP_MakingItemBtn", "WeaponPartItemBtn", None, ("card", "WeaponGrid", 1)),
    ("objWP_MakingBtn", "WeaponMakingBtn", None, ("at", f"{W}/Info/ActionBtn")),
    ("objWP_UpgradeItemBtn", "WeaponItemBtn", None, ("card", "WeaponGrid", 1)),
    ("objWP_UpgradeBtn", "WeaponUpgradeBtn", None, ("at", f"{W}/Info/ActionBtn")),
    ("objWP_EquipBtn", "WeaponEquipBtn", None, ("card_button", "WeaponGrid", 1, "EquipBtn")),
    ("objWP_ToggleBtn", "WeaponToggleBtn", None,
     ("at", f"{W}/Preview/Equip/Btns/EquipSlot_{TOGGLE_SLOT}")),
    ("objWP_ToolItemBtn", "WeaponToolItemBtn", None, ("card", "WeaponGrid", 0)),
    ("objWP_ToolPageBtn", "WeaponToolPageBtn", None, ("moved", f"{W}/ToolFrame", "In")),
    ("objTO_ItemBtn", "ToolItemBtn", None, ("card", "ToolGrid", 0)),
    ("objTO_SelectBtn", "ToolSelectBtn", None, ("at", f"{TOOL_LINK}/EquipBtn")),
    ("objTO_AutoBtn", "ToolAutoBtn", None, ("at", f"{P}/ToolsPage/Content/ToolUpPage/AutoBtn")),
    ("objTO_CombineBtn", "ToolCombineBtn", None,
     ("at", f"{P}/ToolsPage/Content/ToolUpPage/CombineBtn")),
    ("objTool_PageBtn", "PageBtn", "ToolsPage", ("at", f"{SIDE}/ToolTap")),
    ("objBD_PageBtn", "PageBtn", "BodiesPage", ("at", f"{SIDE}/BodyTap")),
    # The starter body, then the "BD_KMD_03_001" pieces (made in place).
    ("objBD_MakingItemBtn", "BodyPartItemBtn", None, ("card", "BodyGrid", 1)),
    ("objBD_MakingBtn", "BodyMakingBtn", None, ("at", f"{B}/Info/ActionBtn")),
    ("objBD_SelectBtn", "BodyItemBtn", None, ("card", "BodyGrid", 1)),
    ("objBD_EquipBtn", "BodyEquipBtn", None, ("card_button", "BodyGrid", 1, "SetBtn")),
    ("objWH_PageBtn", "PageBtn", "WheelsPage", ("at", f"{SIDE}/WheelTap")),
    ("objWH_UpgradeItemBtn", "WheelItemBtn", None, ("card", "WheelGrid", 0)),
    ("objWH_UpgradeBtn", "WheelUpgradeBtn", None, ("at", f"{P}/WheelsPage/Content/Info/ActionBtn")),
    ("objShop_PageBtn", "PageBtn", "ShopPage", ("at", f"{SIDE}/ShopTap")),
    ("objShop_GachaTapBtn", "GachaTapBtn", None, ("at", f"{SHOP}/Tabs/Tab2")),
    ("objShop_ToggleBtn", "GachaToggleBtn", None, ("at", f"{SHOP}/List2/SubTabs/Sub1")),
    ("objShop_GachaStarBtn", "GachaStartBtn", None,
     ("scrolled", TOOL_DRAW, GACHA_LIST, GACHA_SCROLL)),
    ("objShop_BackBtn", "ShopBackBtn", None, ("at", f"{P}/ShopPage/Back")),
    ("objGE_PageBtn", "PageBtn", "GeneralPage", ("at", f"{SIDE}/GeneralTap")),
    # The equipped starter general, then "Mark": the page lists it first among the others once
    # its pieces dropped.
    ("objGE_ItemBtn", "GeneralItemBtn", None, ("card", "GeneralGrid", 1)),
    ("objGE_MakingBtn", "GeneralMakingItemBtn", None, ("at", f"{G}/Info/ActionBtn")),
    ("objGE_ItemBtn2", "GeneralItemBtn2", None, ("card", "GeneralGrid", 1)),
    ("objGE_EquipBtn", "GeneralEquipBtn", None, ("card_button", "GeneralGrid", 1, "EquipBtn")),
    ("objGE_SlotBtn", "GeneralSlotBtn", None, ("at", f"{G}/EquipFrame/Panel/RightBtn")),
    ("objBackBtn", "ShopPageBtn", None, ("at", f"{P}/WeaponsPage/Back")),
    ("objMakingCancleBtn", "MakingPopCancleBtn", None,
     ("at", f"{POPUPS}/MakingPop/Panel/Content/OkBtn")),
    ("objStatusCancleBtn", "StatusPopCancleBtn", None, ("at", f"{POPUPS}/StatusPop/Panel/Close")),
]


def highlight_name(field):
    return field[len("obj"):]


# --- reading the generated objects ----------------------------------------------------------------

def _template_docs():
    """Every lobby template: the shared ones and those of the page modules loaded."""
    docs = dict(lobby_templates.build())
    for name, module in sorted(sys.modules.items()):
        if (name.startswith("lobby_ui.") and module is not shell and module is not cards
                and hasattr(module, "templates") and hasattr(module, "pages")):
            docs.update(module.templates())
    docs.update(cards.templates())
    return {path[len("prefabs/"):-len(".json")]: doc["object"] for path, doc in docs.items()
            if path.startswith("prefabs/") and "object" in doc}


def _find(tree, parts):
    """The object at the relative path `parts` (names) below `tree`, or None."""
    here = tree
    for name in parts:
        here = next((k for k in here.get("children", ()) if k.get("name") == name), None)
        if here is None:
            return None
    return here


def _expand(obj, docs):
    """`obj` with every template instance replaced by the template's objects: its overrides
    applied, its own components added and its children put where their "into" says."""
    if "prefab" in obj:
        out = copy.deepcopy(docs[obj["prefab"]])
        out["name"] = obj["name"]
        for over in obj.get("overrides", ()):
            target = _find(out, [p for p in over["path"].split("/") if p])
            comp = next((c for c in target.get("components", ()) if c["type"] == over["type"]),
                        None) if target is not None else None
            if comp is not None:
                comp.update({k: v for k, v in over.items() if k not in ("path", "type")})
        out.setdefault("components", []).extend(copy.deepcopy(obj.get("components", [])))
        for child in obj.get("children", ()):
            into = _find(out, [p for p in child.get("into", "").split("/") if p])
            into.setdefault("children", []).append(child)
        if obj.get("active") is False:
            out["active"] = False
        obj = out
    else:
        obj = dict(obj)
    if "children" in obj:
        obj["children"] = [_expand(k, docs) for k in obj["children"]]
    return obj


def _rects_down(tree, parts):
    """The RectTransforms from `tree` (excluded) down to the object at `parts`."""
    out, here = [], tree
    for name in parts:
        here = next((k for k in here.get("children", ()) if k.get("name") == name), None)
        if here is None:
            raise KeyError("/".join(parts))
        if here.get("scale", [1, 1, 1])[:2] != [1, 1]:
            raise ValueError(f"{name}: a scaled object moves its children off their rectangle")
        out.append(next((c for c in here.get("components", ()) if c["type"] == "RectTransform"),
                        {}))
    return out, here


# A side's span as coefficients of the parent's span: (lowA, lowB, highA, highB) means
# low = lowA * S + lowB and high = highA * S + highB for a root of span S from 0.
WHOLE = (0.0, 0.0, 1.0, 0.0)


def _place(spans, rt):
    """`spans` (x, y) of a parent, and a child's RectTransform: the child's spans."""
    out = []
    for axis in (0, 1):
        lo_a, lo_b, hi_a, hi_b = spans[axis]
        amin = rt.get("anchorMin", [0.5, 0.5])[axis]
        amax = rt.get("anchorMax", [0.5, 0.5])[axis]
        pos = rt.get("anchoredPosition", [0, 0])[axis]
        size = rt.get("sizeDelta", [100, 100])[axis]
        pivot = rt.get("pivot", [0.5, 0.5])[axis]
        low = (lo_a + amin * (hi_a - lo_a), lo_b + amin * (hi_b - lo_b) + pos - size * pivot)
        high = (lo_a + amax * (hi_a - lo_a),
                lo_b + amax * (hi_b - lo_b) + pos + size * (1 - pivot))
        out.append((low[0], low[1], high[0], high[1]))
    return out


def _num(v):
    v = round(v, 4)
    return int(v) if v == int(v) else v


def _rect_from(spans):
    """A RectTransform on a full-size parent covering `spans`: the spans' anchors, centred
    pivot."""
    amin = [_num(spans[a][0]) for a in (0, 1)]
    amax = [_num(spans[a][2]) for a in (0, 1)]
    size = [spans[a][3] - spans[a][1] for a in (0, 1)]
    pos = [(spans[a][1] + spans[a][3]) / 2 for a in (0, 1)]
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax,
            "anchoredPosition": [_num(v) for v in pos], "sizeDelta": [_num(v) for v in size],
            "pivot": [0.5, 0.5]}


class Screen:
    """The lobby canvas as the scene will hold it: pages, pop-ups and the side bar, templates
    expanded, for the rectangles of its controls."""

    def __init__(self, pages, popups):
        self.docs = _template_docs()
        self.root = _expand(node(ROOT, [stretch()], [
            node("Pages", [stretch()], pages), shell.side_bar(),
            node("Popups", [stretch()], popups)]), self.docs)

    def chain(self, path):
        parts = path.split("/")
        if parts[0] != ROOT:
            raise KeyError(path)
        return _rects_down(self.root, parts[1:])

    def spans(self, path, moved_by=None, rects=None):
        """The control's spans; `rects`, when given, is its chain with some rectangle moved."""
        if rects is None:
            rects, obj = self.chain(path)
        if moved_by is not None:
            tween = next(c for c in obj["components"]
                         if c["type"] == "TweenAnimation" and c.get("id") == moved_by)
            rects[-1] = dict(rects[-1], anchoredPosition=tween["endValueV3"][:2])
        spans = [WHOLE, WHOLE]
        for rt in rects:
            spans = _place(spans, rt)
        return spans

    def at(self, path, moved_by=None):
        """A RectTransform under the overlay (full screen) on the control at `path`."""
        return _rect_from(self.spans(path, moved_by))

    def scrolled(self, path, view_path, position):
        """A RectTransform under the overlay on the control at `path` once the scroll view at
        `view_path` (its own rectangle the view) is set to vertical `position` (0 bottom, 1
        top), as the engine's scroll view moves its content."""
        scroll = self.component(view_path, "ScrollRect")
        if "viewport" in scroll:
            raise ValueError(f"{view_path}: the view is the scroll view's own rectangle here")
        content = scroll["content"]["ref"]
        if not path.startswith(content + "/") or not content.startswith(view_path + "/"):
            raise ValueError(f"{path}: not in the list of {view_path}")
        rects, _ = self.chain(path)
        at = len(content.split("/")) - 2  # the content's place in the chain below the root
        view = self.spans(view_path)[1]
        span = self.spans(content)[1]
        if view[0] != span[0] or view[2] != span[2]:
            raise ValueError(f"{content}: the list's height follows the screen")
        hidden = (span[3] - span[1]) - (view[3] - view[1])
        if hidden <= 0:
            raise ValueError(f"{view_path}: the list fits its view; nothing to scroll")
        shift = view[1] - position * hidden - span[1]
        rt = rects[at]
        pos = rt.get("anchoredPosition", [0, 0])
        rects[at] = dict(rt, anchoredPosition=[pos[0], pos[1] + shift])
        spans = self.spans(path, rects=rects)
        if spans[1][1] < view[1] or spans[1][3] > view[3]:
            raise ValueError(f"{path}: not wholly in its view at {position}")
        return _rect_from(spans)

    def component(self, path, kind):
        _, obj = self.chain(path)
        return next(c for c in obj.get("components", ()) if c["type"] == kind)

    def in_card(self, template, name):
        """A RectTransform under a card's cell on the card template's button `name`."""
        rects, _ = _rects_down(self.docs[template], [name])
        spans = [WHOLE, WHOLE]
        for rt in rects:
            spans = _place(spans, rt)
        return _rect_from(spans)


# --- the overlay's objects ------------------------------------------------------------------------

def ring(name, width, color, children=(), components=()):
    """Four edges on the inside of the parent's rectangle."""
    def edge(side, amin, amax, pivot, size):
        return node(side, [{"type": "RectTransform", "anchorMin": amin, "anchorMax": amax,
                            "anchoredPosition": [0, 0], "sizeDelta": size, "pivot": pivot},
                           image_component(color)])
    edges = [edge("Top", [0, 1], [1, 1], [0.5, 1], [0, width]),
             edge("Bottom", [0, 0], [1, 0], [0.5, 0], [0, width]),
             edge("Left", [0, 0], [0, 1], [0, 0.5], [width, 0]),
             edge("Right", [1, 0], [1, 1], [1, 0.5], [width, 0])]
    return node(name, [stretch(-RING_WIDTH)] + list(components), list(children) + edges)


def pulse():
    return {"type": "TweenAnimation", "animationType": "Scale", "endValueV3": [1.08, 1.08, 1],
            "duration": 0.6, "easeType": "InOutQuad", "loops": -1, "loopType": "Yoyo",
            "autoPlay": True}


def highlight(field, method, argument, rt):
    name = highlight_name(field)
    return node(name, [rt, image_component(CLEAR, raycast=True),
                       {"type": "Button",
                        "onClick": [call(OVERLAY, f"{ROUTINE}.{method}", argument)]}],
                [ring("Ring", RING_WIDTH, RING, components=[pulse()])], active=False)


def cell_size(screen, content, columns, aspect):
    """The pages' rule: the grid's width less its margins, the gaps and the scroll bar, shared
    by the columns; the height by the page's proportion."""
    layout = screen.component(content, "GridLayoutGroup")
    if layout["constraintCount"] != columns:
        raise ValueError(f"{content}: {layout['constraintCount']} columns, the rule has {columns}")
    spans = screen.spans(content)
    if spans[0][0] != spans[0][2]:
        raise ValueError(f"{content}: the grid's width follows the screen")
    width = spans[0][3] - spans[0][1]
    pad = layout["padding"]
    w = (width - pad["left"] - pad["right"] - (columns - 1) * layout["spacing"][0]
         - SCROLL_BAR) / columns
    return layout, w, w * aspect


def mirror_grid(screen, name, content, columns, aspect, kids_by_row):
    layout, w, h = cell_size(screen, content, columns, aspect)
    view = screen.spans(content.rsplit("/", 1)[0])
    view_h = view[1][3] - view[1][1]
    rows = max(1, math.ceil((view_h - layout["padding"]["top"]) / (h + layout["spacing"][1])))
    cells = []
    for n in range(rows * columns):
        cells.append(node(f"Cell_{n}", [{"type": "RectTransform", "anchorMin": [0, 1],
                                         "anchorMax": [0, 1], "anchoredPosition": [0, 0],
                                         "sizeDelta": [_num(w), _num(h)], "pivot": [0.5, 0.5]}],
                          kids_by_row.get(n, [])))
    grid = {"type": "GridLayoutGroup", "padding": dict(layout["padding"]),
            "spacing": list(layout["spacing"]), "cellSize": [_num(w), _num(h)],
            "constraint": "FixedColumnCount", "constraintCount": columns}
    missing = set(kids_by_row) - set(range(rows * columns))
    if missing:
        raise ValueError(f"{name}: rows {sorted(missing)} are out of view")
    return node(name, [screen.at(content), grid], cells)


def scroll_frame(screen, name, grid_path, extra=()):
    return node(name, [screen.at(grid_path)], [ring("Ring", FRAME_WIDTH, GOLD)] + list(extra),
                active=False)


def overlay(pages, popups):
    screen = Screen(pages, popups)
    fields = {"type": ROUTINE}
    kids = []
    for n in range(1, 6):
        kids.append(node(f"Panel_{n}", [stretch(), image_component(COVER, raycast=True)],
                         active=False))
    # A light shade over the weapon grid while a chain works on it; the tool-link chain, which
    # points at one card among the equipped ones, hides it.
    none = node("None", [stretch(), image_component([0, 0, 0, 0.25])])
    frames = [scroll_frame(screen, name, grid_path, [none] if name.startswith("WP") else ())
              for _, name, grid_path in FRAMES]
    in_cells = {name: {} for _, name, _, _, _, _ in GRIDS}
    templates_of = {name: template for _, name, _, _, _, template in GRIDS}
    loose = []
    for field, method, argument, where in HIGHLIGHTS:
        kind = where[0]
        if kind == "at":
            loose.append(highlight(field, method, argument, screen.at(where[1])))
        elif kind == "moved":
            loose.append(highlight(field, method, argument, screen.at(where[1], where[2])))
        elif kind == "scrolled":
            loose.append(highlight(field, method, argument, screen.scrolled(*where[1:])))
        elif kind == "card":
            in_cells[where[1]].setdefault(where[2], []).append(
                highlight(field, method, argument, stretch()))
        else:
            rt = screen.in_card(templates_of[where[1]], where[3])
            in_cells[where[1]].setdefault(where[2], []).append(
                highlight(field, method, argument, rt))
    grids = [mirror_grid(screen, name, content, columns, aspect, in_cells[name])
             for _, name, content, columns, aspect, _ in GRIDS]
    # Fields in the routine's order: grids, panels, frames, highlights, the weapon frame's
    # cover, the gacha list the toggle step scrolls.
    for (field, name, *_) in GRIDS:
        fields[field] = ref(f"{OVERLAY}/{name}")
    for n in range(1, 6):
        fields[f"objPanel_{n}"] = ref(f"{OVERLAY}/Panel_{n}")
    for field, name, _ in FRAMES:
        fields[field] = ref(f"{OVERLAY}/{name}")
    paths = {}
    for grid in grids:
        for cell in grid.get("children", ()):
            for kid in cell.get("children", ()):
                paths[kid["name"]] = f"{OVERLAY}/{grid['name']}/{cell['name']}/{kid['name']}"
    for field, *_ in HIGHLIGHTS:
        name = highlight_name(field)
        fields[field] = ref(paths.get(name, f"{OVERLAY}/{name}"))
    fields["objWP_None"] = ref(f"{OVERLAY}/WP_ScrollViewFrame/None")
    screen.component(GACHA_LIST, "ScrollRect")  # the list must be a scroll view
    fields["uiScrollRects"] = ref(GACHA_LIST)
    return node("TutorialPanel", [stretch(), image_component(CLEAR), fields],
                kids + frames + grids + loose, active=False)


def pages(ctx):
    return []


def popups(ctx):
    return []


def extend(ctx, pages, popups):
    """Writes the overlay once every page and pop-up is in (the shell places it)."""
    ctx.tutorial_panel = overlay(pages, popups)
