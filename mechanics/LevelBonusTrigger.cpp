#include "mechanics/LevelBonusTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace Pellow {

VB_COMPONENT(LevelBonusTrigger);

void LevelBonusTrigger::OnTriggerEnter(vb::Collider* other) {
    if (!other || other->gameObject()->layer() != vb::Layers::NameToLayer("CharacterRagdoll")) return;
    WinBonus();
}

}  // namespace Pellow
