#!/usr/bin/env python3
"""Writes the shop laid over the level (data/prefabs/Shop.json): the shop button, the background with
its scaled spot, the normal and event looks, the shop's own camera, and two layout versions of the
panel, each with four tabs of cards (characters, balls, poses, items), the offer buttons of each tab
and the clips the panel and background play.

Run from anywhere: python3 data/scenes/source/make_shop.py
"""
from make_menus import (BUTTON, GREEN, GREY, NAVY, ORANGE, PANEL, WHITE, FULL, Doc, button, close_button, icon,
                        image, label, rect, text)

# Per tab: its name, icon, the cards' colours (one per card, in list order) and how many adverts a card
# needs. The first character, ball and pose are always owned; the prices are remote lists, one entry per
# locked card.
TABS = [
    ("Characters", "ItemCharecter", "user", ["#F2C27B", "#7BC8F2", "#F27B9E", "#9EF27B", "#C77BF2", "#F2E27B"], 3),
    ("Balls", "ItemBall", "circle", ["#FF8A1E", "#E8E8E8", "#3FA7FF", "#FF4D6D", "#5CE05C", "#B57BFF"], 2),
    ("Poses", "ItemPos", "flip-direction", ["#FFFFFF", "#FFD15C", "#5CE0E0", "#FF8AD8", "#A0FF5C", "#FF6B5C"], 2),
    ("Items", "ItemItems", "star", ["#FFD700"], 3),
]

# The clips: name, length, ease, scale from/to, offset from/to, alpha from/to.
def clip(name, length, ease, scale=(1, 1), offset=((0, 0), (0, 0)), alpha=(1, 1)):
    return {"name": name, "length": length, "ease": ease, "fromScale": scale[0], "toScale": scale[1],
            "fromOffset": list(offset[0]), "toOffset": list(offset[1]), "fromAlpha": alpha[0], "toAlpha": alpha[1]}


def panel_clips(height, banner):
    """The panel rises from below the screen; over a banner it stops the banner's height higher."""
    return [clip("Open", 0.35, "OutBack", offset=((0, -height), (0, 0)), alpha=(0, 1)),
            clip("OpenBanner", 0.35, "OutBack", offset=((0, -height), (0, banner)), alpha=(0, 1)),
            clip("Close", 0.3, "InQuad", offset=((0, 0), (0, -height)), alpha=(1, 0))]


def card(d, page, tab, cls, ic, colour, index, video, r, size):
    k = size / 300.0
    c = button(d, page, "%s%d" % (tab, index), r, BUTTON)
    d.obj("Swatch", c, rect((0.5, 0.5), pos=(0, 30 * k), size=(170 * k, 170 * k)), [image("#0B1230")])
    icon(d, c, ic, int(120 * k), rect((0.5, 0.5), pos=(0, 30 * k), size=(170 * k, 170 * k)), colour)
    price = d.obj("Price", c, rect((0.5, 0), pos=(16 * k, 40 * k), size=(220 * k, 60 * k)), [text("", int(40 * k), WHITE)])
    bottom = d.obj("bottom", c, rect((0, 0), (1, 0), pos=(0, 40 * k), size=(0, 70 * k)))
    d.obj("Owned", bottom, FULL, [image("#33BF4D60")], active=False)
    forsale = d.obj("ForSale", bottom, FULL)
    icon(d, forsale, "coin", int(40 * k), rect((0, 0.5), pos=(40 * k, 0), size=(50 * k, 50 * k)), "#FFD700")
    lock = d.obj("Lock", c, rect((1, 1), pos=(-40 * k, -40 * k), size=(60 * k, 60 * k)),
                 [text("", int(44 * k), GREY, icon="lock")])
    fields = {"Index": index, "VideoWatch": video, "UnlockImg": lock.id, "price_txt": price["Text"]}
    if cls == "ItemPos":
        outline = d.obj("Outline", c, rect((0, 0), (1, 1), size=(12, 12)), [image("#FF8A1E70")], active=False)
        fields["SelectImg"] = outline.id
    c.add(cls, **fields)
    return c


def offer_buttons(d, page, y):
    """The tab's coin and advert buttons (hidden until a locked card is chosen) with their texts."""
    coins = button(d, page, "CoinsButton", rect((0.5, 0), pos=(-190, y), size=(340, 130)), GREEN)
    coins.o["active"] = False
    icon(d, coins, "coin", 60, rect((0, 0.5), pos=(60, 0), size=(80, 80)), "#FFD700")
    price = d.obj("PriceText", coins, rect((0, 0), (1, 1), pos=(40, 0), size=(-100, 0)), [text("", 54)])
    ads = button(d, page, "AdsButton", rect((0.5, 0), pos=(190, y), size=(340, 130)), ORANGE)
    ads.o["active"] = False
    icon(d, ads, "video", 56, rect((0, 0.5), pos=(60, 0), size=(80, 80)))
    watched = d.obj("AdsWatchText", ads, rect((0, 0), (1, 1), pos=(40, 0), size=(-100, 0)), [text("0/1", 54)])
    return coins, ads, price, watched


def make_panel(d, root, manager_id, version, height, columns, card_size, accent, banner):
    """One layout version: a sheet along the bottom of the screen with the tab row, the pages and a close
    button. Version 0 shows the cards in rows of three; version 1 in one row of six smaller cards."""
    panel = d.obj("StorePanelV%d" % version, root, rect((0, 0), (1, 0), size=(0, height), pivot=(0.5, 0)),
                  [image(PANEL, True)], active=False)
    panel.add("CanvasGroup", alpha=1)
    d.obj("Accent", panel, rect((0, 1), (1, 1), size=(0, 12), pivot=(0.5, 1)), [image(accent)])
    label(d, panel, "store", "STORE", 72, rect((0, 1), pos=(220, -80), size=(400, 110)))
    close = close_button(d, panel, "close_over_ui", (-80, -80))
    tabs = d.obj("Tabs", panel, rect((0.5, 1), pos=(60, -80), size=(560, 120)))
    fields = {"_storeManager": manager_id, "_closeButton": close["Button"]}
    names = {"Characters": ("PanelCharacter", "MyItemCharacters", "CoinsBtn", "AdsBtn", "PriceTxt", "AdsWatchTxt",
                            "_characterTabButton"),
             "Balls": ("PanelBall", "MyItemBalls", "CoinsBallBtn", "AdsBallBtn", "PriceBallTxt", "AdsWatchBallTxt",
                       "_ballTabButton"),
             "Poses": ("PanelPos", "MyItemPoss", "CoinsPosBtn", "AdsPosBtn", "PricePosTxt", "AdsWatchPosTxt",
                       "_posTabButton"),
             "Items": ("PanelItem", "MyItemItems", "CoinsItemBtn", "AdsItemBtn", "PriceItemTxt", "AdsWatchItemTxt",
                       "ItemsBtn")}
    top = 170
    for t, (tab, cls, ic, colours, video) in enumerate(TABS):
        page_f, cards_f, coins_f, ads_f, price_f, watch_f, tab_f = names[tab]
        tb = button(d, tabs, tab + "Tab", rect((0, 0.5), pos=(70 + 140 * t, 0), size=(120, 110)),
                    ORANGE if t == 0 else BUTTON)
        icon(d, tb, ic, 60)
        fields[tab_f] = tb["Button"]
        page = d.obj(tab + "Page", panel, rect((0, 0), (1, 1), pos=(0, -top / 2), size=(0, -top)), active=(t == 0))
        cards = []
        gap = 24
        width = columns * card_size + (columns - 1) * gap
        for i, colour in enumerate(colours):
            col, row = i % columns, i // columns
            x = -width / 2 + card_size / 2 + col * (card_size + gap)
            y = -40 - card_size / 2 - row * (card_size + gap)
            c = card(d, page, tab, cls, ic, colour, i, video, rect((0.5, 1), pos=(x, y), size=(card_size, card_size)),
                     card_size)
            cards.append(c[cls])
        coins, ads, price, watched = offer_buttons(d, page, 110)
        fields.update({page_f: page.id, cards_f: cards, coins_f: coins["Button"], ads_f: ads["Button"],
                       price_f: price["Text"], watch_f: watched["Text"]})
    panel.add("StoreAnimation", _clips=panel_clips(height, banner))
    panel.add("StorePanel", **fields)
    return panel


def make_shop():
    d = Doc()
    root = d.obj("Shop", None, FULL)
    shop_button = button(d, root, "ShopButton", rect((0, 1), pos=(110, -290), size=(130, 130)), ORANGE)
    shop_button.o["active"] = False
    icon(d, shop_button, "store", 70)
    # The background over the level: a light veil (its picture and colour come from the look in force)
    # and, first among its children, the spot behind the figure that scales in and out. It takes the
    # touches that would otherwise reach the level under it.
    background = d.obj("Background", root, FULL, [image("#0B123040", True)], active=False)
    background.add("VarsManager", img1=background["Image"])
    spot = d.obj("Spot", background, rect((0.5, 0.5), pos=(0, 270), size=(760, 760)))
    spot.add("CanvasGroup", alpha=1)
    d.obj("Glow", spot, FULL, [text("", 700, "#FFFFFF22", icon="circle")])
    spot.add("StoreAnimation", _clips=[clip("ui_scale_to_1", 0.3, "OutBack", scale=(0.4, 1), alpha=(0, 1)),
                                       clip("ui_scale_to_0", 0.25, "InQuad", scale=(1, 0.4), alpha=(1, 0))])
    looks = d.obj("Looks", root, FULL, active=False)
    normal = d.obj("Normal", looks, FULL, [image("#0B123040")])
    event = d.obj("Event", looks, FULL, [image("#3A150070")])
    camera = d.obj("ShopCamera", root, None)
    cid = camera.add("Camera", fieldOfView=40, nearClipPlane=0.1, farClipPlane=200)
    camera.o["components"][-1]["enabled"] = False
    # The manager's id is known before its component is added: object id * 1000 + its index.
    manager_id = root.id * 1000 + len(root.o["components"])
    v0 = make_panel(d, root, manager_id, 0, 940, 3, 250, ORANGE, 150)
    v1 = make_panel(d, root, manager_id, 1, 560, 6, 150, "#3FA7FF", 150)
    added = root.add("StoreManager", ShopBtn=shop_button.id, PanelStore=[v0.id, v1.id],
                     background_images=[normal["Image"], event["Image"]], background_canvas=background.id,
                     Camera_Shop=cid, _shopCameraOffset=[0, 2.2, -5.5], _shopCameraLookHeight=1.0)
    assert added == manager_id
    d.write("prefabs/Shop.json")


if __name__ == "__main__":
    make_shop()
