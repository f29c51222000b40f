#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "kit/core/BLModuleCallbacks.h"

namespace Brightloop {

// The in-game advertisement events, raised by each network module and then by the manager. A
// placement is named by the instance id of the object that carries the network's placement.
class BLIGAdsCallbacks : public BLModuleCallbacks {
public:
    vb::Event<> OnAdDisplayed;
    vb::Event<int64_t> OnAdLoaded;
    vb::Event<int64_t> OnAdRequestFailed;
    vb::Event<> OnAdImpressionValidated;
    vb::Event<> OnAdClicked;
    vb::Event<> OnAdCompleted;

    void Clear() override {
        BLModuleCallbacks::Clear();
        OnAdDisplayed.Clear();
        OnAdLoaded.Clear();
        OnAdRequestFailed.Clear();
        OnAdImpressionValidated.Clear();
        OnAdClicked.Clear();
        OnAdCompleted.Clear();
    }
};

}  // namespace Brightloop
