#!/usr/bin/env python3
"""Writes the developer test map data/scenes/Map_TestScene.json: one test level with a trampoline, a pair
of portals, a hoop, and the test scene's four values and buttons, for tuning launches under --developer.
It uses the map writer's pieces (make_maps.py); run it after changing either:
    python3 data/scenes/source/make_test_scene.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_maps as mm  # noqa: E402
from scene_writer import Scene  # noqa: E402

TRAMPOLINE_Z = 10.0
HOOP = (0, 0, 70.0)


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def text(s, value, size, color="#FFFFFF"):
    tid = s.new_id()
    return tid, {"type": "Text", "id": tid, "text": value, "fontSize": size, "color": color,
                 "alignment": "MiddleCenter", "raycastTarget": False, "horizontalOverflow": "Overflow"}


def button(s, parent, name, label, pos, size, color):
    bid = s.new_id()
    oid = s.add(name, parent, None, None, None,
                [rect((0.5, 0), pos, size), {"type": "Image", "color": color, "raycastTarget": True},
                 {"type": "Button", "id": bid}])
    _, t = text(s, label, 40)
    s.add("Label", oid, None, None, None, [rect((0.5, 0.5), (0, 0), size), t])
    return bid


def build():
    s = Scene()
    look = mm.LOOKS["Gym"]
    map_id = s.add("Map", 0, None, None, None, [{"type": "Map", "MapConfig": "MapTest"}])
    lid = s.add("Level_01", map_id, (0, 0, 0), None, None, [
        {"type": "Level", "PerfectAngle": 30, "FlipsForBronze": 1, "FlipsForSilver": 2, "FlipsForGold": 3,
         "RequiredAwardToUnlockNext": "Bronze", "UniqueLevelKey": "TEST_01", "LevelMechanicType": "TestLevel"}])
    length = HOOP[2] + 2
    mm.scenery(s, lid, look, length, "Gym", 0)
    mm.kill_floor(s, lid, length)
    hid = mm.hoop(s, lid, HOOP)
    hoop_component = next(c["id"] for o in s.objects if o["id"] == hid for c in o["components"]
                          if c["type"] == "BasketballHoop")
    tid = mm.trampoline(s, lid, (0, 0, TRAMPOLINE_Z), hid, 15)
    trampoline_component = s.new_id()
    for o in s.objects:
        if o["id"] == tid:
            for c in o["components"]:
                if c["type"] == "Trampoline":
                    c["id"] = trampoline_component
    # A linked pair of portals, beside the line of flight until the portal test brings them onto it.
    portals, screens = [], []
    for name, x in (("BluePortal", -5.0), ("OrangePortal", 5.0)):
        r = s.prefab("Portal", lid, (x, 2.0, TRAMPOLINE_Z + 10), rename=name)
        portals.append(r[1])
        screens.append(r[100])
    for o in s.objects:
        for c in o.get("components", []):
            if c["type"] == "Portal" and c.get("id") in screens:
                c["_linkedPortal"] = screens[1] if c["id"] == screens[0] else screens[0]
    s.add("PlayerStart", lid, (0, 0, 0), None, None, [{"type": "PlayerStart", "_levelTarget": tid}])

    # The tester's values and buttons, over the game's own screens.
    ui = s.add("TestSceneUI", 0, None, None, None, [
        stretch(), {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 40},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5}])
    values = s.add("TestSceneValues", ui, None, None, None, [stretch()])
    labels = [("Launch angle", "_launchAngleText"), ("Bounces", "_numberOfBouncesText"),
              ("Trampoline angle", "_trampolineAngleText"), ("Trampoline speed", "_trampolineSpeedText")]
    refs = {}
    for i, (label, field) in enumerate(labels):
        y = -740 - i * 60
        _, t = text(s, label, 34, "#1D2B53")
        s.add(field[1:].replace("Text", "Label"), values, None, None, None, [rect((0, 1), (190, y), (340, 60)), t])
        vid, v = text(s, "0", 44, "#1D2B53")
        s.add(field[1:], values, None, None, None, [rect((0, 1), (420, y), (120, 60)), v])
        refs[field] = vid
    holder = s.add("TestSceneUIElements", ui, None, None, None, [stretch()])
    steps = []
    rows = [("LaunchAngle", "LaunchAngleIncrement", 5), ("Bounces", "NumberOfBouncesIncrement", 1),
            ("TrampolineAngle", "TrampolineAngleIncrement", 5), ("TrampolineSpeed", "TrampolineSpeedIncrement", 1)]
    headings = ["LAUNCH\nANGLE", "BOUNCES", "TRAMPOLINE\nANGLE", "TRAMPOLINE\nSPEED"]
    for i, (name, action, step) in enumerate(rows):
        x = -270 + i * 180
        # Each pair of buttons under the name of the value it changes.
        hid_, heading = text(s, headings[i], 30, "#1D2B53")
        heading.update({"horizontalOverflow": "Wrap", "bestFit": True, "minSize": 18, "maxSize": 30})
        s.add(name + "Heading", holder, None, None, None, [rect((0.5, 0), (x, 570), (170, 90)), heading])
        steps.append({"button": button(s, holder, name + "Up", "+%d" % step, (x, 470), (150, 90), "#2B3A6B"),
                      "action": action, "amount": step})
        steps.append({"button": button(s, holder, name + "Down", "-%d" % step, (x, 370), (150, 90), "#3A4A6B"),
                      "action": action, "amount": -step})
    steps.append({"button": button(s, holder, "ToggleTestType", "TYPE", (-200, 240), (300, 100), "#8A94A6"),
                  "action": "ToggleTestType", "amount": 0})
    steps.append({"button": button(s, holder, "JumpButton", "JUMP", (200, 240), (300, 100), "#33BF4D"),
                  "action": "OnJumpPressed", "amount": 0})

    s.add("TestScene", lid, (0, 0, 0), None, None, [dict({
        "type": "TestScene", "_testType": "Trampoline", "_basketballHoop": hoop_component,
        "_trampoline": trampoline_component, "_testSceneUIElements": holder, "_bluePortal": portals[0],
        "_orangePortal": portals[1], "_launchAngle": 30, "_bouncesToDo": 2, "_trampolineAngle": 0,
        "_trampolineSpeed": 15, "_buttons": steps}, **refs)])
    rid = s.new_id()
    s.add("BlobShadow", hid, (0, 0.02, 0.9), None, (1.2, 0.002, 1.2),
          [{"type": "MeshFilter", "mesh": "Cylinder"},
           {"type": "MeshRenderer", "id": rid, "materials": [{"shader": "Unlit/Color", "color": [0, 0, 0, 0.45]}]}],
          layer="BlobShadows")
    s.objects[0]["components"][0]["_sceneBlobShadowsRenderers"] = [rid]
    s.write(os.path.join(mm.SCENES, "Map_TestScene.json"))


if __name__ == "__main__":
    build()
