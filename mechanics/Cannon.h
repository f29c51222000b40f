#pragma once
#include <utility>
#include <vector>

#include "character/MechanicHandoffs.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class ParticleSystem;
class Transform;
}  // namespace vb

namespace Pellow {

class CannonConfig;

// Catches the figure, holds it in its barrel while the barrel swings between its aim targets in turn,
// and fires it when the player acts: a ballistic shot aimed by the aim assist (CannonBall), a straight
// shot without gravity (Bullet), or not at all (None).
class Cannon : public vb::Component, public ICannonHandoff {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // ---- ICannonHandoff ----
    void CharacterReady() override;
    void Fire() override;
    CannonMode CannonFireMode() const override { return _cannonFireMode; }
    float FireForce() const override { return _fireForce; }
    vb::Transform* CharacterPoint() const override;
    vb::Transform* BarrelPivot() const override { return _barrelPivot.get(); }
    vb::Vector3 CannonPosition() const override;
    LevelTarget* GetLevelTarget() const override { return _levelTarget.get(); }
    vb::Vector3 GetFireDirection() const override;
    bool PelvisAtCorrectCannonAngle(const vb::Transform* pelvis, const PlayerConfig& config) const override;
    InjuryType GetInjuryType(const vb::Transform* pelvis) const override;

    vb::Vector3 GetFireVelocity() const { return GetFireDirection() * _fireForce; }
    vb::Vector3 GetNewAxis() const;
    // The velocity a Bullet shot leaves with: straight at the own target's next target, no gravity.
    vb::Vector3 GetBulletVelocity() const;
    // Barrel pivot position plus the configured offset turned into the barrel's frame.
    vb::Vector3 CharacterPointPosition() const;
    vb::Plane Plane() const;
    bool CurrentTargetHasTargetTransform() const;
    // (base rotation, barrel rotation) looking along `direction`; a zero direction keeps both as they are.
    std::pair<vb::Quaternion, vb::Quaternion> GetCannonRotationFromDirection(const vb::Vector3& direction) const;
    // The angle in degrees between two rotations, 0 when they (nearly) agree.
    static float AngleBetween(const vb::Quaternion& a, const vb::Quaternion& b);
    void RotateCannon();
    void OnReset();

    // Reported at load: a cannon without its own target or without aim targets never aims.
    bool IsInert() const { return _inert; }
    bool IsAiming() const { return vb::IsRunning(_rotateCannonRoutine); }
    int CannonTargetIndex() const { return _cannonTargetIndex; }
    const std::vector<vb::Ref<LevelTarget>>& CannonLevelTargets() const { return _cannonLevelTargets; }
    void SetCannonLevelTargets(std::vector<LevelTarget*> targets);
    void SetCannonFireMode(CannonMode mode) { _cannonFireMode = mode; }
    vb::Transform* BasePivot() const { return _basePivot.get(); }
    vb::Transform* CannonModel() const { return _cannonModel.get(); }
    bool IsSideOnCannonSection() const { return _isSideOnCannonSection; }

private:
    // A turn of one pivot towards a world rotation, advanced in the physics step.
    struct Turn {
        bool active = false;
        vb::Quaternion from, to;
        float duration = 0, elapsed = 0;
        vb::Ease ease = vb::Ease::Unset;
    };
    vb::Routine RotateCannonRoutine();
    void StartTurn(Turn& turn, vb::Transform* pivot, const vb::Quaternion& to, float duration, vb::Ease ease);
    void Advance(Turn& turn, vb::Transform* pivot, float dt);
    void PunchModel();
    LevelTarget* AimedTarget() const;

    CannonMode _cannonFireMode = CannonMode::CannonBall;
    float _customAngle = 0;
    float _fireForce = 20.0f;
    std::vector<vb::Ref<LevelTarget>> _cannonLevelTargets;
    vb::Ref<vb::ParticleSystem> _fireParticles;
    vb::Ref<vb::Transform> _firePoint;
    vb::Ref<LevelTarget> _levelTarget;
    vb::Ref<vb::Transform> _cannonModel;
    vb::Ref<vb::Transform> _barrelPivot;
    vb::Ref<vb::Transform> _basePivot;
    bool _alignWithEntryTrajectory = true;
    bool _isSideOnCannonSection = false;

    bool _inert = false;
    bool _shouldRotate = false;
    int _cannonTargetIndex = 0;
    vb::RoutineHandle _rotateCannonRoutine;
    vb::Vector3 _initialBarrelLocalPosition;
    vb::Quaternion _initialBarrelLocalRotation;
    vb::Vector3 _initialModelScale = vb::Vector3::one();
    Turn _baseTurn, _barrelTurn;
    float _punch = 1;  // the model punch's value; the model's scale follows it
    vb::Ref<vb::Transform> _characterPoint;
    CannonConfig* _cannonConfig = nullptr;
    ResetSubscription _reset;
};

}  // namespace Pellow
