"""The lobby's can timer: the CanFillTimer component on its own always-active object under
"Lobby/Popups", writing the can count and the countdown into the money bar's can box (built by
the shell). The controller's `canFillTimer` points at it.
"""

from lobby_ui.common import CAN_TEXT, CAN_TIMER_TEXT, node, ref

NAME = "CanFillTimer"
# Seconds per can.
FILL_SECONDS = 300


def pages(ctx):
    return []


def popups(ctx):
    path = ctx.popup(NAME)
    ctx.link("canFillTimer", ref(path))
    timer = {"type": "CanFillTimer", "uiCan": ref(CAN_TEXT), "uiCanTimer": ref(CAN_TIMER_TEXT),
             "canFillTimeInterval": FILL_SECONDS}
    # Not a pop-up: it has no frame and stays active, so its fixed step runs on every page.
    return [node(NAME, [timer])]
