"""Writes a scene's objects: plain objects, blocks and prefabs written out in full with their ids
renumbered, then the scene file. The map writers (make_maps.py, make_test_scene.py) build on it."""
import copy
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
PREFABS = os.path.join(ROOT, "data", "prefabs")

# Integer component fields of the prefabs that are values, not references to other objects.
VALUE_FIELDS = {"mass", "rateOverTime", "duration", "_customAngle", "_bounceForce", "_cannonFireMode",
                "_fireForce", "_slideExitForce", "_poleCount", "_slideMeshCount", "_triggerColliderCount",
                "_triggerRadius", "count", "time", "direction", "height", "radius"}


# Component fields that list references to other objects of the prefab.
REF_LISTS = {"_fragments", "_letters", "_smashableShards", "_rigidbodiesToUnfreeze", "_cars", "_tires", "_models",
             "_cannonLevelTargets", "_levelTargets"}


def load_prefab(name):
    with open(os.path.join(PREFABS, name + ".json")) as f:
        return json.load(f)["objects"]


def mat(color, shader="Standard"):
    return {"type": "MeshRenderer", "materials": [{"shader": shader, "color": list(color) + [1]}]}


def place(o, position=None, rotation=None, scale=None):
    """Sets the object's placement fields that are given, rounded as the scene files keep them."""
    for key, value in (("position", position), ("rotation", rotation), ("scale", scale)):
        if value is not None:
            o[key] = [round(v, 4) for v in value]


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
        place(o, position, rotation, scale)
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

    # Components that leave a piece where it was built; anything else may move, turn or change it.
    STILL = {"MeshFilter", "MeshRenderer", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}

    def mark_static(self, first):
        """Marks the renderers written since object `first` static (merged into few draws at load),
        but for those on an object that may move or change, and what hangs from it."""
        moving = set()
        for o in self.objects[first:]:
            comps = o.get("components", [])
            if o.get("parent") in moving or any(c["type"] not in self.STILL for c in comps):
                moving.add(o["id"])
                continue
            for c in comps:
                if c["type"] == "MeshRenderer":
                    c["static"] = True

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
            if key in REF_LISTS and isinstance(value, list):
                return [remap.get(v, v) for v in value]
            return value

        overrides = overrides or {}
        root = objs[0]["id"]
        for o in objs:
            o["id"] = remap[o["id"]]
            if o.get("parent"):
                o["parent"] = remap[o["parent"]]
            else:
                o["parent"] = parent
                place(o, position, rotation)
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
