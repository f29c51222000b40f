#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class Collider;
class ParticleSystem;
class Rigidbody;
}  // namespace vb

namespace Pellow {

class PlayerController;
class SoundController;

// Even: every body gets the full impulse. DistanceFromExplosion: the impulse is scaled by the body's
// distance over the radius (none at the centre, all of it at the edge).
enum class ForceApplicationType { Even = 0, DistanceFromExplosion = 1 };
VB_ENUM_NAMES(ForceApplicationType, {ForceApplicationType::Even, "Even"},
              {ForceApplicationType::DistanceFromExplosion, "DistanceFromExplosion"})

// A charge other mechanics set off: every body inside a sphere is thrown away from its centre with an
// impulse, a lift and a spin, and loses its constraints; a burst, the explosion sound and a strong camera
// shake go with it. It has no trigger of its own.
class Explosive : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void Explode();
    bool ContainsTag(const std::string& tag) const;
    // Forgets the bodies of the last explosion (they are put back by their own objects' resets).
    void Reset();

    // The centre: the object's world position plus the offset (world axes).
    vb::Vector3 Centre() const;
    // The impulse for a body whose centre of mass is at `centreOfMass`, before the random extra.
    vb::Vector3 ImpulseFor(const vb::Vector3& centreOfMass) const;
    const std::vector<vb::Ref<vb::Collider>>& CollidersInRadius() const { return _collidersInRadius; }
    const std::vector<vb::Ref<vb::Rigidbody>>& RigidbodiesInRadius() const { return _rigidbodiesInRadius; }

    ForceApplicationType forceApplication() const { return _forceApplication; }
    void SetForceApplication(ForceApplicationType type) { _forceApplication = type; }
    float explosionRadius() const { return _explosionRadius; }
    void SetExplosionRadius(float radius) { _explosionRadius = radius; }
    float explosionForce() const { return _explosionForce; }
    float angularForce() const { return _angularForce; }
    float yVelocityIncrease() const { return _yVelocityIncrease; }
    void SetRandomMaxMarginMultiplier(float margin) { _randomMaxMarginMultiplier = margin; }
    void SetTagsToIgnore(std::vector<std::string> tags) { _tagsToIgnore = std::move(tags); }
    void SetLayersToHit(int32_t mask) { _layersToHit = mask; }
    void SetExplosionParticles(vb::ParticleSystem* particles);

private:
    void SphereSearch();

    ForceApplicationType _forceApplication = ForceApplicationType::Even;
    float _explosionRadius = 12.0f;
    float _explosionForce = 6.0f;
    float _angularForce = 4.0f;
    float _yVelocityIncrease = 3.0f;
    float _randomMaxMarginMultiplier = 0.15f;
    vb::Vector3 _explosionCenterOffset;
    int32_t _layersToHit = ~0;
    std::vector<std::string> _tagsToIgnore;
    bool _removeConstraintsOnAffectedObjects = true;
    vb::Ref<vb::ParticleSystem> _explosionParticles;
    std::vector<vb::Ref<vb::Collider>> _collidersInRadius;
    std::vector<vb::Ref<vb::Rigidbody>> _rigidbodiesInRadius;
    vb::Ref<PlayerController> _playerController;
    vb::Ref<SoundController> _soundController;
    ResetSubscription _reset;
};

}  // namespace Pellow
