/*
 * Steering only stores a sideways target; the physics step eases two values towards it, one for
 * the facing and one for the sideways motion, and builds the velocity from them. Contact with
 * spline triggers turns the forward and right axes which that step uses.
 */
#include "character/CharacterMovementSpline.h"

#include "character/Character.h"
#include "character/ILevelSplineTrigger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/config/PlayerConfig.h"

namespace Pellow {

VB_COMPONENT(CharacterMovementSpline);

void CharacterMovementSpline::MoveInDirection(const vb::Vector2& d) {
    bool alive = _character && _character->Alive();
    _leftRightMovementTarget = alive && _playerConfig ? d.x * _playerConfig->SplineLeftRightSpeed : 0.0f;
}

void CharacterMovementSpline::FixedUpdate() {
    if (!InPlay()) {
        IdleStep();
        return;
    }
    if (!_rigidBody || !_playerConfig) return;
    const PlayerConfig& pc = *_playerConfig;
    float dt = vb::Time::fixedDeltaTime();
    // The easing steps are taken as the tuning gives them: with easing x step below 1 they overshoot.
    _leftRightMovementFacing += (_leftRightMovementTarget - _leftRightMovementFacing) / (pc.TurningEasing * dt);
    // An easing of 100 with a step of 0.02 s divides the gap by 2, so half of it is closed in each
    // step.
    _leftRightMovement += (_leftRightMovementTarget - _leftRightMovement) / (pc.LeftRightEasing * dt);
    _desiredForward = {_forward.x + _leftRightMovementFacing * _right.x * pc.TurningAmount, 0,
                       _forward.z + _leftRightMovementFacing * _right.z * pc.TurningAmount};
    // At a step of 0.02 s the factor is 1, and the sideways speed equals the eased value.
    float side = _leftRightMovement * dt / 0.02f;
    _rigidBody->SetVelocity({_forward.x * pc.PlayerSpeed * dt + _right.x * side, _rigidBody->velocity().y,
                             _forward.z * pc.PlayerSpeed * dt + _right.z * side});
    PositionDamping(pc.PositionDamping);
}

void CharacterMovementSpline::OnTriggerStay(vb::Collider* other) {
    if (!other || other->gameObject()->tag() != "LevelSpline") return;
    vb::Rigidbody* body = other->attachedRigidbody();
    // The trigger script is looked up on the rigidbody's object when there is one, so a collider
    // on a child object also finds it.
    vb::GameObject* owner = body ? body->gameObject() : other->gameObject();
    auto* trigger = owner->GetComponent<ILevelSplineTrigger>();
    if (!trigger) return;
    float t = trigger->ProjectFraction(transform()->position());
    vb::Vector3 f = trigger->ForwardAt(t);
    // Closes a fifth of the gap per contact step, so a bend turns the figure gradually, while the
    // right axis is taken over at once.
    _forward += (f - _forward) * 0.2f;
    _right = trigger->RightAt(t);
    _activeLevelSpline = trigger->LevelSpline();
}

}  // namespace Pellow
