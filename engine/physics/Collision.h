#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace vb {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// What a contact callback receives: the other side of a touching pair of colliders, seen from the
// receiving side. Valid only during the callback.
class Collision {
public:
    // The other collider, its body (may be nothing), object and transform.
    Collider* collider() const { return _collider; }
    Rigidbody* rigidbody() const { return _rigidbody; }
    GameObject* gameObject() const;
    Transform* transform() const;
    // The receiving side's collider.
    Collider* thisCollider() const { return _thisCollider; }
    // Velocity of the other side minus this side at the first contact point; at enter it is taken from
    // the velocities before the step that made the contact.
    Vector3 relativeVelocity() const { return _relativeVelocity; }
    // Total impulse the contact applied to this side during the step (N·s).
    Vector3 impulse() const { return _impulse; }
    const std::vector<ContactPoint>& contacts() const { return _contacts; }
    int contactCount() const { return static_cast<int>(_contacts.size()); }
    const ContactPoint& GetContact(int i) const { return _contacts[i]; }

private:
    friend class PhysicsWorld;
    Collider* _collider = nullptr;
    Collider* _thisCollider = nullptr;
    Rigidbody* _rigidbody = nullptr;
    Vector3 _relativeVelocity;
    Vector3 _impulse;
    std::vector<ContactPoint> _contacts;
};

}  // namespace vb
