#pragma once
#include "character/MechanicHandoffs.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace Pellow::test {

// Stands in for the figure's side of a landing: on touching a trampoline's collider it asks the
// trampoline (found through the hand-off interface on the collider's object or a parent) to bounce,
// and takes the velocity it gives for its own position.
class LandingBody : public vb::Component {
public:
    int bounces = 0;
    vb::Vector3 launch, launchVelocity;
    void OnCollisionEnter(const vb::Collision& collision) override {
        vb::GameObject* other = collision.gameObject();
        if (!other || other->tag() != "Trampoline") return;
        ITrampolineHandoff* pad = nullptr;
        for (vb::Transform* t = other->transform(); t && !pad; t = t->parent())
            for (auto& c : t->gameObject()->components())
                if ((pad = dynamic_cast<ITrampolineHandoff*>(c.get()))) break;
        if (!pad || !pad->ReadyForBounce()) return;
        pad->Bounce();
        ++bounces;
        auto* body = GetComponent<vb::Rigidbody>();
        launch = body->position();
        launchVelocity = pad->GetBounceVelocity(launch);
        body->SetVelocity(launchVelocity);
    }
};

}  // namespace Pellow::test
