/*
 * Records a pose on creation and restores it on each reset that arrives while the component is
 * enabled.
 */
#include "mechanics/Resetter.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

namespace Pellow {

VB_COMPONENT(Resetter);

void Resetter::Awake() {
    _rigidbody = GetComponent<vb::Rigidbody>();
    // Recorded once in Awake, not in OnEnable, so enabling the object again after it has moved
    // does not change its home pose.
    _initalPosition = transform()->position();
    _initalRotation = transform()->eulerAngles();
}

void Resetter::OnEnable() {
    _reset.Subscribe(this, [this] { OnReset(); });
}

void Resetter::OnDisable() { _reset.Unsubscribe(); }

void Resetter::OnReset() {
    transform()->SetPositionAndRotation(_initalPosition, vb::Quaternion::Euler(_initalRotation));
    if (vb::Rigidbody* body = _rigidbody.get()) {
        body->SetVelocity(vb::Vector3::zero());
        body->SetAngularVelocity(vb::Vector3::zero());
    }
}

}  // namespace Pellow
