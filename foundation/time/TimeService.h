#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Pellow {

class DataStore;

// The game's clock and its time-scale control. TimeNow is the one source of the current date for
// everything that stores or compares dates; developer skips move it forward and freeze it there for
// the rest of the process. Also records the first-install date and runs the slow-motion effect.
// Registered as a service while it lives.
class TimeService : public vb::Component {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The debug time after a skip, else the current UTC time.
    static vb::DateTime TimeNow();
    // In UTC, like TimeNow, so that the two subtract cleanly.
    vb::DateTime FirstInstallDateTime() const { return _firstInstallDateTime; }
    // Whole days from the first install to TimeNow.
    int DaysSinceInstall() const;
    // 1970-01-01 UTC plus the seconds, in the device's local time.
    static vb::DateTime UnixTimeToDateTime(int64_t unixSeconds);

    // Developer skips: add to the debug clock and switch TimeNow to it.
    void SkipForwardDay(int days);
    void SkipForwardHour(int hours);
    // Raised after every skip; lives with the process, not the scene.
    static inline vb::Event<> UsingTimeServiceDebugTime;

    // Tweens the time scale down over timeTakenToSlow (unscaled) seconds, holds for timeBeforeSpeedUp
    // real seconds, then back to 1 over timeTakenToSpeeUp; the physics step follows the time scale.
    void SlowDownTime(float timeToSlowDownTo, float timeTakenToSlow, float timeBeforeSpeedUp, float timeTakenToSpeeUp);
    // Ends any slow motion at once: time scale 1 and the physics step as it was when created.
    void Reset();

    float initialFixedDeltaTime() const { return _initialFixedDeltaTime; }
    bool IsSpeedUpPending() const;

    // Tests: freeze TimeNow at a given moment, or go back to the real clock.
    static void SetDebugTime(vb::DateTime time);
    static void UseRealTime();

private:
    vb::Routine SpeedTimeBackUp(float timeTakenBeforeSpeedingUp, float timeTakenToSpeedUp);
    void FollowTimeScale();

    float _initialFixedDeltaTime = 0.02f;
    vb::DateTime _firstInstallDateTime;
    DataStore* _dataStore = nullptr;
    vb::RoutineHandle _speedUpRoutine;

    static inline bool _usingDebugTime = false;
    static inline vb::DateTime _debugTime;
};

}  // namespace Pellow
