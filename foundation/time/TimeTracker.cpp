#include "foundation/time/TimeTracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/services/Service.h"
#include "foundation/time/TimeService.h"

namespace Pellow {

VB_COMPONENT(TimeTracker);

void TimeTracker::Awake() {
    ServiceLocator::Service<TimeTracker>::Register(this);
    // Read at once, so that a total asked for before the first frame starts from the stored one.
    Init();
}

void TimeTracker::Start() { vb::Log::Info("Time set to " + TimeService::TimeNow().ToString()); }

void TimeTracker::Update() { _totalSecondsPlayed += vb::Time::unscaledDeltaTime(); }

void TimeTracker::OnDestroy() {
    // What this run played since the total was last asked for is kept for the next run.
    Store();
    ServiceLocator::Service<TimeTracker>::Unregister(this, true);
}

void TimeTracker::Init() {
    _totalSecondsPlayed = static_cast<double>(std::max<int64_t>(0, vb::StoredSettings::GetLong(cTotalSecondsPlayedKey, 0)));
}

int64_t TimeTracker::GetTotalSecondsPlayed() {
    Store();
    return static_cast<int64_t>(std::floor(_totalSecondsPlayed));
}

void TimeTracker::Store() const {
    vb::StoredSettings::SetLong(cTotalSecondsPlayedKey, static_cast<int64_t>(std::floor(_totalSecondsPlayed)));
}

}  // namespace Pellow
