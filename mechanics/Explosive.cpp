/*
 * Throws nearby bodies in one pass: Explode gathers the colliders inside the sphere, reduces them
 * to a list of bodies, then pushes and spins each entry before playing the effects. Both lists are
 * rebuilt by every explosion and stay readable afterwards. Nothing here remembers that the charge
 * has gone off, so a repeated call explodes again.
 */
#include "mechanics/Explosive.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "mechanics/PlayRandom.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/audio/SoundController.h"
#include "foundation/services/Service.h"
#include "gameflow/PlayerController.h"
#include "rendering/cameras/CameraShakeCustom.h"

namespace Pellow {

VB_COMPONENT(Explosive);

void Explosive::Serialize(vb::FieldIO& io) {
    io("_forceApplication", _forceApplication);
    io("_explosionRadius", _explosionRadius);
    io("_explosionForce", _explosionForce);
    io("_angularForce", _angularForce);
    io("_yVelocityIncrease", _yVelocityIncrease);
    io("_randomMaxMarginMultiplier", _randomMaxMarginMultiplier);
    io("_explosionCenterOffset", _explosionCenterOffset);
    io("_layersToHit", _layersToHit);
    io("_tagsToIgnore", _tagsToIgnore);
    io("_removeConstraintsOnAffectedObjects", _removeConstraintsOnAffectedObjects);
    io("_explosionParticles", _explosionParticles);
}

void Explosive::Start() {
    _soundController = ServiceLocator::Service<SoundController>::Get();
    _playerController = ServiceLocator::Service<PlayerController>::Get();
}

void Explosive::OnEnable() {
    // Paired with the unsubscribe in OnDisable, as the callback holds a bare pointer to this
    // component.
    _reset.Subscribe(this, [this] { Reset(); });
}

void Explosive::OnDisable() { _reset.Unsubscribe(); }

void Explosive::SetExplosionParticles(vb::ParticleSystem* particles) { _explosionParticles = particles; }

void Explosive::Reset() { _rigidbodiesInRadius.clear(); }

bool Explosive::ContainsTag(const std::string& tag) const {
    return std::find(_tagsToIgnore.begin(), _tagsToIgnore.end(), tag) != _tagsToIgnore.end();
}

vb::Vector3 Explosive::Centre() const { return transform()->position() + _explosionCenterOffset; }

void Explosive::SphereSearch() {
    _collidersInRadius.clear();
    for (vb::Collider* c : vb::Physics::OverlapSphere(Centre(), _explosionRadius, _layersToHit))
        _collidersInRadius.emplace_back(c);
    _rigidbodiesInRadius.clear();
    // One entry per collider found: a body with two colliders in range is thrown twice.
    for (const auto& ref : _collidersInRadius) {
        vb::Collider* c = ref.get();
        if (!c) continue;
        vb::Rigidbody* body = c->attachedRigidbody();
        // The tag tested is that of the collider's object, not the body's, so one part of a
        // compound body can be ignored while another still gets it thrown. Colliders without a
        // body drop out here.
        if (!body || c->gameObject() == gameObject() || ContainsTag(c->gameObject()->tag())) continue;
        _rigidbodiesInRadius.emplace_back(body);
    }
}

// With the default force 6 and lift 3, a body straight above gets 9 upwards and one straight below
// 3 downwards. At the very centre there is no direction, so only the lift remains.
vb::Vector3 Explosive::ImpulseFor(const vb::Vector3& centreOfMass) const {
    const vb::Vector3 offset = centreOfMass - Centre();
    const vb::Vector3 direction = offset.magnitude() > 0.00001f ? offset.normalized() : vb::Vector3::zero();
    vb::Vector3 impulse(direction.x * _explosionForce, direction.y * _explosionForce + _yVelocityIncrease,
                        direction.z * _explosionForce);
    // The scale covers the lift too: at distance 6 with radius 12, an upward 9 becomes 4.5. A zero
    // radius gives no impulse instead of dividing by zero.
    if (_forceApplication == ForceApplicationType::DistanceFromExplosion)
        impulse *= _explosionRadius > 0 ? offset.magnitude() / _explosionRadius : 0.0f;
    return impulse;
}

void Explosive::Explode() {
    SphereSearch();
    for (const auto& ref : _rigidbodiesInRadius) {
        vb::Rigidbody* body = ref.get();
        if (!body) continue;
        if (_removeConstraintsOnAffectedObjects) body->SetConstraints(vb::RigidbodyConstraints::None);
        vb::Vector3 impulse = ImpulseFor(body->worldCenterOfMass());
        impulse *= 1.0f + PlayRandom::Generator().Range(0.0f, _randomMaxMarginMultiplier);
        body->AddForce(impulse, vb::ForceMode::Impulse);
        // A second draw, so throw and spin vary independently: with margin 0.15 and angular force
        // 4 the spin lies between 4 and 4.6.
        const float spin = _angularForce * (1.0f + PlayRandom::Generator().Range(0.0f, _randomMaxMarginMultiplier));
        body->AddTorque(body->transform()->right() * spin, vb::ForceMode::Impulse);
    }
    // The effects play even when no body was in range.
    if (_explosionParticles) _explosionParticles->Play();
    if (_soundController) _soundController->PlayExplosion();
    CameraShakeCustom::ShakeAll(CameraShakeStrength::High);
}

}  // namespace Pellow
