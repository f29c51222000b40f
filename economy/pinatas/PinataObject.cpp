/*
 * Keeps a pinata's health and turns hits into effects, sounds and one burst. Init sets the health,
 * Hit lowers it and calls Explode when it runs out, and _exploded keeps Hit from bursting it
 * twice. Shake is a separate call that moves only the model, with a rotation tween and the scale
 * tween built in ShakeScale.
 */
#include "economy/pinatas/PinataObject.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "ui/UISounds.h"

namespace Pellow {

VB_COMPONENT(PinataObject);

void PinataObject::ShakeScale(vb::Transform* transform, float seconds, float strength, int vibrato, float randomness) {
    // At least one swing, so the indexing below holds for very short shakes. Shake's 0.5 seconds
    // at vibrato 10 give 5 swings.
    int swings = std::max(1, static_cast<int>(std::lround(seconds * static_cast<float>(vibrato))));
    auto targets = std::make_shared<std::vector<vb::Vector3>>();
    vb::Vector3 last = vb::Vector3::zero();
    for (int i = 0; i < swings; ++i) {
        vb::Vector3 pick = vb::Random::onUnitSphere();
        if (i > 0) {
            vb::Vector3 away = (last * -1.0f).normalized();
            // With randomness 90, t is 0.5: a pick 120 degrees off the reverse ends up 60 degrees
            // off it. At 0 each swing is an exact reversal.
            float t = std::clamp(randomness / 180.0f, 0.0f, 1.0f);
            pick = vb::Vector3::Slerp(away, pick, t).normalized();
        }
        last = pick;
        targets->push_back(pick * strength);
    }
    targets->push_back(vb::Vector3::zero());
    vb::Ref<vb::Transform> target(transform);
    auto progress = std::make_shared<float>(0.0f);
    vb::Tween::ToField(*progress, 1.0f, seconds)
        ->SetEase(vb::Ease::Linear)
        .SetTarget(transform)
        .OnUpdate([target, targets, progress, swings] {
            if (!target) return;
            // With 5 swings and progress 0.5, at is 2.5 and i is 2: the offset lies halfway from
            // target 1 to target 2, then is halved by the fade. The min keeps i at 4 when progress
            // reaches 1.
            float at = *progress * static_cast<float>(swings);
            int i = std::min(static_cast<int>(at), swings - 1);
            vb::Vector3 from = i == 0 ? vb::Vector3::zero() : (*targets)[i - 1];
            vb::Vector3 offset = vb::Vector3::Lerp(from, (*targets)[i], at - static_cast<float>(i));
            target->SetLocalScale(vb::Vector3::one() + offset * (1.0f - *progress));
        })
        .OnComplete([target] {
            if (target) target->SetLocalScale(vb::Vector3::one());
        });
}

void PinataObject::Serialize(vb::FieldIO& io) {
    io("_pinataBody", _pinataBody);
    io("_pinataModel", _pinataModel);
    io("_pinataRigidBody", _pinataRigidBody);
    io("_ropeAnchor", _ropeAnchor);
    io("_pinataJoint", _pinataJoint);
    io("_hitVFX", _hitVFX);
    io("_explodeVFX", _explodeVFX);
    io("_upgradeVFX", _upgradeVFX);
    io("_upgradeRaysVFX", _upgradeRaysVFX);
    io("_upgradeExplodeVFX", _upgradeExplodeVFX);
    io("_health", _health);
}

// The joint, hit effect and burst effect are not reported, since Hit and Explode skip them when
// unset.
void PinataObject::CheckData(std::vector<std::string>& problems) const {
    if (!_pinataBody) problems.push_back("field '_pinataBody': no body set");
    if (!_pinataModel) problems.push_back("field '_pinataModel': no model set");
    if (!_pinataRigidBody) problems.push_back("field '_pinataRigidBody': no rigid body set");
    if (!_ropeAnchor) problems.push_back("field '_ropeAnchor': no rope anchor set");
}

void PinataObject::Init(float health) {
    _health = health;
    _exploded = false;
}

void PinataObject::Hit(const vb::Vector3& point) {
    if (_hitVFX) {
        _hitVFX->transform()->SetPosition(point);
        _hitVFX->Play();
    }
    _health -= 1.0f;
    // With health 3 the third hit bursts it. Later hits still lower the health and play the hit
    // effect and sound.
    if (_health <= 0.0f && !_exploded) {
        Explode();
        UISounds::Play("PinataExplode");
    }
    UISounds::Play("PinataHitVariation", vb::Random::Range(0.9f, 1.1f));
}

void PinataObject::Shake() {
    if (!_pinataModel) return;
    vb::Transform* model = _pinataModel.get();
    // Back to rest first, so a hit in the middle of a shake does not start the next one from a
    // tilted pose.
    model->SetLocalScale(vb::Vector3::one());
    model->SetLocalRotation(vb::Quaternion::identity());
    vb::Tween::Kill(model);
    vb::DOShakeRotation(model, cShakeSeconds, vb::Vector3::one() * cShakeRotationStrength, cShakeVibrato,
                        cShakeRandomness, true);
    ShakeScale(model, cShakeSeconds, cShakeScaleStrength, cShakeVibrato, cShakeRandomness);
}

// Does not look at the health, so a direct call bursts the pinata at once; the burst sound belongs
// to Hit.
void PinataObject::Explode() {
    _exploded = true;
    if (_explodeVFX) _explodeVFX->Play();
    if (_pinataModel) _pinataModel->gameObject()->SetActive(false);
    if (_pinataJoint) vb::Destroy(_pinataJoint.get());
}

}  // namespace Pellow
