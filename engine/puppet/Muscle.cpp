/*
 * Reaches the object and transform through the muscle's body, giving null when the body reference
 * is empty.
 */
#include "engine/puppet/Muscle.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace vb {

GameObject* Muscle::gameObject() const { return _body ? _body->gameObject() : nullptr; }
Transform* Muscle::transform() const { return _body ? _body->transform() : nullptr; }

}  // namespace vb
