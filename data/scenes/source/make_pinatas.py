#!/usr/bin/env python3
"""Writes the pinata scene (the off-screen environment the pinatas hang in, with its two cameras), the
pinata templates, and the pinata screens (the pinata screen, the upgrade offer and the upgrade scene).

Run from anywhere: python3 data/scenes/source/make_pinatas.py
"""
from make_menus import BUTTON, FULL, GREEN, GREY, NAVY, ORANGE, PANEL, WHITE, Doc, button, image, label, rect, text

PINATA_LAYER = 19  # "Pinata" in data/config/layers.json


def rgba(hex_, a=1.0):
    h = hex_.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)] + [a]


def mesh(shape, color, shader="Standard"):
    return [("MeshFilter", {"mesh": shape}), ("MeshRenderer", {"materials": [{"shader": shader, "color": color}]})]


def particles(burst=0, rate=0.0, lifetime=(0.5, 1.0), speed=(2, 5), size=(0.08, 0.2), colors=("#FF4F9A", "#FFD23F"),
              looping=False, duration=1.0, gravity=0.6, space="World", radius=0.5, max_particles=300,
              end_size=0.2):
    return ("ParticleSystem", {
        "playOnAwake": False, "looping": looping, "duration": duration, "rateOverTime": rate,
        "bursts": [{"time": 0, "count": burst}] if burst else [],
        "startSpeed": {"min": speed[0], "max": speed[1]}, "startLifetime": {"min": lifetime[0], "max": lifetime[1]},
        "startSize": {"min": size[0], "max": size[1]},
        "startColor": {"min": rgba(colors[0]), "max": rgba(colors[1])},
        "gravityModifier": gravity, "simulationSpace": space, "shape": "Sphere", "radius": radius,
        "maxParticles": max_particles, "sizeOverLifetime": True, "sizeAtStart": 1.0, "sizeAtEnd": end_size})


# ---- pinata templates ----

PINATAS = {
    # name: body colour, stripe colours, size
    "PinataDefault": ("#FF4F9A", ["#FFD23F", "#3FD0C9", "#8E5CFF"], 1.0),
    "PinataGolden": ("#F2B705", ["#FFF3B0", "#FF8A1E", "#FFFFFF"], 1.2),
}
ROPE = 1.4


def make_pinata(name, body_color, stripes, size):
    d = Doc()
    root = d.obj(name, None, layer=PINATA_LAYER)
    anchor = d.obj("RopeAnchor", root, layer=PINATA_LAYER,
                   comps=[("Rigidbody", {"isKinematic": True, "useGravity": False})])
    body = d.obj("Body", root, pos=(0, -ROPE, 0), layer=PINATA_LAYER)
    body.add("Rigidbody", mass=10, drag=0.4, angularDrag=1.5)
    body.add("SphereCollider", radius=1.0 * size)
    body.add("ConfigurableJoint", connectedBody=anchor["Rigidbody"], anchor=[0, ROPE, 0],
             xMotion="Locked", yMotion="Locked", zMotion="Locked")
    model = d.obj("Model", body, layer=PINATA_LAYER)
    # A round paper body with bands of fringe, a snout, ears and legs, and its rope.
    d.obj("Belly", model, scale=(1.7 * size, 1.5 * size, 1.5 * size), layer=PINATA_LAYER,
          comps=mesh("Sphere", rgba(body_color)))
    for i, (y, c) in enumerate(zip((-0.45, 0.0, 0.45), stripes)):
        ring = 1.72 - abs(y) * 0.9
        d.obj("Fringe%d" % i, model, pos=(0, y * size, 0), scale=(ring * size, 0.16 * size, ring * size * 0.9),
              layer=PINATA_LAYER, comps=mesh("Cylinder", rgba(c)))
    head = d.obj("Head", model, pos=(0.95 * size, 0.55 * size, 0), scale=(0.8 * size, 0.8 * size, 0.8 * size),
                 layer=PINATA_LAYER, comps=mesh("Sphere", rgba(body_color)))
    d.obj("Snout", head, pos=(0.55, -0.1, 0), scale=(0.45, 0.4, 0.45), layer=PINATA_LAYER,
          comps=mesh("Sphere", rgba(stripes[0])))
    for side, z in (("Left", -0.25), ("Right", 0.25)):
        d.obj("Ear" + side, head, pos=(-0.05, 0.6, z), rot=(0, 0, -15), scale=(0.18, 0.5, 0.18),
              layer=PINATA_LAYER, comps=mesh("Cylinder", rgba(stripes[1])))
        d.obj("Eye" + side, head, pos=(0.42, 0.15, z * 1.2), scale=(0.14, 0.14, 0.14), layer=PINATA_LAYER,
              comps=mesh("Sphere", rgba(NAVY)))
    for i, (x, z) in enumerate(((-0.6, -0.5), (-0.6, 0.5), (0.5, -0.5), (0.5, 0.5))):
        d.obj("Leg%d" % i, model, pos=(x * size, -1.05 * size, z * size), scale=(0.28 * size, 0.5 * size, 0.28 * size),
              layer=PINATA_LAYER, comps=mesh("Cylinder", rgba(stripes[i % 3])))
    d.obj("Tail", model, pos=(-1.0 * size, 0.2 * size, 0), rot=(0, 0, 50), scale=(0.12, 0.45, 0.12),
          layer=PINATA_LAYER, comps=mesh("Cylinder", rgba(stripes[2])))
    d.obj("Rope", model, pos=(0, ROPE / 2 + 0.6 * size, 0), scale=(0.05, ROPE / 2, 0.05), layer=PINATA_LAYER,
          comps=mesh("Cylinder", rgba("#E8D9B0")))
    hit = d.obj("HitVFX", root, layer=PINATA_LAYER,
                comps=[particles(burst=14, lifetime=(0.3, 0.6), speed=(3, 6), size=(0.1, 0.22),
                                 colors=(stripes[0], stripes[1]), radius=0.2)])
    explode = d.obj("ExplodeVFX", body, layer=PINATA_LAYER,
                    comps=[particles(burst=140, lifetime=(2.2, 3.2), speed=(2, 6), size=(0.5, 0.9),
                                     colors=(body_color, stripes[1]), gravity=0.25, radius=1.0, end_size=0.7)])
    glow = d.obj("UpgradeVFX", body, layer=PINATA_LAYER,
                 comps=[particles(rate=40, looping=True, lifetime=(0.5, 0.9), speed=(0.5, 1.5), size=(0.3, 0.6),
                                  colors=("#FFF3B0", "#FFD23F"), gravity=0, space="Local", radius=1.2)])
    rays = d.obj("UpgradeRaysVFX", body, layer=PINATA_LAYER,
                 comps=[particles(lifetime=(2.0, 2.0), speed=(6, 9), size=(0.12, 0.2), colors=("#FFFFFF", "#FFF3B0"),
                                  gravity=0, space="Local", radius=0.3)])
    burst = d.obj("UpgradeExplodeVFX", body, layer=PINATA_LAYER,
                  comps=[particles(burst=120, lifetime=(0.8, 1.6), speed=(6, 12), size=(0.2, 0.4),
                                   colors=("#FFFFFF", "#FFD23F"), gravity=0.3, radius=1.0)])
    root.add("PinataObject", _pinataBody=body.id, _pinataModel=model.id, _pinataRigidBody=body["Rigidbody"],
             _ropeAnchor=anchor["Rigidbody"], _pinataJoint=body["ConfigurableJoint"], _hitVFX=hit["ParticleSystem"],
             _explodeVFX=explode["ParticleSystem"], _upgradeVFX=glow["ParticleSystem"],
             _upgradeRaysVFX=rays["ParticleSystem"], _upgradeExplodeVFX=burst["ParticleSystem"])
    d.write("prefabs/" + name + ".json")


# ---- the pinata scene ----

def camera(d, env, name, pos, fov):
    cam = d.obj(name, env, pos=pos, active=False)
    cam.add("Camera", fieldOfView=fov, nearClipPlane=0.3, farClipPlane=60, clearFlags="SolidColor",
            backgroundColor="#3B1F6B", cullingMask=1 << PINATA_LAYER)
    cam.add("BasicCamera", _camera=cam["Camera"])
    return cam


def make_environment_scene():
    d = Doc()
    env = d.obj("PinataEnvironment", None)
    # Far below the levels and the equipment preview, where nothing else reaches.
    env.o["position"] = [0, -400, 0]
    smash = camera(d, env, "PinataSmashCamera", (0, -1.6, -13), 40)
    upgrade = camera(d, env, "PinataUpgradeCamera", (0, -1.2, -12), 38)
    ground = d.obj("GroundPlane", env, pos=(0, -3.6, 0), scale=(4, 1, 4), layer=PINATA_LAYER,
                   comps=mesh("Plane", rgba("#2A1650")))
    d.obj("Backdrop", env, pos=(0, 0, 8), rot=(-90, 0, 0), scale=(4, 1, 3), layer=PINATA_LAYER,
          comps=mesh("Plane", rgba("#4A2A85")))
    light = d.obj("PinataLight", env, rot=(35, -25, 0))
    light.add("Light", color=[1, 0.95, 0.88, 1], intensity=1.25)
    env.add("PinataEnvironment", _pinataSmashCamera=smash["BasicCamera"], _pinataUpgradeCamera=upgrade["BasicCamera"],
            _pinataHitForce=40, _groundPlane=ground.id)
    d.write("scenes/PinataEnviromentScene.json")


# ---- the pinata screens ----

def close_button(d, parent):
    b = button(d, parent, "CloseButton", rect((1, 1), pos=(-90, -150), size=(130, 130)), tag="close_over_ui")
    d.obj("Icon", b, FULL, [text("", 76, icon="close")])
    return b


def reward_box(d, parent, name, r, active=True):
    box = d.obj(name, parent, r, [image("#2B3A6BE6")], active=active)
    ic = d.obj("Icon", box, rect(pos=(0, 18), size=(150, 130)), [text("", 104, WHITE, icon="gift")])
    qty = d.obj("Quantity", box, rect((0.5, 0), pos=(0, 34), size=(200, 56)), [text("", 44, "#FFE066")])
    title = d.obj("Title", box, rect((0.5, 0), pos=(0, 34), size=(220, 50)), [text("", 32, GREY)], active=False)
    box.add("RewardBox", _icon=ic["Text"], _quantityText=qty["Text"], _titleText=title["Text"])
    return box


def make_pinata_screens():
    d = Doc()
    canvas = d.obj("Canvas", None, None, [("Canvas", {})])

    # The pinata screen: the picture of the pinata, the reward row and the claim button.
    screen = d.obj("PinataViewModel", canvas, FULL)
    scrim = d.obj("Scrim", screen, FULL, [image("#0B1230F2", True)], active=False)
    scrim.add("CanvasGroup", alpha=1)
    holder = d.obj("Holder", screen, FULL, active=False)
    label(d, holder, "pinata-title", "SMASH IT!", 96, rect((0.5, 1), pos=(0, -240), size=(1000, 140)), ORANGE)
    frame = d.obj("Frame", holder, rect(pos=(0, 170), size=(1000, 1000)), [image("#FFFFFF30")])
    picture = d.obj("PinataRenderImage", frame, rect((0, 0), (1, 1), size=(-20, -20)),
                    [("RawImage", {"color": WHITE, "raycastTarget": True}), ("PinataTouchSurface", {})])
    hand = d.obj("Hand", frame, rect((0.5, 0), pos=(150, 190), size=(180, 180)), [text("", 150, WHITE, icon="hand")])
    label(d, hand, "pinata-tap-hint", "Tap to hit!", 44, rect((0.5, 0), pos=(-10, -40), size=(400, 60)))
    boxes = []
    for i in range(4):
        b = reward_box(d, holder, "RewardBox%d" % i, rect((0.5, 0), pos=(-345 + 230 * i, 520), size=(210, 210)),
                       active=False)
        boxes.append(b["RewardBox"])
    claim = button(d, holder, "ClaimButton", rect((0.5, 0), pos=(0, 230), size=(600, 170)), GREEN)
    shine = d.obj("Shine", claim, rect((0, 0), (1, 1), size=(24, 24)), [image("#FFFFFF40")], active=False)
    label(d, claim, "collect", "COLLECT", 72)
    close = close_button(d, holder)
    template = reward_box(d, screen, "RewardBoxTemplate", rect(size=(210, 210)), active=False)
    hit = d.obj("HitVFX", screen, rect(size=(220, 220)), [text("", 200, "#FFE066", icon="star")], active=False)
    screen.add("PinataViewModel", _holder=holder.id, _scrimCanvasGroup=scrim["CanvasGroup"],
               _pinataRenderImage=picture["RawImage"], _handImage=hand.id, _closeButton=close["Button"],
               _claimButton=claim["Button"], _claimButtonShine=shine.id, _hitVFX=hit.id, _rewardBoxes=boxes,
               _rewardBoxTemplate=template["RewardBox"])

    # The upgrade offer.
    offer = d.obj("PinataUpgradeOptionViewModel", canvas, FULL)
    scrim = d.obj("Scrim", offer, FULL, [image("#000000B0", True)], active=False)
    scrim.add("CanvasGroup", alpha=1)
    panel = d.obj("Holder", offer, rect(size=(880, 1000)), [image(PANEL, True)], active=False)
    label(d, panel, "pinata-upgrade-title", "UPGRADE?", 84, rect((0.5, 1), pos=(0, -110), size=(760, 120)), ORANGE)
    d.obj("From", panel, rect(pos=(-220, 150), size=(240, 240)), [text("", 200, "#FF4F9A", icon="gift")])
    d.obj("Arrow", panel, rect(pos=(0, 150), size=(140, 140)), [text("", 110, WHITE, icon="next")])
    d.obj("To", panel, rect(pos=(220, 150), size=(240, 240)), [text("", 200, "#F2B705", icon="trophy")])
    label(d, panel, "pinata-upgrade-body", "Turn your pinata into a golden one, or open it as it is.", 44,
          rect(pos=(0, -10), size=(740, 150)), GREY, wrap=True)
    upgrade = button(d, panel, "UpgradeButton", rect((0.5, 0), pos=(0, 290), size=(620, 150)), ORANGE)
    label(d, upgrade, "upgrade", "UPGRADE", 64)
    decline = button(d, panel, "DeclineButton", rect((0.5, 0), pos=(0, 120), size=(620, 130)))
    label(d, decline, "open-as-is", "OPEN", 56)
    offer.add("PinataUpgradeOptionViewModel", _holder=panel.id, _scrimCanvasGroup=scrim["CanvasGroup"],
              _upgradeButton=upgrade["Button"], _declineButton=decline["Button"])

    # The upgrade scene over the whole screen.
    up = d.obj("PinataUpgradeViewModel", canvas, FULL)
    d.obj("Background", up, FULL, [image("#3B1F6B", True)])
    shot = d.obj("RenderImage", up, FULL, [("RawImage", {"color": WHITE})])
    up.add("PinataUpgradeViewModel", _renderImage=shot["RawImage"])
    d.write("scenes/UIPinata.json")


if __name__ == "__main__":
    for n, (c, s, z) in PINATAS.items():
        make_pinata(n, c, s, z)
    make_environment_scene()
    make_pinata_screens()
