/*
 * Turns the ball's entry into a hoop's trigger into a dunk, and its knocks into sound. A trigger
 * contact passes two gates: the ball must still be held, and a game must be in progress. Then the
 * dunk is relayed, the prop is told it has acted, and the hoop starts to watch the ball.
 */
#include "mechanics/BasketballProp.h"

#include "character/HeldProp.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/audio/SoundController.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/DunkRelay.h"
#include "mechanics/HoopTrigger.h"

namespace Pellow {

VB_COMPONENT(BasketballProp);

void BasketballProp::Serialize(vb::FieldIO& io) { io("_sphereCollider", _sphereCollider); }

void BasketballProp::Awake() {
    if (!_sphereCollider) _sphereCollider = GetComponent<vb::SphereCollider>();
    _heldProp = GetComponent<::Pellow::HeldProp>();
    if (!_heldProp) vb::Log::Error("Basketball prop has no HeldProp component!");
}

void BasketballProp::OnTriggerEnter(vb::Collider* other) {
    if (!other || other->gameObject()->tag() != "HoopCollider") return;
    // A prop set up after this component is found on first use.
    if (!_heldProp) _heldProp = GetComponent<::Pellow::HeldProp>();
    ::Pellow::HeldProp* held = _heldProp.get();
    // A ball already let go does not dunk, even if it falls through the ring.
    if (!held || held->Dropped()) return;
    if (auto* trigger = other->gameObject()->GetComponent<HoopTrigger>()) CollidedWithHoopCollider(trigger);
}

// Checks everything before the first effect, so a missing game, hoop or prop leaves no half-made
// dunk. It relies on _heldProp, which OnTriggerEnter may have filled in just before.
void BasketballProp::CollidedWithHoopCollider(HoopTrigger* hoopTrigger) {
    GameController* game = ServiceLocator::Service<GameController>::Get();
    if (!game || !game->IsGameInProgress() || !hoopTrigger) return;
    BasketballHoop* hoop = hoopTrigger->BasketballHoop();
    ::Pellow::HeldProp* held = _heldProp.get();
    if (!hoop || !held) return;
    DunkRelay::Dunk(held->character(), held, hoop);
    held->MadeAction();
    // The hoop is handed this ball, not the held prop, because it is the ball that its net has to
    // collide with.
    hoop->UpdateHoopNetWithBasketball(this);
}

void BasketballProp::OnCollisionEnter(const vb::Collision& collision) {
    if (auto* sound = ServiceLocator::Service<SoundController>::Get())
        sound->PlayBasketBallHitGround(collision.relativeVelocity().magnitude(), transform());
}

}  // namespace Pellow
