/*
 * Adds up foreground time in stored settings. Awake sets the starting moment and starts a routine
 * that stores every 10 seconds; losing focus, pausing and quitting store as well. Each store adds
 * the time since _lastStoredDate and moves that date on, so no stretch is counted twice.
 */
#include "kit/core/BLPlaytimeMeasurement.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/tools/DateUtils.h"
#include "kit/core/tools/InvariantNumber.h"

namespace Brightloop {

VB_COMPONENT(BLPlaytimeMeasurement);

void BLPlaytimeMeasurement::Awake() {
    // Must come before the routine starts, since StoreTime measures from this date.
    _lastStoredDate = DateUtils::Now();
    vb::StartRoutine(this, Count());
}

vb::Routine BLPlaytimeMeasurement::Count() {
    for (;;) {
        StoreTime();
        co_await vb::WaitForSeconds(10.0f);
    }
}

int BLPlaytimeMeasurement::StoreTime() {
    vb::DateTime now = DateUtils::Now();
    double elapsed = std::fabs((now - _lastStoredDate).TotalSeconds());
    std::string stored = vb::StoredSettings::GetString(PP_TOTAL_PLAYTIME, "0");
    double last = 0;
    if (!InvariantNumber::TryParse(stored, last)) {
        vb::Log::Error("[BLPlaytimeMeasurement] the stored play time \"" + stored + "\" is not a number; not counted");
        // The date stays put here, as nothing was stored.
        return -1;
    }
    double total = last + elapsed;
    vb::StoredSettings::SetString(PP_TOTAL_PLAYTIME, InvariantNumber::Format(total));
    vb::StoredSettings::Save();
    _lastStoredDate = now;
    double rounded = std::round(total);
    // Fractions stay in the stored total; the answer alone is rounded and capped: 20.8 gives 21.
    return rounded > 2147483647.0 ? 2147483647 : static_cast<int>(rounded);
}

void BLPlaytimeMeasurement::OnApplicationFocus(bool hasFocus) {
    // Coming back restarts the measurement, which leaves the time away uncounted.
    if (hasFocus)
        _lastStoredDate = DateUtils::Now();
    else
        StoreTime();
}

void BLPlaytimeMeasurement::OnApplicationPause(bool paused) {
    if (paused)
        StoreTime();
    else
        _lastStoredDate = DateUtils::Now();
}

void BLPlaytimeMeasurement::OnApplicationQuit() { StoreTime(); }

}  // namespace Brightloop
