/*
 * Keeps a running revenue total as text in the stored settings and passes each new amount on to
 * listeners. Adding an amount reads the total, writes the sum back, saves it and then raises the
 * event. Everything is static, so all callers share one total.
 */
#include "kit/core/BLLTVMeasurement.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/tools/InvariantNumber.h"

namespace Brightloop {

vb::Event<double>& BLLTVMeasurement::OnNewRevenueTracked() {
    static vb::Event<double> event;
    return event;
}

std::string BLLTVMeasurement::GetLtv() { return vb::StoredSettings::GetString(PP_LTV, "0"); }

bool BLLTVMeasurement::GetLtvValue(double& out) { return InvariantNumber::TryParse(GetLtv(), out); }

bool BLLTVMeasurement::AddRevenue(double revenue) {
    // A network that reports nothing, or nonsense, paid nothing: the total stays a number.
    if (!std::isfinite(revenue) || revenue < 0) {
        vb::Log::Warning("[BLLTVMeasurement] revenue " + InvariantNumber::Format(revenue) + " is not a paid amount; counted as 0");
        revenue = 0;
    }
    double last = 0;
    if (!GetLtvValue(last)) {
        vb::Log::Error("[BLLTVMeasurement] the stored lifetime value \"" + GetLtv() + "\" is not a number; revenue not added");
        return false;
    }
    std::string stored = InvariantNumber::Format(last + revenue);
    vb::StoredSettings::SetString(PP_LTV, stored);
    vb::StoredSettings::Save();
    vb::Log::Info("LTV Stored: - Last Stored LTV: " + InvariantNumber::Format(last) +
                  "- Current Revenue tracked: " + InvariantNumber::Format(revenue) + "- New LTV stored: " + stored);
    // Raised after the save, so a listener that calls GetLtv sees the new total: with 1.5 stored
    // and 0.25 added, it receives 0.25 and reads 1.75.
    if (OnNewRevenueTracked().HasSubscribers()) OnNewRevenueTracked().Invoke(revenue);
    return true;
}

}  // namespace Brightloop
