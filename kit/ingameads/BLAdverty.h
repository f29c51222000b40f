#pragma once
#include "engine/core/Ref.h"
#include "kit/ingameads/BLAdvertyLoader.h"
#include "kit/ingameads/BLAdvertySettings.h"
#include "kit/ingameads/BLIGAdAbstract.h"

namespace vb {
class Camera;
}

namespace Brightloop {

// The camera-measured in-game network: starts its SDK with the player's consent and completes at
// once; placements then register with it and report themselves.
class BLAdverty : public BLIGAdAbstract<BLAdverty, BLAdvertySettings> {
public:
    vb::Ref<BLAdvertyLoader> advertyLoader;

    // The camera that sees the placements (the level controller's play camera).
    void SetCamera(vb::Camera* camera);
    // The module of the kit tree, or nothing when the tree has none (never creates one).
    static BLAdverty* Existing();

    std::string EventName() const override { return "Adverty"; }
    std::string RemoteConfigKey() const override { return "BLAdverty"; }

protected:
    void OnAwake() override;
    void InitializeModule() override;
};

}  // namespace Brightloop
