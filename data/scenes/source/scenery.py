"""Each map's place around the road: the set dressing of a level, built from the engine's primitives.

The road runs along +z at x = 0 from the start to the hoop; flights stay within a few metres of it and
rise to about 15 m. Scenery keeps clear of that corridor (|x| >= 7.5 above the ground) and within
28 m of the level's line, as the next level stands 60 m along x. Everything here is built through
`piece` (one primitive) and `group` (an empty parent), so that a flag every piece of scenery carries
is set in one place.
"""
import math


def piece(s, name, parent, position, scale, color, mesh="Cube", rotation=None, collider=False, shader="Standard"):
    """One piece of scenery: a primitive in one colour, which nothing collides with unless asked."""
    comps = []
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    comps += [{"type": "MeshFilter", "mesh": mesh},
              {"type": "MeshRenderer", "materials": [{"shader": shader, "color": list(color) + [1]}]}]
    return s.add(name, parent, position, rotation, scale, comps)


def group(s, name, parent, position=None, rotation=None, components=None):
    """An empty parent for pieces that stand or turn together."""
    return s.add(name, parent, position, rotation, None, components)


def cylinder(s, name, parent, position, diameter, height, color, rotation=None, shader="Standard"):
    # The engine's cylinder is 2 high and 1 across.
    return piece(s, name, parent, position, (diameter, height / 2, diameter), color, "Cylinder", rotation,
                 shader=shader)


def lamp(s, name, parent, position, size, color=(1.0, 0.95, 0.75)):
    # A light that reads as lit whatever the sun does.
    return piece(s, name, parent, position, size, color, "Sphere", shader="Unlit/Color")


def dust(s, parent, position, color, rate=6, radius=6):
    """A slow drift of motes (dust, sparks): a looping particle system."""
    s.add("Dust", parent, position, None, None,
          [{"type": "ParticleSystem", "playOnAwake": True, "looping": True, "duration": 4, "rateOverTime": rate,
            "startSpeed": {"min": 0.2, "max": 0.8}, "startLifetime": {"min": 3, "max": 5},
            "startSize": {"min": 0.1, "max": 0.35}, "shape": "Sphere", "radius": radius,
            "startColor": {"min": list(color) + [0.5], "max": list(color) + [0.9]}}])


def sky(s, p, z1, upper, horizon):
    """The map's own sky beyond the level's end: an upper colour over a band of haze at the horizon,
    unlit, near enough that the distance fog tints it rather than hides it."""
    piece(s, "Sky", p, (0, 45, z1 + 36), (120, 70, 1), upper, shader="Unlit/Color")
    piece(s, "SkyHorizon", p, (0, 4, z1 + 35), (120, 12, 1), horizon, shader="Unlit/Color")


# ---------------------------------------------------------------------------------------------------
def gym(s, p, look, z0, z1):
    """Indoors: a sprung court between tall walls, stands of seats on the left, roof trusses with
    hanging lamps, a scoreboard over the far end."""
    mid, span = (z0 + z1) / 2, z1 - z0
    wall, pad, seat = look["wall"], look["accent"], (0.85, 0.2, 0.2)
    # The two long walls and their padding; the far wall closes the hall.
    piece(s, "HallWallLeft", p, (-16, 11, mid), (1, 22, span + 16), wall)
    piece(s, "HallWallRight", p, (16, 11, mid), (1, 22, span + 16), wall)
    piece(s, "HallPadRight", p, (15.4, 1, mid), (0.2, 2, span + 14), pad)
    piece(s, "HallEnd", p, (0, 11, z1 + 8), (34, 22, 1), wall)
    piece(s, "HallEndPad", p, (0, 1, z1 + 7.4), (32, 2, 0.2), pad)
    for i in range(int(span / 10) + 1):
        # High windows along the walls.
        for x in (-15.4, 15.4):
            piece(s, "HallWindow%d" % i, p, (x, 16, z0 + 4 + i * 10), (0.1, 3, 6), (0.75, 0.88, 1.0), shader="Unlit/Color")
    for i in range(4):
        piece(s, "Banner%d" % i, p, (-12 + i * 8, 15, z1 + 7.4), (3, 4, 0.1), [pad, (0.85, 0.2, 0.2), look["trim"], pad][i])
    # Stands: rising rows of seats along the left wall.
    for r in range(5):
        piece(s, "StandStep%d" % r, p, (-9 - r * 1.4, 0.5 + r * 0.9, mid), (1.4, 1 + r * 1.8, span), (0.35, 0.35, 0.4))
        piece(s, "StandSeats%d" % r, p, (-9.2 - r * 1.4, 1.2 + r * 1.8, mid), (0.6, 0.4, span - 1),
              seat if r % 2 else look["accent"])
    # Roof trusses across the hall, each with a lamp under it.
    n = int(span / 8) + 1
    for i in range(n):
        z = z0 + 2 + i * 8
        piece(s, "Truss%d" % i, p, (0, 21, z), (32, 0.6, 0.5), (0.3, 0.3, 0.32))
        piece(s, "TrussBrace%d" % i, p, (0, 20, z), (32, 0.2, 0.2), (0.3, 0.3, 0.32))
        lamp(s, "HallLamp%d" % i, p, (-4 + (i % 2) * 8, 19.6, z), (1.6, 0.5, 1.6))
    # The roof above the trusses, seen only from below.
    piece(s, "HallRoof", p, (0, 22.5, mid), (3.4, 1, (span + 16) / 10), (0.22, 0.22, 0.26), "Plane", rotation=(180, 0, 0))
    piece(s, "Scoreboard", p, (0, 9, z1 + 7.3), (7, 3.4, 0.3), (0.1, 0.1, 0.12))
    piece(s, "ScoreboardHome", p, (-1.7, 9, z1 + 7.1), (2.4, 1.8, 0.05), (1.0, 0.55, 0.1), shader="Unlit/Color")
    piece(s, "ScoreboardAway", p, (1.7, 9, z1 + 7.1), (2.4, 1.8, 0.05), (0.2, 0.8, 1.0), shader="Unlit/Color")
    # The centre circle and the key painted on the court.
    cylinder(s, "CentreCircle", p, (0, 0.015, mid), 5, 0.01, look["trim"])
    cylinder(s, "CentreSpot", p, (0, 0.02, mid), 4.6, 0.01, look["court"])


def harbour(s, p, look, z0, z1, seed):
    """A quay: the harbour's water on the left behind a dark quay wall with bollards, gantry cranes
    over the water's edge and a freighter moored along it; stacks of containers on the right and
    across the far end of the quay."""
    mid, span = (z0 + z1) / 2, z1 - z0
    water = look["water"]
    sky(s, p, z1, (0.62, 0.7, 0.78), (0.82, 0.85, 0.86))
    piece(s, "Harbour", p, (-3, -1.2, mid + 20), (5, 1, (span + 80) / 10), water, "Plane")
    piece(s, "QuayWall", p, (-7.2, -0.7, mid), (0.4, 1.4, span), (0.25, 0.25, 0.28))
    for i in range(int(span / 5) + 1):
        cylinder(s, "Bollard%d" % i, p, (-6.6, 0.3, z0 + 2 + i * 5), 0.35, 0.6, (0.15, 0.15, 0.15))
    colours = [(0.75, 0.2, 0.15), (0.15, 0.35, 0.65), (0.9, 0.6, 0.1), (0.2, 0.55, 0.3), (0.85, 0.85, 0.85)]
    k = seed
    z = z0 + 2
    while z < z1 - 2:
        stack = 1 + (k * 7) % 3
        for h in range(stack):
            piece(s, "Container", p, (10 + (k % 2) * 3, 1.3 + h * 2.6, z), (2.4, 2.6, 6), colours[(k + h) % 5])
        k += 1
        z += 6.5
    # Containers stacked across the far end of the quay.
    for i in range(6):
        for h in range(1 + (i + seed) % 3):
            piece(s, "EndContainer", p, (-5 + i * 6.2, 1.3 + h * 2.6, z1 + 6 + (i % 2) * 2.6), (6, 2.6, 2.4),
                  colours[(i + h + seed) % 5])
    # Gantry cranes: legs on the quay and out in the water, a boom reaching over the harbour.
    for i, zc in enumerate((z0 + span * 0.35, z1 + 2)):
        c = group(s, "Crane%d" % i, p, (-13, 0, zc))
        for lx in (-5, 5):
            for lz in (-2, 2):
                piece(s, "CraneLeg", c, (lx, 8, lz), (0.6, 16, 0.6), look["trim"])
        piece(s, "CraneBeam", c, (0, 16, 0), (14, 1, 5), look["trim"])
        piece(s, "CraneBoom", c, (-3, 17.5, 0), (22, 0.6, 1.2), look["trim"])
        piece(s, "CraneCab", c, (2, 15, 0), (2, 1.5, 2), (0.2, 0.2, 0.22))
        piece(s, "CraneCable", c, (-9, 12, 0), (0.08, 11, 0.08), (0.1, 0.1, 0.1))
        piece(s, "CraneLoad", c, (-9, 6, 0), (2.4, 2.6, 6), colours[(i + seed) % 5])
    # A freighter moored along the quay, and a tug further out.
    length = min(span, 44)
    b = group(s, "Freighter", p, (-22, -1, mid))
    piece(s, "Hull", b, (0, 1.2, 0), (7, 3, length), (0.15, 0.2, 0.3))
    piece(s, "HullStripe", b, (0, 0.1, 0), (7.05, 0.5, length), (0.7, 0.15, 0.12))
    piece(s, "Bridge", b, (0, 4.5, -length / 2 + 4), (5, 4, 4), (0.92, 0.92, 0.9))
    piece(s, "Funnel", b, (0, 7.5, -length / 2 + 4), (1.4, 2.5, 1.4), (0.85, 0.5, 0.1))
    for i in range(3):
        piece(s, "Deckload%d" % i, b, (0, 3.9, -4 + i * 6.5), (5, 2.6, 6), colours[(i + seed + 2) % 5])
    t = group(s, "Tug", p, (-16, -1, z1 + 14), components=[
        {"type": "SinRotate", "_waveSpeed": 0.8, "_waveHeight": 0.15, "_rotationMultiplier": 3}])
    piece(s, "TugHull", t, (0, 0.6, 0), (2.5, 1.2, 6), (0.8, 0.2, 0.15))
    piece(s, "TugCabin", t, (0, 1.8, 0.8), (1.8, 1.2, 2), (0.95, 0.95, 0.9))


def rooftops(s, p, look, z0, z1, seed):
    """Roofs at height: the road is a flat roof with a parapet, the neighbours' roofs stand lower and
    higher across gaps to the street far below, with water towers, vents and antennas on top."""
    mid, span = (z0 + z1) / 2, z1 - z0
    # The building under the road, falling away to the street.
    piece(s, "BuildingBelow", p, (0, -20.5, mid), (14, 40, span), look["wall"])
    for i in range(int(span / 6)):
        piece(s, "WindowRow%d" % i, p, (-7.02, -3 - (i % 6) * 3.2, z0 + 2 + i * 6), (0.05, 1.6, 2.4),
              (0.95, 0.85, 0.55) if (i + seed) % 3 else (0.2, 0.25, 0.35))
    piece(s, "Street", p, (0, -40.5, mid), (56, 1, span + 40), (0.2, 0.2, 0.22))
    piece(s, "ParapetLeft", p, (-7.1, 0.3, mid), (0.3, 0.6, span), look["trim"])
    piece(s, "ParapetRight", p, (7.1, 0.3, mid), (0.3, 0.6, span), look["trim"])
    # Neighbours across the gaps: their roofs at other heights.
    roofs = [(-15, -4), (-24, 5), (15, -7), (24, 2)]
    k = seed
    for x, top in roofs:
        z = z0 - 4
        while z < z1:
            length = 9 + (k * 5) % 6
            h = top + ((k * 3) % 5) - 2
            piece(s, "Neighbour", p, (x, (h - 40) / 2, z + length / 2), (7, h + 40, length - 1.5),
                  [look["wall"], (0.55, 0.5, 0.5), (0.45, 0.5, 0.6)][k % 3])
            if k % 2 == 0:
                tower = group(s, "WaterTower", p, (x, h, z + length / 2))
                for k in range(2):
                    # The legs' frame: two crossed lattices under the tank.
                    piece(s, "TowerFrame", tower, (0, 1.2, 0), (1.8, 2.4, 0.12), (0.3, 0.25, 0.2), rotation=(0, 45 + 90 * k, 0))
                cylinder(s, "Tank", tower, (0, 3.6, 0), 2.6, 2.6, (0.55, 0.38, 0.25))
                cylinder(s, "TankRoof", tower, (0, 5.1, 0), 2.8, 0.4, (0.35, 0.25, 0.2))
            else:
                piece(s, "Vent", p, (x - 1.5, h + 0.5, z + 2), (1.2, 1, 1.2), (0.7, 0.7, 0.72))
                cylinder(s, "VentPipe", p, (x + 1.5, h + 0.8, z + 4), 0.5, 1.6, (0.6, 0.6, 0.62))
                piece(s, "Antenna", p, (x, h + 3, z + length - 3), (0.1, 6, 0.1), (0.2, 0.2, 0.2))
                lamp(s, "AntennaLight", p, (x, h + 6.1, z + length - 3), (0.3, 0.3, 0.3), (1.0, 0.2, 0.15))
            k += 1
            z += length
    # The city's towers on the skyline beyond.
    sky(s, p, z1, (0.98, 0.72, 0.52), (0.55, 0.6, 0.82))
    for i in range(9):
        h = 14 + ((i * 7 + seed * 3) % 5) * 6
        piece(s, "SkylineTower%d" % i, p, (-28 + i * 7, (h - 40) / 2, z1 + 22 + (i % 3) * 6), (5.5, h + 40, 5.5),
              [(0.42, 0.44, 0.52), (0.5, 0.48, 0.5), (0.36, 0.38, 0.45)][i % 3])
        if i % 2:
            lamp(s, "TowerBeacon%d" % i, p, (-28 + i * 7, h + 0.4, z1 + 22 + (i % 3) * 6), (0.5, 0.5, 0.5), (1.0, 0.2, 0.15))
    # On the road's own roof: vents and a stair hut by the parapet, out of the flights' way.
    piece(s, "StairHut", p, (-5.8, 1.4, z0 + 3), (2, 2.8, 3), (0.6, 0.55, 0.5))
    for i in range(int(span / 9) + 1):
        piece(s, "RoofVent%d" % i, p, (5.9, 0.4, z0 + 5 + i * 9), (0.9, 0.8, 0.9), (0.75, 0.75, 0.78))


def quarry(s, p, look, z0, z1, seed):
    """A pit: rock terraces stepping up on both sides, a rail line with ore carts along the left
    bench, a conveyor and a crusher, and dust hanging in the air."""
    mid, span = (z0 + z1) / 2, z1 - z0
    rock = look["rock"]
    shades = [rock, tuple(c * 0.85 for c in rock), tuple(min(1, c * 1.12) for c in rock)]
    for side in (-1, 1):
        for step in range(4):
            x = side * (9 + step * 4.5)
            h = 2 + step * 4 + (1 if side > 0 else 0)
            piece(s, "Terrace", p, (x, h / 2, mid), (4.5, h, span + 12), shades[(step + seed) % 3])
            # Boulders and a broken edge along each bench.
            for j in range(3):
                piece(s, "Boulder", p, (x - side * 1.2, h + 0.5, z0 + 4 + j * span / 3 + step * 2),
                      (1.6, 1.2, 1.8), shades[(j + step) % 3], rotation=(0, 25 * j + 10 * step, 8 * j))
    # The rail line on the first bench on the left, with its sleepers and ore carts.
    bench = 2 + 0
    for rx in (-9.6, -8.4):
        piece(s, "Rail", p, (rx, bench + 0.1, mid), (0.1, 0.15, span + 10), (0.35, 0.3, 0.28))
    for i in range(int(span / 3)):
        piece(s, "Sleeper", p, (-9, bench + 0.03, z0 + i * 3), (1.8, 0.08, 0.4), (0.4, 0.28, 0.18))
    for i in range(3):
        cart = group(s, "OreCart%d" % i, p, (-9, bench + 0.75, z0 + 6 + i * 3.4 + seed))
        piece(s, "CartBody", cart, (0, 0, 0), (1.5, 1, 2.6), (0.45, 0.42, 0.4))
        piece(s, "CartOre", cart, (0, 0.45, 0), (1.3, 0.3, 2.3), (0.3, 0.27, 0.25))
        for wz in (-0.8, 0.8):
            cylinder(s, "CartWheels", cart, (0, -0.45, wz), 0.7, 1.6, (0.15, 0.15, 0.15), rotation=(0, 0, 90))
    sky(s, p, z1, (0.92, 0.8, 0.6), (0.7, 0.72, 0.78))
    for step in range(4):
        piece(s, "PitEnd", p, (0, 3 + step * 4, z1 + 8 + step * 5), (60, 6 + step * 8, 5), shades[(step + 1) % 3])
    piece(s, "Conveyor", p, (-14, 8, z1 - 8), (1.2, 0.3, 14), look["trim"], rotation=(-25, 0, 0))
    for i in range(3):
        piece(s, "ConveyorLeg%d" % i, p, (-14, 3 + i * 2, z1 - 13 + i * 5), (0.3, 6 + i * 4, 0.3), look["trim"])
    piece(s, "Crusher", p, (-14, 14, z1 - 1), (4, 4, 4), look["accent"])
    piece(s, "CrusherHopper", p, (-14, 16.5, z1 - 1), (5, 1, 5), (0.3, 0.27, 0.24), rotation=(0, 45, 0))
    dust(s, p, (0, 6, mid), (0.85, 0.72, 0.55), rate=8, radius=10)


def funfair(s, p, look, z0, z1, seed):
    """The fair at dusk: a big wheel on the skyline, striped tents, a turning carousel, a helter-skelter
    and strings of lights along the midway; stripes painted on the ground."""
    mid, span = (z0 + z1) / 2, z1 - z0
    wall, accent, trim = look["wall"], look["accent"], look["trim"]
    # The big wheel, turning: a rim of spokes, gondolas and lamps.
    sky(s, p, z1, (0.3, 0.16, 0.42), (0.98, 0.55, 0.35))
    wheel = s.add("Wheel", p, (6, 12, z1 + 14), (0, 90, 0), (1, 1, 1),
                  [{"type": "SinRotate", "_waveSpeed": 0.4, "_waveHeight": 0.0, "_rotationMultiplier": 6}])
    for i in range(8):
        a = math.radians(i * 45)
        piece(s, "Spoke%d" % i, wheel, (0, 4.5 * math.sin(a), 4.5 * math.cos(a)), (0.2, 9, 0.2), trim, rotation=(i * 45, 0, 0))
        piece(s, "Gondola%d" % i, wheel, (0, 9 * math.sin(a), 9 * math.cos(a)), (1.2, 1.4, 1.4), accent if i % 2 else wall)
        lamp(s, "RimLamp%d" % i, wheel, (0, 9 * math.sin(a + 0.39), 9 * math.cos(a + 0.39)), (0.5, 0.5, 0.5), trim)
    cylinder(s, "WheelHub", wheel, (0, 0, 0), 1.2, 1.2, trim, rotation=(0, 0, 90))
    for lz in (-3, 3):
        piece(s, "WheelStand", p, (6 + lz, 6, z1 + 14), (0.5, 13, 0.5), (0.8, 0.8, 0.85), rotation=(0, 0, -lz * 4))
    # Striped tents: a ring of coloured panels under a peaked roof.
    for i in range(int(span / 12) + 1):
        x, z = (-11 if i % 2 else 11), z0 + 5 + i * 12
        tent = group(s, "Tent%d" % i, p, (x, 0, z))
        for k in range(8):
            piece(s, "Stripe%d" % k, tent, (2.2 * math.cos(math.radians(k * 45)), 1.5, 2.2 * math.sin(math.radians(k * 45))),
                  (1.9, 3, 0.15), wall if k % 2 else trim, rotation=(0, 90 - k * 45, 0))
        piece(s, "TentRoof", tent, (0, 3.6, 0), (3.4, 3.4, 3.4), wall, rotation=(45, 0, 45))
        piece(s, "TentFlag", tent, (0, 6.5, 0), (0.6, 0.4, 0.05), accent)
    # A carousel, turning.
    car = s.add("Carousel", p, (-14, 0, mid), None, None,
                [{"type": "SinRotate", "_waveSpeed": 0.6, "_waveHeight": 0.0, "_rotationMultiplier": 30}])
    cylinder(s, "CarouselBase", car, (0, 0.3, 0), 7, 0.6, trim)
    cylinder(s, "CarouselRoof", car, (0, 4.2, 0), 7.5, 0.5, wall)
    cylinder(s, "CarouselCrown", car, (0, 4.9, 0), 3, 1, accent)
    for k in range(6):
        a = math.radians(k * 60)
        piece(s, "Pole%d" % k, car, (3 * math.cos(a), 2.2, 3 * math.sin(a)), (0.12, 3.6, 0.12), (0.9, 0.8, 0.3))
        piece(s, "Horse%d" % k, car, (3 * math.cos(a), 1.6 + 0.3 * (k % 2), 3 * math.sin(a)), (0.4, 0.7, 1.1),
              (1, 1, 1) if k % 2 else accent, rotation=(0, -k * 60, 0))
    # A helter-skelter: a tapering tower.
    for k in range(4):
        cylinder(s, "Skelter%d" % k, p, (-20, 1.5 + k * 3, z1 - 8), 4 - k * 0.8, 3, wall if k % 2 else trim)
    cylinder(s, "SkelterTop", p, (-20, 13.5, z1 - 8), 0.8, 1.5, accent)
    # Strings of lights along the midway on both sides.
    for side in (-1, 1):
        for i in range(int(span / 4)):
            lamp(s, "Bulb", p, (side * 8, 5.5 - 0.4 * math.sin(math.pi * (i % 3) / 3), z0 + i * 4), (0.35, 0.35, 0.35),
                 [trim, accent, wall][i % 3])
        for i in range(int(span / 10) + 1):
            piece(s, "LightPost", p, (side * 8, 2.8, z0 + i * 10), (0.15, 5.6, 0.15), (0.25, 0.2, 0.3))
    # Stripes across the midway's ground.
    for i in range(int(span / 4)):
        piece(s, "GroundStripe%d" % i, p, (0, 0.012, z0 + 2 + i * 4), (13.8, 0.01, 2), accent if i % 2 else wall)


def marina(s, p, look, z0, z1, seed):
    """Piers over open water: the road is a plank pier on posts, boats moored at the fingers on both
    sides, the lighthouse on its breakwater and open sea to the horizon."""
    mid, span = (z0 + z1) / 2, z1 - z0
    water = look["water"]
    piece(s, "OpenWater", p, (0, -1.4, mid + 30), (5.6, 1, (span + 140) / 10), water, "Plane")
    for i in range(int(span / 6) + 1):
        for x in (-6.5, 6.5):
            cylinder(s, "PierPost", p, (x, -1.2, z0 + i * 6), 0.4, 1.6, (0.35, 0.25, 0.18))
    for i in range(int(span / 4)):
        piece(s, "PlankSeam%d" % i, p, (0, 0.012, z0 + 1 + i * 4), (13.8, 0.01, 0.1), (0.45, 0.35, 0.25))
    # Finger piers with boats moored at them.
    colours = [(0.95, 0.95, 0.95), (0.1, 0.3, 0.6), (0.85, 0.3, 0.2), (0.95, 0.85, 0.4)]
    k = seed
    for side in (-1, 1):
        for i in range(int(span / 14) + 1):
            z = z0 + 4 + i * 14 + side * 3
            piece(s, "Finger", p, (side * 11, -0.3, z), (8, 0.3, 1.4), look["ground"])
            boat = group(s, "Boat", p, (side * 11, -1.1, z + 3.5), components=[
                {"type": "SinRotate", "_waveSpeed": 0.7 + 0.1 * (k % 3), "_waveHeight": 0.12, "_rotationMultiplier": 2}])
            piece(s, "BoatHull", boat, (0, 0.4, 0), (7, 1.1, 2.4), colours[k % 4])
            piece(s, "BoatBow", boat, (side * 3.9, 0.4, 0), (1.7, 1.1, 1.7), colours[k % 4], rotation=(0, 45, 0))
            piece(s, "BoatCabin", boat, (-side * 0.8, 1.3, 0), (2.4, 0.8, 1.8), (0.92, 0.92, 0.9))
            if k % 2 == 0:
                piece(s, "Mast", boat, (side * 0.8, 5, 0), (0.12, 9, 0.12), (0.85, 0.85, 0.85))
                piece(s, "Sail", boat, (side * 1.9, 4.5, 0), (2.2, 6.5, 0.05), (0.98, 0.97, 0.93))
            k += 1
    # A breakwater out to a lighthouse.
    sky(s, p, z1, (0.45, 0.72, 0.96), (0.8, 0.9, 0.98))
    piece(s, "Breakwater", p, (-20, -0.6, z1 + 4), (4, 1.4, 24), (0.5, 0.48, 0.45))
    lh = group(s, "Lighthouse", p, (-20, 0, z1 + 14))
    for k2 in range(4):
        cylinder(s, "LighthouseBand%d" % k2, lh, (0, 1.6 + k2 * 3.2, 0), 2.4 - k2 * 0.2, 3.2,
                 look["wall"] if k2 % 2 == 0 else look["trim"])
    cylinder(s, "LighthouseLamp", lh, (0, 14, 0), 1.4, 1.2, (1.0, 0.95, 0.6), shader="Unlit/Color")
    cylinder(s, "LighthouseCap", lh, (0, 15, 0), 1.9, 0.8, look["trim"])
    for i in range(3):
        # Buoys bobbing on the swell.
        s.add("Buoy%d" % i, p, (-16 + i * 1.5, -1.2, z0 + 8 + i * 10), None, (0.8, 0.8, 0.8),
              [{"type": "SinRotate", "_waveSpeed": 1.5 + 0.3 * i, "_waveHeight": 0.25, "_rotationMultiplier": 12},
               {"type": "MeshFilter", "mesh": "Sphere"},
               {"type": "MeshRenderer", "materials": [{"shader": "Standard", "color": list(look["trim"]) + [1]}]}])


PLACES = {"Gym": gym, "Harbour": harbour, "Rooftops": rooftops, "Quarry": quarry, "Funfair": funfair, "Marina": marina}


def place(s, parent, zone, look, z0, z1, seed):
    """The map's own place around the level's road; False when the map has none of its own."""
    build = PLACES.get(zone)
    if not build:
        return False
    if zone == "Gym":
        build(s, parent, look, z0, z1)
    else:
        build(s, parent, look, z0, z1, seed)
    return True
