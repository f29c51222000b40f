/*
 * Declares the pad that other mechanics ask, through ITrampolineHandoff, whether it can bounce,
 * whether a pose is accepted, and which velocity and axis follow. The queries leave the pad
 * unchanged; Bounce is the call that starts the cooldown they read. The serialized settings come
 * first among the fields, followed by the state of the running attempt and the model pose kept for
 * restoring.
 */
#pragma once
#include <optional>

#include "character/MechanicHandoffs.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace vb

namespace Pellow {

class GameConfig;
class LevelTarget;

// A pad that throws a landing figure on towards the next aim point of the level by the redirect rule,
// or refuses a landing in a bad pose (the figure then dies on it).
class Trampoline : public vb::Component, public ITrampolineHandoff {
public:
    // In seconds. ReadyForBounce needs strictly more than this, so a contact exactly 0.2 seconds
    // after a bounce is still too early.
    static constexpr float cBounceCooldown = 0.2f;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- ITrampolineHandoff ----
    bool ReadyForBounce() const override { return TimeSinceLastBounce() > cBounceCooldown; }
    void Bounce() override;
    bool PelvisAtCorrectTrampolineAngle(const vb::Vector3& pelvisHeadDirection,
                                        const PlayerConfig& config) const override;
    InjuryType GetInjuryType(const vb::Transform* pelvis) const override;
    // The direction scaled by the bounce force, so a changed force alters the speed as well as
    // being an input to the redirect rule.
    vb::Vector3 GetBounceVelocity(const std::optional<vb::Vector3>& landingPosition) const override {
        return GetBounceDirection(landingPosition, false) * _bounceForce;
    }
    vb::Vector3 GetNewAxis(const std::optional<vb::Vector3>& landingPosition) const override;
    LevelTarget* GetLevelTarget() const override { return _levelTarget.get(); }

    // An empty landing position is allowed and is handed on to the redirect rule as it is.
    vb::Vector3 GetBounceDirection(const std::optional<vb::Vector3>& landingPosition, bool debugMode) const;
    // The pelvis-angle test against an explicit pelvis right direction (the player's figure's).
    bool PelvisAngleAccepted(const vb::Vector3& pelvisHeadDirection, const vb::Vector3& pelvisRight,
                             const PlayerConfig& config, bool easyTrampolines) const;
    // Takes effect from the next query, since directions are computed on demand and not stored.
    void ChangeBounceVelocity(float newAngle, float newForce) {
        _customAngle = newAngle;
        _bounceForce = newForce;
    }
    void OnReset();

    float BounceForce() const { return _bounceForce; }
    float CustomAngle() const { return _customAngle; }
    vb::Transform* CenterPoint() const { return _centerPoint.get(); }
    vb::GameObject* Model() const { return _model.get(); }
    int NumberOfBouncesOnAttempt() const { return _numberOfBouncesOnAttempt; }
    float TimeSinceLastBounce() const;
    void SetLevelTarget(LevelTarget* target) { _levelTarget = target; }

private:
    float _customAngle = 0;
    vb::Ref<vb::GameObject> _model;
    float _bounceForce = 15.0f;
    vb::Ref<vb::ParticleSystem> _bounceParticles;
    bool _overideTweenValues = false;
    // This and the time below are used only while _overideTweenValues is true.
    vb::Vector3 _scaleOveride{0.2f, 0.2f, 0.2f};
    float _timeOveride = 0.2f;
    vb::Ref<vb::Transform> _centerPoint;
    vb::Ref<LevelTarget> _levelTarget;

    int _numberOfBouncesOnAttempt = 0;
    // Held as a double because a float near 100000 seconds moves in steps of about 0.008, coarse
    // beside a 0.2 second cooldown.
    double _timeOfLastBounce = 0;
    GameConfig* _gameConfig = nullptr;
    // The model's pose as Awake found it, which Bounce returns to before each new punch.
    vb::Vector3 _initialModelLocalPosition;
    vb::Quaternion _initialModelLocalRotaion;
    vb::Vector3 _initialModelScale = vb::Vector3::one();
    ResetSubscription _reset;
};

}  // namespace Pellow
