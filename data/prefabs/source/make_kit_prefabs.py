#!/usr/bin/env python3
"""Writes the kit's own screens (no-internet popup, update popup, debug console) as prefab files.

Run from anywhere: python3 data/prefabs/source/make_kit_prefabs.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)


class Prefab:
    def __init__(self):
        self.objects = []
        self.next_id = 1

    def add(self, name, parent=0, components=(), active=True):
        oid = self.next_id
        self.next_id += 1
        comps = []
        for i, c in enumerate(components):
            c = dict(c)
            c.setdefault("id", oid * 100 + i)
            comps.append(c)
        o = {"id": oid, "name": name, "parent": parent, "components": comps}
        if not active:
            o["active"] = False
        self.objects.append(o)
        return oid

    def write(self, file_name):
        with open(os.path.join(OUT, file_name), "w") as f:
            json.dump({"objects": self.objects}, f, indent=1)
            f.write("\n")


def rect(anchor_min=(0, 0), anchor_max=(1, 1), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": [0.5, 0.5], "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(color, raycast=True):
    return {"type": "Image", "color": color, "raycastTarget": raycast}


def text(words, size, color="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": words, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": False, "horizontalOverflow": "Wrap"}


def canvas(order):
    return [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": order},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
             "matchWidthOrHeight": 0.5}]


def button(p, name, parent, label, color, pos, size=(620, 150)):
    b = p.add(name, parent, [rect((0.5, 0.5), (0.5, 0.5), pos, size), image(color), {"type": "Button"}])
    p.add("Label", b, [rect(), text(label, 56)])
    return b


def no_internet():
    p = Prefab()
    root = p.add("BLNoInternetPopup", 0, [rect()] + canvas(900))
    cover = p.add("PopUp", root, [rect(), image("#101828E8")], active=False)
    panel = p.add("Panel", cover, [rect((0.5, 0.5), (0.5, 0.5), (0, 60), (900, 720)), image("#F4F6FB")])
    p.add("Title", panel, [rect((0.5, 1), (0.5, 1), (0, -120), (800, 120)), text("No internet connection", 64, "#1D2B53")])
    p.add("Body", panel, [rect((0.5, 0.5), (0.5, 0.5), (0, 20), (760, 220)),
                          text("Check your connection and try again.", 44, "#3A4A6B")])
    retry = button(p, "TryConnectionButton", panel, "TRY AGAIN", "#33BF4D", (0, -230))
    p.objects[root - 1]["components"].append(
        {"type": "BLNoInternetPopup", "id": 9001, "popUp": cover, "TryConnectionButton": retry * 100 + 2,
         "_noInternetPopupActivated": False, "_checkInternetDelayWhenConnected": 30.0,
         "_checkInternetDelayWhenNotConnected": 5.0})
    p.write("BLNoInternetPopup.json")


def update_popup():
    p = Prefab()
    root = p.add("BLUpdatePopup", 0, [rect()] + canvas(910))
    cover = p.add("PopUp", root, [rect(), image("#101828E8")], active=False)
    panel = p.add("Panel", cover, [rect((0.5, 0.5), (0.5, 0.5), (0, 60), (900, 820)), image("#F4F6FB")])
    p.add("Title", panel, [rect((0.5, 1), (0.5, 1), (0, -120), (800, 120)), text("A new version is here", 64, "#1D2B53")])
    p.add("Body", panel, [rect((0.5, 0.5), (0.5, 0.5), (0, 80), (760, 220)),
                          text("Update the game to keep playing with the latest levels.", 44, "#3A4A6B")])
    store = button(p, "UpdateAppButton", panel, "UPDATE", "#33BF4D", (0, -150))
    close = button(p, "CloseButton", panel, "LATER", "#8A94A6", (0, -320), (520, 130))
    # The back key presses a popup's close button.
    p.objects[close - 1]["tag"] = "close_over_ui"
    p.objects[root - 1]["components"].append(
        {"type": "BLUpdatePopup", "id": 9001, "popUp": cover, "UpdateAppButton": store * 100 + 2,
         "CloseButton": close * 100 + 2})
    p.write("BLUpdatePopup.json")


def debug_console():
    p = Prefab()
    root = p.add("BLDebugConsole", 0, [rect()] + canvas(950))
    container = p.add("Container", root, [rect()])
    toggle = p.add("ToggleButton", container, [rect((1, 1), (1, 1), (-90, -90), (120, 120)), image("#1D2B53CC"),
                                               {"type": "Button"}])
    p.add("Label", toggle, [rect(), text("LOG", 36)])
    layout = p.add("DebugMenu", container, [rect((0, 0), (1, 1), (0, 0), (-80, -320)), image("#000000C8")], active=False)
    name = p.add("ModuleName", layout, [rect((0.5, 1), (0.5, 1), (0, -60), (900, 90)), text("", 44, "#FFD24A")])
    log = p.add("Log", layout, [rect((0, 0), (1, 1), (0, -40), (-60, -220)),
                                text("", 28, "#FFFFFF", "UpperLeft")])
    prev = button(p, "PreviousButton", layout, "<", "#3A4A6B", (-380, -760), (140, 110))
    nxt = button(p, "NextButton", layout, ">", "#3A4A6B", (380, -760), (140, 110))
    hide = button(p, "HideButton", layout, "CLOSE", "#8A94A6", (0, -760), (360, 110))
    p.objects[hide - 1]["tag"] = "close_over_ui"
    p.objects[root - 1]["components"] += [
        {"type": "BLDebugConsole", "id": 9001, "_text": log * 100 + 1, "MaxLogSize": 16000},
        {"type": "BLDebugConsoleBuilder", "id": 9002, "container": container, "moduleNameText": name * 100 + 1,
         "previousButton": prev * 100 + 2, "nextButton": nxt * 100 + 2, "uiToggleButton": toggle * 100 + 2,
         "hideDebugMenu": hide * 100 + 2, "console": 9001, "debugMenuLayout": layout, "logWindow": log, "menus": []}]
    p.write("BLDebugConsole.json")


if __name__ == "__main__":
    no_internet()
    update_popup()
    debug_console()
