/*
 * Wins the inherited bonus when a collider on the ragdoll layer enters, and reports a setup in
 * which nothing could be entered.
 */
#include "mechanics/LevelBonusTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace Pellow {

VB_COMPONENT(LevelBonusTrigger);

void LevelBonusTrigger::CheckData(std::vector<std::string>& problems) const {
    bool trigger = false;
    // One trigger among several colliders is enough; solid ones beside it are no problem.
    for (vb::Collider* c : gameObject()->GetComponents<vb::Collider>()) trigger = trigger || c->isTrigger();
    if (!trigger) problems.push_back("LevelBonusTrigger: no trigger collider on its object for the ragdoll to enter");
}

void LevelBonusTrigger::OnTriggerEnter(vb::Collider* other) {
    if (!other || other->gameObject()->layer() != vb::Layers::NameToLayer("CharacterRagdoll")) return;
    WinBonus();
}

}  // namespace Pellow
