/*
 * Imitates a placement network: starting takes effect at once, while the placement events are
 * delayed and stop if the placement is gone by then.
 */
#include "hosted/HouseGadsmeSdk.h"

#include "engine/core/Ref.h"

namespace vb::hosted {

void HouseGadsmeSdk::Start() {
    GadsmeSdk::Start();
    _initialized = true;
}

void HouseGadsmeSdk::PlacementAdded(GadsmePlacement* placement) {
    GadsmeSdk::PlacementAdded(placement);
    Ref<GadsmePlacement> p(placement);
    Later([this, p] {
        if (!p) return;
        OnPlacementLoaded.Invoke(p.get());
        OnPlacementVisible.Invoke(p.get());
        Later([this, p] {
            if (p) OnPlacementViewable.Invoke(p.get());
        }, 1.0f);
    });
}

}  // namespace vb::hosted
