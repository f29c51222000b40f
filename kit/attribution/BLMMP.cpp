#include "kit/attribution/BLMMP.h"

#include "kit/attribution/AttributionService.h"
#include "kit/monetisation/BLAnalytics.h"

namespace Brightloop {

BLMMPCallbacks& BLMMP::Callbacks() {
    static BLMMPCallbacks callbacks;
    return callbacks;
}

void BLMMP::ReportAttribution(const BLAttributionInfo& info) {
    BLAnalytics::NewDesignEvent("NetworkAttribution:" + info.network);
    AttributionService::SetAttribution(info);
    Callbacks().OnAttributionChanged.Invoke(info);
}

}  // namespace Brightloop
