#pragma once
#include "hosted/GadsmeSdk.h"

namespace vb::hosted {

// The house network's screen-measured placements: the SDK starts at once, and every placement loads
// and shows on the next frame and is viewable a second later; clicks are reported as they come.
class HouseGadsmeSdk : public GadsmeSdk {
public:
    void Install() { SetInstance(this); }
    void Start() override;
    void PlacementAdded(GadsmePlacement* placement) override;
};

}  // namespace vb::hosted
