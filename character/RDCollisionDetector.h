#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Pellow {

// Sits on one ragdoll body and forwards its contacts to the rig: the physics world reports contacts to
// the object that owns the collider, not to the rig.
class RDCollisionDetector : public vb::Component {
public:
    using HitCallback = std::function<void(const vb::Collision&)>;
    using TriggerCallback = std::function<void(vb::Collider*)>;

    // Sets the collision listener, replacing any others.
    void Init(HitCallback onHit);
    // Sets the trigger listeners, replacing any others.
    void InitTrigger(TriggerCallback onEnter, TriggerCallback onExit);

    // Further listeners, called in subscription order.
    vb::Event<const vb::Collision&> onHit;
    vb::Event<vb::Collider*> onTriggerHit;
    vb::Event<vb::Collider*> onTriggerExit;

    void OnCollisionEnter(const vb::Collision& collision) override;
    void OnTriggerEnter(vb::Collider* other) override;
    void OnTriggerExit(vb::Collider* other) override;
};

}  // namespace Pellow
