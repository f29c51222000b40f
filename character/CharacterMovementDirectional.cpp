/*
 * Steering sets the body's ground velocity at once, and each physics step in play then turns the
 * forward axis to the actual motion and damps it.
 */
#include "character/CharacterMovementDirectional.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/config/PlayerConfig.h"

namespace Pellow {

VB_COMPONENT(CharacterMovementDirectional);

void CharacterMovementDirectional::MoveInDirection(const vb::Vector2& d) {
    if (d.x * d.x + d.y * d.y < 1e-10f || !_rigidBody || !_playerConfig) return;
    _desiredForward = vb::Vector3(d.x, 0, d.y).normalized();
    float step = _playerConfig->PlayerSpeed * vb::Time::fixedDeltaTime();
    // The raw input scales the speed, so half a push gives half the speed. The vertical speed is
    // kept, which leaves falling alone.
    _rigidBody->SetVelocity({d.x * step, _rigidBody->velocity().y, d.y * step});
}

void CharacterMovementDirectional::FixedUpdate() {
    if (!InPlay()) {
        IdleStep();
        return;
    }
    if (!_rigidBody || !_playerConfig) return;
    vb::Vector3 v = _rigidBody->velocity();
    // A body at rest keeps its last forward axis.
    if (v.sqrMagnitude() > 0) _forward = v.normalized();
    PositionDamping(_playerConfig->PositionDamping);
}

}  // namespace Pellow
