#!/usr/bin/env python3
"""Writes the stage scenes' shared pieces and the developer test stage under data/scenes/.

Every stage scene carries the same frame: the stage controller (InGameCore), the player builder
(MechaFactory) with the two machines set in the scene, the player camera on its shake rig, the
mini-map camera, the world object pools, the stage interface and the joystick. `stage_scene`
builds that frame around a stage's own objects; the stage rosters and maps add theirs.

The machines set in the scene:
  - DUMMY_PLAYER, built in developer mode and when no player record is loaded: the starter
    machine of a new player ("BD_KMD_02_001", "WH_KMD_001", "WP_KMD_001" in slot "C") with
    Stella on the left and a second general, Duke, on the right so that both skill buttons work.
  - TUTORIAL_PLAYER, built in the tutorial stages: the same machine with Stella on the left only.

The joystick's ring and knob images are drawn here too (white; the Images tint them), under
data/images/UI/.

TestStage is a walled arena with four spawn points, started in developer mode by the tests.

    python3 tools/gen_stage.py            # writes into data/ next to this folder
    python3 tools/gen_stage.py --out DIR  # writes into DIR instead
"""

import math

from gen_content import run_generator
from gen_images import SAMPLES, png, sample_sum

# Ids of the scene-set machines' entries: any value other than 0 (an empty slot) will do; the
# stage never looks them up in the inventory.
STARTER_BODY = "BD_KMD_02_001"
STARTER_WHEEL = "WH_KMD_001"
STARTER_WEAPON = "WP_KMD_001"
STARTER_LEVEL = 1  # the start level of the grade-1 starter parts


def equip(key, item_id, level=STARTER_LEVEL):
    return {"key": key, "exp": 0, "id": item_id, "level": level, "hasTool": False,
            "linkTool": [0, 0, 0, 0]}


NO_GENERAL = equip("", 0, 0)


def machine(left, right):
    return {"generalDataL": left, "generalDataR": right,
            "wheelData": equip(STARTER_WHEEL, 2),
            "bodyData": equip(STARTER_BODY, 3),
            "weaponKeyList": [{"slotKey": "C", "weaponData": equip(STARTER_WEAPON, 4)}]}


DUMMY_PLAYER = machine(equip("Stella", 1), equip("Duke", 5))
TUTORIAL_PLAYER = machine(equip("Stella", 1), NO_GENERAL)

# The stage controller's scene values that every stage shares unless it sets its own.
STAGE_DEFAULTS = {
    "stageTime": 300.0,
    "stageKillCount": 30,
    "zoomOutTime": 0.3, "zoomOutRate": 6.0,   # the dash's zoom: 6 -> 7.8 -> 6
    "zoomInTime": 0.3, "zoomInRate": 6.0,
}
CAMERA_SIZE = 6.0         # the player camera's orthographic size at rest (zoom-in ends there)
MINI_MAP_SIZE = 20.0
CAMERA_Z = -10.0


def ref(path):
    return {"ref": path}


def in_game_core(tutorial, values):
    core = {"type": "InGameCore", "mechaFactory": ref("MechaFactory"),
            "playerCamera": ref("CameraRig/PlayerCamera"), "miniMapCamera": ref("MiniMapCamera"),
            "timeText": ref("GameUI/Timer"), "isTutorialScene": tutorial,
            "StageBGM": {"audioClip": "Stage", "mixer": "BGM"},
            "ClearBGM": {"audioClip": "StageClear", "mixer": "BGM"},
            "FailBGM": {"audioClip": "StageFail", "mixer": "BGM"}}
    core.update(STAGE_DEFAULTS)
    core.update(values)
    return {"name": "InGameCore", "components": [core]}


def mecha_factory():
    return {"name": "MechaFactory", "components": [
        {"type": "MechaFactory", "objStartMarker": ref("StartMarker"),
         "dummyPlayer": DUMMY_PLAYER, "tutorialPlayer": TUTORIAL_PLAYER}]}


def cameras():
    shake = {"type": "TweenAnimation", "animationType": "ShakePosition", "duration": 0.2,
             "endValueFloat": 0.15, "vibrato": 20, "autoPlay": False}
    player = {"name": "CameraRig", "components": [shake], "children": [
        {"name": "PlayerCamera", "tag": "MainCamera", "position": [0, 0, CAMERA_Z],
         "components": [{"type": "Camera", "orthographicSize": CAMERA_SIZE},
                        {"type": "CameraSteering"}]}]}
    mini = {"name": "MiniMapCamera", "position": [0, 0, CAMERA_Z],
            "components": [{"type": "Camera", "orthographicSize": MINI_MAP_SIZE, "depth": 1,
                            "rect": [0.78, 0.68, 0.2, 0.3]},
                           {"type": "MiniMapCamera"}]}
    return [player, mini]


def joystick():
    """A 1280 x 720 canvas without scaling, under the stage interface so its panels cover it; the
    knob rests at (-400, -150) from its centre."""
    rest = [-400, -150]
    return {"name": "Controller", "layer": "UI", "components": [{"type": "Canvas",
                                                                  "sortingOrder": 10}],
            "children": [
                {"name": "Stick", "layer": "UI", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                     "sizeDelta": [0, 0]}],
                 "children": [
                     {"name": "Ring", "layer": "UI", "components": [
                         {"type": "RectTransform", "anchoredPosition": rest,
                          "sizeDelta": [200, 200]},
                         {"type": "Image", "color": [1, 1, 1, 0.3], "raycastTarget": False,
                          "sprite": STICK_RING}]},
                     {"name": "Knob", "layer": "UI", "components": [
                         {"type": "RectTransform", "anchoredPosition": rest,
                          "sizeDelta": [100, 100]},
                         {"type": "Joystick", "uiJoystickOut": ref("Controller/Stick/Ring"),
                          "uiJoystickIn": ref("Controller/Stick/Knob/Image"),
                          "outsideRt": ref("Controller/Stick/Ring")}],
                      "children": [{"name": "Image", "layer": "UI", "components": [
                          {"type": "Image", "color": [1, 1, 1, 0.6],
                           "raycastTarget": False, "sprite": STICK_KNOB}]}]}]}]}


STICK_RING, STICK_KNOB = "UI/Joystick_Ring", "UI/Joystick_Knob"
STICK_IMAGE = 128  # pixels, square


def round_image(alpha_at):
    """A white square image whose alpha alpha_at(r) takes the distance r from the centre (1 at
    the edge), averaged over SAMPLES squared samples per pixel for soft edges."""
    rows = []
    for y in range(STICK_IMAGE):
        row = []
        for x in range(STICK_IMAGE):
            total = sample_sum(lambda u, v: alpha_at(math.hypot(u, v)), x, y, STICK_IMAGE,
                               STICK_IMAGE)
            row.append((255, 255, 255, int(round(total / SAMPLES ** 2))))
        rows.append(row)
    return png(STICK_IMAGE, STICK_IMAGE, rows)


def stick_images():
    # The ring: a solid rim over a faint inside. The knob: a disc with a fainter rim.
    ring = round_image(lambda r: 255 if 0.86 <= r <= 0.98 else (70 if r < 0.86 else 0))
    knob = round_image(lambda r: 255 if r <= 0.8 else (170 if r <= 0.96 else 0))
    return {f"images/{STICK_RING}.png": ring, f"images/{STICK_KNOB}.png": knob}


def stage_scene(name, own_objects, tutorial=False, values=None):
    """A stage scene: the shared frame, then the stage's own objects."""
    objects = [in_game_core(tutorial, values or {}), mecha_factory(),
               {"name": "StartMarker"}, *cameras(),
               {"name": "ObjectPool", "components": [{"type": "KxObjectPoolManager"}]},
               {"name": "GameUI", "prefab": "Prefabs/UI/Stage/GameUI"}, joystick()]
    return {"scene": name, "objects": objects + own_objects}


def wall(name, pos, size):
    return {"name": name, "layer": "Obstacle", "position": pos,
            "components": [{"type": "BoxCollider2D", "size": size},
                           {"type": "SpriteRenderer", "color": [0.35, 0.35, 0.4, 1],
                            "size": size, "sortingLayerName": "Object"}]}


# The test arena: 40 x 30 world units inside walls 1 unit thick.
ARENA_HALF_WIDTH = 20
ARENA_HALF_HEIGHT = 15
SPAWN_POINTS = [[-12, 8], [12, 8], [-12, -8], [12, -8]]


def test_stage():
    w, hh = ARENA_HALF_WIDTH, ARENA_HALF_HEIGHT
    walls = {"name": "Arena", "children": [
        wall("WallTop", [0, hh + 0.5], [2 * w + 2, 1]),
        wall("WallBottom", [0, -hh - 0.5], [2 * w + 2, 1]),
        wall("WallLeft", [-w - 0.5, 0], [1, 2 * hh]),
        wall("WallRight", [w + 0.5, 0], [1, 2 * hh])]}
    points = {"name": "SpawnPoints", "children": [
        {"name": f"SpawnPoint_{i}", "position": p} for i, p in enumerate(SPAWN_POINTS)]}
    return stage_scene("TestStage", [walls, points])


def build():
    return {"scenes/TestStage.json": test_stage(), **stick_images()}


def main():
    run_generator(build, __doc__)


if __name__ == "__main__":
    main()
