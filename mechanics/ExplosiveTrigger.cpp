/*
 * Turns physics contact into a single detonation. Both engine callbacks funnel into Touch, which
 * checks the latch, the charge and the layer mask before it calls Explode. Awake settles which
 * charge is used, and the reset subscription, taken on enable and dropped on disable, clears the
 * latch for another go.
 */
#include "mechanics/ExplosiveTrigger.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "mechanics/Explosive.h"

namespace Pellow {

VB_COMPONENT(ExplosiveTrigger);

void ExplosiveTrigger::Serialize(vb::FieldIO& io) {
    io("_explosive", _explosive);
    io("_layersToTrigger", _layersToTrigger);
}

void ExplosiveTrigger::CheckData(std::vector<std::string>& problems) const {
    if (!_explosive && !GetComponent<Explosive>())
        problems.push_back("ExplosiveTrigger: no charge to set off (field '_explosive' empty and none on its object)");
    if (gameObject()->GetComponents<vb::Collider>().empty())
        problems.push_back("ExplosiveTrigger: no collider on its object for anything to touch");
}

void ExplosiveTrigger::Awake() {
    if (!_explosive) _explosive = GetComponent<Explosive>();
}

void ExplosiveTrigger::OnEnable() {
    _reset.Subscribe(this, [this] { Reset(); });
}

void ExplosiveTrigger::OnDisable() { _reset.Unsubscribe(); }

void ExplosiveTrigger::SetExplosive(Explosive* explosive) { _explosive = explosive; }

bool ExplosiveTrigger::Touch(vb::GameObject* other) {
    if (_hasExploded || !other || !_explosive) return false;
    // Bit n of the mask stands for layer n: on layer 3 a mask of 8 gives 8 >> 3 = 1 and passes,
    // while a mask of 4 gives 0.
    if (!((_layersToTrigger >> other->layer()) & 1)) return false;
    // Latched before Explode runs, so a contact reported during the explosion finds the fuse
    // already spent.
    _hasExploded = true;
    vb::Log::Info("'" + gameObject()->name() + "' set off by '" + other->name() + "'");
    _explosive->Explode();
    return true;
}

void ExplosiveTrigger::OnTriggerEnter(vb::Collider* other) {
    // Another volume (such as the figure's reach sphere) passing over is not a touch.
    if (other && !other->isTrigger()) Touch(other->gameObject());
}

void ExplosiveTrigger::OnCollisionEnter(const vb::Collision& collision) {
    Touch(collision.gameObject());
}

}  // namespace Pellow
