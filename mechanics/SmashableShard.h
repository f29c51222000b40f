#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {
class ParticleSystem;
class Rigidbody;
}  // namespace vb

namespace Pellow {

// One pre-placed piece of a smashable: held still (kinematic, no gravity) until the smash shoots it away,
// and put back where it was created on every reset.
class SmashableShard : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // Makes the piece a falling body and adds the impulse.
    void Shoot(const vb::Vector3& impulse);
    void Reset();

    vb::Rigidbody* rigidbody() const { return _rigidbody.get(); }
    const vb::Vector3& initialPosition() const { return _initialPosition; }

private:
    vb::Ref<vb::Rigidbody> _rigidbody;
    bool _randomizeParticleColors = false;
    vb::Ref<vb::ParticleSystem> _particles;
    vb::Vector3 _initialPosition;
    vb::Quaternion _initialRotation;
};

}  // namespace Pellow
