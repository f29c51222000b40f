/*
 * Maps the analytics settings to stored data by key, so a key changed here no longer matches data
 * stored under the old one.
 */
#include "liveops/AnalyticsConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(AnalyticsConfig);

void AnalyticsConfig::Serialize(vb::FieldIO& io) {
    io("_trackEveryone", _trackEveryone);
    io("_maximumABPercentagePoolPerCohort", _maximumABPercentagePoolPerCohort);
    io("_aBTestCohorts", _aBTestCohorts);
    io("ControlGroupCohort", ControlGroupCohort);
    io("_adjustAppToken", _adjustAppToken);
    io("_adjustEvents", _adjustEvents);
}

}  // namespace Pellow
