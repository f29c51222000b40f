#pragma once
#include "engine/core/Ref.h"
#include "liveops/InGameAdPlacementHandler.h"

namespace vb::hosted {
class GadsmePlacement;
}

namespace Pellow {

// A placement of the screen-measured network: its fallback stays up while loading, and a click tells
// the placement it was interacted with.
class GadsmePlacementHandler : public InGameAdPlacementHandler {
public:
    void OnCreated() override;
    void OnObjectClicked() override;

private:
    vb::Ref<vb::hosted::GadsmePlacement> _ad;
};

}  // namespace Pellow
