#!/usr/bin/env python3
"""Checks that every #include points at the same layer or one below it.

Layers, lowest first: engine, services, then the game folders in the order they build on each
other. app/, tests/, bench/ and tools/ sit on top and may include anything.
"""
import argparse
import pathlib
import re
import sys

ORDER = ["engine", "services", "foundation", "state", "battle", "stage_ui", "lobby", "equipment",
         "shop"]

# The one place for exceptions: (including file, included path) pairs a layer may use beyond the
# layers below it. Empty, and it should stay so: a new seam goes through links the lower layer
# owns (foundation/boot/links.h).
ALLOWED = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    top = path.split("/", 1)[0]
    return ORDER.index(top) if top in ORDER else None


def allowed(src_layer, dst_layer):
    if dst_layer is None:
        return True
    if ORDER[src_layer] == "services":
        return dst_layer <= src_layer
    if ORDER[src_layer] == "engine":
        return dst_layer == src_layer
    # game folders see the engine, the services and the game folders up to their own
    return dst_layer <= src_layer


def check(root):
    faults = []
    for top in ORDER:
        for f in sorted((root / top).rglob("*")):
            if f.suffix not in (".h", ".cpp", ".hpp", ".cc"):
                continue
            rel = f.relative_to(root).as_posix()
            src = layer_of(rel)
            for number, line in enumerate(f.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if (rel, target) in ALLOWED:
                    continue
                if not allowed(src, layer_of(target)):
                    faults.append(f"{rel}:{number}: {ORDER[src]}/ may not include \"{target}\"")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent,
                        type=pathlib.Path, help="the source tree (default: this checkout)")
    args = parser.parse_args()
    faults = check(args.root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check_layers: {len(faults)} include(s) reach upward", file=sys.stderr)
        return 1
    print("check_layers: every include points downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
