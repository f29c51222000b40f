/*
 * Scriptable fakes for the interfaces through which the figure meets trampolines, cannons, hoops,
 * portals, vessels and collectables. A test sets public fields to choose the answers, lets the
 * figure act, then reads the counters and stored arguments. Most answers ignore the arguments
 * passed in, and the fakes do not move the figure or clear their own records, so a test that runs
 * several attempts must compare against earlier counts or reset the fields itself.
 */
#pragma once
#include <optional>
#include <string>

#include "character/HeldProp.h"
#include "character/IVesselRide.h"
#include "character/MechanicHandoffs.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Plane.h"

namespace Pellow::test {

// Small stand-ins for the level's mechanics, each recording what the figure asked of it.

class FakeTrampoline : public vb::Component, public ITrampolineHandoff {
public:
    // By default the trampoline accepts every landing. A refused or injuring one needs ready or
    // angleOk set to false first.
    bool ready = true;
    bool angleOk = true;
    InjuryType injury = InjuryType::Legs;
    vb::Vector3 bounce{0, 12, 4};
    vb::Vector3 axis{1, 0, 0};
    // Null until a test sets it. The fake only hands the pointer out and never deletes it.
    LevelTarget* target = nullptr;
    int bounces = 0;
    bool ReadyForBounce() const override { return ready; }
    // Leaves ready as it was, so a further contact finds the trampoline ready again unless the
    // test changes it.
    void Bounce() override { ++bounces; }
    bool PelvisAtCorrectTrampolineAngle(const vb::Vector3&, const PlayerConfig&) const override { return angleOk; }
    InjuryType GetInjuryType(const vb::Transform*) const override { return injury; }
    // The same velocity comes back whether or not a vector is passed, so a test knows the bounce
    // in advance.
    vb::Vector3 GetBounceVelocity(const std::optional<vb::Vector3>&) const override { return bounce; }
    vb::Vector3 GetNewAxis(const std::optional<vb::Vector3>&) const override { return axis; }
    LevelTarget* GetLevelTarget() const override { return target; }
};

class FakeCannon : public vb::Component, public ICannonHandoff {
public:
    CannonMode mode = CannonMode::CannonBall;
    float force = 20;
    // Independent of the barrel: turning the barrel's transform does not change where the cannon
    // says it fires.
    vb::Vector3 fireDirection{0, 1, 0};
    // Seat and barrel are null until a test supplies them, so set those the figure will use before
    // it enters.
    vb::Transform* seat = nullptr;
    vb::Transform* barrel = nullptr;
    LevelTarget* target = nullptr;
    bool angleOk = true;
    InjuryType injury = InjuryType::Head;
    // Here ready counts CharacterReady calls, unlike the trampoline's flag of the same name.
    int ready = 0;
    int fired = 0;
    void CharacterReady() override { ++ready; }
    // Only counts the shot; any launch seen in a test comes from the figure's own code.
    void Fire() override { ++fired; }
    CannonMode CannonFireMode() const override { return mode; }
    float FireForce() const override { return force; }
    vb::Transform* CharacterPoint() const override { return seat; }
    vb::Transform* BarrelPivot() const override { return barrel; }
    // Read from this component's transform, so placing the game object places the cannon.
    vb::Vector3 CannonPosition() const override { return transform()->position(); }
    LevelTarget* GetLevelTarget() const override { return target; }
    vb::Vector3 GetFireDirection() const override { return fireDirection; }
    bool PelvisAtCorrectCannonAngle(const vb::Transform*, const PlayerConfig&) const override { return angleOk; }
    InjuryType GetInjuryType(const vb::Transform*) const override { return injury; }
};

class FakeHoop : public vb::Component, public IDunkHoop {
public:
    // A fixed point that does not follow the transform. Moving the hoop means changing this field.
    vb::Vector3 center{0, 4.5f, 1};
    bool landFromHoop = true;
    int dunks = 0;
    HeldProp* lastBall = nullptr;
    vb::Vector3 HoopCenter() const override { return center; }
    vb::Transform* HandPointCenter() const override { return nullptr; }
    // The grab points lie 0.2 to either side in x and 0.2 back in z, for the default center (-0.2,
    // 4.5, 0.8) and (0.2, 4.5, 0.8). The argument is ignored, so they do not turn with the figure.
    vb::Vector3 GetLeftHandGrabPosition(const vb::Vector3&) const override { return center + vb::Vector3{-0.2f, 0, -0.2f}; }
    vb::Vector3 GetRightHandGrabPosition(const vb::Vector3&) const override { return center + vb::Vector3{0.2f, 0, -0.2f}; }
    void BallDunked(HeldProp* ball) override {
        ++dunks;
        // Holds the latest ball only and does not keep it alive.
        lastBall = ball;
    }
    bool LandFromHoop() const override { return landFromHoop; }
};

class FakeWormhole : public vb::Component, public IWormholeEntry {
public:
    int entered = 0;
    void CharacterEntererdWormhole(Character*) override { ++entered; }
};

class FakePortal : public vb::Component, public IPortalPassage {
public:
    LevelTarget* target = nullptr;
    // Links one way. For passage in both directions each portal must be given the other.
    IPortalPassage* linked = nullptr;
    // The plane through the origin facing +z, whatever the transform says.
    vb::Plane plane{vb::Vector3{0, 0, 1}, 0.0f};
    // Not tied to the wormhole pointer below, so a test has to set the two to agree.
    bool insideWormhole = false;
    IWormholeEntry* wormhole = nullptr;
    LevelTarget* GetLevelTarget() const override { return target; }
    IPortalPassage* LinkedPortal() const override { return linked; }
    vb::Plane PortalPlane() const override { return plane; }
    bool IsInsideWormhole() const override { return insideWormhole; }
    IWormholeEntry* Wormhole() const override { return wormhole; }
};

// Approach and ride are one object, so what happens during the ride can be read from the same fake
// that was approached.
class FakeVessel : public vb::Component, public IVesselApproach, public IVesselRide {
public:
    bool detached = false;
    int attached = 0;
    vb::Vector3 jumped;
    vb::Vector3 PelvisAttachmentPoint() const override { return transform()->position(); }
    IVesselRide* Ride() override { return this; }
    // Neither Attach nor Jump changes this flag; the test decides when the vessel counts as
    // detached.
    bool Detached() const override { return detached; }
    void Jump(const vb::Vector3& velocity) override { jumped = velocity; }
    void Attach(HumanoidOutfit*) override { ++attached; }
    vb::Vector3 AnimationAttachmentPosition() const override { return transform()->position(); }
    vb::Quaternion PelvisAttachmentRotation() const override { return vb::Quaternion::identity(); }
    std::string AnimationClip() const override { return "Crouch"; }
    float AnimationTransitionSpeed() const override { return 0.2f; }
};

class FakeCollectable : public vb::Component, public ICollectable {
public:
    bool collected = false;
    bool Collected() const override { return collected; }
    // Sets the flag that Collected reports, so later contacts see it as taken. Repeated calls
    // leave no trace.
    void Collect() override { collected = true; }
};

}  // namespace Pellow::test
