/*
 * Passes the collision and trigger callbacks of its object on to events, whose listeners the two
 * Init methods set.
 */
#include "character/RDCollisionDetector.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(RDCollisionDetector);

void RDCollisionDetector::Init(HitCallback hit) {
    // Clearing comes first, so a repeated Init does not call old listeners as well; an empty
    // callback just leaves the event silent.
    onHit.Clear();
    if (hit) onHit.Subscribe(std::move(hit));
}

void RDCollisionDetector::InitTrigger(TriggerCallback onEnter, TriggerCallback onExit) {
    onTriggerHit.Clear();
    onTriggerExit.Clear();
    if (onEnter) onTriggerHit.Subscribe(std::move(onEnter));
    if (onExit) onTriggerExit.Subscribe(std::move(onExit));
}

void RDCollisionDetector::OnCollisionEnter(const vb::Collision& collision) { onHit.Invoke(collision); }
void RDCollisionDetector::OnTriggerEnter(vb::Collider* other) { onTriggerHit.Invoke(other); }
void RDCollisionDetector::OnTriggerExit(vb::Collider* other) { onTriggerExit.Invoke(other); }

}  // namespace Pellow
