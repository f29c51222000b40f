#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class Rigidbody;
}

namespace Pellow {

// Puts a loose level object back where it was created, and stops it, on every game reset.
class Resetter : public vb::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Back to the recorded pose; a body also loses its velocities (nothing else of it changes).
    void OnReset();

    const vb::Vector3& InitialPosition() const { return _initalPosition; }
    // Euler degrees, each in 0 to 360.
    const vb::Vector3& InitialRotation() const { return _initalRotation; }

private:
    vb::Ref<vb::Rigidbody> _rigidbody;
    vb::Vector3 _initalPosition;
    vb::Vector3 _initalRotation;
    ResetSubscription _reset;
};

}  // namespace Pellow
