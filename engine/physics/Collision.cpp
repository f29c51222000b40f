/*
 * Finds the object and transform that a contact reports: the body's object comes before the
 * collider's, and both results are null when neither pointer is set.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace vb {

GameObject* Collision::gameObject() const {
    if (_rigidbody) return _rigidbody->gameObject();
    return _collider ? _collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

}  // namespace vb
