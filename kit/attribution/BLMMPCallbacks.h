#pragma once
#include "engine/core/Event.h"
#include "kit/attribution/BLAttributionInfo.h"
#include "kit/core/BLModuleCallbacks.h"

namespace Brightloop {

// The attribution module's events: its life cycle and each changed install attribution.
class BLMMPCallbacks : public BLModuleCallbacks {
public:
    vb::Event<const BLAttributionInfo&> OnAttributionChanged;

    void Clear() override {
        BLModuleCallbacks::Clear();
        OnAttributionChanged.Clear();
    }
};

}  // namespace Brightloop
