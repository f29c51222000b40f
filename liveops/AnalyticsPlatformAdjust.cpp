/*
 * Looks an event's name up in the configured rows and sends the token of each match, so two rows
 * with one name send two events. An empty name or a missing configuration sends nothing.
 */
#include "liveops/AnalyticsPlatformAdjust.h"

#include "engine/core/TypeRegistry.h"
#include "hosted/AttributionSdk.h"
#include "liveops/AnalyticsConfig.h"

namespace Pellow {

VB_COMPONENT(AnalyticsPlatformAdjust);

void AnalyticsPlatformAdjust::TrackEvent(const std::string& eventName, const AnalyticsProperties*) {
    if (eventName.empty() || !_analyticsConfig) return;
    for (const ::Pellow::AdjustEvents& row : _analyticsConfig->AdjustEvents())
        if (row.PellowEventName == eventName) vb::hosted::AttributionSdk::Instance().TrackEvent(row.AdjustEventToken);
}

}  // namespace Pellow
