#!/usr/bin/env python3
"""Writes the menu screens: the tab bar, the main menu, the store and events pages, the settings
screen and its popups, the equipment preview scene, and the daily-rewards popup and welcome box.

Run from anywhere: python3 data/scenes/source/make_menus.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(os.path.dirname(HERE))

NAVY = "#0B1230"
PANEL = "#1D2B53"
BUTTON = "#2B3A6B"
ORANGE = "#FF8A1E"
GREEN = "#33BF4D"
RED = "#D9412F"
WHITE = "#FFFFFF"
GREY = "#C9CED6"


class Doc:
    """One scene or prefab file: objects with ids, components with ids (object id * 1000 + n)."""

    def __init__(self):
        self.objects = []
        self.next_id = 1

    def obj(self, name, parent=None, rect=None, comps=(), active=True, tag=None, pos=None, rot=None, scale=None,
            layer=None):
        oid = self.next_id
        self.next_id += 1
        o = {"id": oid, "name": name}
        if tag:
            o["tag"] = tag
        if not active:
            o["active"] = False
        if parent is not None:
            o["parent"] = parent.id
        if layer is not None:
            o["layer"] = layer
        if pos is not None:
            o["position"] = list(pos)
        if rot is not None:
            o["rotation"] = list(rot)
        if scale is not None:
            o["scale"] = list(scale)
        o["components"] = []
        self.objects.append(o)
        h = Handle(self, o)
        if rect is not None:
            h.add("RectTransform", **rect)
        for c in comps:
            h.add(c[0], **c[1])
        return h

    def write(self, path):
        with open(os.path.join(DATA, path), "w") as f:
            json.dump({"objects": self.objects}, f, indent=1)
            f.write("\n")


class Handle:
    def __init__(self, doc, o):
        self.doc, self.o, self.id = doc, o, o["id"]
        self.comp_ids = {}

    def add(self, type_, **fields):
        cid = self.id * 1000 + len(self.o["components"])
        c = {"type": type_, "id": cid}
        c.update(fields)
        self.o["components"].append(c)
        self.comp_ids.setdefault(type_, cid)
        return cid

    def __getitem__(self, type_):
        return self.comp_ids[type_]

    def set(self, type_, **fields):
        for c in self.o["components"]:
            if c["type"] == type_:
                c.update(fields)


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


FULL = rect((0, 0), (1, 1), size=(0, 0))


def image(color, raycast=False):
    return ("Image", {"color": color, "raycastTarget": raycast})


def text(t, size=56, color=WHITE, align="MiddleCenter", icon=None, wrap=False, fit=None):
    f = {"text": t, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False,
         "horizontalOverflow": "Wrap" if wrap else "Overflow", "verticalOverflow": "Overflow"}
    if icon:
        f["icon"] = icon
    if fit:
        # Shrinks to its box (a longer word in another language), down to `fit` at the least.
        f.update({"bestFit": True, "minSize": fit, "maxSize": size})
    return ("Text", f)


def label(doc, parent, term, txt, size=56, r=None, color=WHITE, align="MiddleCenter", wrap=False, fit=None):
    return doc.obj("Label", parent, r or FULL,
                   [text(txt, size, color, align, wrap=wrap, fit=fit), ("LocalizedText", {"term": term})])


def icon(doc, parent, name, size=64, r=None, color=WHITE):
    return doc.obj("Icon", parent, r or FULL, [text("", size, color, icon=name)])


def button(doc, parent, name, r, color=BUTTON, tag=None):
    b = doc.obj(name, parent, r, [image(color, True)], tag=tag)
    b.add("Button", targetGraphic=b["Image"])
    return b


def notification_badge(doc, parent, seen_type):
    """A red count in the parent's top right corner, shown while the seen service counts any."""
    holder = doc.obj("NotificationBadge", parent, rect((1, 1), pos=(-14, -14), size=(64, 64)))
    dot = doc.obj("Badge", holder, FULL, [image(RED)], active=False)
    count = doc.obj("Count", dot, FULL, [text("0", 36)])
    holder.add("NotificationBadge", _seenType=seen_type, _container=dot.id, _countText=count["Text"])
    return holder


def close_button(doc, parent, tag, pos=(-80, -80)):
    b = button(doc, parent, "CloseButton", rect((1, 1), pos=pos, size=(120, 120)), tag=tag)
    icon(doc, b, "close", 72)
    return b


def popup(doc, canvas, name, type_, size, title_term, title_text, **fields):
    """A popup: a scrim over the screen and a holder panel with a title and a close button."""
    root = doc.obj(name, canvas, FULL)
    scrim = doc.obj("Scrim", root, FULL, [image("#000000B0", True)], active=False)
    scrim.add("CanvasGroup", alpha=1)
    holder = doc.obj("Holder", root, rect(size=size), [image(PANEL, True)], active=False)
    # The title keeps clear of the close button (its left edge 140 in from the holder's right).
    label(doc, holder, title_term, title_text, 72, rect((0.5, 1), pos=(0, -100), size=(size[0] - 380, 120)), fit=36)
    close = close_button(doc, holder, "close_over_ui")
    fields.update({"_holder": holder.id, "_scrimCanvasGroup": scrim["CanvasGroup"], "_closeButton": close["Button"]})
    root.add(type_, **fields)
    return root, holder


# ---- tab bar ----

TABS = [("Store", "store", "store"), ("Play", "play", "play"), ("Social", "user", "social"),
        ("Equipment", "equipment", "equipment"), ("Events", "events", "events"), ("Settings", "gear", "settings-tab")]


def make_tab_bar():
    d = Doc()
    root = d.obj("MainTabMenu", None, FULL)
    scroll = d.obj("Pages", root, FULL, active=False)
    viewport = d.obj("Viewport", scroll, FULL, [("RectMask2D", {})])
    content = d.obj("Content", viewport, rect((0, 0), (0, 1), size=(1180, 0), pivot=(0, 0.5)))
    content.add("HorizontalLayoutGroup", childForceExpandWidth=False, childForceExpandHeight=True,
                childControlWidth=False, childControlHeight=True, childAlignment="MiddleLeft")
    scroll.add("ScrollRect", content=content["RectTransform"], viewport=viewport["RectTransform"],
               horizontal=True, vertical=False, movementType="Elastic")
    scroll.add("ScrollSnap", snapTime=0.15)
    template = d.obj("PageTemplate", root, rect(size=(1180, 1920)), [image(NAVY)], active=False)
    row = d.obj("TabBar", root, rect((0, 0), (1, 0), size=(0, 200), pivot=(0.5, 0)), active=False)
    background = d.obj("Background", row, rect((0.5, 0), pos=(0, 0), size=(1080, 200), pivot=(0.5, 0)),
                       [image("#101A3CF0", True)])
    buttons = d.obj("Buttons", row, rect((0, 0), (1, 1), size=(-40, 0)))
    buttons.add("HorizontalLayoutGroup", spacing=8, childForceExpandWidth=True, childForceExpandHeight=True,
                childControlWidth=True, childControlHeight=True, childAlignment="MiddleCenter")
    # Beside the buttons in their row (outside its layout), so that it slides in their coordinates.
    focus = d.obj("FocusIndicator", buttons, rect((0, 1), pos=(540, -190), size=(200, 12), pivot=(0.5, 0.5)),
                  [image(ORANGE)])
    focus.add("LayoutElement", ignoreLayout=True)
    ids = []
    for type_, ic, term in TABS:
        b = d.obj(type_ + "Tab", buttons, rect(size=(170, 200)), [image("#00000001", True)])
        b.add("Button")
        b.add("LayoutElement", minWidth=0)
        b.add("CanvasGroup", alpha=1)
        raised = d.obj("Raised", b, rect((0, 0), (1, 1), size=(0, 0)))
        hl = d.obj("Highlight", raised, rect((0.5, 0.5), pos=(0, 20), size=(150, 150)), [image("#2B3A6B")])
        ico = d.obj("Icon", raised, rect((0.5, 0.5), pos=(0, 56), size=(120, 90)), [text("", 72, WHITE, icon=ic)])
        lock = d.obj("Lock", raised, rect((0.5, 0.5), pos=(0, 56), size=(120, 90)), [text("", 64, GREY, icon="lock")],
                     active=False)
        lab = d.obj("Label", raised, rect((0.5, 0.5), pos=(0, -30), size=(200, 60)),
                    [text(term.upper(), 36), ("LocalizedText", {"term": term})])
        soon = d.obj("ComingSoon", raised, rect((0.5, 1), pos=(0, -14), size=(200, 40)),
                     [text("SOON", 28, ORANGE), ("LocalizedText", {"term": "coming-soon"})], active=False)
        grey = d.obj("Greyscale", b, rect(size=(0, 0)))
        if type_ == "Social":
            notification_badge(d, raised, "Social")  # unread friend messages and unanswered invites
        b.add("GreyscaleEffect")
        b.add("MainMenuTabButton", _menuType=type_, _lockedIcon=lock["RectTransform"],
              _container=raised["RectTransform"], _icon=ico["RectTransform"], _highlightImage=hl["Image"],
              _text=lab["Text"], _comingSoonText=soon["Text"], _greyscaleEffect=b["GreyscaleEffect"],
              _canvasGroup=b["CanvasGroup"], _button=b["Button"], _mode="ShowText")
        ids.append(b["MainMenuTabButton"])
        del grey
    root.add("MainTabMenu", _defaultTab="Play", _container=row["RectTransform"],
             _background=background["RectTransform"], _menuLayoutGroup=content["HorizontalLayoutGroup"],
             _scrollSnap=scroll["ScrollSnap"], _tabFocusIndicator=focus["RectTransform"],
             _pageTemplate=template["RectTransform"], _allTabButtons=ids, _spacer=100)
    d.write("prefabs/MainTabMenu.json")


# ---- main menu ----

def make_main_menu():
    d = Doc()
    canvas = d.obj("Canvas", None, None, [("Canvas", {})])
    menu = d.obj("MainMenuViewModel", canvas, FULL)
    d.obj("Sky", menu, FULL, [image("#16306BD0")])
    d.obj("Glow", menu, rect((0.5, 0.62), size=(900, 900)), [text("", 640, "#FFFFFF14", icon="circle")])
    title = d.obj("Title", menu, rect((0.5, 1), pos=(0, -330), size=(1000, 200)),
                  [text("VELBROOK", 150, ORANGE)])
    del title
    level = d.obj("LevelText", menu, rect((0.5, 1), pos=(0, -520), size=(1000, 100)), [text("", 64)])
    name = d.obj("DisplayName", menu, rect((0.5, 1), pos=(0, -610), size=(1000, 80)), [text("", 48, GREY)])
    devkey = d.obj("DeveloperLevelKey", menu, rect((0.5, 1), pos=(0, -680), size=(1000, 60)), [text("", 36, GREY)])
    d.obj("Ball", menu, rect((0.5, 0.5), pos=(0, 120), size=(420, 420)), [text("", 360, ORANGE, icon="circle")])
    play = button(d, menu, "PlayButton", rect((0.5, 0), pos=(0, 520), size=(620, 200)), GREEN)
    icon(d, play, "play", 80, rect((0, 0.5), pos=(120, 0), size=(120, 120)))
    label(d, play, "play", "PLAY", 96, rect((0, 0), (1, 1), pos=(50, 0), size=(-100, 0)))
    settings = button(d, menu, "SettingsButton", rect((1, 1), pos=(-100, -110), size=(140, 140)))
    icon(d, settings, "gear", 88)
    store = button(d, menu, "StoreButton", rect((0, 1), pos=(100, -110), size=(140, 140)))
    icon(d, store, "store", 80)
    daily = button(d, menu, "DailyRewardsButton", rect((0, 0.5), pos=(110, 160), size=(150, 150)), ORANGE)
    icon(d, daily, "calendar", 80)
    mail = button(d, menu, "MailButton", rect((1, 0.5), pos=(-110, 160), size=(150, 150)))
    icon(d, mail, "envelope", 76)
    notification_badge(d, mail, "Mail")
    dev = d.obj("DeveloperButtons", menu, rect((0.5, 0), pos=(0, 340), size=(620, 120)))
    prev = button(d, dev, "PreviousLevelButton", rect((0, 0.5), pos=(70, 0), size=(120, 120)))
    icon(d, prev, "back", 64)
    nxt = button(d, dev, "NextLevelButton", rect((1, 0.5), pos=(-70, 0), size=(120, 120)))
    icon(d, nxt, "next", 64)
    offline = d.obj("OfflineOverlay", menu, rect((0.5, 1), pos=(0, -200), size=(520, 90)))
    off = d.obj("Offline", offline, FULL, [image("#D9412FC0")])
    icon(d, off, "wifi", 48, rect((0, 0.5), pos=(60, 0), size=(80, 80)))
    label(d, off, "offline", "Offline!", 44, rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)))
    con = d.obj("Connecting", offline, FULL, [image("#2B3A6BC0")], active=False)
    label(d, con, "connecting", "Connecting...", 44)
    reconnect = d.obj("Reconnect", offline, FULL, [image("#00000001", True)])
    reconnect.add("Button")
    offline.add("OfflineOverlay", _offlineContainer=off.id, _connectingContainer=con.id,
                _reconnectButton=reconnect["Button"])
    menu.add("MainMenuViewModel", _levelText=level["Text"], _displayNameText=name["Text"],
             _developerLevelKeyText=devkey["Text"], _playButton=play["Button"], _storeButton=store["Button"],
             _settingsButton=settings["Button"], _dailyRewardsButton=daily["Button"],
             _developerMessagesButton=mail["Button"], _developerButtons=dev.id,
             _nextLevelButton=nxt["Button"], _previousLevelButton=prev["Button"])
    make_equipment_screen(d, canvas)
    make_mail_popups(d, canvas)
    make_friends_screens(d, canvas)
    make_chat_screens(d, canvas)
    make_social_screens(d, canvas)
    make_clan_screens(d, canvas)
    menu.set("MainMenuViewModel", _containerInventoryUI=CONTAINERS[0])
    d.write("scenes/UIMainMenu.json")


# ---- friends and profiles ----

def make_change_name_form(d, root, holder):
    """The new name's field, a hint and the confirm button of the change-name popup."""
    body = d.obj("Body", holder, rect((0.5, 1), pos=(0, -220), size=(760, 70)), [text("", 40, GREY)])
    field = input_field(d, holder, "NameInput", rect(pos=(0, 20), size=(700, 130)), "name-change-title", "Name")
    field.set("InputField", characterLimit=0)
    confirm = button(d, holder, "ConfirmButton", rect((0.5, 0), pos=(0, 130), size=(480, 140)), GREEN)
    confirm.set("Button", interactable=False)
    ok = d.obj("Label", confirm, FULL, [text("OK", 60)])
    root.set("ChangeNameViewModel", _panelBody=body["Text"], _confirmButtonText=ok["Text"], _confirmButton=confirm["Button"],
             _nameInputField=field["InputField"])


def input_field(d, parent, name, r, placeholder_term, placeholder, size=52):
    """A one-line text entry with its placeholder."""
    box = d.obj(name, parent, r, [image("#0B1230", True)])
    shown = d.obj("Text", box, rect((0, 0), (1, 1), size=(-60, 0)), [text("", size, WHITE, "MiddleLeft")])
    hint = d.obj("Placeholder", box, rect((0, 0), (1, 1), size=(-60, 0)),
                 [text(placeholder, size, "#C9CED680", "MiddleLeft"), ("LocalizedText", {"term": placeholder_term})])
    box.add("InputField", targetGraphic=box["Image"], textComponent=shown["Text"], placeholder=hint["Text"])
    return box


def avatar_display(d, parent, r, active=True, details=True):
    """A player's avatar: the coloured ground, the picture, a turning spinner until the picture comes,
    the social network's mark and, on the larger ones, the country's flag and the level. Pressing it
    opens the player's profile."""
    side = r["sizeDelta"][0]
    a = d.obj("Avatar", parent, r, [image(GREY, True)], active=active)
    a.add("Button", targetGraphic=a["Image"])
    pic = d.obj("Picture", a, FULL, [("RawImage", {"color": WHITE})])
    spin = d.obj("Spinner", a, rect(size=(side * 0.6, side * 0.6)), [text("", int(side * 0.5), WHITE, icon="reset")])
    mark = d.obj("SocialMark", a, rect((1, 1), pos=(-side * 0.12, -side * 0.12), size=(side * 0.3, side * 0.3)),
                 [text("", int(side * 0.24), WHITE, icon="link")], active=False)
    fields = {}
    if details:
        f = flag(d, a, rect((0, 0), pos=(side * 0.16, side * 0.11), size=(side * 0.3, side * 0.2)))
        badge = d.obj("Level", a, rect((1, 0), pos=(-side * 0.14, side * 0.14), size=(side * 0.3, side * 0.3)),
                      [image(NAVY)])
        level = d.obj("Text", badge, FULL, [text("", int(side * 0.2), WHITE)])
        fields = {"_playerAvatarFlag": f["FlagImage"], "_levelText": level["Text"]}
    a.add("AvatarDisplay", _playerAvatarImage=pic["RawImage"], _avatarBG=a["Image"], _loadingSpinner=spin.id,
          _socialConnectImage=mark.id, _button=a["Button"], **fields)
    return a


def profile_row(d, parent, name, r, with_actions=True):
    """A player in a list: name, presence line and the action area of the relation."""
    row = d.obj(name, parent, r, [image(BUTTON, True)])
    row.add("Button", targetGraphic=row["Image"])
    # A tap on the row opens the chat (the own row only punches); a tap on the avatar opens the profile.
    avatar = avatar_display(d, row, rect((0, 0.5), pos=(75, 0), size=(96, 96)), details=False)
    shown = d.obj("DisplayName", row, rect((0, 1), pos=(390, -38), size=(540, 60)), [text("", 46, WHITE, "MiddleLeft")])
    status = d.obj("OnlineStatus", row, rect((0, 0), pos=(390, 34), size=(540, 50)))
    on = d.obj("OnlineIcon", status, rect((0, 0.5), pos=(14, 0), size=(28, 28)), [text("", 26, GREEN, icon="circle")])
    off = d.obj("OfflineIcon", status, rect((0, 0.5), pos=(14, 0), size=(28, 28)), [text("", 26, GREY, icon="circle")])
    line = d.obj("Line", status, rect((0, 0), (1, 1), pos=(24, 0), size=(-48, 0)), [text("", 34, GREY, "MiddleLeft")])
    status.add("OnlineStatusUI", _onlineIcon=on.id, _offlineIcon=off.id, _onlineStatus=line["Text"])
    area = d.obj("Actions", row, rect((1, 0.5), pos=(-170, 0), size=(320, 110)))
    fields = {}
    if with_actions:
        message = d.obj("MessageArea", area, FULL, active=False)
        icon(d, message, "envelope", 60, rect((1, 0.5), pos=(-60, 0), size=(90, 90)))
        badge = notification_badge(d, message, "FriendChatChannel")
        invite = d.obj("InviteArea", area, FULL, active=False)
        accept = button(d, invite, "AcceptButton", rect((0, 0.5), pos=(80, 0), size=(150, 96)), GREEN)
        icon(d, accept, "check", 56)
        decline = button(d, invite, "DeclineButton", rect((1, 0.5), pos=(-80, 0), size=(150, 96)), RED)
        icon(d, decline, "close", 56)
        add = d.obj("AddFriendArea", area, FULL, active=False)
        claim = d.obj("ClaimRewardArea", area, FULL, active=False)
        claim_button = button(d, claim, "ClaimButton", FULL, ORANGE)
        label(d, claim_button, "claim", "CLAIM", 40)
        area.add("ProfileBarWidgetArea", _messageArea=message.id, _inviteArea=invite.id, _addFriendArea=add.id,
                 _claimRewardArea=claim.id, _claimRewardButton=claim_button["Button"], _acceptButton=accept["Button"],
                 _declineButton=decline["Button"], _newMessagesBadge=badge["NotificationBadge"])
        fields["_interactionArea"] = area["ProfileBarWidgetArea"]
    row.add("ProfileButtonWidget", _displayName=shown["Text"], _onlineStatus=status["OnlineStatusUI"],
            _button=row["Button"], _avatarDisplay=avatar["AvatarDisplay"], **fields)
    return row


def confirm_popup(d, canvas, name, type_, title_term, title, body_term, body):
    """A yes/no question: the popup's title, a body and the two answers."""
    root = d.obj(name, canvas, FULL)
    scrim = d.obj("Scrim", root, FULL, [image("#000000B0", True)], active=False)
    scrim.add("CanvasGroup", alpha=1)
    holder = d.obj("Holder", root, rect(size=(860, 620)), [image(PANEL, True)], active=False)
    head = d.obj("Title", holder, rect((0.5, 1), pos=(0, -90), size=(760, 110)), [text(title, 68, WHITE, fit=36)])
    text_body = d.obj("Body", holder, rect(pos=(0, 40), size=(760, 240)), [text(body, 46, GREY, wrap=True)])
    yes = button(d, holder, "YesButton", rect((0.5, 0), pos=(-200, 120), size=(320, 140)), RED)
    yes_text = d.obj("Label", yes, FULL, [text("Yes", 56)])
    no = button(d, holder, "NoButton", rect((0.5, 0), pos=(200, 120), size=(320, 140)))
    no_text = d.obj("Label", no, FULL, [text("No", 56)])
    return root, holder, head, text_body, yes, yes_text, no, no_text, scrim


# The invite popup's share buttons: field, caption and icon.
SHARE_BUTTONS = [("_whatsAppButton", "WhatsApp", "whatsapp"), ("_facebookMessengerButton", "Messenger", "comment"),
                 ("_facebookButton", "Facebook", "facebook"), ("_twitterButton", "Twitter", "twitter"),
                 ("_instagramButton", "Instagram", "instagram"), ("_vkButton", "VK", "vk"),
                 ("_emailButton", "Email", "envelope"), ("_smsButton", "SMS", "mobile")]


def make_friends_screens(d, canvas):
    """The friends list with its invite popups, a player's profile and its report, block and remove popups."""
    # The friends tab: the friends list, and in its place a friend's chat once one is chosen.
    tab = d.obj("FriendsTabViewModel", canvas, FULL, active=False)
    screen = d.obj("FriendsListViewModel", tab, FULL, [image(NAVY, True)], active=False)
    label(d, screen, "friends", "Friends", 84, rect((0.5, 1), pos=(0, -120), size=(900, 120)), ORANGE)
    own = profile_row(d, screen, "OwnRow", rect((0.5, 1), pos=(0, -270), size=(1000, 125)), with_actions=False)
    count = d.obj("OnlineCount", screen, rect((0.5, 1), pos=(0, -380), size=(1000, 60)), [text("", 40, GREY, "MiddleRight")])
    scroll = d.obj("FriendList", screen, rect((0.5, 0.5), pos=(0, -120), size=(1000, 1180)))
    viewport = d.obj("Viewport", scroll, FULL, [("RectMask2D", {})])
    content = d.obj("Content", viewport, rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1)))
    cell = d.obj("CellTemplate", scroll, rect((0, 1), (1, 1), size=(0, 125), pivot=(0.5, 1)), active=False)
    header = d.obj("Header", cell, FULL)
    header_text = d.obj("Text", header, rect((0, 0), (1, 1), pos=(20, 0), size=(-40, 0)),
                        [text("", 44, ORANGE, "MiddleLeft")])
    header_badge = notification_badge(d, header, "FriendInvite")
    header.add("FriendHeaderCellView", _text=header_text["Text"], _notificationBadge=header_badge["NotificationBadge"])
    friend = d.obj("Friend", cell, FULL)
    row = profile_row(d, friend, "Row", rect((0, 0), (1, 1), size=(0, -10)))
    friend.add("FriendCellView", _profileButtonWidget=row["ProfileButtonWidget"])
    scroll.add("ScrollRect", content=content["RectTransform"], viewport=viewport["RectTransform"],
               horizontal=False, vertical=True, movementType="Elastic")
    scroll.add("RecycledList", cellTemplate=cell.id, cellHeight=125, spacing=0)
    scroll.add("FriendScroller", _friendScroller=scroll["RecycledList"])
    invite = button(d, screen, "InviteFriendsButton", rect((0.5, 0), pos=(0, 200), size=(700, 150)), GREEN)
    label(d, invite, "invite-friends", "INVITE FRIENDS", 60, fit=32)
    screen.add("FriendsListViewModel", _profileButton=own["ProfileButtonWidget"], _friendsOnlineText=count["Text"],
               _friendScroller=scroll["FriendScroller"], _inviteFriendsButton=invite["Button"])
    # The friend's chat is the main canvas's chat screen (make_chat_screens), drawn above the tab.
    tab.add("FriendsTabViewModel", _viewModels=[screen["FriendsListViewModel"]])

    # Inviting: the share buttons and the add-by-id popup.
    root, holder = popup(d, canvas, "InviteFriendsPopup", "InviteFriendsPopup", (900, 900), "invite-friends",
                         "INVITE FRIENDS")
    by_id = button(d, holder, "AddByIdButton", rect((0.5, 0), pos=(0, 150), size=(700, 150)), ORANGE)
    label(d, by_id, "add-by-id", "ADD BY PLAYER ID", 52, fit=28)
    shares = {}
    for i, (field, name, ic) in enumerate(SHARE_BUTTONS):
        at = (-285 + (i % 4) * 190, 170 - (i // 4) * 200)
        share = button(d, holder, name.replace(" ", "") + "Button", rect(pos=at, size=(170, 180)))
        icon(d, share, ic, 72, rect(pos=(0, 22), size=(110, 110)))
        d.obj("Caption", share, rect((0.5, 0), pos=(0, 28), size=(166, 40)), [text(name, 28, WHITE, fit=18)])
        shares[field] = share["Button"]
    root.set("InviteFriendsPopup", _addFriendByIDButton=by_id["Button"], **shares)
    root, holder = popup(d, canvas, "AddFriendByIDPopup", "AddFriendByIDPopup", (900, 700), "add-by-id",
                         "ADD BY PLAYER ID")
    field = input_field(d, holder, "PlayerIdInput", rect(pos=(0, 40), size=(760, 130)), "player-id-placeholder", "Player id")
    submit = button(d, holder, "SubmitButton", rect((0.5, 0), pos=(0, 130), size=(500, 140)), GREEN)
    submit.set("Button", interactable=False)
    label(d, submit, "send", "SEND", 60)
    root.set("AddFriendByIDPopup", _playerIDInput=field["InputField"], _submitButton=submit["Button"])

    # A player's profile.
    root, holder = popup(d, canvas, "ProfileViewModel", "ProfileViewModel", (960, 1200), "profile", "PROFILE")
    title = d.obj("ProfileTitle", holder, rect((0.5, 1), pos=(0, -230), size=(860, 90)), [text("", 56, ORANGE, fit=30)])
    avatar = avatar_display(d, holder, rect((0.5, 1), pos=(0, -420), size=(240, 240)))
    name = d.obj("Username", holder, rect((0.5, 1), pos=(0, -600), size=(860, 90)), [text("", 64)])
    tag = d.obj("PlayerIdTag", holder, rect((0.5, 1), pos=(-250, -690), size=(260, 60)), [text("", 38, GREY, "MiddleRight")])
    pid = d.obj("PlayerId", holder, rect((0.5, 1), pos=(130, -690), size=(440, 60)), [text("", 38, WHITE, "MiddleLeft")])
    copy = button(d, holder, "CopyIdButton", rect((0.5, 1), pos=(400, -690), size=(90, 90)))
    icon(d, copy, "copy", 48)
    clan = d.obj("ClanArea", holder, rect((0.5, 1), pos=(0, -790), size=(860, 80)), active=False)
    own_box = d.obj("SelfProfile", holder, rect((0.5, 0), pos=(0, 170), size=(860, 160)), active=False)
    own_name = d.obj("SelfName", own_box, rect((0.5, 1), pos=(0, -30), size=(860, 60)), [text("", 40, GREY)])
    edit = button(d, own_box, "EditNameButton", rect((0.5, 0), pos=(0, 60), size=(520, 110)))
    label(d, edit, "change-name", "CHANGE NAME", 44, fit=28)
    other = d.obj("OtherProfile", holder, rect((0.5, 0), pos=(0, 170), size=(860, 160)))
    add = button(d, other, "AddFriendButton", rect((0.5, 0.5), pos=(-220, 0), size=(400, 130)), GREEN)
    label(d, add, "add-friend", "ADD FRIEND", 48, fit=28)
    sent = button(d, other, "InviteSentButton", rect((0.5, 0.5), pos=(0, 0), size=(500, 130)))
    label(d, sent, "invite-sent", "INVITE SENT", 48, fit=28)
    decline = button(d, other, "DeclineButton", rect((0.5, 0.5), pos=(220, 0), size=(400, 130)), RED)
    label(d, decline, "decline", "DECLINE", 48, fit=28)
    chat = button(d, other, "ChatButton", rect((0.5, 0.5), pos=(0, 0), size=(500, 130)), ORANGE)
    label(d, chat, "chat", "CHAT", 48)
    options = d.obj("OptionsButton", holder, rect((0, 1), pos=(90, -80), size=(120, 120)), [image(BUTTON, True)])
    options.add("Button", targetGraphic=options["Image"])
    icon(d, options, "menu", 64)
    panel = d.obj("Options", holder, rect((0, 1), pos=(260, -300), size=(360, 300), pivot=(0.5, 1)),
                  [image("#0B1230F0", True)], active=False)
    entries = {}
    for i, (term, txt) in enumerate([("remove-friend", "Remove friend"), ("report", "Report"), ("block", "Block")]):
        entry = button(d, panel, txt.replace(" ", ""), rect((0.5, 1), pos=(0, -50 - i * 100), size=(340, 90)))
        label(d, entry, term, txt, 40, fit=24)
        entries[term] = entry["Button"]
    panel.add("ProfileDropdownOptions", _removeFriendButton=entries["remove-friend"], _reportPlayerButton=entries["report"],
              _blockPlayerButton=entries["block"])
    options.add("ProfileDropdownButton", _profileDropdownOptions=panel["ProfileDropdownOptions"], _button=options["Button"])
    controller = d.obj("Controller", holder, FULL)
    controller.add("ProfileUIController", _titleText=title["Text"], _usernameText=name["Text"],
                   _localizedPlayerIDTag=tag["Text"], _playerID=pid["Text"], _selfProfileUsernameText=own_name["Text"],
                   _selfProfileContainer=own_box.id, _otherProfileContainer=other.id, _clanContainer=clan.id,
                   _addFriendButton=add["Button"], _chatButton=chat["Button"], _inviteSentButton=sent["Button"],
                   _declineFriendInviteButton=decline["Button"], _copyIDButton=copy["Button"],
                   _avatarDisplay=avatar["AvatarDisplay"])
    root.set("ProfileViewModel", _profileUIController=controller["ProfileUIController"],
             _profileDropdownButton=options["ProfileDropdownButton"], _addFriendButton=add["Button"],
             _declineButton=decline["Button"], _retractButton=sent["Button"], _chatButton=chat["Button"],
             _editNameButton=edit["Button"])

    # Report: a reason and a comment.
    root, holder = popup(d, canvas, "ReportViewModel", "ReportViewModel", (900, 1100), "report-title", "REPORT")
    header = d.obj("Header", holder, rect((0.5, 1), pos=(0, -260), size=(800, 130)), [text("", 44, GREY, wrap=True)])
    reason = d.obj("Reason", holder, rect((0.5, 1), pos=(0, -410), size=(760, 120)), [image("#0B1230", True)])
    caption = d.obj("Caption", reason, rect((0, 0), (1, 1), size=(-60, 0)), [text("", 48, WHITE, "MiddleLeft")])
    icon(d, reason, "caret-down", 48, rect((1, 0.5), pos=(-50, 0), size=(60, 60)))
    listing = d.obj("List", reason, rect((0.5, 0), pos=(0, 0), size=(760, 400), pivot=(0.5, 1)),
                    [image("#2B3A6BF8", True)], active=False)
    item = d.obj("Item", listing, rect((0.5, 1), pos=(0, -50), size=(740, 96)), [image(BUTTON, True)], active=False)
    item.add("Button", targetGraphic=item["Image"])
    d.obj("Text", item, rect((0, 0), (1, 1), size=(-40, 0)), [text("", 44, WHITE, "MiddleLeft")])
    reason.add("Dropdown", targetGraphic=reason["Image"], options=["Choose a reason", "Cheating", "Offensive name",
                                                                   "Abuse in chat"],
               value=0, captionText=caption["Text"], list=listing.id, itemTemplate=item.id, itemHeight=100)
    comment = input_field(d, holder, "Comment", rect((0.5, 1), pos=(0, -620), size=(760, 200)), "report-placeholder",
                          "Tell us more (optional)", 42)
    send = button(d, holder, "ReportButton", rect((0.5, 0), pos=(0, 140), size=(520, 140)), RED)
    send.set("Button", interactable=False)
    send_text = d.obj("Label", send, FULL, [text("REPORT", 56)])
    root.set("ReportViewModel", _reportHeaderText=header["Text"], _reportButtonText=send_text["Text"],
             _reportDropdown=reason["Dropdown"], _reportButton=send["Button"], _userTextInputfield=comment["InputField"])

    # Block and remove.
    root, holder, head, body, yes, yes_text, no, no_text, scrim = confirm_popup(
        d, canvas, "BlockPlayerViewModel", "BlockPlayerViewModel", "block-player-title", "BLOCK", "block-player-body", "")
    root.add("BlockPlayerViewModel", _holder=holder.id, _scrimCanvasGroup=scrim["CanvasGroup"], _blockTitleText=head["Text"],
             _blockBodyText=body["Text"], _yesButtonText=yes_text["Text"], _noButtonText=no_text["Text"],
             _yesButton=yes["Button"], _noButton=no["Button"])
    root, holder, head, body, yes, yes_text, no, no_text, scrim = confirm_popup(
        d, canvas, "RemoveFriendViewModel", "RemoveFriendViewModel", "remove-friend-title", "REMOVE FRIEND",
        "remove-friend-body", "")
    root.add("RemoveFriendViewModel", _holder=holder.id, _scrimCanvasGroup=scrim["CanvasGroup"],
             _removeFriendTitle=head["Text"], _removeFriendBody=body["Text"], _yesButtonText=yes_text["Text"],
             _noButtonText=no_text["Text"], _yesButton=yes["Button"], _noButton=no["Button"])


# ---- mail ----

def reward_box(d, parent, name, r, icon_size=64, qty_size=36):
    """A reward box: a frame, the reward's icon, its amount and a short title."""
    box = d.obj(name, parent, r, [image("#0B1230")])
    ic = d.obj("Icon", box, rect((0.5, 0.5), pos=(0, 8), size=(r["sizeDelta"][0], r["sizeDelta"][1] * 0.6)),
               [text("", icon_size, WHITE, icon="gift")])
    qty = d.obj("Quantity", box, rect((0.5, 0), pos=(0, qty_size * 0.7), size=(r["sizeDelta"][0], qty_size + 8)),
                [text("", qty_size)])
    title = d.obj("Title", box, rect((0.5, 1), pos=(0, -18), size=(r["sizeDelta"][0], 30)), [text("", 24, GREY)],
                  active=False)
    box.add("RewardBox", _icon=ic["Text"], _quantityText=qty["Text"], _titleText=title["Text"])
    return box


def message_box(d, parent, name, active=True):
    box = d.obj(name, parent, rect(size=(860, 250)), [image("#2B3A6B", True)], active=active)
    box.add("Button", targetGraphic=box["Image"])
    box.add("LayoutElement", preferredHeight=250, preferredWidth=860)
    title = d.obj("Title", box, rect((0, 1), pos=(40, -50), size=(560, 60), pivot=(0, 0.5)),
                  [text("", 44, WHITE, "MiddleLeft")])
    body = d.obj("Message", box, rect((0, 1), pos=(40, -150), size=(470, 130), pivot=(0, 0.5)),
                 [text("", 30, GREY, "UpperLeft", wrap=True)])
    sent = d.obj("TimeSent", box, rect((1, 1), pos=(-30, -50), size=(230, 50), pivot=(1, 0.5)),
                 [text("", 28, GREY, "MiddleRight")])
    badge = d.obj("NewBadge", box, rect((0, 1), pos=(14, -14), size=(36, 36)), [text("", 30, ORANGE, icon="circle")])
    boxes = [reward_box(d, box, "Reward%d" % (i + 1), rect((1, 0), pos=(-280 + 105 * i, 85), size=(95, 95)), 44, 28)
             for i in range(3)]
    box.add("MailMessageBox", _rewardBoxes=[b["RewardBox"] for b in boxes], _titleText=title["Text"],
            _messageText=body["Text"], _timeSentText=sent["Text"], _newBadge=badge.id,
            _colorUnread="#2B3A6B", _colorRead="#1D2B53")
    return box


def make_mail_popups(d, canvas):
    # The list of messages.
    root, holder = popup(d, canvas, "MailPopup", "MailPopup", (960, 1500), "mail", "MAIL")
    scroll = d.obj("Scroller", holder, rect((0.5, 1), pos=(0, -860), size=(900, 1260)))
    viewport = d.obj("Viewport", scroll, FULL, [("RectMask2D", {})])
    content = d.obj("Content", viewport, rect((0.5, 1), pos=(0, 0), size=(880, 1260), pivot=(0.5, 1)))
    content.add("VerticalLayoutGroup", spacing=20, childForceExpandWidth=False, childForceExpandHeight=False,
                childControlWidth=False, childControlHeight=False, childAlignment="UpperCenter")
    content.add("ContentSizeFitter", verticalFit="PreferredSize")
    scroll.add("ScrollRect", content=content["RectTransform"], viewport=viewport["RectTransform"],
               horizontal=False, vertical=True, movementType="Elastic")
    first = message_box(d, content, "MessageBox")
    template = message_box(d, holder, "MessageBoxTemplate", active=False)
    none = d.obj("NoMail", holder, rect(pos=(0, 0), size=(860, 400)), active=False)
    icon(d, none, "envelope", 200, rect(pos=(0, 80), size=(300, 240)), GREY)
    label(d, none, "no-mail", "No mail yet", 52, rect(pos=(0, -120), size=(860, 90)), GREY)
    root.set("MailPopup", _mailScroller=scroll["ScrollRect"], _noMailArea=none.id, _mailBoxes=[first["MailMessageBox"]],
             _messageBoxTemplate=template["MailMessageBox"])
    # The viewer of one message.
    root, holder = popup(d, canvas, "ViewMailPopup", "ViewMailPopup", (960, 1500), "mail", "MAIL")
    column = d.obj("Column", holder, rect((0.5, 1), pos=(0, -190), size=(880, 1250), pivot=(0.5, 1)))
    column.add("VerticalLayoutGroup", spacing=24, childForceExpandWidth=False, childForceExpandHeight=False,
               childControlWidth=False, childControlHeight=False, childAlignment="UpperCenter")
    title = d.obj("Title", column, rect(size=(860, 70)), [text("", 52, WHITE)])
    sent = d.obj("TimeSent", column, rect(size=(860, 40)), [text("", 30, GREY)])
    # The area is its own mask, so that the column makes room for the mask's height.
    mask = d.obj("BannerArea", column, rect(size=(860, 300)), [image(PANEL), ("RectMask2D", {})])
    banner = d.obj("Banner", mask, rect(size=(860, 300)), [("RawImage", {"color": WHITE})], active=False)
    body = d.obj("Message", column, rect(size=(820, 200)), [text("", 36, GREY, "UpperLeft", wrap=True)])
    gifts = d.obj("Gifts", column, rect(size=(860, 420)))
    row = d.obj("Rewards", gifts, rect((0.5, 1), pos=(0, -110), size=(860, 200)))
    row.add("HorizontalLayoutGroup", spacing=40, childForceExpandWidth=False, childForceExpandHeight=False,
            childControlWidth=False, childControlHeight=False, childAlignment="MiddleCenter")
    boxes = [reward_box(d, row, "Reward%d" % (i + 1), rect(size=(200, 200))) for i in range(3)]
    claim = button(d, gifts, "ClaimButton", rect((0.5, 0), pos=(0, 80), size=(460, 140)), GREEN)
    icon(d, claim, "gift", 60, rect((0, 0.5), pos=(80, 0), size=(90, 90)))
    label(d, claim, "claim-gifts", "CLAIM", 64, rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)))
    root.set("ViewMailPopup", _giftsArea=gifts.id, _rewardBoxes=[b["RewardBox"] for b in boxes],
             _titleText=title["Text"], _messageText=body["Text"], _timeSentText=sent["Text"], _bannerArea=mask.id,
             _bannerImage=banner["RawImage"], _bannerMask=mask["RectTransform"], _claimButton=claim["Button"])


# ---- chat ----

# Leaves the tab bar's 200 units at the bottom: the bar stays over the chat.
CHAT_TAB_BAR = 200
CHAT_BAR = 180
CHAT_HEADER = 240
# The message text's width in a bubble, which the list measures each text row at.
CHAT_TEXT_WIDTH = 474
CHAT_BUBBLE_WIDTH = CHAT_TEXT_WIDTH + 80
OWN_BLUE = "#3B85F5"
OTHER_GREY = "#EDF0F7"
INK = "#1A1F33"


def chat_bubble(d, row, name, own):
    """A speech bubble leaning to its side: the sender's name and the message's age over the text."""
    side = 1 if own else 0
    b = d.obj(name, row, rect((side, 0), (side, 1), pos=(-40 if own else 40, 0), size=(CHAT_BUBBLE_WIDTH, -16),
                              pivot=(side, 0.5)), [image(OWN_BLUE if own else OTHER_GREY)], active=False)
    ink = WHITE if own else INK
    # The name and the age keep clear of the avatar on the bubble's outer corner.
    clear = -12 if own else 12
    name_text = d.obj("Name", b, rect((0, 1), (1, 1), pos=(clear, -34), size=(-64, 44)), [text("", 30, ink, "UpperLeft")])
    time_text = d.obj("Time", b, rect((0, 1), (1, 1), pos=(clear, -34), size=(-64, 44)),
                      [text("", 24, ink, "UpperRight")])
    message = d.obj("Message", b, rect((0.5, 0), (0.5, 1), pos=(0, -26), size=(CHAT_TEXT_WIDTH, -68)),
                    [text("", 36, ink, "MiddleLeft", wrap=True)])
    # On the bubble's outer top corner.
    avatar = avatar_display(d, b, rect((side, 1), size=(64, 64)), active=False, details=False)
    b.add("ChatBubbleMessage", _nameText=name_text["Text"], _timeText=time_text["Text"], _messageText=message["Text"],
          _avatarDisplay=avatar.id, _bubbleContainer=b.id)
    return b


def chat_list(d, screen):
    """The recycled list of one conversation, between the header and the input bar, with its row
    template, the box that measures text rows, the loading cover and the failure panel."""
    bottom, top = CHAT_TAB_BAR + CHAT_BAR, CHAT_HEADER
    lst = d.obj("ChatScroller", screen, rect((0, 0), (1, 1), pos=(0, (bottom - top) / 2), size=(0, -(bottom + top))))
    viewport = d.obj("Viewport", lst, FULL, [image("#16244F"), ("RectMask2D", {})])
    content = d.obj("Content", viewport, rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1)))
    row = d.obj("ChatRow", lst, rect((0, 1), (1, 1), size=(0, 130), pivot=(0.5, 1)), active=False)
    own = chat_bubble(d, row, "OwnBubble", True)
    other = chat_bubble(d, row, "OtherBubble", False)
    notice = d.obj("ClanNotice", row, rect((0.08, 0), (0.92, 1), size=(0, -20)), [image("#FACC4D")], active=False)
    notice_text = d.obj("Text", notice, rect((0, 0), (1, 1), size=(-40, 0)), [text("", 32, "#331F00", wrap=True)])
    badge = d.obj("ClanBadge", notice, rect((0, 0.5), pos=(50, 0), size=(70, 70)), [image(ORANGE)], active=False)
    avatar = avatar_display(d, notice, rect((0, 0.5), pos=(50, 0), size=(70, 70)), active=False, details=False)
    notice.add("ChatClanNotification", _displayText=notice_text["Text"], _clanBadge=badge.id, _avatarDisplay=avatar.id)
    row.add("ChatCellView", _ownBubble=own["ChatBubbleMessage"], _otherBubble=other["ChatBubbleMessage"],
            _clanNotice=notice["ChatClanNotification"])
    # Never drawn: its size and spacing are those of a bubble's text.
    measure = d.obj("Measure", lst, rect((0, 1), size=(CHAT_TEXT_WIDTH, 10)), [text("", 36, WHITE, "UpperLeft", wrap=True)],
                    active=False)
    cover = d.obj("LoadingOverlay", lst, FULL, [image("#1A1F3D", True)])
    cover.add("CanvasGroup", alpha=1)
    label(d, cover, "connecting", "Connecting...", 40)
    failed = d.obj("LoadFailed", lst, FULL, [image("#1A1F3D", True)], active=False)
    label(d, failed, "chat-load-failed", "The chat could not be loaded", 40, rect((0, 0.5), (1, 0.7), size=(-80, 0)),
          wrap=True)
    retry = button(d, failed, "Retry", rect((0.5, 0.42), size=(420, 120)), GREEN)
    label(d, retry, "retry", "RETRY", 48)
    lst.add("ScrollRect", content=content["RectTransform"], viewport=viewport["RectTransform"], horizontal=False,
            vertical=True, movementType="Elastic")
    lst.add("RecycledList", cellTemplate=row.id, cellHeight=130, spacing=0)
    lst.add("ChatScroller", _list=lst["RecycledList"], _scroll=lst["ScrollRect"], _loadingOverlay=cover["CanvasGroup"],
            _measure=measure["Text"], _loadFailed=failed.id, _retry=retry["Button"], _bottomPadding=0)
    return lst


EMOTES = ["star", "medal", "trophy", "gem", "coin", "hand", "check", "gift"]


def chat_input_bar(d, screen):
    """The bar under the list: message, emotes and battle buttons, the emote panel above it, and the
    line the typed text shows in (a phone's keyboard brings its own)."""
    panel = d.obj("EmotesSelectPanel", screen, rect((0.5, 0), pos=(0, CHAT_TAB_BAR + CHAT_BAR + 20 + 190),
                                                    size=(1000, 380)), [image(PANEL, True)])
    viewport = d.obj("Viewport", panel, rect((0, 0), (1, 1), size=(-40, -40)), [("RectMask2D", {})])
    grid = d.obj("Emotes", viewport, FULL)
    grid.add("GridLayoutGroup", cellSize=[200, 150], spacing=[30, 30], childAlignment="MiddleCenter")
    emotes = []
    for ic in EMOTES:
        e = button(d, grid, "Emote", rect(size=(200, 150)))
        icon(d, e, ic, 90)
        e.add("EmoteButton")
        emotes.append(e["EmoteButton"])
    template = button(d, panel, "EmoteTemplate", rect(size=(200, 150)))
    template.add("EmoteButton")
    template.o["active"] = False
    panel.add("EmotesSelectPanel", _emoteButtonTemplate=template["EmoteButton"], _emoteButtons=emotes,
              _viewport=viewport["RectTransform"])

    bar = d.obj("ChatInputArea", screen, rect((0, 0), (1, 0), pos=(0, CHAT_TAB_BAR + CHAT_BAR / 2), size=(0, CHAT_BAR)),
                [image("#101A3C", True)])
    message = button(d, bar, "MessageButton", rect(pos=(0, 0), size=(560, 130)), GREEN)
    icon(d, message, "pencil", 60, rect((0, 0.5), pos=(80, 0), size=(90, 90)))
    label(d, message, "message", "MESSAGE", 56, rect((0, 0), (1, 1), pos=(40, 0), size=(-160, 0)), fit=32)
    emotes_button = button(d, bar, "EmotesButton", rect((0, 0.5), pos=(110, 0), size=(130, 130)))
    icon(d, emotes_button, "star", 70)
    battle = button(d, bar, "BattleButton", rect((1, 0.5), pos=(-110, 0), size=(130, 130)), ORANGE)
    icon(d, battle, "trophy", 70)
    # Over the buttons while typing. The line's own button lowers the keyboard: the back key finds it
    # before the chat's back button.
    line = d.obj("TypingLine", bar, FULL, [image("#101A3C", True)], tag="close_over_ui", active=False)
    line.add("Button", targetGraphic=line["Image"])
    field = d.obj("Field", line, rect((0, 0), (1, 1), pos=(-80, 0), size=(-220, -50)), [image(WHITE, True)])
    typed = d.obj("Text", field, rect((0, 0), (1, 1), size=(-40, 0)), [text("", 40, INK, "MiddleLeft")])
    hint = d.obj("Placeholder", field, rect((0, 0), (1, 1), size=(-40, 0)), [text("", 40, "#8A90A0", "MiddleLeft"),
                                                                            ("LocalizedText", {"term": "type-a-message"})])
    field.add("InputField", targetGraphic=field["Image"], textComponent=typed["Text"], placeholder=hint["Text"],
              characterLimit=200)
    send = button(d, line, "SendButton", rect((1, 0.5), pos=(-90, 0), size=(130, 130)), GREEN)
    icon(d, send, "check", 70)
    bar.add("ChatInputArea", _hiddenInputField=field["InputField"], _emotesSelectPanel=panel["EmotesSelectPanel"],
            _messageButton=message.id, _emotesButton=emotes_button.id, _battleButton=battle.id, _typingLine=line.id,
            _sendButton=send["Button"], _lowerButton=line["Button"])
    return bar


def chat_header(d, screen):
    return d.obj("Header", screen, rect((0, 1), (1, 1), pos=(0, -CHAT_HEADER / 2), size=(0, CHAT_HEADER)),
                 [image(PANEL, True)])


def make_chat_screens(d, canvas):
    """The friend chat and the clan chat, screens of the main canvas that the social tabs open."""
    f = Doc()
    screen = f.obj("FriendChatViewModel", None, FULL, [image(NAVY, True)])
    screen.add("FriendChatViewModel")
    lst = chat_list(f, screen)
    bar = chat_input_bar(f, screen)
    # After the list: a list lifted over the keyboard slides under the header.
    header = chat_header(f, screen)
    back = button(f, header, "BackButton", rect((0, 0.5), pos=(100, 0), size=(140, 140)), tag="close")
    icon(f, back, "back", 72)
    back.add("HideChatMenu", _friendChatViewModel=screen["FriendChatViewModel"])
    avatar = avatar_display(f, header, rect((0, 0.5), pos=(270, 0), size=(140, 140)), active=False)
    name = f.obj("FriendName", header, rect((0, 0), (1, 1), size=(-440, 0)), [text("", 64, WHITE, fit=36)])
    screen.set("FriendChatViewModel", _chatScroller=lst["ChatScroller"], _avatarDisplay=avatar.id,
               _chatInputArea=bar["ChatInputArea"], _nameText=name["Text"])
    f.write("prefabs/FriendChatScreen.json")

    c = Doc()
    screen = c.obj("ClanChatViewModel", None, FULL, [image(NAVY, True)])
    container = c.obj("ChatContainer", screen, FULL)
    lst = chat_list(c, container)
    bar = chat_input_bar(c, container)
    header = chat_header(c, screen)
    info = clan_info_area(c, header)
    screen.add("ClanChatViewModel", _chatScroller=lst["ChatScroller"], _chatContainer=container.id,
               _chatInputArea=bar["ChatInputArea"], _clanInfoArea=info.id)
    c.write("prefabs/ClanChatScreen.json")

    for prefab in ("FriendChatScreen", "ClanChatScreen"):
        o = d.obj(prefab.replace("Screen", "ViewModel"), canvas, None, active=False)
        o.o["prefab"] = prefab


# ---- social tab and clans ----

SOCIAL_TABS_HEIGHT = 150
BADGE_SPRITES = "textures/clans/"
CLAN_CELL = 150


def sprite(name):
    return {"texture": BADGE_SPRITES + name + ".png"}


def clan_badge(d, parent, name, r, selectable=False):
    """A clan's badge: the chosen marker behind it, the background and the icon, each with a gleam of
    its own shape that the badge switches on for a shiny badge."""
    b = d.obj(name, parent, r, [image("#00000001", selectable)])
    marker = d.obj("ActiveMarker", b, rect((0, 0), (1, 1), size=(24, 24)), [image(ORANGE)], active=False)
    back = d.obj("Background", b, FULL, [image(WHITE)])
    back.set("Image", sprite=sprite("clan_background_default"), preserveAspect=True)
    back_gleam = d.obj("Gleam", back, FULL, [image("#FFFFFF00")])
    back_gleam.set("Image", sprite=sprite("clan_background_default"), preserveAspect=True)
    back_gleam.add("UIShineEffect", enabled=False, _gleam=back_gleam["Image"])
    ico = d.obj("Icon", b, rect((0.2, 0.2), (0.8, 0.8), size=(0, 0)), [image(WHITE)])
    ico.set("Image", sprite=sprite("clan_icon_default"), preserveAspect=True)
    ico_gleam = d.obj("Gleam", ico, FULL, [image("#FFFFFF00")])
    ico_gleam.set("Image", sprite=sprite("clan_icon_default"), preserveAspect=True)
    ico_gleam.add("UIShineEffect", enabled=False, _gleam=ico_gleam["Image"], _interval=2.5, _duration=0.5)
    fields = {}
    if selectable:
        b.add("Button", targetGraphic=b["Image"])
        fields["_button"] = b["Button"]
    b.add("ClanBadge", _clanBackground=back["Image"], _clanIcon=ico["Image"], _backgroundShiny=back_gleam["UIShineEffect"],
          _iconShiny=ico_gleam["UIShineEffect"], _activeMarker=marker.id, **fields)
    return b


def clan_info_area(d, header):
    """The clan chat's header: badge, name and description, and the dropdown of info, report and leave."""
    info = d.obj("ClanInfoArea", header, FULL)
    badge = clan_badge(d, info, "ClanBadge", rect((0, 0.5), pos=(110, 0), size=(150, 150)))
    name = d.obj("ClanName", info, rect((0, 0.5), pos=(220, 34), size=(640, 80), pivot=(0, 0.5)),
                 [text("", 56, WHITE, "MiddleLeft", fit=32)])
    desc = d.obj("ClanDescription", info, rect((0, 0.5), pos=(220, -40), size=(640, 70), pivot=(0, 0.5)),
                 [text("", 34, GREY, "MiddleLeft", fit=22)])
    more = button(d, info, "OptionsButton", rect((1, 0.5), pos=(-100, 0), size=(130, 130)))
    icon(d, more, "menu", 64)
    panel = d.obj("Options", info, rect((1, 0), pos=(-200, 0), size=(360, 330), pivot=(0.5, 1)),
                  [image("#0B1230F0", True)], active=False)
    entries = []
    for i, colour in enumerate([GREY, RED, ORANGE]):
        entry = button(d, panel, "Entry%d" % (i + 1), rect((0.5, 1), pos=(0, -60 - i * 105), size=(340, 95)), colour)
        caption = d.obj("Label", entry, FULL, [text("", 44, NAVY if colour == GREY else WHITE)])
        entry.add("UIButton", _buttonText=caption["Text"], _button=entry["Button"], _image=entry["Image"])
        entries.append(entry["UIButton"])
    panel.add("UIDropdownButton", _dropdownContainer=panel.id, _dropdownButtons=entries)
    info.add("ClanInfoArea", _clanBadge=badge["ClanBadge"], _clanNameText=name["Text"], _clanDescriptionText=desc["Text"],
             _clanDropdown=panel["UIDropdownButton"], _dropdownButton=more["Button"])
    return info


def make_social_screens(d, canvas):
    """The social main tab: its Clans and Friends sub-tab buttons over the container the sub-tab
    screens are moved into, and the offline panel over them."""
    screen = d.obj("SocialViewModel", canvas, FULL, [image(NAVY, True)], active=False)
    bar = d.obj("SubTabs", screen, rect((0, 1), (1, 1), pos=(0, -SOCIAL_TABS_HEIGHT / 2), size=(0, SOCIAL_TABS_HEIGHT)),
                [image("#101A3C")])
    container = d.obj("Container", screen, rect((0, 0), (1, 1), pos=(0, -SOCIAL_TABS_HEIGHT / 2),
                                                size=(0, -SOCIAL_TABS_HEIGHT)))
    buttons = []
    # Listed by tab value: Clans, then Friends.
    for i, (kind, term, caption, ic) in enumerate([("Clans", "clans", "Clans", "medal"),
                                                   ("Friends", "friends", "Friends", "user")]):
        b = d.obj(kind + "TabButton", bar, rect((0.25 + 0.5 * i, 0.5), size=(500, 120)), [image(WHITE, True)])
        b.add("Button", targetGraphic=b["Image"])
        b.add("CanvasGroup", alpha=0.6)
        inner = d.obj("Inner", b, rect((0, 0), (1, 1), size=(-12, -12)), [image(BUTTON)])
        icon(d, inner, ic, 56, rect((0, 0.5), pos=(80, 0), size=(90, 90)))
        label(d, inner, term, caption, 52, rect((0, 0), (1, 1), pos=(40, 0), size=(-160, 0)), fit=28)
        if kind == "Friends":
            notification_badge(d, b, "FriendsTab")
        b.add("GreyscaleEffect", enabled=False)
        b.add("SocialTabButton", _menuType=kind, _buttonImage=b["Image"], _greyscaleEffect=b["GreyscaleEffect"],
              _container=container["RectTransform"], _selectedColor=ORANGE, _unselectedColor="#2B3A6B")
        buttons.append(b["SocialTabButton"])
    menu = d.obj("SocialTabMenu", screen, rect(size=(0, 0)))
    menu.add("SocialTabMenu", _defaultTab="Friends", _menuContainer=container["RectTransform"], _tabButtons=buttons)
    offline = d.obj("OfflinePanel", screen, rect((0, 0), (1, 1), pos=(0, -SOCIAL_TABS_HEIGHT / 2),
                                                 size=(0, -SOCIAL_TABS_HEIGHT)), [image("#0B1230F4", True)])
    icon(d, offline, "wifi", 200, rect((0.5, 0.5), pos=(0, 260), size=(300, 260)), GREY)
    label(d, offline, "offline", "Offline!", 80, rect((0.5, 0.5), pos=(0, 60), size=(900, 120)), ORANGE)
    label(d, offline, "social-offline-body", "Friends and clans need a connection to the game's server.", 44,
          rect((0.5, 0.5), pos=(0, -100), size=(860, 200)), GREY, wrap=True)
    screen.add("SocialViewModel", _tabMenu=menu["SocialTabMenu"], _offlinePanel=offline.id)


def make_clan_screens(d, canvas):
    """The clans sub-tab with its own view stack (the suggested clans, and the main canvas's clan chat
    that it takes over), the clan information popup, the creation form and the badge chooser."""
    tab = d.obj("ClansTabViewModel", canvas, FULL, active=False)
    own = d.obj("ViewStack", tab, FULL)
    own.add("ViewStack")
    find = d.obj("FindClansViewModel", own, FULL, [image(NAVY, True)], active=False)
    label(d, find, "clans", "Clans", 84, rect((0.5, 1), pos=(0, -100), size=(900, 120)), ORANGE)
    create = button(d, find, "CreateClanButton", rect((0.5, 1), pos=(-90, -250), size=(640, 140)), GREEN)
    icon(d, create, "pencil", 60, rect((0, 0.5), pos=(80, 0), size=(90, 90)))
    label(d, create, "create-clan", "CREATE CLAN", 56, rect((0, 0), (1, 1), pos=(40, 0), size=(-160, 0)), fit=30)
    refresh = button(d, find, "RefreshButton", rect((0.5, 1), pos=(340, -250), size=(140, 140)))
    icon(d, refresh, "reset", 70)
    label(d, find, "suggested-clans", "Suggested clans", 44, rect((0.5, 1), pos=(0, -380), size=(1000, 60)), GREY,
          align="MiddleLeft")
    area = d.obj("SuggestedClans", find, rect((0, 0), (1, 1), pos=(0, -100), size=(-80, -620)), active=False)
    viewport = d.obj("Viewport", area, FULL, [("RectMask2D", {})])
    content = d.obj("Content", viewport, rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1)))
    cell = d.obj("ClanCell", area, rect((0, 1), (1, 1), size=(0, CLAN_CELL), pivot=(0.5, 1)), active=False)
    row = d.obj("Row", cell, rect((0, 0), (1, 1), size=(0, -12)), [image(BUTTON, True)])
    row.add("Button", targetGraphic=row["Image"])
    badge = clan_badge(d, row, "ClanBadge", rect((0, 0.5), pos=(80, 0), size=(116, 116)))
    name = d.obj("ClanName", row, rect((0, 1), pos=(160, -40), size=(620, 60), pivot=(0, 0.5)),
                 [text("", 46, WHITE, "MiddleLeft", fit=28)])
    desc = d.obj("ClanDescription", row, rect((0, 0), pos=(160, 42), size=(620, 60), pivot=(0, 0.5)),
                 [text("", 32, GREY, "MiddleLeft", fit=20)])
    icon(d, row, "user", 44, rect((1, 0.5), pos=(-170, 0), size=(60, 60)), GREY)
    members = d.obj("MemberCount", row, rect((1, 0.5), pos=(-70, 0), size=(130, 60)), [text("", 40, WHITE, "MiddleRight")])
    row.add("ClanCellView", _clanName=name["Text"], _clanDescription=desc["Text"], _clanMemberCount=members["Text"],
            _clanBadge=badge["ClanBadge"], _button=row["Button"])
    area.add("ScrollRect", content=content["RectTransform"], viewport=viewport["RectTransform"], horizontal=False,
             vertical=True, movementType="Elastic")
    area.add("RecycledList", cellTemplate=cell.id, cellHeight=CLAN_CELL, spacing=0)
    area.add("ClanScroller", _clanScroller=area["RecycledList"], _friendCellViewTemplate=row["ClanCellView"])
    spinner = d.obj("LoadingClans", find, rect(pos=(0, 0), size=(900, 300)), active=False)
    icon(d, spinner, "reset", 140, rect(pos=(0, 60), size=(200, 200)), GREY)
    label(d, spinner, "finding-clans", "Finding clans...", 48, rect(pos=(0, -100), size=(900, 90)), GREY)
    none = d.obj("NoSuggestedClans", find, rect(pos=(0, 0), size=(900, 400)), active=False)
    icon(d, none, "medal", 180, rect(pos=(0, 100), size=(260, 240)), GREY)
    label(d, none, "no-clans-found", "No clans to suggest right now", 48, rect(pos=(0, -90), size=(900, 90)), GREY)
    label(d, none, "no-clans-found-body", "Try again, or create your own clan.", 38, rect(pos=(0, -170), size=(900, 70)),
          GREY)
    find.add("FindClansViewModel", _clanScroller=area["ClanScroller"], _loadingClansSpinner=spinner.id,
             _noSuggestedClansArea=none.id, _suggestedClansArea=area.id, _createClanButton=create["Button"],
             _refreshButton=refresh["Button"])
    # The clan chat is the main canvas's clan chat screen (make_chat_screens), which the tab takes into its stack.
    tab.add("ClansTabViewModel", _viewStack=own["ViewStack"], _viewModels=[find["FindClansViewModel"]])

    # A clan's information and its join button.
    root, holder = popup(d, canvas, "ClanViewModel", "ClanViewModel", (900, 1100), "clan", "CLAN")
    badge = clan_badge(d, holder, "ClanBadge", rect((0.5, 1), pos=(0, -380), size=(280, 280)))
    name = d.obj("ClanName", holder, rect((0.5, 1), pos=(0, -590), size=(800, 100)), [text("", 64, WHITE, fit=32)])
    desc = d.obj("ClanDescription", holder, rect((0.5, 1), pos=(0, -740), size=(780, 180)),
                 [text("", 40, GREY, wrap=True)])
    join = button(d, holder, "JoinButton", rect((0.5, 0), pos=(0, 130), size=(520, 140)), GREEN)
    label(d, join, "join-clan", "JOIN", 60)
    root.set("ClanViewModel", _clanName=name["Text"], _clanDescription=desc["Text"], _clanBadge=badge["ClanBadge"],
             _joinButton=join["Button"])

    # The creation form.
    root, holder = popup(d, canvas, "ClanCreateViewModel", "ClanCreateViewModel", (960, 1640), "create-clan",
                         "CREATE CLAN")
    badge = clan_badge(d, holder, "ClanBadge", rect((0.5, 1), pos=(-300, -330), size=(200, 200)))
    change = button(d, holder, "ChangeBadgeButton", rect((0.5, 1), pos=(120, -330), size=(460, 120)))
    label(d, change, "choose-badge", "CHOOSE BADGE", 44, fit=26)
    title = input_field(d, holder, "ClanTitleInput", rect((0.5, 1), pos=(0, -520), size=(840, 120)), "clan-name",
                        "Clan name")
    title.set("InputField", characterLimit=24)
    desc = input_field(d, holder, "ClanDescriptionInput", rect((0.5, 1), pos=(0, -680), size=(840, 150)),
                       "clan-description", "Description", 42)
    desc.set("InputField", characterLimit=120)
    label(d, holder, "clan-type", "Who can join", 40, rect((0.5, 1), pos=(0, -810), size=(840, 60)), GREY,
          align="MiddleLeft")
    types = {}
    for i, (kind, term, caption, ic) in enumerate([("Open", "clan-open", "OPEN", "globe"),
                                                   ("OnApplication", "clan-on-application", "APPLY", "envelope"),
                                                   ("Private", "clan-private", "PRIVATE", "lock")]):
        t = button(d, holder, "Type" + kind, rect((0.5, 1), pos=(-290 + 290 * i, -920), size=(270, 130)))
        icon(d, t, ic, 44, rect((0.5, 1), pos=(0, -38), size=(60, 60)))
        label(d, t, term, caption, 38, rect((0.5, 0), pos=(0, 34), size=(250, 50)), fit=22)
        types[kind] = t
    label(d, holder, "clan-required-level", "Required level", 40, rect((0.5, 1), pos=(-170, -1080), size=(500, 60)),
          GREY, align="MiddleLeft")
    down = button(d, holder, "LevelDown", rect((0.5, 1), pos=(170, -1080), size=(110, 110)))
    icon(d, down, "back", 52)
    level = d.obj("RequiredLevel", holder, rect((0.5, 1), pos=(290, -1080), size=(120, 100)), [text("0", 56)])
    up = button(d, holder, "LevelUp", rect((0.5, 1), pos=(410, -1080), size=(110, 110)))
    icon(d, up, "next", 52)
    cancel = button(d, holder, "CancelButton", rect((0.5, 0), pos=(-220, 130), size=(380, 140)), RED)
    label(d, cancel, "cancel", "CANCEL", 52, fit=28)
    make = button(d, holder, "CreateButton", rect((0.5, 0), pos=(220, 130), size=(380, 140)), GREEN)
    label(d, make, "create", "CREATE", 52, fit=28)
    root.set("ClanCreateViewModel", _clanTitleInputField=title["InputField"],
             _clanDescriptionInputField=desc["InputField"], _clanBadge=badge["ClanBadge"],
             _clanTypeOpenImage=types["Open"]["Image"], _clanTypeOnApplicationImage=types["OnApplication"]["Image"],
             _clanTypePrivateImage=types["Private"]["Image"], _createClanButton=make["Button"],
             _clanRequiredLevelText=level["Text"], _selectedTypeColour=ORANGE, _unselectedTypeColour=BUTTON,
             _badgeButton=change["Button"], _clanTypeOpenButton=types["Open"]["Button"],
             _clanTypeOnApplicationButton=types["OnApplication"]["Button"], _clanTypePrivateButton=types["Private"]["Button"],
             _levelIncreaseButton=up["Button"], _levelDecreaseButton=down["Button"], _cancelButton=cancel["Button"])

    # The badge chooser: a grid of every badge, built from the template when the popup is made.
    root, holder = popup(d, canvas, "ClanBadgeSelectPopup", "ClanBadgeSelectPopup", (900, 1200), "choose-badge",
                         "CHOOSE BADGE")
    scroll = d.obj("Badges", holder, rect((0.5, 1), pos=(0, -620), size=(800, 760)))
    viewport = d.obj("Viewport", scroll, FULL, [("RectMask2D", {})])
    grid = d.obj("Content", viewport, rect((0, 1), (1, 1), size=(0, 760), pivot=(0.5, 1)))
    grid.add("GridLayoutGroup", cellSize=[220, 220], spacing=[50, 50], childAlignment="UpperCenter")
    scroll.add("ScrollRect", content=grid["RectTransform"], viewport=viewport["RectTransform"], horizontal=False,
               vertical=True, movementType="Elastic")
    template = clan_badge(d, holder, "BadgeTemplate", rect(size=(220, 220)), selectable=True)
    template.o["active"] = False
    ok = button(d, holder, "OKButton", rect((0.5, 0), pos=(0, 130), size=(480, 140)), GREEN)
    label(d, ok, "ok", "OK", 60)
    root.set("ClanBadgeSelectPopup", _clanBadge=template["ClanBadge"], _scrollContent=grid.id, _okButton=ok["Button"])


def make_social_standin_scenes():
    """The social and clan screens live in the main menu's scene: these scenes hold only their canvas."""
    for name in ("UISocial", "UIClansPopups"):
        d = Doc()
        d.obj("Canvas", None, None, [("Canvas", {})])
        d.write("scenes/%s.json" % name)


# ---- equipment ----

CONTAINERS = []


def make_equipment_screen(d, canvas):
    """The equipment tab: the preview of the chosen character, the strip of characters and the
    containers the player owns. Built switched off: the tab bar switches its page on."""
    screen = d.obj("EquipmentViewModel", canvas, FULL, active=False)
    d.obj("Background", screen, FULL, [image("#0B1230E0", True)])
    label(d, screen, "equipment", "EQUIPMENT", 88, rect((0.5, 1), pos=(0, -200), size=(900, 120)))
    frame = d.obj("Frame", screen, rect((0.5, 1), pos=(0, -620), size=(700, 700)), [image(PANEL)])
    shot = d.obj("Preview", frame, rect((0, 0), (1, 1), size=(-30, -30)), [("RawImage", {"color": WHITE})])
    name = d.obj("CharacterName", screen, rect((0.5, 1), pos=(0, -1030), size=(900, 100)), [text("", 72)])
    display = d.obj("CharacterDisplay", screen, rect(size=(0, 0)))
    display.add("EquipmentCharacterDisplay", _characterNameText=name["Text"])
    strip = d.obj("CharacterStrip", screen, rect((0.5, 0), pos=(0, 690), size=(1000, 250)))
    strip.add("HorizontalLayoutGroup", spacing=10, childForceExpandWidth=False, childForceExpandHeight=False,
              childControlWidth=False, childControlHeight=False, childAlignment="MiddleCenter")
    buttons = []
    for i in range(5):
        b = button(d, strip, "CharacterButton%d" % (i + 1), rect(size=(190, 240)))
        b.add("GreyscaleEffect")
        pic = d.obj("CharacterImage", b, rect((0.5, 1), pos=(0, -85), size=(150, 130)),
                    [text("", 110, WHITE, icon="user")])
        bar = d.obj("StatusBar", b, rect((0, 0), (1, 0), pos=(0, 30), size=(-16, 52)), [image("#33BF4D")])
        status = d.obj("StatusIcon", bar, rect((0, 0.5), pos=(24, 0), size=(40, 40)), [text("", 30, WHITE, icon="equipment")])
        uses = d.obj("UpgradeText", bar, rect((0, 0), (1, 1), pos=(22, 0), size=(-44, 0)), [text("/10", 34)])
        # The longest word (German) at the least 12 pixels on the smallest phone.
        locked = label(d, bar, "locked", "LOCKED", 28, rect((0, 0), (1, 1), pos=(22, 0), size=(-44, 0)), fit=24)
        locked.o["name"] = "LockedText"
        b.add("CharacterSelectButton", _lockedText=locked["Text"], _upgradeText=uses["Text"],
              _characterImage=pic["Text"], _statusBarBG=bar["Image"], _statusIcon=status["Text"],
              _greyscaleEffect=b["GreyscaleEffect"])
        buttons.append(b["CharacterSelectButton"])
    select = d.obj("CharacterSelect", screen, rect(size=(0, 0)))
    select.add("CharacterSelectUI", _buttons=buttons)
    label(d, screen, "my-pinatas", "YOUR PINATAS", 48, rect((0.5, 0), pos=(0, 480), size=(900, 70)), GREY)
    row = d.obj("Containers", screen, rect((0.5, 0), pos=(0, 330), size=(900, 200)))
    row.add("HorizontalLayoutGroup", spacing=30, childForceExpandWidth=False, childForceExpandHeight=False,
            childControlWidth=False, childControlHeight=False, childAlignment="MiddleCenter")
    containers = []
    for i in range(4):
        c = button(d, row, "ContainerButton%d" % (i + 1), rect(size=(180, 180)), ORANGE)
        ic = d.obj("Icon", c, rect(pos=(0, 10), size=(150, 150)), [text("", 100, WHITE, icon="gift")])
        count = d.obj("Count", c, rect((1, 0), pos=(-40, 30), size=(90, 50)), [text("x1", 36)])
        c.add("OpenContainerButton", _icon=ic["Text"], _countText=count["Text"])
        containers.append(c["OpenContainerButton"])
    # Under the heading while the row is empty.
    empty = label(d, screen, "no-pinatas", "NO PINATAS YET", 40, rect((0.5, 0), pos=(0, 330), size=(900, 70)),
                  WHITE)
    empty.o["name"] = "NoContainers"
    row.add("ContainerInventoryUI", _containerButtons=containers, _emptyText=empty.id)
    CONTAINERS[:] = [row["ContainerInventoryUI"]]
    screen.add("EquipmentViewModel", _display=shot["RawImage"], _selectUI=select["CharacterSelectUI"],
               _characterDisplay=display["EquipmentCharacterDisplay"],
               _containerInventoryUI=row["ContainerInventoryUI"])


def make_page(scene, name, type_, term, title, ic):
    d = Doc()
    canvas = d.obj("Canvas", None, None, [("Canvas", {})])
    page = d.obj(name, canvas, FULL)
    d.obj("Background", page, FULL, [image("#16306BD0")])
    icon(d, page, ic, 300, rect((0.5, 0.55), size=(400, 400)), GREY)
    label(d, page, term, title, 96, rect((0.5, 0.4), size=(1000, 160)))
    page.add(type_)
    d.write("scenes/" + scene + ".json")


# ---- settings ----

def toggle(d, parent, name, pos, on_key, off_key, ic, extra=None):
    row = d.obj(name + "Row", parent, rect((0.5, 1), pos=pos, size=(760, 130)))
    icon(d, row, ic, 64, rect((0, 0.5), pos=(60, 0), size=(100, 100)))
    b = button(d, row, name, rect((1, 0.5), pos=(-170, 0), size=(340, 110)), GREEN)
    lab = label(d, b, on_key, on_key.upper(), 48)
    b.add("SettingsToggleButton", _button=b["Button"], _textLocalize=lab["LocalizedText"], _image=b["Image"],
          _onKey=on_key, _offKey=off_key, _errorKey="error", _on=GREEN, _off="#59617A", _error=RED)
    if extra:
        b.add(extra, **{"_" + extra[0].lower() + extra[1:]: b["SettingsToggleButton"]})
    return row, b


def wide_button(d, parent, name, pos, term, txt, ic, color=BUTTON):
    b = button(d, parent, name, rect((0.5, 1), pos=pos, size=(760, 120)), color)
    icon(d, b, ic, 60, rect((0, 0.5), pos=(70, 0), size=(100, 100)))
    lab = label(d, b, term, txt, 50, rect((0, 0), (1, 1), pos=(60, 0), size=(-160, 0)))
    return b, lab


def flag(d, parent, r):
    f = d.obj("Flag", parent, r)
    for i in range(3):
        d.obj("Stripe%d" % i, f, FULL, [image(WHITE)])
    f.add("FlagImage")
    return f


def make_settings_screen():
    d = Doc()
    root = d.obj("SettingsViewModel", None, FULL)
    bg = d.obj("Background", root, FULL, [image("#0B1230D8", True)])
    panel = d.obj("Panel", root, rect(pos=(0, 20), size=(900, 1560)), [image(PANEL, True)])
    # Between the gear (to x 170) and the close button (from x 760), with a margin on each side.
    label(d, panel, "settings", "SETTINGS", 88, rect((0.5, 1), pos=(0, -100), size=(540, 120)), fit=40)
    d.obj("Gear", panel, rect((0, 1), pos=(110, -100), size=(120, 120)), [text("", 96, ORANGE, icon="gear")])
    close = close_button(d, panel, "close")
    scroll = d.obj("Scroll", panel, rect((0, 0), (1, 1), pos=(0, -10), size=(0, -420)))
    viewport = d.obj("Viewport", scroll, FULL, [("RectMask2D", {})])
    body = d.obj("Body", viewport, rect((0, 1), (1, 1), size=(0, 1130), pivot=(0.5, 1)))
    scroll.add("ScrollRect", content=body["RectTransform"], viewport=viewport["RectTransform"], horizontal=False,
               vertical=True, movementType="Elastic")
    # Profile: the id with its copy button, and the name.
    idtag = d.obj("PlayerIDTag", body, rect((0, 1), pos=(90, -40), size=(400, 50), pivot=(0, 0.5)),
                  [text("Player ID", 36, GREY, "MiddleLeft"), ("LocalizedText", {"term": "profile-playerID"})])
    pid = d.obj("PlayerID", body, rect((0, 1), pos=(90, -90), size=(560, 56), pivot=(0, 0.5)),
                [text("", 40, WHITE, "MiddleLeft")])
    copy = button(d, body, "CopyIDButton", rect((1, 1), pos=(-130, -70), size=(110, 100)))
    icon(d, copy, "copy", 56)
    name = d.obj("DisplayName", body, rect((0, 1), pos=(90, -150), size=(560, 56), pivot=(0, 0.5)),
                 [text("", 44, ORANGE, "MiddleLeft")])
    profile = d.obj("ProfileArea", body, rect((0.5, 1), pos=(0, -150), size=(10, 10)))
    _, sound = toggle(d, body, "SoundToggle", (0, -260), "sound-on", "sound-off", "sound", "SoundToggleButton")
    _, vibration = toggle(d, body, "VibrationToggle", (0, -400), "vibration-on", "vibration-off", "vibration",
                          "VibrationToggleButton")
    graphics, _ = wide_button(d, body, "GraphicsButton", (0, -540), "graphics", "GRAPHICS", "picture")
    current = d.obj("Current", graphics, rect((1, 0.5), pos=(-120, 0), size=(220, 80)),
                    [text("", 40, ORANGE), ("LocalizedText", {"term": "High"})])
    language, _ = wide_button(d, body, "LanguageButton", (0, -680), "language", "LANGUAGE", "globe")
    fl = flag(d, language, rect((1, 0.5), pos=(-110, 0), size=(120, 80)))
    # About last: a build without the maker's address hides it, and no gap opens above RATE THE GAME.
    rate, _ = wide_button(d, body, "RateButton", (0, -820), "rate-game", "RATE THE GAME", "star", ORANGE)
    about, _ = wide_button(d, body, "AboutButton", (0, -960), "about", "ABOUT", "info")
    # The online features: hidden until social features come.
    online = d.obj("OnlineFeatures", body, rect((0.5, 1), pos=(0, -1150), size=(760, 400), pivot=(0.5, 1)))
    change, _ = wide_button(d, online, "ChangeNameButton", (0, -60), "change-name", "CHANGE NAME", "pencil")
    delete, _ = wide_button(d, online, "DeleteAccountButton", (0, -200), "delete-account", "DELETE ACCOUNT",
                            "trash", RED)
    fbholder = d.obj("FacebookHolder", online, rect((0.5, 1), pos=(0, -330), size=(760, 120)))
    fb = button(d, fbholder, "FacebookToggle", rect((0, 0.5), pos=(180, 0), size=(340, 110)))
    fblab = label(d, fb, "connect", "CONNECT", 44)
    fb.add("SettingsToggleButton", _button=fb["Button"], _textLocalize=fblab["LocalizedText"], _image=fb["Image"],
           _onKey="connected", _offKey="connect", _errorKey="error", _on=GREEN, _off=BUTTON, _error=RED)
    gholder = d.obj("GoogleHolder", online, rect((0.5, 1), pos=(0, -330), size=(760, 120)))
    gg = button(d, gholder, "GoogleToggle", rect((1, 0.5), pos=(-180, 0), size=(340, 110)))
    gglab = label(d, gg, "sign-in", "SIGN IN", 44)
    gg.add("SettingsToggleButton", _button=gg["Button"], _textLocalize=gglab["LocalizedText"], _image=gg["Image"],
           _onKey="signed-in", _offKey="sign-in", _errorKey="error", _on=GREEN, _off=BUTTON, _error=RED)
    gsign = d.obj("GoogleSignIn", gholder, rect(size=(0, 0)))
    gsign.add("SignInWithGoogle", _googleToggleButton=gg["SettingsToggleButton"])
    aholder = d.obj("AppleHolder", online, rect((0.5, 1), pos=(0, -330), size=(760, 120)))
    ap = d.obj("AppleToggle", aholder, rect(size=(10, 10)))
    ap.add("SettingsToggleButton")
    aholder.add("SignInWithApple", _appleSettingsToggle=ap["SettingsToggleButton"])
    resume = button(d, panel, "ResumeButton", rect((0.5, 0), pos=(0, 150), size=(620, 160)), GREEN)
    icon(d, resume, "play", 64, rect((0, 0.5), pos=(110, 0), size=(100, 100)))
    label(d, resume, "resume", "RESUME", 64, rect((0, 0), (1, 1), pos=(40, 0), size=(-80, 0)))
    root.add("SettingsViewModel", _closeButton=close["Button"], _resumeButton=resume["Button"],
             _scrollRect=scroll["ScrollRect"], _onlineFeatureButtons=[change["Button"], delete["Button"]],
             _onlineFeatureContainers=[online.id], _localizedPlayerIDTag=idtag["Text"], _playerID=pid["Text"],
             _displayNameText=name["Text"], _profileArea=profile.id, _backFromSettingsButton=close.id,
             _backgroundImage=bg.id, _flagImage=fl["FlagImage"], _currentGraphicsText=current["LocalizedText"],
             _sfxAndMusicButton=sound["SettingsToggleButton"], _vibrationButton=vibration["SettingsToggleButton"],
             _facebookToggle=fb["SettingsToggleButton"], _googlePlayToggle=gg["SettingsToggleButton"],
             _appleToggle=ap["SettingsToggleButton"], _googleSignIn=gsign["SignInWithGoogle"],
             _languageButton=language["Button"], _graphicsButton=graphics["Button"], _copyIdButton=copy["Button"],
             _aboutButton=about["Button"], _rateButton=rate["Button"], _changeNameButton=change["Button"],
             _deleteAccountButton=delete["Button"], _aboutURL="")
    d.write("prefabs/SettingsScreen.json")


def make_settings_scene():
    d = Doc()
    canvas = d.obj("Canvas", None, None, [("Canvas", {})])
    d.obj("SettingsViewModel", canvas, None).o["prefab"] = "SettingsScreen"
    # Graphics: Low, Medium, High, and Ultra (never offered).
    root, holder = popup(d, canvas, "GraphicsPopupViewModel", "GraphicsPopupViewModel", (820, 900), "graphics",
                         "GRAPHICS")
    ids = []
    for i, q in enumerate(["Low", "Medium", "High", "Ultra"]):
        b = button(d, holder, q + "Button", rect((0.5, 1), pos=(0, -260 - 150 * i), size=(640, 120)))
        t = d.obj("Label", b, FULL, [text(q, 50)])
        b.add("GraphicsButton", _buttonGraphicsQuality=q, _buttonText=t["Text"], _buttonImage=b["Image"],
              _button=b["Button"], _on=ORANGE, _off=BUTTON)
        ids.append(b["GraphicsButton"])
    root.set("GraphicsPopupViewModel", _graphicsButtons=ids[:3], _ultraGraphicsButton=ids[3])
    # Languages: one button in the scene, more grown from it.
    root, holder = popup(d, canvas, "LanguagePopupViewModel", "LanguagePopupViewModel", (820, 1100), "language",
                         "LANGUAGE")
    scroll = d.obj("Scroll", holder, rect((0, 0), (1, 1), pos=(0, -70), size=(-60, -260)))
    viewport = d.obj("Viewport", scroll, FULL, [("RectMask2D", {})])
    content = d.obj("Content", viewport, rect((0, 1), (1, 1), size=(0, 800), pivot=(0.5, 1)))
    content.add("VerticalLayoutGroup", spacing=20, childForceExpandWidth=True, childForceExpandHeight=False,
                childControlWidth=True, childControlHeight=False, childAlignment="UpperCenter")
    content.add("ContentSizeFitter", verticalFit="PreferredSize")
    scroll.add("ScrollRect", content=content["RectTransform"], viewport=viewport["RectTransform"], horizontal=False,
               vertical=True, movementType="Elastic")
    scroll.add("ResetScrollPanel")
    lb = button(d, content, "LanguageButton", rect(size=(700, 120)))
    lb.add("LayoutElement", minHeight=120, preferredHeight=120)
    lt = d.obj("Label", lb, rect((0, 0), (1, 1), pos=(60, 0), size=(-120, 0)), [text("English", 50)])
    lf = flag(d, lb, rect((0, 0.5), pos=(90, 0), size=(110, 72)))
    lb.add("LanguageButton", _buttonText=lt["Text"], _buttonImage=lb["Image"], _flagImage=lf["FlagImage"],
           _button=lb["Button"], _on=ORANGE, _off=BUTTON)
    root.set("LanguagePopupViewModel", _languageButtons=[lb["LanguageButton"]], _buttonTemplate=lb["LanguageButton"],
             _buttonContainer=content["RectTransform"], _scrollRect=scroll["ScrollRect"],
             _scrolledRect=content["RectTransform"], _resetScroll=scroll["ResetScrollPanel"])
    # Deleting the account.
    root, holder = popup(d, canvas, "DeleteAccountViewModel", "DeleteAccountViewModel", (860, 820), "delete-account",
                         "DELETE ACCOUNT")
    d.obj("Warning", holder, rect((0.5, 0.5), pos=(0, 90), size=(720, 300)),
          [text("", 46, GREY, wrap=True), ("LocalizedText", {"term": "delete-account-body"})])
    confirm = button(d, holder, "ConfirmButton", rect((0.5, 0), pos=(0, 150), size=(620, 150)), RED)
    confirm.set("Button", interactable=False)
    count = d.obj("Countdown", confirm, FULL, [text("(5) DELETE", 60)])
    root.set("DeleteAccountViewModel", _confirmButton=confirm["Button"], _countdownText=count["Text"],
             _deleteTimeMax=5)
    # Changing the name (its form comes with the social screens).
    root, holder = popup(d, canvas, "ChangeNameViewModel", "ChangeNameViewModel", (860, 760), "change-name",
                         "CHANGE NAME")
    make_change_name_form(d, root, holder)
    d.write("scenes/UISettings.json")


def make_equipment_scene():
    d = Doc()
    env = d.obj("EquipmentRTEnviroment", None, None)
    # Far below the level, where nothing of a map reaches.
    env.o["position"] = [0, -200, 0]
    holder = d.obj("Holder", env, None)
    cam = d.obj("EquipmentCamera", env, None)
    cam.o["position"] = [0, 1.0, -3.6]
    cam.add("Camera", fieldOfView=30, nearClipPlane=0.1, farClipPlane=30, clearFlags="SolidColor",
            backgroundColor="#16306B", cullingMask=1 << 18)
    cam.add("BasicCamera", _camera=cam["Camera"], _cameraConfig="CameraEquipmentPreview")
    light = d.obj("PreviewLight", env, None)
    light.o["rotation"] = [35, -30, 0]
    light.add("Light", color=[1, 0.96, 0.88, 1], intensity=1.2)
    env.add("EquipmentRTEnviroment", _camera=cam["BasicCamera"], _defaultCameraConfig="CameraEquipmentPreview",
            _holder=holder.id, _equipmentCamera=cam["Camera"])
    d.write("scenes/EquipmentRTScene.json")


# ---- daily rewards ----

# Ten day tiles in a snake of three columns, so that each tile's path leads to a neighbour.
DAILY_TILE = 230
DAILY_COLUMNS = (-310, 0, 310)
DAILY_ROWS = (170, -90, -350, -610)
DAILY_PATH = "#33416E"


def daily_tile_positions(count=10):
    out = []
    for i in range(count):
        row, col = divmod(i, 3)
        if row % 2:
            col = 2 - col
        out.append((DAILY_COLUMNS[col], DAILY_ROWS[row]))
    return out


def make_daily_rewards_popup():
    d = Doc()
    root = d.obj("DailyRewardsViewModel", None, FULL)
    scrim = d.obj("Scrim", root, FULL, [image("#000000B0", True)], active=False)
    scrim.add("CanvasGroup", alpha=1)
    holder = d.obj("Holder", root, rect(size=(980, 1560)), [image(PANEL, True)], active=False)
    label(d, holder, "daily-rewards", "DAILY REWARDS", 76, rect((0.5, 1), pos=(0, -100), size=(700, 120)))
    streak = d.obj("DayStreakNumber", holder, rect((0.5, 1), pos=(-190, -260), size=(240, 160)),
                   [text("0", 140, ORANGE)])
    label(d, holder, "day-streak", "DAY STREAK", 60, rect((0.5, 1), pos=(120, -260), size=(440, 110)),
          align="MiddleLeft")
    label(d, holder, "next-reward-in", "Next day in", 40, rect((0.5, 1), pos=(60, -370), size=(440, 60)), GREY,
          "MiddleLeft")
    glass = d.obj("HourGlass", holder, rect((0.5, 1), pos=(-250, -410), size=(100, 100)),
                  [text("", 80, GREY, icon="calendar")])
    remaining = d.obj("TimeRemaining", holder, rect((0.5, 1), pos=(60, -430), size=(440, 80)),
                      [text("00:00:00", 64, WHITE, "MiddleLeft")])
    # The tutorial's grey-out dims everything of the popup but the tiles drawn above it.
    tutorial = d.obj("Tutorial", holder, FULL, active=False)
    grey = d.obj("GreyOut", tutorial, rect(size=(3000, 4000)), [image("#000000", True)], active=False)
    grey.add("CanvasGroup", alpha=0)
    # Above the grey-out: the popup can always be closed, tutorial or not.
    close = close_button(d, holder, "close_over_ui")
    positions = daily_tile_positions()
    paths = d.obj("Paths", holder, rect(size=(0, 0)))
    path_ids = []
    for i, (x, y) in enumerate(positions[:-1]):
        nx, ny = positions[i + 1]
        if ny == y:
            r = rect(pos=((x + nx) / 2, y), size=(abs(nx - x) - DAILY_TILE + 40, 26))
        else:
            r = rect(pos=(x, (y + ny) / 2), size=(26, abs(ny - y) - DAILY_TILE + 40))
        path_ids.append(d.obj("Path%d" % (i + 1), paths, r, [image(DAILY_PATH)])["Image"])
    path_ids.append(None)
    tiles = []
    for i, (x, y) in enumerate(positions):
        tile = button(d, holder, "DayTile%d" % (i + 1), rect(pos=(x, y), size=(DAILY_TILE, DAILY_TILE)))
        claimable = d.obj("ClaimableBackground", tile, FULL, [image(GREEN)], active=False)
        d.obj("DayNumber", tile, rect((0, 0), pos=(30, 28), size=(60, 50)), [text(str(i + 1), 34, GREY)])
        reward = d.obj("RewardImage", tile, rect(pos=(0, 16), size=(130, 130)), [text("", 110, ORANGE, icon="coin")])
        value = d.obj("RewardValue", tile, rect((0.5, 0), pos=(0, 40), size=(220, 60)), [text("", 46)])
        claimed = d.obj("ClaimedGroup", tile, FULL)
        claimed.add("CanvasGroup", alpha=0)
        d.obj("Shade", claimed, FULL, [image("#0B1230A0")])
        d.obj("Check", claimed, rect(pos=(0, 10), size=(140, 140)), [text("", 120, GREEN, icon="check")])
        claim = d.obj("ClaimText", tile, rect((0.5, 1), pos=(0, -36), size=(220, 56)), [text("", 42)], active=False)
        fields = dict(_rewardImage=reward["Text"], _claimableBackgroundImage=claimable["Image"],
                      _claimRewardText=claim["Text"], _rewardValueText=value["Text"],
                      _rewardClaimedGroup=claimed["CanvasGroup"], _button=tile["Button"],
                      _completePathColour=ORANGE, _defaultPathColour=DAILY_PATH)
        if path_ids[i] is not None:
            fields["_nextRewardPath"] = path_ids[i]
        tiles.append(tile.add("DailyRewardTile", **fields))
    x, y = DAILY_COLUMNS[0], DAILY_ROWS[3]
    note = d.obj("ComebackTomorrow", holder, rect(pos=((x + DAILY_COLUMNS[1]) / 2, y), size=(560, 200)))
    d.obj("Label", note, FULL, [text("", 42, GREY, wrap=True), ("LocalizedText", {"term": "come-back-tomorrow"})])
    root.add("DailyRewardsViewModel", _holder=holder.id, _scrimCanvasGroup=scrim["CanvasGroup"],
             _closeButton=close["Button"], _dayStreakNumber=streak["Text"], _timeRemaining=remaining["Text"],
             _hourGlass=glass.id, _tutorialGreyOut=grey["CanvasGroup"], _comebackTomorrow=note.id,
             _dailyRewardSquares=tiles)
    d.write("prefabs/DailyRewardsPopup.json")


def make_daily_rewards_scene():
    d = Doc()
    canvas = d.obj("Canvas", None, None, [("Canvas", {})])
    d.obj("DailyRewardsViewModel", canvas, None).o["prefab"] = "DailyRewardsPopup"
    # The welcome box waits off the left edge until it slides across.
    box = d.obj("DailyRewardsWelcomeBoxViewmodel", canvas, FULL)
    scrim = d.obj("Scrim", box, FULL, [image("#00000060", True)], active=False)
    scrim.add("CanvasGroup", alpha=1)
    holder = d.obj("Holder", box, rect(pos=(-1500, 0), size=(820, 320)), [image(ORANGE)], active=False)
    icon(d, holder, "calendar", 110, rect((0, 0.5), pos=(130, 0), size=(160, 160)))
    label(d, holder, "welcome-back", "WELCOME BACK!", 70, rect((0, 0), (1, 1), pos=(80, 0), size=(-200, 0)))
    box.add("DailyRewardsWelcomeBoxViewmodel", _holder=holder.id, _scrimCanvasGroup=scrim["CanvasGroup"])
    d.write("scenes/UIDailyRewards.json")


if __name__ == "__main__":
    make_tab_bar()
    make_main_menu()
    make_page("UIStore", "StoreViewModel", "StoreViewModel", "store", "STORE", "store")
    make_page("UIEvents", "EventsViewModel", "EventsViewModel", "events", "EVENTS", "events")
    make_settings_screen()
    make_settings_scene()
    make_equipment_scene()
    make_daily_rewards_popup()
    make_daily_rewards_scene()
    make_social_standin_scenes()
