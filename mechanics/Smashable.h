#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "mechanics/ISmashable.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class Collider;
class ParticleSystem;
class Transform;
}  // namespace vb

namespace Pellow {

class SmashableShard;

// Which events smash a smashable (flags; no member has the value 1).
enum class SmashEventType : int { OnCollision = 2, OnTrigger = 4, OnDunk = 8, All = 14 };

// A level object that shatters when a listed tag or layer touches it (by collision or trigger, as its flags
// say) or when the player's figure dunks: it lets go of its own body, shoots its pre-placed pieces away from
// a centre point, plays a burst, shakes the camera and completes the level goal on its object. Every reset
// puts it and its pieces back as they were created.
class Smashable : public vb::Component, public ISmashable {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const vb::Collision& collision) override;
    void OnTriggerEnter(vb::Collider* other) override;

    // Shatters the object now, smashed already or not (other mechanics call it: the dunk sign).
    void Smash() override;
    // Whether the object is smashed in this attempt (the name is the game's own spelling).
    bool HasBeenSmahed() const { return _hasBeenSmashed; }
    void Reset();
    bool ContainsTag(const std::string& tag) const;
    bool ContainsLayer(int layer) const;

    bool Listens(SmashEventType event) const { return (_smashEventType & static_cast<int>(event)) != 0; }
    const std::vector<vb::Ref<SmashableShard>>& SmashableShards() const { return _smashableShards; }

private:
    void ContactTest(vb::GameObject* other);

    int _smashEventType = 0;
    vb::Ref<vb::ParticleSystem> _particles;
    vb::Ref<vb::Transform> _explosionCentrePoint;
    vb::Ref<vb::Rigidbody> _rigidbody;
    std::vector<vb::Ref<vb::Rigidbody>> _rigidbodiesToUnfreeze;
    std::vector<vb::RigidbodyConstraints> _initialConstraints;
    vb::Ref<vb::Collider> _collider;
    std::vector<std::string> _tags;
    int32_t _layers = 0;
    std::vector<vb::Ref<SmashableShard>> _smashableShards;
    float _forceMultiplier = 1.0f;
    float _forceRandomThreshold = 0.0f;
    bool _hasBeenSmashed = false;
    vb::Vector3 _startPosition;
    vb::Quaternion _startRotation;
    ResetSubscription _reset;
};

}  // namespace Pellow
