#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class Collider;
class GameObject;
}  // namespace vb

namespace Pellow {

class Explosive;

// The fuse of a charge standing in a level: the first body on one of its layers to touch the object
// (a solid collider entering its trigger, or a collision) sets off the charge, once an attempt; the
// game reset re-arms it. Other trigger volumes passing through it do not.
class ExplosiveTrigger : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(vb::Collider* other) override;
    void OnCollisionEnter(const vb::Collision& collision) override;

    // Sets the charge off when `other` is on one of the fuse's layers and it has not gone off yet.
    bool Touch(vb::GameObject* other);
    void Reset() { _hasExploded = false; }

    bool HasExploded() const { return _hasExploded; }
    Explosive* GetExplosive() const { return _explosive.get(); }
    void SetExplosive(Explosive* explosive);
    void SetLayersToTrigger(int32_t mask) { _layersToTrigger = mask; }

private:
    vb::Ref<Explosive> _explosive;
    int32_t _layersToTrigger = ~0;
    bool _hasExploded = false;
    ResetSubscription _reset;
};

}  // namespace Pellow
