/*
 * Supplies the current time, real or debug, keeps the first-install date, and runs a temporary
 * slow-down of the time scale. The slow-down is a chain: SlowDownTime starts a tween, its
 * completion starts the SpeedTimeBackUp routine, and that waits and then tweens the scale back to
 * 1. Reset breaks the chain at whatever stage it has reached. Start looks up the DataStore once,
 * so the store must be registered by then.
 */
#include "foundation/time/TimeService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweener.h"
#include "foundation/services/Service.h"
#include "foundation/storage/DataStore.h"

namespace Pellow {

VB_COMPONENT(TimeService);

namespace {
// The slow-down tween carries "SpeedUpTween" and the speed-up one "SlowDownTween"; other code kills
// them by these ids.
constexpr const char* kSlowDownTweenId = "SpeedUpTween";
constexpr const char* kSpeedUpTweenId = "SlowDownTween";
}  // namespace

void TimeService::Awake() {
    ServiceLocator::Service<TimeService>::Register(this);
    // Taken as the step for time scale 1; FollowTimeScale and Reset both work from it.
    _initialFixedDeltaTime = vb::Time::fixedDeltaTime();
}

void TimeService::Start() {
    _dataStore = ServiceLocator::Service<DataStore>::Get();
    int64_t stored = _dataStore ? _dataStore->GetLong("firstinstalldatetime") : -1;
    if (!_dataStore) vb::Log::Error("[TimeService] No DataStore: the first-install date is not kept");
    // Without a store this is also -1, so the install date becomes the current time for this run
    // and is not saved.
    if (stored == -1) {
        _firstInstallDateTime = TimeNow();
        if (_dataStore) _dataStore->SetLong("firstinstalldatetime", _firstInstallDateTime.ToUnixSeconds());
    } else {
        _firstInstallDateTime = vb::DateTime::FromUnixSeconds(stored, vb::DateTimeKind::Utc);
    }
    _debugTime = TimeNow();
}

void TimeService::OnDestroy() { ServiceLocator::Service<TimeService>::Unregister(this, true); }

vb::DateTime TimeService::TimeNow() { return _usingDebugTime ? _debugTime : vb::DateTime::UtcNow(); }

int TimeService::DaysSinceInstall() const { return (TimeNow() - _firstInstallDateTime).Days(); }

vb::DateTime TimeService::UnixTimeToDateTime(int64_t unixSeconds) {
    return vb::DateTime::FromUnixSeconds(unixSeconds, vb::DateTimeKind::Local);
}

void TimeService::SkipForwardDay(int days) {
    _debugTime = _debugTime.AddDays(days);
    _usingDebugTime = true;
    // Raised after the switch, so a listener that calls TimeNow already gets the shifted time.
    UsingTimeServiceDebugTime.Invoke();
}

void TimeService::SkipForwardHour(int hours) {
    _debugTime = _debugTime.AddHours(hours);
    _usingDebugTime = true;
    UsingTimeServiceDebugTime.Invoke();
}

void TimeService::SetDebugTime(vb::DateTime time) {
    _debugTime = time;
    _usingDebugTime = true;
}

void TimeService::UseRealTime() {
    _usingDebugTime = false;
    _debugTime = vb::DateTime();
}

// Scales from the initial step, not the current one, so repeated calls do not compound: 0.02 at
// scale 0.5 gives 0.01 each time.
void TimeService::FollowTimeScale() { vb::Time::SetFixedDeltaTime(_initialFixedDeltaTime * vb::Time::timeScale()); }

void TimeService::SlowDownTime(float timeToSlowDownTo, float timeTakenToSlow, float timeBeforeSpeedUp,
                               float timeTakenToSpeeUp) {
    // A tween still running from an earlier call would write the same time scale as the new one.
    vb::Tween::Kill(kSpeedUpTweenId);
    vb::Tween::Kill(kSlowDownTweenId);
    // The callbacks may run after this component is destroyed, so they test the reference before
    // using it.
    vb::Ref<TimeService> self(this);
    vb::Tween::To<float>([] { return vb::Time::timeScale(); }, [](const float& s) { vb::Time::SetTimeScale(s); },
                         timeToSlowDownTo, timeTakenToSlow)
        ->SetId(kSlowDownTweenId)
        .SetTarget(this)
        .SetUpdate(true)
        .OnUpdate([self] {
            if (self) self->FollowTimeScale();
        })
        .OnComplete([self, timeBeforeSpeedUp, timeTakenToSpeeUp] {
            if (!self) return;
            self->_speedUpRoutine =
                vb::StartRoutine(self.get(), self->SpeedTimeBackUp(timeBeforeSpeedUp, timeTakenToSpeeUp));
        });
}

vb::Routine TimeService::SpeedTimeBackUp(float timeTakenBeforeSpeedingUp, float timeTakenToSpeedUp) {
    // The wait is in real seconds, so the lowered time scale does not lengthen it.
    co_await vb::WaitForSecondsRealtime(timeTakenBeforeSpeedingUp);
    vb::Ref<TimeService> self(this);
    vb::Tween::To<float>([] { return vb::Time::timeScale(); }, [](const float& s) { vb::Time::SetTimeScale(s); },
                         1.0f, timeTakenToSpeedUp)
        ->SetId(kSpeedUpTweenId)
        .SetTarget(this)
        .SetUpdate(true)
        .OnUpdate([self] {
            if (self) self->FollowTimeScale();
        })
        .OnComplete([self] {
            if (self) self->_speedUpRoutine = {};
        });
}

// Covers the wait between the two tweens; the routine ends as soon as it has started the speed-up
// tween.
bool TimeService::IsSpeedUpPending() const { return vb::IsRunning(_speedUpRoutine); }

void TimeService::Reset() {
    // The routine is stopped first so that it cannot start a new tween, and the tweens are killed
    // before the scale is restored so that they cannot overwrite it.
    if (_speedUpRoutine) vb::StopRoutine(_speedUpRoutine);
    _speedUpRoutine = {};
    vb::Tween::Kill(kSpeedUpTweenId);
    vb::Tween::Kill(kSlowDownTweenId);
    vb::Time::SetTimeScale(1.0f);
    vb::Time::SetFixedDeltaTime(_initialFixedDeltaTime);
}

}  // namespace Pellow
