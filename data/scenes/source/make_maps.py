#!/usr/bin/env python3
"""Writes the map scenes data/scenes/Map_*.json from the level tables below.

Mechanics are written out in full from their prefabs (data/prefabs/<Name>.json) so that a level can
wire one mechanic's aim target to the next (a trampoline's target to the hoop, a cannon to its
landing), which a prefab instance cannot do from outside. Run it after changing a level or a prefab:
    python3 data/scenes/source/make_maps.py
"""
import copy
import json
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
PREFABS = os.path.join(ROOT, "data", "prefabs")
SCENES = os.environ.get("VB_MAP_OUT", os.path.join(ROOT, "data", "scenes"))

# Integer component fields of the prefabs that are values, not references to other objects.
VALUE_FIELDS = {"mass", "rateOverTime", "duration", "_customAngle", "_bounceForce", "_cannonFireMode",
                "_fireForce", "_slideExitForce", "_poleCount", "_slideMeshCount", "_triggerColliderCount",
                "_triggerRadius", "count", "time"}


def load_prefab(name):
    with open(os.path.join(PREFABS, name + ".json")) as f:
        return json.load(f)["objects"]


def mat(color, shader="Standard"):
    return {"type": "MeshRenderer", "materials": [{"shader": shader, "color": list(color) + [1]}]}


class Scene:
    def __init__(self):
        self.objects = []
        self.next_id = 1
        self.instances = 0
        self.blob_shadows = []

    def new_id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def add(self, name, parent=0, position=None, rotation=None, scale=None, components=None, tag=None,
            layer=None, active=None, oid=None):
        o = {"id": oid or self.new_id(), "name": name}
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if active is not None:
            o["active"] = active
        if parent:
            o["parent"] = parent
        if position is not None:
            o["position"] = [round(v, 4) for v in position]
        if rotation is not None:
            o["rotation"] = [round(v, 4) for v in rotation]
        if scale is not None:
            o["scale"] = [round(v, 4) for v in scale]
        if components:
            o["components"] = components
        self.objects.append(o)
        return o["id"]

    def block(self, name, parent, position, scale, color, rotation=None, collider=True, tag=None, layer=None,
              mesh="Cube"):
        comps = []
        if collider:
            comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
        comps += [{"type": "MeshFilter", "mesh": mesh}, mat(color)]
        return self.add(name, parent, position, rotation, scale, comps, tag=tag, layer=layer)

    def prefab(self, name, parent, position, rotation=None, overrides=None, rename=None):
        """Writes prefab `name` out under `parent`. `overrides` maps (object name, component type) to
        fields to set. Returns {prefab object or component id: scene id}."""
        self.instances += 1
        base = 100000 * self.instances
        objs = copy.deepcopy(load_prefab(name))
        ids = set()
        for o in objs:
            ids.add(o["id"])
            for c in o.get("components", []):
                if "id" in c:
                    ids.add(c["id"])
        remap = {i: base + i for i in ids}

        def fix(key, value):
            if key in VALUE_FIELDS or isinstance(value, bool):
                return value
            if isinstance(value, int) and value in remap:
                return remap[value]
            return value

        overrides = overrides or {}
        root = objs[0]["id"]
        for o in objs:
            o["id"] = remap[o["id"]]
            if o.get("parent"):
                o["parent"] = remap[o["parent"]]
            else:
                o["parent"] = parent
                if position is not None:
                    o["position"] = [round(v, 4) for v in position]
                if rotation is not None:
                    o["rotation"] = [round(v, 4) for v in rotation]
                if rename:
                    o["name"] = rename
            for c in o.get("components", []):
                for k in list(c.keys()):
                    if k in ("type",):
                        continue
                    if k == "id":
                        c[k] = remap[c[k]]
                        continue
                    c[k] = fix(k, c[k])
                for k, v in overrides.get((o["name"] if o["id"] != remap[root] else "$root", c["type"]), {}).items():
                    c[k] = v
            self.objects.append(o)
        return remap

    def write(self, path):
        with open(path, "w") as f:
            json.dump({"objects": self.objects}, f, indent=1)
            f.write("\n")


# ---------------------------------------------------------------------------------------------------
# Looks per map: ground, walls, accents.
LOOKS = {
    "Tutorial": dict(ground=(0.36, 0.55, 0.34), court=(0.78, 0.5, 0.28), wall=(0.85, 0.82, 0.74),
                     accent=(0.95, 0.6, 0.2), trim=(1, 1, 1)),
    "Gym": dict(ground=(0.55, 0.38, 0.22), court=(0.82, 0.6, 0.35), wall=(0.78, 0.8, 0.86),
                accent=(0.2, 0.45, 0.85), trim=(0.98, 0.98, 0.98)),
    "Harbour": dict(ground=(0.45, 0.47, 0.5), court=(0.58, 0.6, 0.62), wall=(0.62, 0.32, 0.24),
                    accent=(0.1, 0.55, 0.7), trim=(0.95, 0.85, 0.2), water=(0.18, 0.42, 0.62)),
    "Rooftops": dict(ground=(0.3, 0.31, 0.34), court=(0.42, 0.43, 0.47), wall=(0.7, 0.62, 0.52),
                     accent=(0.85, 0.25, 0.3), trim=(0.9, 0.9, 0.9)),
}


def scenery(s, parent, look, length, zone, seed):
    """Ground along the level's line of play and set dressing that stays clear of the flight."""
    z0, z1 = -6.0, length + 8.0
    s.block("Ground", parent, (0, -0.5, (z0 + z1) / 2), (14, 1, z1 - z0), look["ground"])
    s.block("Court", parent, (0, 0.01, (z0 + z1) / 2), (6, 0.02, z1 - z0 - 2), look["court"], collider=False)
    s.block("LineLeft", parent, (-3.1, 0.02, (z0 + z1) / 2), (0.12, 0.02, z1 - z0 - 2), look["trim"], collider=False)
    s.block("LineRight", parent, (3.1, 0.02, (z0 + z1) / 2), (0.12, 0.02, z1 - z0 - 2), look["trim"], collider=False)
    # A wall behind the hoop end and buildings along the left side, out of the flight's way.
    s.block("BackWall", parent, (0, 4, z1 + 0.5), (14, 8, 1), look["wall"], collider=False)
    n = max(2, int((z1 - z0) / 7))
    for i in range(n):
        h = 3 + ((seed * 7 + i * 5) % 6)
        z = z0 + 3.5 + i * (z1 - z0 - 4) / max(n - 1, 1)
        col = look["wall"] if i % 2 == 0 else look["accent"]
        s.block("Building%d" % i, parent, (-9, h / 2, z), (3.5, h, 5.5), col, collider=False)
        s.block("Window%d" % i, parent, (-7.2, h * 0.6, z), (0.05, h * 0.3, 3), (0.95, 0.92, 0.7), collider=False)
    if zone == "Harbour":
        s.block("Water", parent, (12, -0.3, (z0 + z1) / 2), (10, 0.2, z1 - z0 + 20), look["water"], collider=False)
        s.block("Crane", parent, (14, 6, z1 - 4), (0.6, 12, 0.6), look["trim"], collider=False)
        s.block("CraneArm", parent, (11, 11.5, z1 - 4), (7, 0.5, 0.5), look["trim"], collider=False)
    if zone == "Rooftops":
        for i in range(3):
            s.block("Chimney%d" % i, parent, (8, 1.5, z0 + 6 + i * (z1 - z0) / 3), (1, 3, 1), look["wall"],
                    collider=False)
    if zone == "Tutorial":
        for i in range(3):
            s.block("Tree%d" % i, parent, (8, 1.8, z0 + 4 + i * 8), (1.6, 3.6, 1.6), (0.2, 0.5, 0.22),
                    collider=False, mesh="Cylinder")


def kill_floor(s, parent, length):
    # Far below the play area: a figure that falls off everything does not fall for ever.
    s.add("KillZone", parent, (0, -30, length / 2), None, (200, 2, 200 + length),
          [{"type": "PlayerKillZone"}, {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": True}],
          tag="LevelFail")


RING_TRIGGER = [1.0, 0.6, 1.0]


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


def level(s, map_id, index, spec, zone, look):
    x = index * 60.0
    lvl = {"type": "Level", "PerfectAngle": spec["angle"], "FlipsForBronze": spec["medals"][0],
           "FlipsForSilver": spec["medals"][1], "FlipsForGold": spec["medals"][2],
           "RequiredAwardToUnlockNext": spec.get("required", "Bronze"), "UniqueLevelKey": spec["key"],
           "LevelMechanicType": "Basketball"}
    comps = [lvl]
    if spec.get("tutorial"):
        comps.append({"type": "TutorialLevel", "_tutorialLevelConfig": spec["tutorial"],
                      "_tutorialSettingsKey": spec["key"] + "_tutorial"})
    lid = s.add("Level_%02d" % (index + 1), map_id, (x, 0, 0), None, None, comps)
    length = spec.get("length", spec["hoop"][2] + 2)
    scenery(s, lid, look, length, zone, index)
    kill_floor(s, lid, length)
    targets = {}
    # Mechanics listed from the hoop back to the start, so each knows its next target.
    hoop_pos = spec["hoop"]
    hid = hoop(s, lid, hoop_pos, spec.get("style", "Normal"))
    nxt = hid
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
    start = spec.get("start", (0, 0, 0))
    if start[1] > 0.1:
        s.block("StartTower", lid, (start[0], start[1] / 2 - 0.05, start[2]), (2, start[1] - 0.1, 2), look["accent"])
    s.add("PlayerStart", lid, start, None, None, [{"type": "PlayerStart", "_levelTarget": nxt}])
    # The hoop's blob shadow, drawn when the map's look asks for blob shadows instead of real ones.
    rid = s.new_id()
    s.add("BlobShadow", hid, (0, 0.02, 0.9), None, (1.2, 0.002, 1.2),
          [{"type": "MeshFilter", "mesh": "Cylinder"},
           {"type": "MeshRenderer", "id": rid, "materials": [{"shader": "Unlit/Color", "color": [0, 0, 0, 0.45]}]}],
          layer="BlobShadows")
    s.blob_shadows.append(rid)
    return lid


def build_map(zone, config, levels):
    s = Scene()
    look = LOOKS[zone]
    map_id = s.add("Map", 0, None, None, None, [{"type": "Map", "MapConfig": config}])
    for i, spec in enumerate(levels):
        level(s, map_id, i, spec, zone, look)
    s.objects[0]["components"][0]["_sceneBlobShadowsRenderers"] = s.blob_shadows
    s.write(os.path.join(SCENES, "Map_%s.json" % zone))


if __name__ == "__main__":
    import sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import levels as table
    for zone, config, lv in table.MAPS:
        build_map(zone, config, lv)
