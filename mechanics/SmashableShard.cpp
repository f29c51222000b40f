#include "mechanics/SmashableShard.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace Pellow {

VB_COMPONENT(SmashableShard);

namespace {
// Hue, saturation and value in 0..1 to an opaque colour.
vb::Color FromHsv(float h, float s, float v) {
    h = (h - std::floor(h)) * 6.0f;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}
}  // namespace

void SmashableShard::Serialize(vb::FieldIO& io) {
    io("_rigidbody", _rigidbody);
    io("_randomizeParticleColors", _randomizeParticleColors);
    io("_particles", _particles);
}

void SmashableShard::Awake() {
    if (!_rigidbody) _rigidbody = GetComponent<vb::Rigidbody>();
    _initialPosition = transform()->position();
    _initialRotation = transform()->rotation();
    if (_randomizeParticleColors && _particles)
        if (vb::Material* material = _particles->material())
            material->SetColor(FromHsv(vb::Random::Range(0.0f, 1.0f), 1.0f, vb::Random::Range(0.5f, 1.0f)));
}

void SmashableShard::Shoot(const vb::Vector3& impulse) {
    vb::Rigidbody* body = _rigidbody.get();
    if (!body) return;
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    // As an impulse on the free body: the physics world turns the body dynamic only at its next rebuild, and
    // an impulse given to it before then would be lost.
    body->SetVelocity(body->velocity() + impulse / body->mass());
}

void SmashableShard::Reset() {
    if (!_rigidbody) _rigidbody = GetComponent<vb::Rigidbody>();
    vb::Rigidbody* body = _rigidbody.get();
    if (!body) return;
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    transform()->SetPositionAndRotation(_initialPosition, _initialRotation);
    body->SetVelocity(vb::Vector3::zero());
    body->SetAngularVelocity(vb::Vector3::zero());
}

}  // namespace Pellow
