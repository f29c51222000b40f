#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class SphereCollider;
}

namespace Pellow {

class HeldProp;
class HoopTrigger;

// The ball the figure carries: reports entering a hoop's ring while held during an attempt (the dunk),
// and knocks on whatever it hits.
class BasketballProp : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnTriggerEnter(vb::Collider* other) override;
    void OnCollisionEnter(const vb::Collision& collision) override;

    // The ring was entered: the dunk, while an attempt runs.
    void CollidedWithHoopCollider(HoopTrigger* hoopTrigger);

    vb::SphereCollider* SphereCollider() const { return _sphereCollider.get(); }
    ::Pellow::HeldProp* HeldProp() const { return _heldProp.get(); }

private:
    vb::Ref<vb::SphereCollider> _sphereCollider;
    vb::Ref<::Pellow::HeldProp> _heldProp;
};

}  // namespace Pellow
