#!/usr/bin/env python3
"""Writes the lobby: data/scenes/Lobby.json and its UI templates under data/prefabs/UI/Lobby/.

The scene is put together from the page modules under tools/lobby_ui/, imported in this order:
the names of MODULES (a module not written yet is skipped). Each exports `pages(ctx)` and
`popups(ctx)` returning lists of scene-object dicts (tools/lobby_ui/common.py has the helpers and
the scene's layout), and may export `templates()` returning {path below data/: document} for
templates of its own, and `extend(ctx, pages, popups)`, run once every page and pop-up is merged,
to put objects of its own inside other modules' pages (a sub-page or a panel under the page it
belongs to); a page named like a placeholder the shell placed replaces it. The shell then writes the canvas, the furniture and the controller (LobbyUI) with
every field the modules linked (`ctx.link`). The templates come from tools/lobby_ui/templates.py.

    python3 tools/gen_lobby.py            # writes into data/ next to this folder
    python3 tools/gen_lobby.py --out DIR  # writes into DIR instead
"""

import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gen_content import run_generator  # noqa: E402
from lobby_ui import common, templates  # noqa: E402

# The battle models the preview bodies follow are read from the repository's data.
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
MODULES = ["shell", "main", "chapter", "timer", "popups", "quests", "mail", "collections", "status",
           "event", "options", "profile", "stars", "cards", "weapons", "preview", "making",
           "parts", "generals", "toollinks", "tools", "uppanels", "shop", "gacha", "tutorial"]


def load_modules():
    out = []
    for name in MODULES:
        try:
            out.append(importlib.import_module("lobby_ui." + name))
        except ModuleNotFoundError as e:
            if e.name != "lobby_ui." + name:
                raise  # a module that is there but fails to import is a fault
    return out


def merge(objects, more, what):
    """Appends `more` to `objects`; an object named like one already there takes its place."""
    for obj in more:
        names = [o["name"] for o in objects]
        if obj["name"] in names:
            objects[names.index(obj["name"])] = obj
        else:
            objects.append(obj)
    if len({o["name"] for o in objects}) != len(objects):
        raise ValueError(f"two {what} share a name")


def build():
    ctx = common.Context()
    modules = load_modules()
    pages, popups = [], []
    for module in modules:
        merge(pages, module.pages(ctx), "pages")
        merge(popups, module.popups(ctx), "pop-ups")
    for module in modules:  # then a module may add objects inside other modules' pages
        if hasattr(module, "extend"):
            module.extend(ctx, pages, popups)
    shell = next(m for m in modules if m.__name__ == "lobby_ui.shell")
    files = {"scenes/Lobby.json": shell.scene(ctx, pages, popups)}
    files.update(templates.build())
    files.update(shell.templates(DATA))
    for module in modules:  # a page module may also write templates of its own
        if module is not shell and hasattr(module, "templates"):
            files.update(module.templates())
    return files


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
