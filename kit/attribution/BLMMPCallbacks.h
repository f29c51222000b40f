#pragma once
#include <string>

#include "engine/core/Event.h"
#include "kit/attribution/BLAttributionInfo.h"
#include "kit/core/BLModuleCallbacks.h"

namespace Brightloop {

// The attribution modules' events: their life cycle, each changed install attribution and each
// deferred deep link.
class BLMMPCallbacks : public BLModuleCallbacks {
public:
    vb::Event<const BLAttributionInfo&> OnAttributionChanged;
    vb::Event<const std::string&> OnDeferredDeepLink;

    void Clear() override {
        BLModuleCallbacks::Clear();
        OnAttributionChanged.Clear();
        OnDeferredDeepLink.Clear();
    }
};

}  // namespace Brightloop
