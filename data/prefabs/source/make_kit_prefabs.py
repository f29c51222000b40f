#!/usr/bin/env python3
"""Writes the kit's own screens (no-internet popup, update popup, debug console, QA console, consent popups) as
prefab files.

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


def rect_pivot(anchor_min, anchor_max, pivot, pos, size):
    r = rect(anchor_min, anchor_max, pos, size)
    r["pivot"] = list(pivot)
    return r


def vlayout(spacing=0, padding=(0, 0, 0, 0), control_width=True):
    left, right, top, bottom = padding
    return {"type": "VerticalLayoutGroup", "spacing": spacing, "childControlWidth": control_width,
            "childControlHeight": False, "childForceExpandWidth": control_width, "childForceExpandHeight": False,
            "childAlignment": "UpperCenter", "padding": {"left": left, "right": right, "top": top, "bottom": bottom}}


def comp_ref(oid, index):
    return oid * 100 + index


QA_BG = "#141A2B"
QA_PANEL = "#1F2840"
QA_ROW = "#2A3553"
QA_ACCENT = "#3FA9F5"


def qa_param_template(p, parent):
    row = p.add("ParamViewTemplate", parent, [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 56))], active=False)
    name = p.add("Name", row, [rect((0, 0), (0.5, 1), (20, 0), (-20, 0)), text("", 30, "#AFC3E6", "MiddleLeft")])
    value = p.add("Value", row, [rect((0.5, 0), (1, 1), (-20, 0), (-20, 0)), text("", 30, "#FFFFFF", "MiddleRight")])
    p.objects[row - 1]["components"].append({"type": "BLQAModeRCParamView", "id": comp_ref(row, 9),
                                             "nameText": comp_ref(name, 1), "valueText": comp_ref(value, 1)})
    return row


def qa_variable_template(p, parent):
    row = p.add("RCVariableViewTemplate", parent,
                [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 130)), image(QA_ROW),
                 vlayout(30, (0, 0, 0, 30)), {"type": "RectMask2D"}], active=False)
    head = p.add("Head", row, [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 130))])
    title = p.add("Title", head, [rect((0, 0.45), (1, 1), (-90, 0), (-260, 0)), text("", 40, "#FFFFFF", "MiddleLeft")])
    sub = p.add("Subtitle", head, [rect((0, 0), (1, 0.45), (-90, 0), (-260, 0)), text("", 28, "#8FA0C0", "MiddleLeft")])
    running = p.add("RunningIndicator", head, [rect((0, 0.5), (0, 0.5), (14, 0), (14, 14)), image("#33D17A")])
    check = p.add("Check", head, [rect((1, 0.5), (1, 0.5), (-80, 0), (80, 80)), image("#0D1220")])
    mark = p.add("Mark", check, [rect((0, 0), (1, 1), (0, 0), (-16, -16)), image(QA_ACCENT, False)])
    p.objects[check - 1]["components"].append({"type": "Toggle", "id": comp_ref(check, 2), "isOn": False,
                                               "graphic": comp_ref(mark, 1), "targetGraphic": comp_ref(check, 1)})
    fold = p.add("FoldoutButton", head, [rect((1, 0.5), (1, 0.5), (-190, 0), (90, 90)), image("#00000000"),
                                         {"type": "Button"}])
    p.add("Icon", fold, [rect(), {"type": "Text", "icon": "menu", "fontSize": 40, "color": "#AFC3E6",
                                  "alignment": "MiddleCenter", "raycastTarget": False}])
    params = p.add("Params", row, [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)), vlayout(),
                                   {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    param = qa_param_template(p, row)
    p.objects[row - 1]["components"].append(
        {"type": "BLQAModeRCVariableView", "id": comp_ref(row, 9), "titleText": comp_ref(title, 1),
         "subtitleText": comp_ref(sub, 1), "toggle": comp_ref(check, 2), "foldoutButton": comp_ref(fold, 2),
         "paramViewsContainer": comp_ref(params, 0), "runningIndicator": running})
    return row, param


def qa_group_template(p, parent):
    group = p.add("GroupVariablesViewTemplate", parent,
                  [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 100)), image(QA_PANEL), vlayout(6),
                   {"type": "RectMask2D"}], active=False)
    head = p.add("Head", group, [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 100)), image("#00000000"),
                                 {"type": "Button"}])
    name = p.add("Name", head, [rect((0, 0), (1, 1), (30, 0), (-60, 0)), text("", 44, "#FFD24A", "MiddleLeft")])
    variable, param = qa_variable_template(p, group)
    p.objects[group - 1]["components"].append(
        {"type": "BLQAModeGroupedRCVariablesView", "id": comp_ref(group, 9), "nameText": comp_ref(name, 1),
         "itemViewsParent": comp_ref(group, 0), "rcVariableViewTemplate": comp_ref(variable, 9),
         "paramViewTemplate": comp_ref(param, 9), "foldoutButton": comp_ref(head, 2),
         "collapsedHeightReference": comp_ref(head, 0)})
    return group


def qa_section(p, parent, name, title):
    section = p.add(name, parent, [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 110)), vlayout(10),
                                   {"type": "RectMask2D"}])
    head = p.add("Header", section, [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 110)), image(QA_ACCENT),
                                     {"type": "Button"}])
    p.add("Title", head, [rect((0, 0), (1, 1), (110, 0), (-140, 0)), text(title, 48, "#FFFFFF", "MiddleLeft")])
    arrow = p.add("Arrow", head, [rect((0, 0.5), (0, 0.5), (55, 0), (70, 70)),
                                  {"type": "Text", "icon": "caret-down", "fontSize": 44, "color": "#FFFFFF",
                                   "alignment": "MiddleCenter", "raycastTarget": False}])
    p.objects[head - 1]["components"].append(
        {"type": "BLQAModeVariablesSectionHeader", "id": comp_ref(head, 9), "foldoutImage": comp_ref(arrow, 0),
         "foldoutButton": comp_ref(head, 2), "expanded": True})
    return section, head


def qa_ads_toggle(p, parent, pos, size, own_button=True):
    # Inside a menu handle the handle takes the taps: the switch has no button of its own.
    parts = [rect((0.5, 0.5), (0.5, 0.5), pos, size), image("#0D1220", own_button)]
    if own_button:
        parts.append({"type": "Button"})
    t = p.add("AdsToggle", parent, parts)
    on = p.add("AdsOn", t, [rect((0, 0), (0, 1), (40, 0), (40, -30)), image("#33D17A", False)])
    off = p.add("AdsOff", t, [rect((0, 0), (0, 1), (40, 0), (40, -30)), image("#E0544E", False)], active=False)
    label = p.add("Label", t, [rect((0, 0), (1, 1), (30, 0), (-70, 0)), text("ads", 32, "#FFFFFF")])
    toggle = {"type": "BLQAModeAdsToggle", "id": comp_ref(t, 9), "adsOnImage": on, "adsOffImage": off,
              "adsText": comp_ref(label, 1), "readWriteStoredSettings": True}
    if own_button:
        toggle["adsToggleButton"] = comp_ref(t, 2)
    p.objects[t - 1]["components"].append(toggle)
    return t


def qa_passkey_screen(p, parent):
    screen = p.add("PasskeyScreen", parent, [rect(), image(QA_BG)])
    p.add("Prompt", screen, [rect((0.5, 0.5), (0.5, 0.5), (0, 330), (900, 120)),
                             text("Enter the QA passkey", 56, "#FFFFFF")])
    field = p.add("KeyField", screen, [rect((0.5, 0.5), (0.5, 0.5), (0, 150), (860, 150)), image("#0D1220")])
    label = p.add("Text", field, [rect((0, 0), (1, 1), (0, 0), (-60, 0)), text("", 60, "#FFFFFF", "MiddleLeft")])
    hint = p.add("Placeholder", field, [rect((0, 0), (1, 1), (0, 0), (-60, 0)),
                                        text("passkey", 56, "#5A6A8A", "MiddleLeft")])
    p.objects[field - 1]["components"].append(
        {"type": "InputField", "id": comp_ref(field, 2), "textComponent": comp_ref(label, 1),
         "placeholder": comp_ref(hint, 1), "targetGraphic": comp_ref(field, 1)})
    error = p.add("ErrorText", screen, [rect((0.5, 0.5), (0.5, 0.5), (0, 20), (860, 90)),
                                        text("", 40, "#FF6B6B")])
    submit = button(p, "SubmitButton", screen, "VERIFY", QA_ACCENT, (0, -150))
    p.objects[screen - 1]["components"].append(
        {"type": "BLQAPasskeyScreen", "id": comp_ref(screen, 9), "keyField": comp_ref(field, 2),
         "errorText": comp_ref(error, 1), "submitButton": comp_ref(submit, 2)})
    return screen


def qa_config_screen(p, parent):
    screen = p.add("ManualConfigScreen", parent, [rect(), image(QA_BG)], active=False)
    top = p.add("TopBar", screen, [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 190)), image(QA_PANEL)])
    p.add("Title", top, [rect((0, 0.5), (0.5, 1), (40, 0), (-40, 0)), text("QA configuration", 48, "#FFFFFF", "MiddleLeft")])
    count = p.add("SelectionCount", top, [rect((0, 0), (0.5, 0.5), (40, 0), (-40, 0)),
                                          text("0 selected", 36, "#AFC3E6", "MiddleLeft")])
    # The right corner stays free for the debug console's own button.
    live = p.add("LiveButton", top, [rect((0.5, 0.5), (0.5, 0.5), (30, 0), (200, 110)), image("#2E7D32"),
                                     {"type": "Button"}])
    p.add("Label", live, [rect(), text("LIVE", 40)])
    indicator = p.add("LiveIndicator", live, [rect((1, 1), (1, 1), (-10, -10), (28, 28)), image("#7CFF8A", False)],
                      active=False)
    # Clear of LIVE and of the console's LOG button in the corner (from 150 in from the right edge).
    clear = p.add("ClearAllButton", top, [rect((0.5, 0.5), (0.5, 0.5), (250, 0), (180, 110)), image("#8A94A6"),
                                          {"type": "Button"}])
    p.add("Label", clear, [rect(), text("CLEAR", 40)])
    view = p.add("ScrollView", screen, [rect((0, 0), (1, 1), (0, 50), (-40, -500)), image("#00000000"),
                                        {"type": "RectMask2D"}])
    content = p.add("Content", view, [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)), vlayout(24),
                                      {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    p.objects[view - 1]["components"].append(
        {"type": "ScrollRect", "id": comp_ref(view, 9), "content": comp_ref(content, 0), "viewport": comp_ref(view, 0),
         "horizontal": False, "vertical": True})
    tests, tests_head = qa_section(p, content, "ABTestsSection", "A/B tests")
    configs, configs_head = qa_section(p, content, "ConfigsSection", "Configurations")
    group = qa_group_template(p, screen)
    bottom = p.add("BottomControls", screen, [rect_pivot((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 220)), image(QA_PANEL)])
    ads = qa_ads_toggle(p, bottom, (-390, 0), (220, 150))
    debug = button(p, "DebugButton", bottom, "DEBUG", "#3A4A6B", (-150, 0), (220, 150))
    cancel = button(p, "CancelButton", bottom, "CANCEL", "#8A94A6", (110, 0), (260, 150))
    submit = button(p, "SubmitButton", bottom, "SUBMIT", QA_ACCENT, (385, 0), (250, 150))
    restart = p.add("RestartInfo", screen, [rect(), image("#101828F0")], active=False)
    p.add("Text", restart, [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (900, 400)),
                            text("Saved. Restart the game to apply the new configuration.", 52, "#FFFFFF")])
    p.objects[screen - 1]["components"].append(
        {"type": "BLQAManualConfigScreen", "id": comp_ref(screen, 9), "liveButton": comp_ref(live, 2),
         "clearAllButton": comp_ref(clear, 2), "debugButton": comp_ref(debug, 2), "submitButton": comp_ref(submit, 2),
         "cancelButton": comp_ref(cancel, 2), "liveIndicator": indicator, "selectionCountText": comp_ref(count, 1),
         "adsToggle": comp_ref(ads, 9), "configsSectionHeader": comp_ref(configs_head, 9),
         "abTestsSectionHeader": comp_ref(tests_head, 9), "groupVariablesViewTemplate": comp_ref(group, 9),
         "restartInfoView": restart, "scrollViewContent": comp_ref(content, 0), "bottomControls": comp_ref(bottom, 0),
         "abTestViewsParent": comp_ref(tests, 1), "groupedConfigViewsParent": comp_ref(configs, 1)})
    return screen


def qa_handle(p, parent, name, icon=None, label=None, height=130):
    h = p.add(name, parent, [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, height)), image(QA_ROW)])
    if icon:
        pic = p.add("Icon", h, [rect(), {"type": "Text", "icon": icon, "fontSize": 56, "color": "#FFFFFF",
                                         "alignment": "MiddleCenter", "raycastTarget": False}])
    else:
        pic = p.add("Label", h, [rect(), text(label or "", 32)])
    return h, pic


def qa_floating_menu(p, parent):
    menu = p.add("FloatingMenu", parent, [rect_pivot((1, 1), (1, 1), (1, 1), (-40, -260), (170, 150)),
                                          image("#0D1220E6"), vlayout(10, (10, 10, 10, 10)), {"type": "RectMask2D"}],
                 active=False)
    handles = {}
    for key, name, icon, label in [("expandCollapseHandle", "ExpandCollapse", "menu", None),
                                   ("adsHandle", "Ads", None, None),
                                   ("logsHandle", "Logs", None, "LOGS"),
                                   ("debugHandle", "Debug", "gear", None),
                                   ("customMenuHandle", "CustomMenu", "star", None),
                                   ("pausePlayHandle", "PausePlay", "pause", None),
                                   ("homeHandle", "Home", "reset", None)]:
        h, pic = qa_handle(p, menu, name, icon, label)
        handles[key] = (h, pic)
    ads_handle = handles["adsHandle"][0]
    ads = qa_ads_toggle(p, ads_handle, (0, 0), (150, 130), own_button=False)
    comps = p.objects[menu - 1]["components"]
    comps.append({"type": "UIDrag", "id": comp_ref(menu, 8), "target": comp_ref(menu, 0), "Image": comp_ref(menu, 1)})
    for key, (h, pic) in handles.items():
        p.objects[h - 1]["components"].append({"type": "UIDrag", "id": comp_ref(h, 8), "target": comp_ref(menu, 0),
                                               "Image": comp_ref(pic, 1)})
    entry = {"type": "BLQAModeFloatingMenu", "id": comp_ref(menu, 9), "bgHandle": comp_ref(menu, 8),
             "adsToggle": comp_ref(ads, 9), "disabledItemColor": "#FFFFFF55"}
    for key, (h, pic) in handles.items():
        entry[key] = comp_ref(h, 8)
    comps.append(entry)
    return menu


def qa_console():
    p = Prefab()
    root = p.add("BLQAModeConsole", 0, [rect()] + canvas(990))
    screens = p.add("Screens", root, [rect()])
    title = p.add("TitleBar", screens, [rect_pivot((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 170)), image(QA_PANEL)])
    p.add("Title", title, [rect(), text("QA MODE", 64, "#FFD24A")])
    passkey = qa_passkey_screen(p, screens)
    config = qa_config_screen(p, screens)
    menu = qa_floating_menu(p, root)
    share = p.add("ShareLogsButton", title, [rect((0, 0.5), (0, 0.5), (150, 0), (240, 110)), image("#3A4A6B"),
                                             {"type": "Button"}])
    p.add("Label", share, [rect(), text("SHARE LOGS", 28)])
    loading = p.add("LoadingPopup", root, [rect(), image("#000000B0")], active=False)
    loading_text = p.add("Text", loading, [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (900, 200)), text("Loading...", 56)])
    error = p.add("ErrorPopup", root, [rect(), image("#000000B0")], active=False)
    panel = p.add("Panel", error, [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (900, 600)), image(QA_PANEL)])
    error_text = p.add("Message", panel, [rect((0.5, 0.5), (0.5, 0.5), (0, 90), (820, 300)), text("", 44)])
    error_button = button(p, "ErrorPopupButton", panel, "OK", QA_ACCENT, (0, -190), (400, 130))
    debug = p.add("DebugConsole", root)
    p.objects[debug - 1]["prefab"] = "BLDebugConsole"
    p.objects[root - 1]["components"].append(
        {"type": "BLQAModeConsole", "id": 9001, "passkeyScreen": comp_ref(passkey, 9),
         "manualConfigScreen": comp_ref(config, 9), "floatingMenu": comp_ref(menu, 9), "screensContainer": screens,
         "titleBar": title, "loadingPopup": loading, "loadingText": comp_ref(loading_text, 1), "errorPopup": error,
         "errorMessageText": comp_ref(error_text, 1), "errorPopupButton": comp_ref(error_button, 2),
         "shareLogsButton": comp_ref(share, 2)})
    # The title bar draws over the passkey screen: last among its siblings.
    p.objects.append(p.objects.pop(title - 1))
    p.write("BLQAModeConsole.json")


def localized(term):
    return {"type": "LocalizedText", "term": term}


def term_text(term, size, color="#FFFFFF", align="MiddleCenter"):
    return [text("", size, color, align), localized(term)]


def consent_toggle(p, parent, term, y):
    """One choice of the consent popup: a box with a check mark and its label; returns the toggle's id."""
    row = p.add("Choice", parent, [rect((0.5, 0.5), (0.5, 0.5), (0, y), (760, 120))])
    box = p.add("Box", row, [rect((0, 0.5), (0, 0.5), (60, 0), (96, 96)), image("#C9D2E3")])
    mark = p.add("Check", box, [rect((0, 0), (1, 1), (0, 0), (-24, -24)), image("#33BF4D", False)])
    p.objects[box - 1]["components"].append({"type": "Toggle", "id": comp_ref(box, 2), "isOn": True,
                                             "graphic": comp_ref(mark, 1), "targetGraphic": comp_ref(box, 1)})
    p.add("Label", row, [rect((0, 0), (1, 1), (70, 0), (-160, 0))] + term_text(term, 40, "#1D2B53", "MiddleLeft"))
    return comp_ref(box, 2)


def consent_choices(p, parent, confirm_y, top=250):
    """The three choices (the first at `top`) and the confirm button; returns their component ids and the
    button's object."""
    targeted = consent_toggle(p, parent, "consent-targeted-ads", top)
    analytics = consent_toggle(p, parent, "consent-analytics", top - 140)
    age = consent_toggle(p, parent, "consent-age", top - 280)
    confirm = p.add("ConfirmButton", parent, [rect((0.5, 0.5), (0.5, 0.5), (0, confirm_y), (620, 150)),
                                              image("#33BF4D"), {"type": "Button"}])
    p.add("Label", confirm, [rect()] + term_text("consent-confirm", 52))
    return targeted, analytics, age, confirm


def consent_popup_with_settings():
    p = Prefab()
    root = p.add("BLGdprDisplaySimpleWithSettings", 0, [rect()] + canvas(920))
    cover = p.add("Cover", root, [rect(), image("#101828E8")])
    panel = p.add("Panel", cover, [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (940, 1180)), image("#F4F6FB")])
    first = p.add("FirstFrame", panel, [rect()])
    p.add("Title", first, [rect((0.5, 1), (0.5, 1), (0, -130), (840, 140))] + term_text("consent-title", 62, "#1D2B53"))
    p.add("Body", first, [rect((0.5, 0.5), (0.5, 0.5), (0, 170), (820, 420))] + term_text("consent-body", 40, "#3A4A6B"))
    agree = button(p, "AgreeButton", first, "", "#33BF4D", (0, -220))
    p.objects[agree]["components"].append(localized("consent-agree"))
    settings = button(p, "SettingsButton", first, "", "#8A94A6", (0, -410), (520, 130))
    p.objects[settings]["components"].append(localized("consent-settings"))
    second = p.add("SecondFrame", panel, [rect()], active=False)
    p.add("Title", second, [rect((0.5, 1), (0.5, 1), (0, -130), (840, 140))] + term_text("consent-choices", 62, "#1D2B53"))
    targeted, analytics, age, confirm = consent_choices(p, second, -300)
    overlay = p.add("ConfirmOverlay", second, [rect((0.5, 0.5), (0.5, 0.5), (0, -300), (620, 150)), image("#F4F6FBB0")],
                    active=False)
    p.objects[root - 1]["components"].append(
        {"type": "BLGdprDisplaySimpleWithSettings", "id": 9001, "RemoteConfigValue": 0, "Flexibility": "Flexible",
         "confirmChoicesButton": comp_ref(confirm, 2), "acceptTargetedAdvertising": targeted,
         "acceptAnalytics": analytics, "isAboveAgeLimit": age, "confirmButtonOverlay": overlay,
         "firstFrame": first, "secondFrame": second, "AgreeButton": comp_ref(agree, 2),
         "SettingsButton": comp_ref(settings, 2)})
    p.write("BLGdprDisplaySimpleWithSettings.json")


def consent_popup_simple():
    p = Prefab()
    root = p.add("BLGdprDisplaySimple", 0, [rect()] + canvas(920))
    cover = p.add("Cover", root, [rect(), image("#101828E8")])
    panel = p.add("Panel", cover, [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (940, 1180)), image("#F4F6FB")])
    p.add("Title", panel, [rect((0.5, 1), (0.5, 1), (0, -110), (840, 140))] + term_text("consent-title", 62, "#1D2B53"))
    p.add("Body", panel, [rect((0.5, 1), (0.5, 1), (0, -290), (820, 200))] + term_text("consent-body-short", 38, "#3A4A6B"))
    targeted, analytics, age, confirm = consent_choices(p, panel, -400, 100)
    p.objects[root - 1]["components"].append(
        {"type": "BLGdprDisplaySimple", "id": 9001, "RemoteConfigValue": 1, "Flexibility": "ForceAccepting",
         "confirmChoicesButton": comp_ref(confirm, 2), "acceptTargetedAdvertising": targeted,
         "acceptAnalytics": analytics, "isAboveAgeLimit": age})
    p.write("BLGdprDisplaySimple.json")


if __name__ == "__main__":
    no_internet()
    update_popup()
    debug_console()
    qa_console()
    consent_popup_with_settings()
    consent_popup_simple()
