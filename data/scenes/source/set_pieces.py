"""Level objects that act on the road besides the mechanics that throw the figure: pickups and a bonus
ring on the leap, a finish arch that bursts as the figure passes, a crown that pops on the hoop, the
hall's sound, traffic, loose balls, a stack a charge throws, a shining hoop, and scenery shown only on
its own level. Each builder writes its objects into the scene `s` under `parent` and returns the id of
the object that acts (the content test finds them by component and level)."""
import scenery as sc

# The figure's layers (CharacterRagdoll, CharacterHands, Character, CharacterThroughHole): its bodies
# move between them in flight.
FIGURE = 3840


def do_action(**fields):
    """A designer's event-action component (SimpleDo3000) with the fields given."""
    c = {"type": "SimpleDo3000", "_layers": FIGURE, "_tags": []}
    c.update(fields)
    return c


def star(s, parent, position, color):
    """A plain pickup on the leap: the figure collects it by touching it, and it shrinks away."""
    sid = s.new_id()
    s.add("Star", parent, position, None, (0.8, 0.8, 0.8),
          [{"type": "SphereCollider", "radius": 0.7, "isTrigger": True},
           {"type": "Collectable"},
           {"type": "MeshFilter", "mesh": "Sphere"},
           {"type": "MeshRenderer", "materials": [{"shader": "Unlit/Color", "color": list(color) + [1]}]},
           do_action(_doType="DoTransform", _doEventType=4, _doTransformType=8, _transformToEffect=sid,
                     _scaleToAdd=[-0.8, -0.8, -0.8], _timeToReachScale=0.25)], oid=sid)
    return sid


def bonus_ring(s, parent, position, look):
    """The level's bonus objective: a ring standing in the leap's flight; flying through it wins it."""
    rid = s.add("BonusRing", parent, position, None, None,
                [{"type": "BoxCollider", "size": [2.4, 2.4, 0.6], "isTrigger": True}, {"type": "LevelBonusTrigger"}])
    for i, (x, y, w, h) in enumerate(((0, 1.3, 2.8, 0.2), (0, -1.3, 2.8, 0.2), (-1.3, 0, 0.2, 2.8), (1.3, 0, 0.2, 2.8))):
        sc.piece(s, "RingBar%d" % i, rid, (x, y, 0), (w, h, 0.2), look["trim"], shader="Unlit/Color")
    return rid


def finish_arch(s, parent, z, look, width=8.0, height=14.0):
    """An arch over the road that the figure's last flight passes through: crossing it sets off the
    finish line's burst of streamers."""
    burst = s.new_id()
    banner = s.new_id()
    aid = s.add("FinishArch", parent, (0, 0, z), None, None,
                [{"type": "FinishLine", "_vfx": burst},
                 {"type": "BoxCollider", "center": [0, height / 2, 0], "size": [width, height, 0.5], "isTrigger": True},
                 do_action(_doType="DoTransform", _doEventType=4, _doTransformType=8, _transformToEffect=banner,
                           _doPunch=True, _scaleToAdd=[0.2, 0.6, 0.2], _timeToReachScale=0.5, _punchVibrato=5,
                           _punchElasticity=1, _particles=burst)], layer="Volume")
    for x in (-width / 2 - 0.3, width / 2 + 0.3):
        sc.piece(s, "ArchPost", aid, (x, height / 2, 0), (0.4, height, 0.4), look["trim"])
    s.add("ArchBanner", aid, (0, height + 0.5, 0), None, (width + 1, 1, 0.3),
          [{"type": "MeshFilter", "mesh": "Cube"},
           {"type": "MeshRenderer", "materials": [{"shader": "Standard", "color": list(look["accent"]) + [1]}]}],
          oid=banner)
    s.add("Streamers", aid, (0, height, 0), None, None,
          [{"type": "ParticleSystem", "id": burst, "playOnAwake": False, "looping": False, "duration": 1,
            "rateOverTime": 0, "bursts": [{"time": 0, "count": 60}], "startSpeed": {"min": 3, "max": 7},
            "startLifetime": {"min": 0.8, "max": 1.6}, "startSize": {"min": 0.1, "max": 0.3},
            "startColor": {"min": list(look["accent"]) + [1], "max": list(look["trim"]) + [1]}}])
    return aid


def crown(s, parent, position, look):
    """A crown over the hoop's board that pops when the ball goes in (the dunk sets it off)."""
    cid = s.new_id()
    s.add("Crown", parent, position, None, None,
          [{"type": "Crown"},
           do_action(_doType="DoTransform", _doEventType=8, _doTransformType=8, _transformToEffect=cid, _doPunch=True,
                     _scaleToAdd=[0.6, 0.6, 0.6], _timeToReachScale=0.6, _punchVibrato=6, _punchElasticity=1)], oid=cid)
    sc.cylinder(s, "CrownBand", cid, (0, 0, 0), 1.2, 0.4, (1.0, 0.8, 0.15))
    for i in range(5):
        sc.piece(s, "CrownPoint%d" % i, cid, ((i - 2) * 0.26, 0.4, 0), (0.14, 0.4, 0.14), (1.0, 0.85, 0.2),
                 rotation=(0, 0, 45))
    return cid


def sound_volume(s, parent, centre, size, snapshot):
    """A region where the mix moves to its own snapshot while the figure is inside (a hall's sound)."""
    return s.add("SoundVolume", parent, centre, None, None,
                 [{"type": "BoxCollider", "size": list(size), "isTrigger": True},
                  {"type": "SoundEffectsVolume", "_audioSnapShot": snapshot, "_transitionTime": 0.3}], layer="Volume")


def traffic(s, parent, position, yaw, lane, cars, look):
    """Cars driving along a lane through `position` (turned `yaw`), one after another, for ever."""
    ids = []
    tid = s.add("Traffic", parent, position, (0, yaw, 0), None,
                [{"type": "RoadTraffic", "_cars": ids, "_laneLength": lane, "_timeBetweenCars": 2.5,
                  "_timeToReachEnd": 9}])
    colours = [look["accent"], look["wall"], (0.9, 0.9, 0.92), (0.2, 0.2, 0.22)]
    sc.piece(s, "Road", tid, (0, 0.005, 0), (5, 0.02, lane * 2 + 8), (0.2, 0.2, 0.22))
    for side in (-1, 1):
        sc.piece(s, "RoadLine", tid, (side * 0.1, 0.02, 0), (0.1, 0.01, lane * 2 + 8), (0.95, 0.9, 0.6))
    for i in range(cars):
        car = sc.group(s, "Car%d" % i, tid, (0, 0.7, 0))
        sc.piece(s, "CarBody", car, (0, 0, 0), (1.8, 0.9, 4), colours[i % 4])
        sc.piece(s, "CarTop", car, (0, 0.75, -0.3), (1.6, 0.6, 2.2), (0.55, 0.75, 0.9))
        ids.append(car)
    return tid


def loose_balls(s, parent, position, count, colors):
    """Beach balls the fair's wind scatters when the level opens: each gets a random shove and spin,
    and goes back where it stood on every reset."""
    ids = []
    x, y, z = position
    # The pit that keeps them off the road.
    for i, (dx, dz, w, d) in enumerate(((-1.8, 1.5, 0.2, 5), (2.6, 1.5, 0.2, 5), (0.4, -1.0, 4.6, 0.2), (0.4, 4.0, 4.6, 0.2))):
        sc.piece(s, "PitWall%d" % i, parent, (x + dx, 0.6, z + dz), (w, 1.2, d), colors[i % len(colors)], collider=True)
    for i in range(count):
        bid = s.add("BeachBall%d" % i, parent, (x + (i % 2) * 1.2, y + i * 0.9, z + i * 1.1), None, (0.9, 0.9, 0.9),
                    [{"type": "Rigidbody", "mass": 0.3, "drag": 0.4},
                     {"type": "SphereCollider", "radius": 0.5},
                     {"type": "RandomForce"}, {"type": "Resetter"},
                     {"type": "MeshFilter", "mesh": "Sphere"},
                     {"type": "MeshRenderer", "materials": [{"shader": "Standard", "color": list(colors[i % len(colors)]) + [1]}]}])
        ids.append(bid)
    return ids


def ball_fountain(s, parent, position, size):
    """A jet of air in the ball pit that blows the balls out from its foot (a radial force)."""
    vid = s.add("BallFountain", parent, position, None, None,
                [{"type": "BoxCollider", "size": list(size), "isTrigger": True},
                 {"type": "PhysicsVolume", "_spaceMode": "World", "_physicsMode": "RadialForce", "_forceSpeed": 4}],
                layer="Volume")
    volume = s.objects[-1]["components"][1]
    volume["_radialCentre"] = s.add("FountainFoot", vid, (0, -size[1] / 2, 0))
    return vid


BALLOON_SPEED = 1.2  # the balloons' speed cap inside their column


def balloons(s, parent, position, colors):
    """A leaning column of still air where balloons float: gravity is off inside, a gentle lift along
    the column's own up (local space) carries them and their speed is capped; out of its top they
    sink back in."""
    x, y, z = position
    vid = s.add("BalloonColumn", parent, (x, y + 4, z), (0, 0, 12), None,
                [{"type": "BoxCollider", "size": [3, 8, 3], "isTrigger": True},
                 {"type": "PhysicsVolume", "_spaceMode": "Local", "_physicsMode": "LinearForce",
                  "_forceDirection": [0, 0.6, 0], "_turnOffGravity": True, "_useMaxExitSpeed": True,
                  "_maxExitSpeed": BALLOON_SPEED}], layer="Volume")
    sc.cylinder(s, "BalloonStand", parent, (x, 0.2, z), 3, 0.4, colors[0])
    for i in range(3):
        b = s.add("Balloon%d" % i, parent, (x - 0.8 + i * 0.8, y + 0.9, z + (i % 2) * 0.6), None, (0.7, 0.85, 0.7),
                  [{"type": "Rigidbody", "mass": 0.05, "drag": 0.5},
                   {"type": "SphereCollider", "radius": 0.5}, {"type": "Resetter"},
                   {"type": "MeshFilter", "mesh": "Sphere"},
                   {"type": "MeshRenderer", "materials": [{"shader": "Standard", "color": list(colors[i % len(colors)]) + [1]}]}])
        sc.piece(s, "BalloonString", b, (0, -0.9, 0), (0.03, 0.9, 0.03), (0.9, 0.9, 0.9))
    return vid


STACK_LAYER = "TransparentFX"  # the stack's own layer: the charge throws it and nothing of the figure
STACK_MASK = 2


def stack(s, parent, position, look, rows=3):
    """Loose boxes stacked beside a charge that throws them; each goes back on every reset."""
    x, y, z = position
    ids = []
    for r in range(rows):
        for c in range(rows - r):
            bid = s.add("StackBox%d_%d" % (r, c), parent, (x, y + 0.45 + r * 0.9, z - (rows - r - 1) * 0.5 + c * 1.0),
                        None, (0.9, 0.9, 0.9),
                        [{"type": "Rigidbody", "mass": 1.0},
                         {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Resetter"},
                         {"type": "MeshFilter", "mesh": "Cube"},
                         {"type": "MeshRenderer", "materials": [{"shader": "Standard",
                                                                 "color": list(look["accent"] if (r + c) % 2 else look["trim"]) + [1]}]}],
                        layer=STACK_LAYER)
            ids.append(bid)
    return ids


def charge(burst_id):
    """The charge on a crate: cutting the crate sets it off, throwing the stack beside it."""
    return {"type": "ExplosiveSliceable", "_explosionRadius": 5, "_explosionForce": 6, "_angularForce": 3,
            "_yVelocityIncrease": 3, "_layersToHit": STACK_MASK, "_tagsToIgnore": ["Player"],
            "_explosionParticles": burst_id}


def cylinder_pillar(s, parent, position, diameter, height, color):
    """A round pillar whose collider is built from boxes around its axis when its map loads."""
    pid = s.add("RoundPillar", parent, position, None, None,
                [{"type": "CylinderColliderBuilder", "radius": diameter / 2, "height": height, "boxCount": 8,
                  "direction": "YAxis"}])
    sc.cylinder(s, "PillarBody", pid, (0, 0, 0), diameter, height, color)
    return pid


def level_pennants(s, map_id, level_ids, look):
    """Each level's own pennants hanging from the hall's trusses (as many as its place in the map),
    shown only while that level is played: scenery under an optional-environment control."""
    env = s.add("Environment", map_id, None, None, None, [{"type": "OptionalEnvironment"}])
    members = []
    ctl = s.add("OptionalScenery", env, None, None, None,
                [{"type": "OptionalEnvironmentControl", "_optionalLevelMembers": members}])
    colours = [look["accent"], (0.85, 0.2, 0.2), look["trim"], (1.0, 0.75, 0.1)]
    for i, lid in enumerate(level_ids):
        # Levels stand 60 apart along x (make_maps `level`).
        h = sc.group(s, "Pennants%d" % (i + 1), ctl, (i * 60.0, 0, 0))
        for k in range(i + 1):
            sc.piece(s, "Pennant%d" % k, h, (-13 + k * 4, 18.5, 12 + (k % 2) * 6), (1.6, 2.6, 0.08), colours[(i + k) % 4])
        members.append({"Level": lid, "LevelOptionalObjects": [h]})
    return ctl


def powder_keg(s, parent, position, look):
    """A keg of blasting powder under the hoop's ring: the figure's feet, swinging low over it as the
    bounce brings the figure in, light it, and the blast lifts the figure on into the ring and throws
    the crates stacked beside it. Its fuse re-arms, and the crates go back, on every reset."""
    x, y, z = position
    burst = s.new_id()
    kid = s.add("PowderKeg", parent, position, None, None,
                [{"type": "BoxCollider", "center": [0, 0.7, 0], "size": [2.4, 1.4, 2.4], "isTrigger": True},
                 {"type": "Explosive", "_explosionRadius": 6, "_explosionForce": 7, "_angularForce": 3,
                  "_yVelocityIncrease": 4, "_explosionCenterOffset": [0, 0.5, 0], "_layersToHit": FIGURE | STACK_MASK,
                  "_explosionParticles": burst},
                 {"type": "ExplosiveTrigger", "_layersToTrigger": FIGURE}], layer="Volume")
    sc.cylinder(s, "KegBody", kid, (0, 0.45, 0), 0.9, 0.9, (0.55, 0.3, 0.15))
    for h in (0.15, 0.75):
        sc.cylinder(s, "KegHoop", kid, (0, h, 0), 0.95, 0.08, look["trim"])
    s.add("KegBlast", kid, (0, 0.8, 0), None, None,
          [{"type": "ParticleSystem", "id": burst, "playOnAwake": False, "looping": False, "duration": 0.6,
            "rateOverTime": 0, "bursts": [{"time": 0, "count": 50}], "startSpeed": {"min": 4, "max": 9},
            "startLifetime": {"min": 0.4, "max": 1.0}, "startSize": {"min": 0.2, "max": 0.5},
            "startColor": {"min": [1.0, 0.55, 0.1, 1], "max": [1.0, 0.9, 0.4, 1]}}])
    stack(s, parent, (x - 2.6, y, z + 0.6), look)
    return kid


def ad_surface(s, parent, position, yaw, look, width=6.0, height=2.2, lift=4.0):
    """An advertising hoarding beside the road: two posts and a back board carrying one in-game ad
    surface per network, of which the remote configuration shows one and backfills with the next (the
    camera-measured board, the texture-streamed one with hold-to-click, the screen-measured one and the
    immersive display ad sized 16:5). The figure never meets it: its boards have no colliders but the
    screen-measured one's, on a layer the figure does not touch."""
    ids = {}
    sid = s.new_id()
    s.add("AdHoarding", parent, position, (0, yaw, 0), None,
          [{"type": "BLIGAdPlacementWithRemoteConfig"}], oid=sid)
    for x in (-width / 2 + 0.3, width / 2 - 0.3):
        sc.piece(s, "HoardingPost", sid, (x, lift / 2, 0.15), (0.25, lift, 0.25), look["trim"])
    sc.piece(s, "HoardingBack", sid, (0, lift + height / 2, 0.12), (width + 0.3, height + 0.3, 0.1), look["trim"])
    board = (0, lift + height / 2, 0)

    def face(name, color, comps):
        # The board the network fills: a quad facing the road (a quad's front is its -z).
        return s.add(name, sid, board, None, (width, height, 1),
                     comps + [{"type": "MeshFilter", "mesh": "Quad"},
                              {"type": "MeshRenderer", "materials": [{"shader": "Unlit/Color", "color": list(color) + [1]}]}])

    ids["advertyPlacement"] = face("AdvertyBoard", (0.2, 0.75, 0.95), [{"type": "BLAdvertyPlacement"}])
    ids["anzuPlacement"] = face("AnzuBoard", (0.95, 0.45, 0.2),
                                [{"type": "AnzuAd"}, {"type": "BLAnzuPlacement"}, {"type": "AnzuAnimatedTexture"},
                                 {"type": "BLAnzuClickablePlacement", "clickDuration": 1.0}])
    ids["gadsmePlacement"] = face("GadsmeBoard", (0.35, 0.85, 0.45),
                                  [{"type": "BoxCollider", "size": [1, 1, 0.05], "isTrigger": True},
                                   {"type": "GadsmePlacement", "adId": "hoarding"}])
    # The immersive ad is drawn by its network where the designer's stand-in was (which collapses).
    # The network's board is 1 high at the placement's x scale, its width the 16:5 aspect's.
    ids["googleNativePlacement"] = s.add("ImmersiveBoard", sid, board, None, (width / 3.2, width / 3.2, 1),
                                         [{"type": "BLGoogleImmersiveAdSizer3D", "AdAspectRatio": "Ratio_16x5"},
                                          {"type": "BLGoogleImmersiveAd3DPlacement", "KeepAcrossScenes": False,
                                           "Material": {"shader": "Unlit/Color", "color": list(look["accent"]) + [1]}}])
    for o in s.objects:
        if o["id"] == sid:
            o["components"][0].update(ids)
    return sid
