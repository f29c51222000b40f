#pragma once
#include "kit/attribution/BLAttributionInfo.h"
#include "kit/attribution/BLMMPCallbacks.h"

namespace Brightloop {

// The attribution facade as the remote configuration uses it. This build has no attribution service:
// nothing reports an attribution unless a test (or a tool) calls ReportAttribution, which does what the
// attribution module does with a changed attribution (the "NetworkAttribution:" design event, the
// service's current attribution, then OnAttributionChanged).
class BLMMP {
public:
    static BLMMPCallbacks& Callbacks();
    static void ReportAttribution(const BLAttributionInfo& info);
};

}  // namespace Brightloop
