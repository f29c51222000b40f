#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class Collider;
class Rigidbody;
class Transform;
}  // namespace vb

namespace Pellow {

class HumanoidOutfit;
class PlayerConfig;

enum class PhysicsMode { None = 0, LinearForce = 1, RadialForce = 2 };
VB_ENUM_NAMES(PhysicsMode, {PhysicsMode::None, "None"}, {PhysicsMode::LinearForce, "LinearForce"},
              {PhysicsMode::RadialForce, "RadialForce"})
enum class SpaceMode { Local = 0, World = 1 };
VB_ENUM_NAMES(SpaceMode, {SpaceMode::Local, "Local"}, {SpaceMode::World, "World"})

// A trigger region that acts on what passes through it: a steady push (wind, current), a push away
// from a centre, weightlessness, damping and a speed cap. The player's ragdoll counts as one unit,
// entering with its pelvis; any other loose body counts by itself. Tagged "WaterVolume" it is also
// the water that vessels float on.
class PhysicsVolume : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter(vb::Collider* other) override { OnTriggerStay(other); }
    void OnTriggerStay(vb::Collider* other) override;
    void OnTriggerExit(vb::Collider* other) override;

    bool IsInCharacterLayerMask(const vb::GameObject* object) const;
    void OnReset();
    bool IsWater() const { return _isWater; }

    const std::vector<vb::Ref<HumanoidOutfit>>& TrackedCharacters() const { return _trackedCharacters; }
    const std::vector<vb::Ref<vb::Rigidbody>>& TrackedRigidbodies() const { return _trackedRigidbodies; }

    // Designer values, for tests and tools.
    void SetSpaceMode(SpaceMode mode) { _spaceMode = mode; }
    void SetPhysicsMode(PhysicsMode mode) { _physicsMode = mode; }
    void SetForceDirection(const vb::Vector3& force) { _forceDirection = force; }
    void SetRadialCentre(vb::Transform* centre) { _radialCentre = centre; }
    void SetForceSpeed(float speed) { _forceSpeed = speed; }
    void SetTurnOffGravity(bool off) { _turnOffGravity = off; }
    void SetAddDamping(bool on) { _addDamping = on; }
    void SetPositionDamping(const vb::Vector3& damping) { _positionDamping = damping; }
    void SetUseMaxExitSpeed(bool on) { _useMaxExitSpeed = on; }
    void SetMaxExitSpeed(float speed) { _maxExitSpeed = speed; }
    // The linear force in world terms (the local axes scaled in Local space).
    vb::Vector3 WorldLinearForce() const;

private:
    // The rig whose pelvis `body` is, when it is the player's figure's pelvis.
    HumanoidOutfit* PlayerRigOfPelvis(const vb::Rigidbody* body) const;
    // The force, damping and cap effects on one body.
    void ApplyEffects(vb::Rigidbody* body) const;

    SpaceMode _spaceMode = SpaceMode::Local;
    PhysicsMode _physicsMode = PhysicsMode::None;
    vb::Vector3 _forceDirection;
    vb::Ref<vb::Transform> _radialCentre;
    float _forceSpeed = 5.0f;
    bool _turnOffGravity = false;
    bool _addDamping = false;
    vb::Vector3 _positionDamping{0.1f, 0.1f, 0.1f};
    bool _isWater = false;
    bool _useMaxExitSpeed = false;
    float _maxExitSpeed = 200.0f;
    std::vector<vb::Ref<HumanoidOutfit>> _trackedCharacters;
    std::vector<vb::Ref<vb::Rigidbody>> _trackedRigidbodies;
    PlayerConfig* _playerConfig = nullptr;
    ResetSubscription _reset;
};

}  // namespace Pellow
