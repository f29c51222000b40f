/*
 * Lets a coin be hit once: the first hit hides the model and plays the effect, and later hits do
 * nothing until a reset. The reset subscription is held between enable and disable.
 */
#include "mechanics/WorldCoin.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace Pellow {

VB_COMPONENT(WorldCoin);

void WorldCoin::Serialize(vb::FieldIO& io) {
    io("_model", _model);
    io("_hitVFX", _hitVFX);
}

void WorldCoin::CheckData(std::vector<std::string>& problems) const {
    // Hit also copes with an unset effect, so only a missing model is reported.
    if (!_model) problems.push_back("field '_model': no model set");
}

void WorldCoin::OnEnable() {
    _reset.Subscribe(this, [this] { OnReset(); });
}

void WorldCoin::OnDisable() { _reset.Unsubscribe(); }

void WorldCoin::Hit() {
    if (_beenHit) return;
    if (vb::GameObject* model = _model.get()) model->SetActive(false);
    if (vb::ParticleSystem* vfx = _hitVFX.get()) vfx->Play();
    _beenHit = true;
}

void WorldCoin::OnReset() {
    _beenHit = false;
    if (vb::GameObject* model = _model.get()) model->SetActive(true);
}

}  // namespace Pellow
