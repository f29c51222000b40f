/*
 * Ties a pickup to the reset from Start until OnDestroy; the callback reaches a subclass's OnReset
 * override.
 */
#include "mechanics/Collectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(Collectable);

void Collectable::Start() {
    _reset.Subscribe(this, [this] { OnReset(); });
    gameObject()->SetTag("Collectable");
}

void Collectable::OnDestroy() { _reset.Unsubscribe(); }

}  // namespace Pellow
