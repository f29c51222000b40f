#pragma once
#include "engine/core/Ref.h"
#include "liveops/InGameAdPlacementHandler.h"

namespace Brightloop {
class BLAdvertyPlacement;
}

namespace Pellow {

// A click on a placement of the camera-measured network goes to the network under the placement's id.
class AdvertyPlacementHandler : public InGameAdPlacementHandler {
public:
    void OnCreated() override;
    void OnObjectClicked() override;

private:
    vb::Ref<Brightloop::BLAdvertyPlacement> _ad;
};

}  // namespace Pellow
