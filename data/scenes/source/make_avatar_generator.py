#!/usr/bin/env python3
"""Writes the avatar portrait scene (data/scenes/AvatarGenerator.json): the portrait generator with its
camera and, under a stage shown only while a portrait is taken, its lights and the place the player's
character stands. The camera clears to transparent: the avatar display's coloured ground shows behind
the figure.

Run from anywhere: python3 data/scenes/source/make_avatar_generator.py
"""
import os

from scene_writer import ROOT, Scene

# Far below every map, where no level's objects reach the camera's 40 units.
STAGE_Y = -600.0
CHARACTER_LAYER = 10


def main():
    s = Scene()
    root = s.add("AvatarGenerator", position=[0, STAGE_Y, 0])
    stage = s.add("Stage", root, active=False)
    # The figure stands facing the camera, which sits on the +Z side at the polar angle of 70 degrees.
    holder = s.add("CharacterHolder", stage, rotation=[0, 200, 0])
    s.add("KeyLight", stage, rotation=[30, 200, 0],
          components=[{"type": "Light", "color": [1, 0.96, 0.9, 1], "intensity": 1.25}])
    s.add("FillLight", stage, rotation=[10, 110, 0],
          components=[{"type": "Light", "color": [0.75, 0.82, 1, 1], "intensity": 0.45}])
    camera = s.new_id()
    s.add("AvatarCamera", root, position=[0, 0, 17.5], oid=camera,
          components=[{"type": "Camera", "id": camera * 1000, "fieldOfView": 5, "nearClipPlane": 5,
                       "farClipPlane": 40, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 0],
                       "cullingMask": 1 << CHARACTER_LAYER},
                      {"type": "AvatarGeneratorCamera", "id": camera * 1000 + 1, "_camera": camera * 1000}])
    o = [x for x in s.objects if x["id"] == root][0]
    o["components"] = [{"type": "AvatarGenerator", "_holder": stage, "_characterHolder": holder,
                        "_avatarCamera": camera * 1000 + 1, "_renderTextureWidth": 256, "_renderTextureHeight": 256}]
    s.write(os.path.join(ROOT, "data", "scenes", "AvatarGenerator.json"))


if __name__ == "__main__":
    main()
