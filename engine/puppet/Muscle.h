#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/puppet/MuscleProps.h"

namespace vb {

class Collider;
class ConfigurableJoint;
class GameObject;
class Rigidbody;
class Transform;

// One muscle of a ragdoll puppet: an animated bone (the target), the physics body that follows it, and
// the joint that links the body to its parent muscle's body and drives it towards the target's local
// rotation. The root muscle's joint links to the world with every motion free: it drives only the
// root body's spin. Owned by its Puppet.
class Muscle {
public:
    const std::string& name() const { return _name; }
    int index() const { return _index; }
    // The parent muscle's index, -1 for the root.
    int parentIndex() const { return _parent; }
    Transform* target() const { return _target.get(); }
    Rigidbody* rigidbody() const { return _body.get(); }
    ConfigurableJoint* joint() const { return _joint.get(); }
    // The body's object and transform.
    GameObject* gameObject() const;
    Transform* transform() const;
    const std::vector<Collider*>& colliders() const { return _colliders; }

    MuscleProps props;

    // The animated pose as last read (after animation and IK), in world space and local to the bone's
    // parent.
    Vector3 targetPosition() const { return _targetPosition; }
    Quaternion targetRotation() const { return _targetRotation; }
    // The target's rotation relative to the parent muscle's target (what the joint drives towards).
    Quaternion targetLocalRotation() const { return _targetLocalRotation; }

private:
    friend class Puppet;
    std::string _name;
    int _index = -1;
    int _parent = -1;
    Ref<Transform> _target;
    Ref<Rigidbody> _body;
    Ref<ConfigurableJoint> _joint;
    std::vector<Collider*> _colliders;
    Vector3 _targetPosition;
    Quaternion _targetRotation;
    Quaternion _targetLocalRotation;
    Vector3 _animatedLocalPosition;
    Quaternion _animatedLocalRotation;
    bool _mapped = false;
};

}  // namespace vb
