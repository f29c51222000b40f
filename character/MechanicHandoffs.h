#pragma once
#include <optional>

#include "character/CannonMode.h"
#include "character/IHoopGrabPoints.h"
#include "character/InjuryType.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"

namespace vb {
class Transform;
}

namespace Pellow {

class Character;
class HeldProp;
class LevelTarget;
class PlayerConfig;

// What the figure asks of the level's mechanics when one of them takes it over. The figure's side of
// each hand-off lives in Character and CharacterCollider; the mechanics implement these interfaces,
// so the figure never depends on a mechanic's class and tests can hand it small fakes. A component
// implementing one of them is found on a contacted collider's object (or its parents) by a
// dynamic_cast over that object's components. The implementing class must be a component: the figure
// keeps weak handles to the mechanics it is handed to.

// A trampoline: accepts a landing, bounces the figure towards its next target.
class ITrampolineHandoff {
public:
    virtual ~ITrampolineHandoff() = default;
    virtual bool ReadyForBounce() const = 0;
    // The feedback and bookkeeping of one bounce.
    virtual void Bounce() = 0;
    // `pelvisHeadDirection` = pelvis position minus head position.
    virtual bool PelvisAtCorrectTrampolineAngle(const vb::Vector3& pelvisHeadDirection,
                                                const PlayerConfig& config) const = 0;
    virtual InjuryType GetInjuryType(const vb::Transform* pelvis) const = 0;
    virtual vb::Vector3 GetBounceVelocity(const std::optional<vb::Vector3>& landingPosition) const = 0;
    virtual vb::Vector3 GetNewAxis(const std::optional<vb::Vector3>& landingPosition) const = 0;
    virtual LevelTarget* GetLevelTarget() const = 0;
};

// A cannon: seats the figure, aims, and fires it.
class ICannonHandoff {
public:
    virtual ~ICannonHandoff() = default;
    // The figure has entered: start aiming.
    virtual void CharacterReady() = 0;
    // The figure is fired: effects, stop aiming.
    virtual void Fire() = 0;
    virtual CannonMode CannonFireMode() const = 0;
    virtual float FireForce() const = 0;
    // Where the seated figure's pelvis is held.
    virtual vb::Transform* CharacterPoint() const = 0;
    // The barrel's pivot: the seated figure faces along its up vector, its axis along its forward.
    virtual vb::Transform* BarrelPivot() const = 0;
    virtual vb::Vector3 CannonPosition() const = 0;
    virtual LevelTarget* GetLevelTarget() const = 0;
    virtual vb::Vector3 GetFireDirection() const = 0;
    virtual bool PelvisAtCorrectCannonAngle(const vb::Transform* pelvis, const PlayerConfig& config) const = 0;
    virtual InjuryType GetInjuryType(const vb::Transform* pelvis) const = 0;
};

// A basketball hoop as the dunking figure sees it (the grab points come from IHoopGrabPoints).
class IDunkHoop : public IHoopGrabPoints {
public:
    // The ball has gone in: the hoop's effects and bend, once per attempt.
    virtual void BallDunked(HeldProp* ball) = 0;
    // False keeps the figure hanging on the rim until the attempt is reset.
    virtual bool LandFromHoop() const = 0;
};

class IWormholeEntry {
public:
    virtual ~IWormholeEntry() = default;
    virtual void CharacterEntererdWormhole(Character* character) = 0;
};

// A portal the figure travels through.
class IPortalPassage {
public:
    virtual ~IPortalPassage() = default;
    virtual LevelTarget* GetLevelTarget() const = 0;
    virtual IPortalPassage* LinkedPortal() const = 0;
    // The portal's plane (unit normal and distance).
    virtual vb::Plane PortalPlane() const = 0;
    virtual bool IsInsideWormhole() const = 0;
    virtual IWormholeEntry* Wormhole() const = 0;
};

// A ridden vessel as the approaching figure sees it (the ride itself is IVesselRide).
class IVesselApproach {
public:
    virtual ~IVesselApproach() = default;
    virtual vb::Vector3 PelvisAttachmentPoint() const = 0;
    virtual class IVesselRide* Ride() = 0;
};

// A pickup the figure collects by touching it (once).
class ICollectable {
public:
    virtual ~ICollectable() = default;
    virtual bool Collected() const = 0;
    virtual void Collect() = 0;
};

}  // namespace Pellow
