#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Brightloop {
class BLIGAdPlacementWithRemoteConfig;
}

namespace Pellow {

// Shows an in-game placement, and the decoration around it, only when in-game advertisements are on
// by the kit's remote configuration. Decided once, when that configuration is available; the
// decoration then follows whether any of the networks' placements is active.
class InGameAdPlacementEnclosure : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void TryActivateBlPlacement();

    vb::Ref<vb::GameObject> enclosureObject;

private:
    vb::Ref<Brightloop::BLIGAdPlacementWithRemoteConfig> _blPlacement;
    int _remoteConfigSubscription = 0;
};

}  // namespace Pellow
