/*
 * Adds each impression's revenue to a total kept as text: the old total is parsed, the amount
 * added, the sum written back, and the same amount passed to BLLTVMeasurement.
 */
#include "kit/monetisation/BLMediationLtvTracker.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/BLLTVMeasurement.h"
#include "kit/core/tools/InvariantNumber.h"

namespace Brightloop {

std::string BLMediationLtvTracker::GetImpressionLtv() { return vb::StoredSettings::GetString(PP_KEY, "0"); }

double BLMediationLtvTracker::GetImpressionLtvValue() {
    double value = 0;
    std::string text = GetImpressionLtv();
    // The finite test matters because an infinity or NaN would spoil each later sum.
    if (!InvariantNumber::TryParse(text, value) || !std::isfinite(value)) {
        vb::Log::Warning("[Measurement][AdLtv]The stored impression LTV \"" + text + "\" is not a number; it starts again at 0");
        return 0;
    }
    return value;
}

void BLMediationLtvTracker::SaveImpressionRevenue(const BLAdInfo& adInfo) {
    double revenue = adInfo.Revenue;
    if (!std::isfinite(revenue) || revenue < 0) {
        vb::Log::Warning("[Measurement][AdLtv]Impression revenue " + InvariantNumber::Format(revenue) + " of " +
                         adInfo.AdUnitIdentifier + " is not a paid amount; counted as 0");
        revenue = 0;
    }
    // A stored 0.25 and a revenue of 0.5 give 0.75. A rejected revenue still gets here as 0, which
    // replaces an unreadable total with a readable one.
    std::string stored = InvariantNumber::Format(GetImpressionLtvValue() + revenue);
    vb::StoredSettings::SetString(PP_KEY, stored);
    BLLTVMeasurement::AddRevenue(revenue);
    vb::Log::Info("[Measurement][AdLtv]Impression LTV Stored, Total = " + stored);
}

}  // namespace Brightloop
