#pragma once
#include "character/ISlideRide.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class GameObject;
class ParticleSystem;
}  // namespace vb

namespace Pellow {

// A coin in the level that the ragdoll's pelvis knocks out once per attempt.
class WorldCoin : public vb::Component, public ICoinPickup {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void OnEnable() override;
    void OnDisable() override;

    bool HasBeenHit() const override { return _beenHit; }
    bool BeenHit() const { return _beenHit; }
    // Hides the coin and plays its effect; nothing when already hit.
    void Hit() override;
    void OnReset();

private:
    vb::Ref<vb::GameObject> _model;
    vb::Ref<vb::ParticleSystem> _hitVFX;
    bool _beenHit = false;
    ResetSubscription _reset;
};

}  // namespace Pellow
