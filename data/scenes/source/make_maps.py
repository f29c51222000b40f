#!/usr/bin/env python3
"""Writes the map scenes data/scenes/Map_*.json from the level tables below.

Mechanics are written out in full from their prefabs (data/prefabs/<Name>.json) so that a level can
wire one mechanic's aim target to the next (a trampoline's target to the hoop, a cannon to its
landing), which a prefab instance cannot do from outside. Run it after changing a level or a prefab:
    python3 data/scenes/source/make_maps.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_writer import ROOT, Scene, mat  # noqa: E402
import scenery as sc  # noqa: E402
import set_pieces as sp  # noqa: E402

SCENES = os.environ.get("VB_MAP_OUT", os.path.join(ROOT, "data", "scenes"))

# ---------------------------------------------------------------------------------------------------
# Looks per map: ground, walls, accents.
LOOKS = {
    "Bonus": dict(ground=(0.12, 0.1, 0.22), court=(0.3, 0.2, 0.5), wall=(0.55, 0.35, 0.95),
                  accent=(1.0, 0.8, 0.2), trim=(0.3, 1.0, 0.9)),
    "Tutorial": dict(ground=(0.36, 0.55, 0.34), court=(0.78, 0.5, 0.28), wall=(0.85, 0.82, 0.74),
                     accent=(0.95, 0.6, 0.2), trim=(1, 1, 1)),
    "Gym": dict(ground=(0.55, 0.38, 0.22), court=(0.82, 0.6, 0.35), wall=(0.78, 0.8, 0.86),
                accent=(0.2, 0.45, 0.85), trim=(0.98, 0.98, 0.98)),
    "Harbour": dict(ground=(0.45, 0.47, 0.5), court=(0.58, 0.6, 0.62), wall=(0.62, 0.32, 0.24),
                    accent=(0.1, 0.55, 0.7), trim=(0.95, 0.85, 0.2), water=(0.18, 0.42, 0.62)),
    "Rooftops": dict(ground=(0.3, 0.31, 0.34), court=(0.42, 0.43, 0.47), wall=(0.7, 0.62, 0.52),
                     accent=(0.85, 0.25, 0.3), trim=(0.9, 0.9, 0.9)),
    "Quarry": dict(ground=(0.72, 0.55, 0.36), court=(0.8, 0.66, 0.46), wall=(0.62, 0.42, 0.3),
                   accent=(0.95, 0.75, 0.15), trim=(0.25, 0.22, 0.2), rock=(0.55, 0.5, 0.46)),
    "Funfair": dict(ground=(0.28, 0.2, 0.36), court=(0.45, 0.3, 0.55), wall=(0.95, 0.45, 0.62),
                    accent=(0.2, 0.85, 0.8), trim=(1.0, 0.92, 0.4)),
    "Marina": dict(ground=(0.62, 0.48, 0.34), court=(0.2, 0.5, 0.62), wall=(0.95, 0.96, 0.98),
                   accent=(0.1, 0.3, 0.6), trim=(0.95, 0.4, 0.2), water=(0.1, 0.45, 0.55)),
}


def scenery(s, parent, look, length, zone, seed):
    """Ground along the level's line of play and the map's own place around it, clear of the flight;
    all of it that never moves is marked static."""
    first = len(s.objects)
    dress(s, parent, look, length, zone, seed)
    s.mark_static(first)


def dress(s, parent, look, length, zone, seed):
    z0, z1 = -6.0, length + 8.0
    s.block("Ground", parent, (0, -0.5, (z0 + z1) / 2), (14, 1, z1 - z0), look["ground"])
    sc.piece(s, "Court", parent, (0, 0.01, (z0 + z1) / 2), (6, 0.02, z1 - z0 - 2), look["court"])
    sc.piece(s, "LineLeft", parent, (-3.1, 0.02, (z0 + z1) / 2), (0.12, 0.02, z1 - z0 - 2), look["trim"])
    sc.piece(s, "LineRight", parent, (3.1, 0.02, (z0 + z1) / 2), (0.12, 0.02, z1 - z0 - 2), look["trim"])
    if sc.place(s, parent, zone, look, z0, z1, seed):
        return
    # A wall behind the hoop end and buildings along the left side, out of the flight's way.
    sc.piece(s, "BackWall", parent, (0, 4, z1 + 0.5), (14, 8, 1), look["wall"])
    n = max(2, int((z1 - z0) / 7))
    for i in range(n):
        h = 3 + ((seed * 7 + i * 5) % 6)
        z = z0 + 3.5 + i * (z1 - z0 - 4) / max(n - 1, 1)
        col = look["wall"] if i % 2 == 0 else look["accent"]
        sc.piece(s, "Building%d" % i, parent, (-9, h / 2, z), (3.5, h, 5.5), col)
        sc.piece(s, "Window%d" % i, parent, (-7.2, h * 0.6, z), (0.05, h * 0.3, 3), (0.95, 0.92, 0.7))
    if zone == "Tutorial":
        for i in range(3):
            sc.cylinder(s, "Tree%d" % i, parent, (8, 1.8, z0 + 4 + i * 8), 1.6, 7.2, (0.2, 0.5, 0.22))


def kill_floor(s, parent, length):
    # Far below the play area: a figure that falls off everything does not fall for ever.
    s.add("KillZone", parent, (0, -30, length / 2), None, (200, 2, 200 + length),
          [{"type": "PlayerKillZone"}, {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True}],
          tag="LevelFail")


RING_TRIGGER = [1.0, 0.6, 1.0]
# The middle of a map's last portal above the ground: where a figure thrown at a ring passes.
WORMHOLE_PORTAL_HEIGHT = 3.45
# The portal leans back, so that the figure coming down steeply from the bounce's high arc (about 80
# degrees below the horizontal) comes out of the wormhole's portal along the tunnel rather than into
# its wall: found by playing the levels.
WORMHOLE_PORTAL_PITCH = -40
# The ring's centre from the hoop's base: up, and forward towards the start.
RING_HEIGHT, RING_FORWARD = 3.05, 0.36


def hoop(s, parent, position, style="Normal", goal=True):
    """A hoop with its ring facing the start (-z). Returns (hoop root id, hoop LevelTarget id)."""
    r = s.prefab("Hoop", parent, position, overrides={("$root", "BasketballHoop"): {"_hoopStyle": style}})
    root = r[1]
    # The ring's catch volume: a ball anywhere in the ring's opening and a little above or below it
    # counts, as a flying figure cannot thread a ball through a 12 cm slab.
    for o in s.objects:
        if o["id"] == r[42]:
            o["scale"] = RING_TRIGGER
    if goal:
        # The dunk wins the level; this objective is the hoop's own, never completed by anything else.
        s.add("DunkGoal", root, (0, 3.05, 0.36), None, None, [{"type": "LevelGoal"}])
    return root


def trampoline(s, parent, position, next_target, force, angle=0):
    r = s.prefab("Trampoline", parent, position,
                 overrides={("$root", "Trampoline"): {"_bounceForce": force, "_customAngle": angle}})
    # The trampoline's own aim target (on its root) leads to the next one.
    for o in s.objects:
        if o["id"] == r[1]:
            for c in o["components"]:
                if c["type"] == "LevelTarget":
                    c["_nextTarget"] = next_target
    return r[1]


def cannon(s, parent, position, aim_target, force):
    r = s.prefab("Cannon", parent, position,
                 overrides={("$root", "Cannon"): {"_fireForce": force, "_cannonLevelTargets": [aim_target]}})
    for o in s.objects:
        if o["id"] == r[1]:
            for c in o["components"]:
                if c["type"] == "LevelTarget":
                    c["_nextTarget"] = aim_target
    return r[1]


def slide(s, parent, position, points, next_target, force):
    r = s.prefab("Slide", parent, position,
                 overrides={("$root", "Slide"): {"_slideExitForce": force, "_splineComputer": {"points": points}}})
    for o in s.objects:
        if o["id"] == r[1]:
            for c in o["components"]:
                if c["type"] == "LevelTarget":
                    c["_nextTarget"] = next_target
        if o["id"] == r[6]:
            o["position"] = points[-1]
    return r[1]


SMASH_LAYERS = 256 | 512 | 1024  # CharacterRagdoll, CharacterHands, Character


def smash_wall(s, parent, position, look, goal=True, size=(4.0, 3.0, 0.4), columns=4, rows=3):
    """A wall of loose planks that bursts when the figure flies into it. With `goal` the burst is the
    level's objective: smashing it wins. Returns the wall's id."""
    body = s.new_id()
    col = s.new_id()
    burst = s.new_id()
    centre = s.new_id()
    shards = []
    comps = [{"type": "Rigidbody", "id": body, "mass": 3, "useGravity": False, "constraints": "FreezeAll"},
             {"type": "BoxCollider", "id": col, "size": list(size)}]
    smash = {"type": "Smashable", "_smashEventType": 6, "_particles": burst, "_rigidbody": body, "_collider": col,
             "_tags": ["Player"], "_layers": SMASH_LAYERS, "_smashableShards": shards, "_forceMultiplier": 3,
             "_forceRandomThreshold": 1, "_explosionCentrePoint": centre}
    comps.append(smash)
    if goal:
        comps.append({"type": "LevelGoal"})
    wid = s.add("SmashWall", parent, position, None, None, comps, tag="Smashable")
    s.add("WallBurst", wid, (0, 0, 0), None, None,
          [{"type": "ParticleSystem", "id": burst, "playOnAwake": False, "looping": False, "duration": 0.5,
            "rateOverTime": 0, "bursts": [{"time": 0, "count": 40}], "startSpeed": {"min": 3, "max": 6},
            "startLifetime": {"min": 0.4, "max": 0.9}, "startSize": {"min": 0.08, "max": 0.2},
            "startColor": {"min": list(look["wall"]) + [1], "max": list(look["accent"]) + [1]}}])
    s.add("WallCentre", wid, (0, 0, -1.0), None, None, [], oid=centre)
    w, h, d = size
    for r in range(rows):
        for c in range(columns):
            sid = s.new_id()
            shards.append(sid)
            x = -w / 2 + w / columns * (c + 0.5)
            y = -h / 2 + h / rows * (r + 0.5)
            color = look["wall"] if (r + c) % 2 == 0 else look["accent"]
            s.add("Plank%d_%d" % (r, c), wid, (x, y, 0), None, (w / columns * 0.96, h / rows * 0.94, d),
                  [{"type": "Rigidbody", "mass": 0.5, "isKinematic": True, "useGravity": True},
                   {"type": "BoxCollider", "size": [1, 1, 1]},
                   {"type": "MeshFilter", "mesh": "Cube"}, mat(color),
                   {"type": "SmashableShard", "id": sid}], tag="Smashable")
    return wid


def landing_spot(s, parent, position, aim=None):
    """A landing spot and its aim target. With `aim` (an offset from the spot) the target has a point
    to aim at, so that a trampoline or a cannon before it throws the figure there; without one they
    throw along their own axis."""
    t = s.new_id()
    target = {"type": "LevelTarget", "id": t}
    sid = s.add("LandingSpot", parent, position, None, None, [{"type": "LandingSpot"}, target], tag="LandingSpot")
    if aim is not None:
        target["_targetTransform"] = s.add("LandingAim", sid, aim)
    return sid


def dunk_sign(s, parent, position, look, word="DUNK"):
    """The sign that spells out the dunk over the hoop and bursts when the ball goes in."""
    sign_id = s.new_id()
    inc = s.new_id()
    word_id = s.new_id()
    broken_id = s.new_id()
    letters = []
    comps = [{"type": "DunkIncentive", "id": inc, "_originalLetters": word_id, "_fracturedLetters": broken_id,
              "_startLocalSize": [0.2, 0.2, 0.2], "_startLocalPosition": [0, 3, -2],
              "_timeBetweenMovingLetters": 0.12, "_timeToReachTarget": 0.1, "_timeBeforeSmashing": 1,
              "_letters": letters},
             {"type": "Smashable", "_smashEventType": 8, "_tags": [], "_layers": 0, "_smashableShards": [],
              "_forceMultiplier": 1}]
    s.add("DunkSign", parent, position, None, None, comps, oid=sign_id)
    s.add("Word", sign_id, (0, 0, 0), None, None, [], oid=word_id)
    s.add("Broken", sign_id, (0, 0, 0), None, None, [], active=False, oid=broken_id)
    n = len(word)
    for i, ch in enumerate(word):
        lid = s.block("Letter%d" % i, word_id, ((i - (n - 1) / 2) * 0.9, 0, 0), (0.7, 0.9, 0.15),
                      look["accent"] if i % 2 else look["trim"], collider=False)
        letters.append(lid)
        s.block("Shard%d" % i, broken_id, ((i - (n - 1) / 2) * 0.9, 0, 0), (0.35, 0.45, 0.15), look["accent"],
                collider=False)
    return inc


def coins(s, parent, points):
    for p in points:
        s.prefab("WorldCoin", parent, p)


def gem(s, parent, position):
    r = s.prefab("Gem", parent, position)
    # The glass the gem bursts into flies off around the figure that took it: a shard meeting a leg or
    # the head is no crash, so the pieces carry the collectable's tag.
    pieces = {r[10], r[11], r[12], r[13]}
    for o in s.objects:
        if o["id"] in pieces:
            o["tag"] = "Collectable"


def updraft(s, parent, position, size, force):
    """A column of rising air: a trigger that pushes every body of the figure upwards (`force` newtons
    on each) while the figure is inside."""
    s.add("Updraft", parent, position, None, None,
          [{"type": "BoxCollider", "size": list(size), "isTrigger": True},
           {"type": "PhysicsVolume", "_spaceMode": "World", "_physicsMode": "LinearForce",
            "_forceDirection": [0, force, 0]}], layer="Volume")
    vid = s.objects[-1]["id"]
    # The fan at its foot and streamers that show the air moving.
    s.block("Fan", vid, (0, -size[1] / 2 + 0.15, 0), (size[0], 0.3, size[2]), (0.3, 0.3, 0.35), collider=False,
            mesh="Cylinder")
    for i in range(4):
        s.add("Streamer%d" % i, vid, ((i % 2 - 0.5) * size[0] * 0.6, -size[1] / 2 + 1 + i, (i // 2 - 0.5) * size[2] * 0.6),
              None, (0.1, 0.8, 0.1),
              [{"type": "SinRotate", "_waveSpeed": 3 + i, "_waveHeight": 0.3, "_rotationMultiplier": 25},
               {"type": "MeshFilter", "mesh": "Cube"}, mat((0.9, 0.95, 1.0))])
    return vid


def component(s, cid):
    for o in s.objects:
        for c in o.get("components", []):
            if c.get("id") == cid:
                return c
    raise KeyError(cid)


def portal_pair(s, parent, entry, exit_, next_target):
    """Two linked portals on the road to the next target: the figure flies into the front of the entry
    (facing the start) and out of the front of the exit (facing on), turned towards the next target.
    Returns the entry's root, the target the figure takes first."""
    a = s.prefab("Portal", parent, entry, (0, 180, 0), rename="PortalIn")
    b = s.prefab("Portal", parent, exit_, (0, 0, 0), rename="PortalOut")
    component(s, a[100])["_linkedPortal"] = b[100]
    component(s, b[100])["_linkedPortal"] = a[100]
    component(s, b[104])["_nextTarget"] = next_target
    component(s, a[104])["_nextTarget"] = b[104]
    return a[1]


def level_cannon(s, parent, position, rotation, rate, speed):
    s.prefab("LevelCannon", parent, position, rotation=rotation,
             overrides={("$root", "LevelCannon"): {"_fireRate": rate, "_fireSpeed": speed, "_objectLifetime": 4}})


def vessel_ride(s, parent, start_z, length, height, next_target, vessel="CoasterVessel", track="Railtrack",
                model_index=0):
    """A cart waiting on a track: the leap lands the figure in it, the ride carries it along and a
    detach volume at the track's end throws it at the next target."""
    # The track begins well behind the cart, so that the landing does not tip it off the end.
    z0, z1 = start_z - 5.0, start_z + length
    track_along(s, parent, "Track", track, height, [z0, start_z + length * 0.3, start_z + length * 0.7, z1 + 4], 14)
    r = s.prefab("Vessel", parent, (0, height + 0.87, start_z),
                 overrides={("$root", "Vessel"): {"_vesselConfig": vessel},
                            # A roomy hull: the leap comes down steeply and must find the cart first.
                            ("$root", "CapsuleCollider"): {"radius": 0.6, "height": 3.2}})
    # Only the model of the kind shown.
    vmodels = [r[3], r[4], r[5], r[6]]
    for o in s.objects:
        if o["id"] in vmodels:
            o["active"] = o["id"] == vmodels[model_index]
    if track == "SplineOnly":
        # The bare spline is drawn on a narrow mole just under it; the mole's top carries the cart as
        # smoothly as a track's surface, no wider than the cart so that the rider's legs hang clear.
        mid, run = (z0 + z1 + 4) / 2, z1 + 4 - z0
        s.block("Mole", parent, (0, (height - 0.01) / 2, mid), (1.3, height - 0.01, run), (0.55, 0.55, 0.58),
                collider=False)
        s.add("MoleTop", parent, (0, height / 2, mid), None, (0.7, height, run),
              [{"type": "BoxCollider", "size": [1, 1, 1], "material": "TrackSurface"}])
        return _detach(s, parent, height, z1, next_target, r[1])
    if track == "SurfaceColliderOnly":
        # Nothing of the track shows: the glass panes of a bridge lie on its riding surface.
        for i in range(int((z1 + 4 - z0) / 4)):
            s.block("BridgePane%d" % i, parent, (0, height - 0.04, z0 + 2 + i * 4), (2.2, 0.06, 3.9),
                    (0.6, 0.85, 0.95), collider=False)
        for side in (-1, 1):
            s.block("BridgeRail", parent, (side * 1.15, height + 0.5, (z0 + z1 + 4) / 2), (0.06, 0.06, z1 + 4 - z0),
                    (0.85, 0.85, 0.9), collider=False)
        return _detach(s, parent, height, z1, next_target, r[1])
    # Supports under the track.
    for i in range(int(length / 6) + 1):
        s.block("TrackPost%d" % i, parent, (0, height / 2 - 0.1, start_z - 2 + i * 6), (0.3, height - 0.2, 0.3),
                (0.35, 0.35, 0.4), collider=False)
    return _detach(s, parent, height, z1, next_target, r[1])


def _detach(s, parent, height, z1, next_target, vessel):
    # The detach volume at the track's end, which throws the rider at the next target.
    s.prefab("VesselDetachVolume", parent, (0, height + 2, z1 - 1),
             overrides={("$root", "VesselDetachVolume"): {"_levelTarget": next_target}})
    return vessel


def track_along(s, parent, name, kind, height, zs, triggers):
    """A straight track of the template `kind` along +z through the points `zs`, at `height`."""
    tid = s.new_id()
    trig = s.new_id()
    gen = s.new_id()
    s.add(name, parent, None, None, None,
          [{"type": "WendleSplineGenerator", "_wendleTrackType": kind,
            "_trackPathSpline": {"points": [[0, height, z] for z in zs]},
            "_trackPathSplineColliderParent": trig, "_trackGeneratorParent": gen, "_levelTarget": 0,
            "_segmentTriggerColliderCount": triggers, "_triggerRadius": 1.0, "_triggerHeight": 1.0}], oid=tid)
    s.add("TrackTriggers", tid, None, None, None, [], oid=trig)
    s.add("TrackGenerated", tid, None, None, None, [], oid=gen)
    return tid


def vessel_portal_ride(s, parent, start_z, length, height, next_target, vessel, model_index, entry_z, exit_z):
    """A ride whose rail ends in a portal: the cart goes in with its rider and comes out of the partner
    further on, on a second rail, at the speed it went in; that rail's end throws the rider on at the
    next target. The gap between the rails is open air."""
    z0, z1 = start_z - 5.0, start_z + length
    track_along(s, parent, "TrackToPortal", "Railtrack", height, [z0, (z0 + entry_z) / 2, entry_z + 1.0], 10)
    track_along(s, parent, "TrackFromPortal", "Railtrack", height, [exit_z - 1.0, (exit_z + z1) / 2, z1 + 4], 8)
    r = s.prefab("Vessel", parent, (0, height + 0.87, start_z),
                 overrides={("$root", "Vessel"): {"_vesselConfig": vessel},
                            ("$root", "CapsuleCollider"): {"radius": 0.6, "height": 3.2}})
    vmodels = [r[3], r[4], r[5], r[6]]
    for o in s.objects:
        if o["id"] in vmodels:
            o["active"] = o["id"] == vmodels[model_index]
    # The portals stand on the rails, their feet at the rails' height.
    portal_pair(s, parent, (0, height + 2.0, entry_z), (0, height + 2.0 - 0.15, exit_z), next_target)
    for i, (a, b) in enumerate(((start_z - 2, entry_z), (exit_z, z1 + 2))):
        for k in range(int((b - a) / 6) + 1):
            s.block("TrackPost%d_%d" % (i, k), parent, (0, height / 2 - 0.1, a + k * 6), (0.3, height - 0.2, 0.3),
                    (0.35, 0.35, 0.4), collider=False)
    return _detach(s, parent, height, z1, next_target, r[1])


CUBE_VERTICES = [[x, y, z] for z in (-0.5, 0.5) for y in (-0.5, 0.5) for x in (-0.5, 0.5)]
CUBE_TRIANGLES = [0, 6, 2, 0, 4, 6, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4, 2, 7, 3, 2, 6, 7, 0, 3, 1, 0, 2, 3, 4, 5, 7,
                  4, 7, 6]


def slice_crate(s, parent, position, size, look, goal=True):
    """A crate held still in the air (frozen until it is cut), which the blade cuts in two when the
    tucked figure swings it through; with `goal` the cut is the level's objective."""
    body = s.new_id()
    flames = s.new_id()
    burst = s.new_id()
    comps = [{"type": "Rigidbody", "id": body, "mass": 10},
             {"type": "MeshFilter", "mesh": "Cube"}, mat(look["accent"]),
             {"type": "MeshCollider", "convex": True, "vertices": CUBE_VERTICES, "triangles": CUBE_TRIANGLES},
             {"type": "ObjectSlicer"},
             {"type": "PortalSliceableTraveller", "_rigidBody": body},
             {"type": "Sliceable", "_freezeType": "FreezeAll", "_materialType": "Wood",
              "_sliceColour": list(look["trim"]) + [1], "_rigidBody": body, "_sliceVFX": burst,
              "_flameTrailsObject": flames, "_breakApartForceMultiplier": 1.2}]
    if goal:
        comps.append({"type": "LevelGoal"})
    cid = s.add("SliceCrate", parent, position, None, size, comps, tag="Sliceable", layer="Sliceable")
    s.add("CrateFlames", cid, None, None, None, [], active=False, oid=flames)
    s.add("CrateChips", cid, None, None, None,
          [{"type": "ParticleSystem", "id": burst, "playOnAwake": False, "looping": False, "duration": 0.5,
            "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}], "startSpeed": {"min": 2, "max": 5},
            "startLifetime": {"min": 0.3, "max": 0.8}, "startSize": {"min": 0.05, "max": 0.15},
            "startColor": {"min": list(look["accent"]) + [1], "max": list(look["trim"]) + [1]}}])
    # The pole it stands on, from the ground up to the crate's foot.
    x, y, z = position
    foot = y - size[1] / 2
    if foot > 0.2:
        s.block("CratePole", parent, (x, foot / 2, z), (0.25, foot, 0.25), look["trim"])
    return cid


def truck(s, parent, position, size, look, yaw=90):
    """A parked truck (a vehicle: a heavy body that takes damage from hard hits and burns) whose flat
    bed carries what stands on it. `position` is the middle of its bed's top; `size` is (length,
    height, width) of the body."""
    length, height, width = size
    x, top, z = position
    r = s.prefab("Vehicle", parent, (x, top - height / 2, z), rotation=(0, yaw, 0),
                 overrides={("$root", "Rigidbody"): {"mass": 900},
                            ("$root", "BoxCollider"): {"size": [width, height, length]},
                            ("$root", "Vehicle"): {"_health": 60}})
    root = r[1]
    for o in s.objects:
        if o["id"] == r[2]:
            o["scale"] = [width, height, length]
            o["components"][1] = mat(look["accent"])
        wheels = {r[3]: (-1, 1), r[4]: (1, 1), r[5]: (-1, -1), r[6]: (1, -1)}
        if o["id"] in wheels:
            sx, sz = wheels[o["id"]]
            o["position"] = [sx * (width / 2 + 0.05), -height / 2 + 0.45, sz * (length / 2 - 1.0)]
        if o["id"] == r[7]:
            o["position"] = [0, height / 2 + 0.6, length / 2 - 0.8]
    for wid in (r[3], r[4], r[5], r[6]):
        s.block("Tyre", wid, (0, 0, 0), (0.9, 0.25, 0.9), (0.12, 0.12, 0.13), rotation=(0, 0, 90), collider=False,
                mesh="Cylinder")
    # The cab at the front, its windscreen, and a stripe along the bed.
    s.block("Cab", root, (0, height / 2 + 0.6, length / 2 - 0.8), (width * 0.96, 1.2, 1.5), look["wall"],
            collider=False)
    s.block("Windscreen", root, (0, height / 2 + 0.75, length / 2 - 0.04), (width * 0.8, 0.6, 0.05),
            (0.55, 0.75, 0.9), collider=False)
    s.block("Stripe", root, (0, 0, 0), (width + 0.04, 0.25, length * 0.9), look["trim"], collider=False)
    return root


def props(s, parent, zone, look, length):
    """Effect props: a boombox by the start, a blinking sign and circuit strips on the back wall."""
    s.prefab("Boombox", parent, (2.2, 0, -1.5))
    z1 = length + 8
    s.add("NeonSign", parent, (0, 6.5, z1 - 0.05), None, (5, 1, 0.05),
          [{"type": "MeshFilter", "mesh": "Cube"}, mat(look["accent"]), {"type": "UVAnimator", "blinkSpeed": 0.25}])
    for i, speed in enumerate((-0.6, 0.6)):
        s.add("Circuit%d" % i, parent, (-3 + 6 * i, 2.5, z1 - 0.05), None, (0.3, 4, 0.05),
              [{"type": "MeshFilter", "mesh": "Cube"}, mat(look["trim"]),
               {"type": "ParticleSystem", "playOnAwake": False},
               {"type": "CircuitTextureScroll", "partTextureScrollSpeed": speed}])


def level(s, map_id, index, spec, zone, look):
    x = index * 60.0
    lvl = {"type": "Level", "PerfectAngle": spec["angle"], "FlipsForBronze": spec["medals"][0],
           "FlipsForSilver": spec["medals"][1], "FlipsForGold": spec["medals"][2],
           "RequiredAwardToUnlockNext": spec.get("required", "Bronze"), "UniqueLevelKey": spec["key"],
           "LevelMechanicType": spec.get("mechanic", "Basketball")}
    comps = [lvl]
    if spec.get("tutorial"):
        comps.append({"type": "TutorialLevel", "_tutorialLevelConfig": spec["tutorial"],
                      "_tutorialSettingsKey": spec["key"] + "_tutorial"})
    lid = s.add("Level_%02d" % (index + 1), map_id, (x, 0, 0), None, None, comps)
    length = spec.get("length", spec["hoop"][2] + 2)
    scenery(s, lid, look, length, zone, index)
    kill_floor(s, lid, length)
    # Mechanics listed from the hoop back to the start, so each knows its next target.
    hoop_pos = spec["hoop"]
    if spec.get("goal") == "smash":
        # No hoop: the wall standing where the flight comes down is the level's objective.
        hid = landing_spot(s, lid, hoop_pos, spec.get("wall_aim"))
        smash_wall(s, lid, (hoop_pos[0], hoop_pos[1] + 1.5, hoop_pos[2]), look, goal=True)
    elif spec.get("goal") == "wormhole":
        # No hoop: the map ends through the portal into the wormhole, standing where the hoop would,
        # its middle where the figure's centre passes over a ring. Its own target is what the mechanic
        # before it throws the figure at.
        r = s.prefab("Portal", lid, (hoop_pos[0], hoop_pos[1] + WORMHOLE_PORTAL_HEIGHT, hoop_pos[2]),
                     (WORMHOLE_PORTAL_PITCH, 180, 0),
                     rename="WormholeEntrance", overrides={("$root", "Portal"): {"_isLinkedToWormhole": True},
                                                           })
        hid = r[1]
        component(s, r[104])["_targetTransform"] = hid
        # The level's objective, as a hoop's dunk is; the wormhole ends the level before it is met.
        s.add("MapEndGoal", hid, (0, 0, 0), None, None, [{"type": "LevelGoal"}])
    elif spec.get("goal") == "slice":
        # No hoop: the figure carries a blade, and cutting the crate on the way wins the level.
        hid = landing_spot(s, lid, hoop_pos, spec.get("wall_aim"))
    else:
        hid = hoop(s, lid, hoop_pos, spec.get("style", "Normal"))
        if spec.get("explosive"):
            for o in s.objects:
                if o["id"] == hid:
                    o["components"].append({"type": "ExplosiveHoop", "_explosionRadius": 8, "_explosionForce": 8,
                                            "_angularForce": 3, "_yVelocityIncrease": 4,
                                            "_tagsToIgnore": ["Player"]})
        if spec.get("shine"):
            # The hoop's meshes shine up as the figure comes near.
            for o in s.objects:
                if o["id"] == hid:
                    o["components"].append({"type": "MeshShineControl", "_shineBehaviourType": "FadeUpOnPlayerApproach"})
        if spec.get("crown"):
            sp.crown(s, lid, (hoop_pos[0], hoop_pos[1] + 5.6, hoop_pos[2] + 0.5), look)
        if spec.get("sign"):
            inc = dunk_sign(s, lid, (hoop_pos[0], hoop_pos[1] + 6.2, hoop_pos[2] + 1.2), look)
            for o in s.objects:
                if o["id"] == hid:
                    for c in o["components"]:
                        if c["type"] == "BasketballHoop":
                            c["_dunkIncentive"] = inc
    nxt = hid
    if spec.get("dunk_aim") is not None and spec.get("goal") not in ("smash", "slice", "wormhole"):
        # A point short of and above the ring (`dunk_aim`, from the ring's centre) that the mechanic
        # before the hoop throws the figure's centre at, so that the ball it holds out ahead reaches
        # the ring; aimed at the hoop itself, the figure falls through the ring's middle on to the rim.
        ax, ay, az = spec["dunk_aim"]
        aim = s.add("DunkAim", lid, (hoop_pos[0] + ax, hoop_pos[1] + RING_HEIGHT + ay, hoop_pos[2] + RING_FORWARD + az),
                    None, None, [{"type": "LevelTarget", "_nextTarget": hid}])
        s.objects[-1]["components"][0]["_targetTransform"] = aim
        nxt = aim
    for m in reversed(spec.get("mechanics", [])):
        kind = m[0]
        if kind == "trampoline":
            nxt = trampoline(s, lid, m[1], nxt, m[2], m[3] if len(m) > 3 else 0)
        elif kind == "cannon":
            nxt = cannon(s, lid, m[1], nxt, m[2])
        elif kind == "slide":
            nxt = slide(s, lid, m[1], m[2], nxt, m[3])
        elif kind == "platform":
            s.block("Platform", lid, m[1], m[2], look["accent"])
        elif kind == "wall":
            smash_wall(s, lid, m[1], look, goal=False, size=m[2])
        elif kind == "coins":
            coins(s, lid, m[1])
        elif kind == "gem":
            gem(s, lid, m[1])
        elif kind == "updraft":
            updraft(s, lid, m[1], m[2], m[3])
        elif kind == "levelcannon":
            level_cannon(s, lid, m[1], m[2], m[3], m[4])
        elif kind == "portals":
            nxt = portal_pair(s, lid, m[1], m[2], nxt)
        elif kind == "vessel":
            nxt = vessel_ride(s, lid, m[1], m[2], m[3], nxt, *m[4:])
        elif kind == "vesselportal":
            nxt = vessel_portal_ride(s, lid, m[1], m[2], m[3], nxt, *m[4:])
        elif kind == "slicecrate":
            crate = slice_crate(s, lid, m[1], m[2], look, goal=True)
            if spec.get("charge"):
                # A charge in the crate and a stack of boxes beside its pole that the blast throws.
                x, y, z = m[1]
                for o in s.objects:
                    if o["id"] == crate:
                        chips = [c for c in s.objects if c.get("parent") == crate and c["name"] == "CrateChips"][0]
                        o["components"].append(sp.charge(chips["components"][0]["id"]))
                sp.stack(s, lid, (x + spec["charge"], 0, z), look)
        elif kind == "star":
            sp.star(s, lid, m[1], look["trim"])
        elif kind == "bonusring":
            sp.bonus_ring(s, lid, m[1], look)
        elif kind == "finisharch":
            sp.finish_arch(s, lid, m[1], look)
        elif kind == "hall":
            sp.sound_volume(s, lid, m[1], m[2], m[3])
        elif kind == "traffic":
            sp.traffic(s, lid, m[1], m[2], m[3], m[4], look)
        elif kind == "balls":
            sp.loose_balls(s, lid, m[1], m[2], [look["accent"], look["trim"], look["wall"]])
        elif kind == "fountain":
            sp.ball_fountain(s, lid, m[1], m[2])
        elif kind == "balloons":
            sp.balloons(s, lid, m[1], [look["accent"], look["trim"], look["wall"]])
        elif kind == "jetski":
            # A jet ski dropped on the water, where it floats: no one rides it.
            r = s.prefab("Vessel", lid, m[1], rotation=(0, 90, 0), rename="MooredJetSki",
                         overrides={("$root", "Vessel"): {"_vesselConfig": "JetSkiVessel", "_lockXZAtStart": False}})
            for o in s.objects:
                if o["id"] in (r[3], r[4], r[5], r[6]):
                    o["active"] = o["id"] == r[4]
        elif kind == "aistart":
            # Where an AI figure of the level starts (the figures themselves wait in the manager's pool).
            s.add("AIStart", lid, m[1], (0, m[2], 0), None, [{"type": "AIStart"}])
        elif kind == "adsurface":
            sp.ad_surface(s, lid, m[1], m[2], look)
        elif kind == "keg":
            sp.powder_keg(s, lid, m[1], look)
        elif kind == "pillar":
            sp.cylinder_pillar(s, lid, m[1], m[2], m[3], look["accent"])
        elif kind == "truck":
            truck(s, lid, m[1], m[2], look)
        elif kind == "water":
            s.prefab("WaterVolume", lid, m[1])
            s.block("WaterSurface", lid, (m[1][0], m[1][1] + 1.9, m[1][2]), (20, 0.1, 20), look.get("water", (0.2, 0.4, 0.6)),
                    collider=False)
    if spec.get("props"):
        props(s, lid, zone, look, length)
    if spec.get("wormhole"):
        # The map's end: a portal standing in the leap's flight, linked to the wormhole's own. Like
        # every entry portal it faces the start, so that the figure flies into its front and comes out
        # of the wormhole's portal down the tunnel.
        s.prefab("Portal", lid, spec["wormhole"], (0, 180, 0), rename="WormholeEntrance",
                 overrides={("$root", "Portal"): {"_isLinkedToWormhole": True}})
    start = spec.get("start", (0, 0, 0))
    if start[1] > 0.1:
        s.block("StartTower", lid, (start[0], start[1] / 2 - 0.05, start[2]), (2, start[1] - 0.1, 2), look["accent"])
    s.add("PlayerStart", lid, start, None, None, [{"type": "PlayerStart", "_levelTarget": nxt}])
    # The hoop's blob shadow, drawn when the map's look asks for blob shadows instead of real ones.
    if spec.get("goal") == "wormhole":
        return lid
    rid = s.new_id()
    s.add("BlobShadow", hid, (0, 0.02, 0.9), None, (1.2, 0.002, 1.2),
          [{"type": "MeshFilter", "mesh": "Cylinder"},
           {"type": "MeshRenderer", "id": rid, "materials": [{"shader": "Unlit/Color", "color": [0, 0, 0, 0.45]}]}],
          layer="BlobShadows")
    s.blob_shadows.append(rid)
    return lid


def build_map(zone, config, levels, wormhole_end=True):
    s = Scene()
    look = LOOKS[zone]
    map_id = s.add("Map", 0, None, None, None, [{"type": "Map", "MapConfig": config}])
    level_ids = []
    for i, spec in enumerate(levels):
        if wormhole_end and i == len(levels) - 1 and "wormhole" not in spec and spec.get("goal") != "wormhole":
            # The last slot ends through the portal into the wormhole, halfway along its leap.
            import levels as table
            spec = dict(spec, wormhole=table.flight_point(spec, 0.5))
        level_ids.append(level(s, map_id, i, spec, zone, look))
    if zone == "Gym":
        sp.level_pennants(s, map_id, level_ids, look)
    s.objects[0]["components"][0]["_sceneBlobShadowsRenderers"] = s.blob_shadows
    s.write(os.path.join(SCENES, "Map_%s.json" % zone))


def build_wormhole(offer_spec):
    """The wormhole at every map's end: a tunnel of two scrolling layers the figure is pulled and spun
    through, and beside it the bonus-offer map with its one level, whose portal frame is staged
    before the bonus screen opens."""
    s = Scene()
    wid = s.new_id()
    main_scroll = s.new_id()
    electric_scroll = s.new_id()
    offer_map = s.new_id()
    offer_level = s.new_id()
    # High above every map, out of sight of their cameras: the figure reaches it only through a portal.
    s.add("Wormhole", 0, (0, 400, 0), None, None,
          [{"type": "Wormhole", "_wormholeConfig": "WormholeConfig", "_wormholeOfferMap": offer_map,
            "_wormholeOfferLevel": offer_level, "_mainUVScroller": main_scroll,
            "_electricUVScroller": electric_scroll}], oid=wid)
    # The tunnel runs along +z from the map's last portal; its walls are rings of panels so that the
    # twist and the flight read even without the scrolling texture. Its two layers are seen from
    # inside: they draw the faces turned away from the camera (the cylinder's inner side and its far
    # end), and the mouth's end face, seen from outside, is left out.
    tunnel = s.add("Tunnel", wid, (0, 0, 60), (90, 0, 0), (14, 60, 14),
                   [{"type": "MeshFilter", "mesh": "Cylinder"},
                    {"type": "MeshRenderer", "materials": [{"shader": "Unlit/Color", "color": [0.22, 0.05, 0.4, 1],
                                                            "cull": "Front"}]},
                    {"type": "WormholeUVScroller", "id": main_scroll, "tunnelTextureTwist": -0.1,
                     "tunnelTextureSpeed": -1, "tunnelMeshAnimSpeed": 1}])
    s.objects[-1]["components"][2]["tunnel"] = tunnel
    electric = s.add("TunnelElectric", wid, (0, 0, 60), (90, 0, 0), (12, 60, 12),
                     [{"type": "MeshFilter", "mesh": "Cylinder"},
                      {"type": "MeshRenderer", "materials": [{"shader": "Transparent", "color": [0.3, 0.9, 1.0, 0.25],
                                                              "cull": "Front"}]},
                      {"type": "WormholeUVScroller", "id": electric_scroll, "tunnelTextureTwist": 0.25,
                       "tunnelTextureSpeed": -2.5, "tunnelMeshAnimSpeed": 1}])
    s.objects[-1]["components"][2]["tunnel"] = electric
    # The wormhole's own portal at the tunnel's mouth, facing down it: every map's last portal links
    # to it, and the figure comes out of it into the tunnel.
    wormhole_component = s.new_id()
    wp = s.prefab("Portal", wid, (0, 0, 2), (0, 0, 0), rename="WormholePortal",
                  overrides={("$root", "Portal"): {"_isInsideWormhole": True, "_wormhole": wormhole_component}})
    for o in s.objects:
        if o["id"] == wid:
            o["components"][0]["_portal"] = wp[100]
            o["components"][0]["id"] = wormhole_component
    colours = [(0.95, 0.3, 0.85), (0.3, 0.85, 1.0), (1.0, 0.85, 0.3)]
    for r in range(14):
        ring = s.add("Ring%d" % r, wid, (0, 0, 6 + r * 8), (0, 0, r * 17), None,
                     [{"type": "SinRotate", "_waveSpeed": 0.5, "_waveHeight": 0, "_rotationMultiplier": 20 + r}])
        for k in range(8):
            a = math.radians(k * 45)
            s.block("Panel%d" % k, ring, (5.6 * math.cos(a), 5.6 * math.sin(a), 0), (1.2, 0.3, 0.5),
                    colours[(r + k) % 3], rotation=(0, 0, k * 45 + 90), collider=False)
    s.add("TunnelGlow", wid, (0, 0, 118), None, None,
          [{"type": "ParticleSystem", "playOnAwake": True, "looping": True, "duration": 2, "rateOverTime": 30,
            "startSpeed": {"min": 4, "max": 9}, "startLifetime": {"min": 1, "max": 2},
            "startSize": {"min": 0.1, "max": 0.3}, "shape": "Sphere", "radius": 4,
            "startColor": {"min": [0.6, 0.3, 1, 1], "max": [0.3, 1, 1, 1]}}])
    # The offer map, shown only while the bonus is offered; far from the tunnel. A root of its own:
    # a restart hides the wormhole's object, and the offer is played after one.
    look = LOOKS["Bonus"]
    s.add("OfferMap", 0, (-300, 400, 0), None, None,
          [{"type": "Map", "MapConfig": "MapWormholeOffer"}], active=False, oid=offer_map)
    offer_map_object = s.objects[-1]
    lid_before = len(s.objects)
    level(s, offer_map, 0, offer_spec, "Bonus", look)
    # level() gave the level object a fresh id: it takes the id the wormhole names instead.
    old = s.objects[lid_before]["id"]
    s.objects[lid_before]["id"] = offer_level
    s.objects[lid_before]["name"] = "OfferLevel"
    for o in s.objects:
        if o.get("parent") == old:
            o["parent"] = offer_level
    portal = s.add("OfferPortal", offer_level, (0, 2.5, 12), None, None, [])
    s.block("PortalFrameTop", portal, (0, 2.1, 0), (4.6, 0.4, 0.4), look["accent"], collider=False)
    s.block("PortalFrameLeft", portal, (-2.1, 0, 0), (0.4, 4.6, 0.4), look["accent"], collider=False)
    s.block("PortalFrameRight", portal, (2.1, 0, 0), (0.4, 4.6, 0.4), look["accent"], collider=False)
    s.block("PortalFrameBottom", portal, (0, -2.1, 0), (4.6, 0.4, 0.4), look["accent"], collider=False)
    # No surface across the frame: a vortex of coloured rings around an open middle through which
    # the offer level stays in view, so that the camera coming up to it never sees one flat colour.
    colours = [look["trim"], look["wall"], look["accent"], (1.0, 1.0, 1.0)]
    for k in range(5):
        r = 0.45 + 0.35 * k
        n = 10 + 3 * k
        for j in range(n):
            a = 2 * math.pi * (j + 0.5 * k) / n
            sc.piece(s, "Vortex%d_%d" % (k, j), portal, (r * math.cos(a), r * math.sin(a), 0.05 * k),
                     (2 * math.pi * r / n * 0.9, 0.16, 0.05), colours[(j + k) % 4],
                     rotation=(0, 0, math.degrees(a) + 90), shader="Unlit/Color")
    s.add("PrePortalVFX", offer_level, (0, 2.5, 12), None, None,
          [{"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 1, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 80}], "startSpeed": {"min": 2, "max": 6},
            "startLifetime": {"min": 0.5, "max": 1.2}, "startSize": {"min": 0.1, "max": 0.25},
            "startColor": {"min": [0.5, 0.3, 1, 1], "max": [0.3, 1, 0.9, 1]}}])
    for o in s.objects:
        if o["id"] == offer_level:
            o["components"].append({"type": "LevelBonusOffer", "WormholePortal": portal})
    offer_map_object["components"][0]["_sceneBlobShadowsRenderers"] = s.blob_shadows
    s.write(os.path.join(SCENES, "WormholeScene.json"))


if __name__ == "__main__":
    import sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import levels as table
    for zone, config, lv in table.MAPS:
        # The bonus map's levels are each a campaign level of their own and end at their hoop.
        build_map(zone, config, lv, wormhole_end=zone != "Bonus")
    build_wormhole(table.WORMHOLE_OFFER)
