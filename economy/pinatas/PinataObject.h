#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vb {
class ConfigurableJoint;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace vb

namespace Pellow {

// One pinata in the pinata scene: a body hanging on a rope joint from a kinematic anchor, with its
// model and effects. Each hit takes one point of health; at none it bursts once: the model goes, the
// rope lets go, and the burst effect plays.
class PinataObject : public vb::Component {
public:
    static constexpr float cShakeSeconds = 0.5f;
    static constexpr float cShakeRotationStrength = 15.0f;
    static constexpr float cShakeScaleStrength = 0.2f;
    static constexpr int cShakeVibrato = 10;
    static constexpr float cShakeRandomness = 90.0f;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    void Init(float health);
    // One hit at a world point (where the hit effect plays): health down by one, the burst at none.
    void Hit(const vb::Vector3& point);
    // The model's rotation and scale shaken about their rest values.
    void Shake();
    void Explode();

    // Shakes a transform's local scale about one: `vibrato` swings a second within `strength`, each up
    // to `randomness` degrees off the reverse of the one before, fading out and ending at one.
    static void ShakeScale(vb::Transform* transform, float seconds, float strength, int vibrato, float randomness);

    vb::Transform* PinataBody() const { return _pinataBody.get(); }
    vb::Transform* PinataModel() const { return _pinataModel.get(); }
    vb::Rigidbody* PinataRigidBody() const { return _pinataRigidBody.get(); }
    vb::Rigidbody* RopeAnchor() const { return _ropeAnchor.get(); }
    vb::ConfigurableJoint* PinataJoint() const { return _pinataJoint.get(); }
    vb::ParticleSystem* HitVFX() const { return _hitVFX.get(); }
    vb::ParticleSystem* ExplodeVFX() const { return _explodeVFX.get(); }
    vb::ParticleSystem* UpgradeVFX() const { return _upgradeVFX.get(); }
    vb::ParticleSystem* UpgradeRaysVFX() const { return _upgradeRaysVFX.get(); }
    vb::ParticleSystem* UpgradeExplodeVFX() const { return _upgradeExplodeVFX.get(); }
    float Health() const { return _health; }
    bool Exploded() const { return _exploded; }

private:
    vb::Ref<vb::Transform> _pinataBody;
    vb::Ref<vb::Transform> _pinataModel;
    vb::Ref<vb::Rigidbody> _pinataRigidBody;
    vb::Ref<vb::Rigidbody> _ropeAnchor;
    vb::Ref<vb::ConfigurableJoint> _pinataJoint;
    vb::Ref<vb::ParticleSystem> _hitVFX;
    vb::Ref<vb::ParticleSystem> _explodeVFX;
    vb::Ref<vb::ParticleSystem> _upgradeVFX;
    vb::Ref<vb::ParticleSystem> _upgradeRaysVFX;
    vb::Ref<vb::ParticleSystem> _upgradeExplodeVFX;
    float _health = 1.0f;
    bool _exploded = false;
};

}  // namespace Pellow
