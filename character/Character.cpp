#include "character/Character.h"

#include <limits>

#include "character/CharacterOutfit.h"
#include "character/CharacterProps.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ConfigurableJoint.h"

namespace Pellow {

VB_COMPONENT(Character);

// Looked up on each call: the figure's parts may be added in any order.
CharacterOutfit* Character::Outfit() const { return GetComponent<CharacterOutfit>(); }
CharacterProps* Character::Props() const { return GetComponentInChildren<CharacterProps>(true); }

void Character::Serialize(vb::FieldIO& io) {
    io("rotator", _rotator);
    io("axisHelperY", _axisHelperY);
    io("axisHelperYFuture", _axisHelperYFuture);
    io("leftHandJoint", _leftHandJoint);
    io("rightHandJoint", _rightHandJoint);
}

vb::Transform* Character::Rotator() const { return _rotator ? _rotator.get() : transform(); }
vb::Transform* Character::AxisHelperY() const { return _axisHelperY ? _axisHelperY.get() : transform(); }
vb::Transform* Character::AxisHelperYFuture() const {
    return _axisHelperYFuture ? _axisHelperYFuture.get() : AxisHelperY();
}

void Character::SetHandJoints(vb::ConfigurableJoint* left, vb::ConfigurableJoint* right) {
    _leftHandJoint = left;
    _rightHandJoint = right;
}

float Character::TimeSinceJump() const {
    if (!_jumped) return std::numeric_limits<float>::max();
    return vb::Time::time() - _jumpTime;
}

void Character::SetJumped(bool jumped) {
    _jumped = jumped;
    _jumpTime = vb::Time::time();
}

void Character::Kill(InjuryType type, float /*delay*/) {
    _alive = false;
    _lastInjury = type;
}

void Character::ChangeAxis(const vb::Quaternion& rotation, const vb::Quaternion* future, float /*easeSpeed*/,
                           float /*futureEaseSpeed*/) {
    // Without the figure's eased axis helpers the axes turn at once.
    AxisHelperY()->SetRotation(rotation);
    if (future && _axisHelperYFuture) _axisHelperYFuture->SetRotation(*future);
}

}  // namespace Pellow
