"""The shipped levels. Positions are in the level's own frame: the figure starts at the origin (or on
a start tower of the given height) facing +z; the hoop's ring is 3.05 above its base.

A direct level is laid out from its jump: `direct(angle, tower, base)` places the hoop where the
figure's flight from that start at that angle carries the ball into the ring (see `dunk_distance`)."""
import math

JUMP_SPEED = 15.0   # PlayerConfig.JumpForce
GRAVITY = 9.0       # GameConfig.Gravity
RING_HEIGHT = 3.05  # the ring above the hoop's base
RING_FORWARD = 0.36  # the ring in front of the hoop's base
# Where a trampoline before the hoop throws the figure's centre, from the ring's centre: 0.4 above it
# and 0.95 short of it, as on a direct leap (see `dunk_distance`), so that the ball held out ahead
# meets the ring. Thrown at the ring's centre, the figure comes down through the ring on to the rim
# unless its turn at that moment happens to carry the ball in first (make_maps `dunk_aim`).
DUNK_AIM = (0, 0.4, -0.95)


def launch_point(angle):
    # Where the figure's centre of mass is when the leap leaves the ground (the lean has carried it
    # forward and down a little): measured on the shipped figure.
    return 1.374 - 0.0144 * angle, 0.222 + 0.0178 * angle


def dunk_distance(angle, tower=0.0, base=0.0):
    """Distance from the start to the hoop's base so that the ball goes in: the ball, held up and
    ahead of the stretched figure, meets the ring when the centre of mass comes down through 0.4
    above it, 0.95 short of it."""
    y0, z0 = launch_point(angle)
    y0 += tower
    vy = JUMP_SPEED * math.cos(math.radians(angle))
    vz = JUMP_SPEED * math.sin(math.radians(angle))
    h = base + RING_HEIGHT + 0.4 - y0
    t = (vy + math.sqrt(vy * vy - 2 * GRAVITY * h)) / GRAVITY
    return z0 + vz * t + 0.95 - RING_FORWARD


def direct(key, angle, tower=0.0, base=0.0, medals=(1, 2, 3), nudge=0.0, **extra):
    # `nudge` moves the hoop along the flight: found by playing the level, where the longer flights
    # from high starts come down a little steeper than the model has it.
    d = dict(key=key, angle=angle, medals=medals,
             hoop=(0, base, round(dunk_distance(angle, tower, base) + nudge, 2)),
             start=(0, tower, 0))
    if base > 0:
        hz = d["hoop"][2]
        d.setdefault("mechanics", []).append(("platform", (0, base / 2, hz + 0.6), (3, base, 3)))
    d.update(extra)
    return d


def trampoline_level(key, style="Normal", bounce=19, hoop_z=32.0):
    # The leap comes down on a trampoline, which bounces the figure on to the hoop: a second flight.
    return dict(key=key, angle=28, medals=(1, 2, 3), hoop=(0, 0, hoop_z), start=(0, 0, 0), style=style,
                mechanics=[("trampoline", (0, 0, 21.0), bounce)])


def cannon_level(key, style="Normal", fire=13.5, hoop_z=30.0):
    # The leap ends in a cannon, which turns to the hoop and fires the figure at it.
    return dict(key=key, angle=28, medals=(1, 2, 3), hoop=(0, 0, hoop_z), start=(0, 0, 0), style=style,
                mechanics=[("cannon", (0, 0, 20.5), fire)])


def chain_level(key, style="Normal", fire=13.5):
    # A trampoline bounces the figure into a cannon, which fires it at the hoop: three flights. A
    # harder shot goes up on a higher arc to the same hoop: a longer last flight, with time to come
    # round upright after the curl out of the barrel.
    return dict(key=key, angle=28, medals=(1, 2, 3), hoop=(0, 0, 41.5), start=(0, 0, 0), style=style,
                mechanics=[("trampoline", (0, 0, 21.0), 14), ("cannon", (0, 0, 32.0), fire)])


# A chute that meets the leap's steep descent at about 40 degrees and flattens out towards its exit,
# so the figure keeps its speed on landing instead of stopping at the top; in the slide's own frame.
SLIDE_CHUTE = [[0, 8, 0], [0, 5.5, 3], [0, 3, 7], [0, 1.8, 12], [0, 1.6, 15]]
# The same entry with a longer run-out, which the figure leaves faster.
SLIDE_CHUTE_LONG = [[0, 8, 0], [0, 5.5, 3], [0, 3, 7], [0, 1.8, 13], [0, 1.6, 18]]


def slide_level(key, hoop_z, force, style="Normal", chute=SLIDE_CHUTE):
    # The leap drops into a chute 15 ahead, which carries the figure down and throws it on at the hoop:
    # the exit's long, high arc leaves time for the flips. `force` is the exit speed for that distance.
    return dict(key=key, angle=28, medals=(1, 2, 3), hoop=(0, 0, hoop_z), start=(0, 0, 0), style=style,
                mechanics=[("slide", (0, 0, 15.0), chute, force)])


def smash_level(key, angle=28, tower=0.0, short=1.2, **extra):
    # No hoop: a wall of planks stands where the leap comes down, and bursting it wins the level.
    d = direct(key, angle, tower=tower, **extra)
    d["hoop"] = (0, 0, round(d["hoop"][2] - short, 2))
    d["goal"] = "smash"
    return d


def arc_points(angle, tower, fractions, lift=0.0):
    """Points along the leap's flight at the given fractions of its length (coins strung on it)."""
    y0, z0 = launch_point(angle)
    y0 += tower
    vy = JUMP_SPEED * math.cos(math.radians(angle))
    vz = JUMP_SPEED * math.sin(math.radians(angle))
    h = RING_HEIGHT + 0.4 - y0
    t_end = (vy + math.sqrt(vy * vy - 2 * GRAVITY * h)) / GRAVITY
    pts = []
    for f in fractions:
        t = t_end * f
        pts.append((0, round(y0 + vy * t - GRAVITY * t * t / 2 + lift, 2), round(z0 + vz * t, 2)))
    return pts


def flight_point(spec, fraction):
    """Where the centre of a level's leap is at that fraction of its flight (its start tower counted)."""
    return arc_points(spec["angle"], spec.get("start", (0, 0, 0))[1], (fraction,))[0]


def portal_level(key, angle, tower=0.0, at=0.4, lift=0.0, gap=10.0, base=0.0, nudge=0.0, **extra):
    """The leap flies into a portal `at` along its flight; the partner stands `gap` further on and
    `lift` higher, and the figure comes out of it with the speed it went in with, on to the hoop. An
    exit above the entry lengthens the fall after it: time for more flips."""
    y0, z0 = launch_point(angle)
    y0 += tower
    vy = JUMP_SPEED * math.cos(math.radians(angle))
    vz = JUMP_SPEED * math.sin(math.radians(angle))
    t_end = (vy + math.sqrt(vy * vy - 2 * GRAVITY * (RING_HEIGHT + 0.4 - y0))) / GRAVITY
    t = t_end * at
    entry = (0, round(y0 + vy * t - GRAVITY * t * t / 2, 2), round(z0 + vz * t, 2))
    exit_ = (0, round(entry[1] + lift, 2), round(entry[2] + gap, 2))
    vy_in = vy - GRAVITY * t
    drop = exit_[1] - (base + RING_HEIGHT + 0.4)
    t_out = (vy_in + math.sqrt(vy_in * vy_in + 2 * GRAVITY * drop)) / GRAVITY
    hz = round(exit_[2] + vz * t_out + 0.95 - RING_FORWARD + nudge, 2)
    d = dict(key=key, angle=angle, medals=(1, 2, 3), hoop=(0, base, hz), start=(0, tower, 0),
             mechanics=[("portals", entry, exit_)])
    if base > 0:
        d["mechanics"].insert(0, ("platform", (0, base / 2, hz + 0.6), (3, base, 3)))
    d.update(extra)
    return d


def _thrown_on(d, on, offset, thrower):
    """The level `d` with its goal (and the platform or truck under it) moved `on` further and the
    mechanic `thrower(z)` placed where the leap comes down, `offset` past the old goal (a smash
    wall's spot 1.2 nearer)."""
    d = dict(d)
    hx, hy, hz = d["hoop"]
    short = 1.2 if d.get("goal") == "smash" else 0.0
    d["hoop"] = (hx, hy, round(hz + on, 2))
    moved = []
    for m in d.get("mechanics", []):
        if m[0] in ("platform", "truck") and abs(m[1][2] - (hz + 0.6)) < 0.01:
            m = (m[0], (m[1][0], m[1][1], round(m[1][2] + on, 2)), m[2])
        moved.append(m)
    d["mechanics"] = moved + [thrower(round(hz + short + offset, 2))]
    return d


def bounced(d, bounce=19, on=11.0, shift=0.0):
    """The same level with a trampoline where its leap comes down: it bounces the figure high on to
    the goal, which moves `on` further. The bounce's long, high flight leaves time for the flips that
    a leap from the ground has not (the tucked spin turns about half a turn a second)."""
    return _thrown_on(d, on, shift + 0.4, lambda z: ("trampoline", (0, 0, z), bounce))


def cannoned(d, fire=17, on=9.5, shift=0.0):
    """The same level with a cannon where its leap comes down: it turns to the goal, which moves `on`
    further, and fires the figure at it on a high arc."""
    return _thrown_on(d, on, shift - 0.1, lambda z: ("cannon", (0, 0, z), fire))


def vessel_level(key, vessel="CoasterVessel", model=0, style="Normal", hoop_z=44.0, track=14.0, kind="Railtrack",
                 **extra):
    # The leap comes down in a cart waiting on a track (of the template `kind`); the ride carries the
    # figure to the track's end, where it is thrown on at the hoop.
    d = dict(key=key, angle=28, medals=(1, 2, 3), hoop=(0, 0, hoop_z), start=(0, 0, 0), style=style,
             mechanics=[("vessel", 20.2, track, 1.0, vessel, kind, model)])
    d.update(extra)
    return d


def vessel_portal_level(key, vessel="MinecartVessel", model=2, style="Normal", hoop_z=68.0, track=34.0, entry=28.0,
                        exit_=34.0, height=1.0, **extra):
    # A vessel level whose rail runs into a portal at `entry`: the cart comes out of the partner at
    # `exit_`, on the rail beyond, and rides on to the rail's end, where the figure is thrown at the hoop.
    d = dict(key=key, angle=28, medals=(1, 2, 3), hoop=(0, 0, hoop_z), start=(0, 0, 0), style=style,
             mechanics=[("vesselportal", 20.2, track, height, vessel, model, entry, exit_)])
    d.update(extra)
    return d


def slice_level(key, angle=28, crate=(0, 7.05, 6.1), size=(1.0, 1.0, 0.6), **extra):
    # The figure carries a blade instead of the ball (the level's kind hands it over). A crate stands
    # on a pole under the rising leap, where the blade the tucked figure holds low on its right
    # passes through it: cutting it wins the level. Its place was found by playing the level: early
    # in the tuck the blade's edge hangs about 0.9 below the figure's centre, and the crate's top
    # stays about 0.45 below that centre, clear of the figure itself.
    d = direct(key, angle, **extra)
    d["goal"] = "slice"
    d["mechanic"] = "Chopper"
    d.setdefault("mechanics", []).append(("slicecrate", crate, size))
    return d


def bounced_slice_level(key, angle=28, height=3.5, size=(0.9, 1.2, 2.6), side=0.5, bounce=19, shift=0.0, **extra):
    """The blade level behind a trampoline: the leap comes down on the pad, which bounces the figure
    high and lets it fall past a crate on a pole `height` up where the flight ends, with the bounce's
    flips turned (a crate on the rising leap is met after less than one). The pad aims at the pole's
    line; the crate stands `side` to the right of it, where the blade the tucked figure holds on its
    right sweeps through it at every turn of the spin, and it is long along the flight for the blade
    swung ahead or behind. Found by playing the level: a crate on the line is landed on, and a figure
    lying on it neither wins nor fails; this one it slides off."""
    d = bounced(direct(key, angle, **extra), bounce=bounce, shift=shift)
    d["goal"] = "slice"
    d["mechanic"] = "Chopper"
    hx, hy, hz = d["hoop"]
    d["wall_aim"] = (0, height, 0)
    d["mechanics"] = d["mechanics"] + [("slicecrate", (hx + side, round(hy + height, 2), hz), size)]
    return d


def truck_level(key, angle, tower, bed, **extra):
    # The hoop stands on the bed of a parked truck, higher than a leap from the start reaches on
    # the ground: the leap goes up to it.
    d = direct(key, angle, tower=tower, base=bed, **extra)
    d["mechanics"] = [("truck", (0, bed - 0.03, d["hoop"][2] + 0.6), (6.0, bed - 0.03, 2.8))] + \
        [m for m in d.get("mechanics", []) if m[0] != "platform"]
    return d


def updraft_level(key, base, hoop_z, force, style="Normal", **extra):
    # The hoop stands on a pillar higher than a leap reaches: a column of rising air on the way up to
    # it carries the figure high enough.
    d = dict(key=key, angle=28, medals=(1, 2, 3), hoop=(0, base, hoop_z), start=(0, 0, 0), style=style,
             mechanics=[("platform", (0, base / 2, hoop_z + 0.6), (3, base, 3)),
                        ("updraft", (0, 7, 8.0), (4, 14, 8), force)])
    d.update(extra)
    return d


def with_pieces(d, *pieces, **flags):
    """The level `d` with set pieces placed around its road (pickups, a bonus ring, an arch, traffic:
    see make_maps) and flags on its hoop (`shine`, `crown`); its mechanics and their flight are kept."""
    d = dict(d, **flags)
    d["mechanics"] = list(d.get("mechanics", [])) + list(pieces)
    return d


def round_pillar(d):
    """The level `d` with the block under its hoop turned into a round pillar of the same height and
    top (its collider a ring of boxes round its axis)."""
    d = dict(d)
    d["mechanics"] = [("pillar", m[1], 3.4, m[2][1]) if m[0] == "platform" else m for m in d["mechanics"]]
    return d


def wormhole_level(key, angle=30, tower=0.0, bounce=19, on=11.0, shift=0.0, **extra):
    """A map's last level, which ends through the wormhole: the leap comes down on a trampoline, as on
    a bounced level, and the bounce throws the figure into the portal standing where that level's hoop
    would stand, its middle at the height the figure's centre passes over the ring. The bounce's long
    flight leaves time for the flips before the portal."""
    d = bounced(direct(key, angle, tower=tower, **extra), bounce=bounce, on=on, shift=shift)
    d["goal"] = "wormhole"
    return d


MAPS = [
    ("Tutorial", "MapTutorial", [
        bounced(direct("TUTORIAL_01", 28, tutorial="TutorialLevelConfig"), shift=-0.5),
        bounced(direct("TUTORIAL_02", 26, tutorial="TutorialLevelConfigSecond"), shift=-1.0),
        wormhole_level("TUTORIAL_03", 30),
    ]),
    ("Gym", "MapGym", [
        # Pickups and a bonus ring on the leap, an arch the bounce flies through, the hall's own sound,
        # a courtside advertising hoarding, and a hoop that shines up and a crown over it that pops at the dunk.
        with_pieces(bounced(direct("GYM_01", 28), shift=-0.9),
                    ("star", arc_points(28, 0, (0.3,))[0]), ("star", arc_points(28, 0, (0.7,))[0]),
                    ("bonusring", arc_points(28, 0, (0.5,))[0]), ("finisharch", 29.0),
                    ("hall", (0, 9, 20), (32, 18, 60), "Hall"), ("adsurface", (-7.5, 0, 22.0), 20),
                    shine=True, crown=True),
        cannoned(portal_level("GYM_02", 30, tower=2.0, gap=8.0), fire=19),
        # The pad throws the figure short of the ring, as the bonus levels' pads do: thrown at the ring
        # itself, the bounce's steep fall met the rim and won only on a chance turn (the third attempt,
        # from any history). So too the funfair's pad level, its gem level and the cart levels of the
        # rooftops, the quarry and the funfair. (The quarry's keg level keeps its throw at the ring: the
        # figure's fall through it lights the keg, whose blast is the level.)
        dict(trampoline_level("GYM_03"), dunk_aim=DUNK_AIM),
        slide_level("GYM_04", 53.0, 20),
        cannon_level("GYM_05", fire=17),
        wormhole_level("GYM_06", 30),
    ]),
    ("Harbour", "MapHarbour", [
        # Lorries drive along the quay beyond the hoop.
        with_pieces(bounced(direct("HARBOUR_01", 30, style="Wood")), ("traffic", (0, 0, 40.0), 90, 24, 3)),
        chain_level("HARBOUR_02", style="Wood", fire=17),
        slide_level("HARBOUR_03", 57.0, 18.5, style="Wood", chute=SLIDE_CHUTE_LONG),
        bounced(portal_level("HARBOUR_04", 28, tower=3.0, lift=-3.0, gap=9.0, style="Wood")),
        # A cart along the quay's painted guide line (a track with no rail of its own: the quay carries it).
        vessel_level("HARBOUR_05", vessel="MinecartVessel", model=2, style="Wood", hoop_z=68.0, track=34.0,
                     kind="SplineOnly"),
        wormhole_level("HARBOUR_06", 30, style="Wood"),
    ]),
    ("Rooftops", "MapRooftops", [
        bounced(direct("ROOFTOPS_01", 30, tower=2.0, style="Glass"), shift=-1.0),
        # A bike on a glass skybridge between two roofs (the bridge's riding surface is the track's own).
        vessel_level("ROOFTOPS_02", vessel="BikeVessel", model=3, style="Glass", hoop_z=68.0, track=34.0,
                     kind="SurfaceColliderOnly"),
        bounced(portal_level("ROOFTOPS_03", 30, tower=1.0, lift=6.0, gap=10.0, base=2.5, style="Glass")),
        cannon_level("ROOFTOPS_04", style="Glass", fire=17),
        # A cart whose rail runs off one roof into a portal; it comes out over the next roof, still rolling
        # (its hoop a metre further on than the rail's default, found by playing it for bronze and for gold).
        # The track's end throws the figure short of the ring, as in the quarry's and the funfair's cart levels.
        vessel_portal_level("ROOFTOPS_05", style="Glass", hoop_z=69.0, dunk_aim=DUNK_AIM),
        wormhole_level("ROOFTOPS_06", 30, style="Glass"),
    ]),
    ("Quarry", "MapQuarry", [
        bounced(smash_level("QUARRY_01", 28, wall_aim=(0, 1.5, 0))),
        bounced(direct("QUARRY_02", 30, sign=True, explosive=True,
                       mechanics=[("coins", arc_points(30, 0, (0.3, 0.45, 0.6)))])),
        # A powder keg under the ring, lit by the figure's feet on the way in: its blast lifts the figure.
        dict(trampoline_level("QUARRY_03", style="Wood"),
             mechanics=[("trampoline", (0, 0, 21.0), 19), ("gem", (0, 9.0, 11.0)),
                        ("levelcannon", (-14, 12, 40.0), (0, 90, 0), 0.5, 6), ("keg", (0, 0, 32.0 + RING_FORWARD))]),
        bounced(smash_level("QUARRY_04", 30, tower=3.0, props=True, wall_aim=(0, 1.5, 0)), shift=-1.0),
        vessel_level("QUARRY_05", vessel="MinecartVessel", model=2, style="Wood", hoop_z=68.0, track=34.0,
                     dunk_aim=DUNK_AIM),
        wormhole_level("QUARRY_06", 30, style="Wood"),
    ]),
    ("Funfair", "MapFunfair", [
        # First in the map, so that its crate is in the level that is active when the map loads.
        # The crate carries a charge that throws the stack of boxes beside its pole; beach balls scatter
        # when the level opens. An AI figure takes part (named and dressed from the pool, which keeps
        # its figures away from every road).
        with_pieces(dict(bounced_slice_level("FUNFAIR_01", 28, style="Glass", props=True), charge=3.0),
                    ("balls", (-10, 1.0, 4.0), 4), ("fountain", (-9.6, 1.5, 5.5), (4.2, 3, 4.8)),
                    ("balloons", (-11, 0, 12.0)), ("aistart", (-3.0, 0, 1.0), 20)),
        round_pillar(bounced(updraft_level("FUNFAIR_02", 5.0, 20.5, 10), shift=3.0)),
        dict(trampoline_level("FUNFAIR_03", style="Glass"), props=True,
             mechanics=[("trampoline", (0, 0, 21.0), 19), ("coins", [(0, 9.5, 22.3), (0, 13.5, 23.1)])],
             dunk_aim=DUNK_AIM),
        # A roller-coaster car on its red track, which carries the figure to the hoop (tuned to run as
        # fast as a mine cart, so that the throw off the track flies long enough for gold).
        vessel_level("FUNFAIR_04", vessel="FunfairCoasterVessel", model=0, style="Glass", hoop_z=64.0, track=34.0,
                     kind="Rollercoaster", sign=True, dunk_aim=DUNK_AIM),
        # The gem stands a little early on the leap: at its middle, the gem turning from the attempt's
        # begin shatters into pieces that catch the tucking figure (found by playing the level).
        dict(bounced(direct("FUNFAIR_05", 30, tower=2.0, style="Glass",
               mechanics=[("gem", arc_points(30, 2.0, (0.45,))[0]), ("coins", arc_points(30, 2.0, (0.25, 0.75)))]), shift=-0.5),
             dunk_aim=DUNK_AIM),
        wormhole_level("FUNFAIR_06", 30, style="Glass"),
    ]),
    ("Marina", "MapMarina", [
        dict(slide_level("MARINA_01", 55.0, 20, style="Wood"), props=True),
        dict(trampoline_level("MARINA_02", style="Wood"),
             mechanics=[("trampoline", (0, 0, 20.75), 19), ("gem", (0, 19.5, 26.0))]),
        with_pieces(bounced(dict(smash_level("MARINA_03", 32, tower=2.0, wall_aim=(0, 1.5, 0)),
                                 mechanics=[("water", (12, -1.5, 20.0))])), ("jetski", (12, 1.6, 16.0))),
        bounced(truck_level("MARINA_04", 32, 1.0, 2.5, style="Wood"), shift=3.0),
        bounced(updraft_level("MARINA_05", 5.0, 20.5, 10, style="Wood"), shift=3.0),
        wormhole_level("MARINA_06", 30, style="Wood"),
    ]),
    ("Bonus", "MapBonus", [
        dict(bounced(portal_level("BONUS_01", 28, tower=2.0, gap=12.0, style="Glass", sign=True), on=15.0, shift=-0.75),
             dunk_aim=DUNK_AIM),
        dict(bounced(direct("BONUS_02", 30, tower=2.0, style="Glass", explosive=True, props=True), on=15.0, shift=-0.5),
             dunk_aim=DUNK_AIM),
        dict(bounced(portal_level("BONUS_03", 28, tower=4.0, lift=-4.0, gap=12.0, style="Glass", explosive=True,
                                  props=True), on=15.0, shift=-0.3), dunk_aim=DUNK_AIM),
    ]),
]

# The level beside the wormhole on which the bonus is offered.
WORMHOLE_OFFER = dict(bounced(direct("WORMHOLE_OFFER", 28, style="Glass"), on=15.0, shift=-0.5), dunk_aim=DUNK_AIM)
