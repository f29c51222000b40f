/*
 * Retires a pooled object in a chain: countdown, shrink, deactivation, and from OnDisable the
 * return to the pool.
 */
#include "mechanics/RePooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

namespace Pellow {

VB_COMPONENT(RePooler);

void RePooler::RePool(float seconds) {
    vb::StopRoutine(_routine);
    _routine = vb::StartRoutine(this, ShrinkRoutine(seconds));
}

vb::Routine RePooler::ShrinkRoutine(float seconds) {
    co_await vb::WaitForSeconds(seconds);
    vb::DOScale(transform(), vb::Vector3::zero(), cShrinkDuration)
        ->SetEase(vb::Ease::InQuad)
        .OnComplete([this] { gameObject()->SetActive(false); });
}

// Also runs when something else deactivates the object early. The tween is killed before the
// return, while the object is still out of the pool.
void RePooler::OnDisable() {
    // A shrink still running must not carry on into the projectile's next flight.
    vb::Tween::Kill(static_cast<const void*>(transform()));
    vb::ObjectPool::Return(gameObject());
}

}  // namespace Pellow
