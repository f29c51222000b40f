#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

namespace Pellow {

// Time for analytics and for the bonus offer's timing: the install time, the seconds played over
// every run on this device, sessions (a new one after 30 minutes away) and consecutive days of play.
// Everything it knows is stored under "Pellow-" keys; dates as round-trip texts ("O": seven digits of
// fractional seconds and the offset from UTC). Registered as a service while it lives.
class TimeTracker : public vb::Component {
public:
    static constexpr const char* cTotalSecondsPlayedKey = "Pellow-TotalSecondsPlayed";
    static constexpr const char* cFirstAppLoadTimeKey = "Pellow-FirstAppLoadTime";
    static constexpr const char* cLastAppLoadTimeKey = "Pellow-LastAppLoadTime";
    static constexpr const char* cLastDayAppLoadTimeKey = "Pellow-LastDayAppLoadTime";
    static constexpr const char* cConsecutiveDaysKey = "Pellow-ConsecutiveDays";
    static constexpr const char* cSessionCountKey = "Pellow-SessionCount";
    static constexpr const char* kTimeStringFormat = "yyyy-MM-ddTHH:mm:ss.fffffffK";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

    // The local date and time, on the game's clock.
    vb::DateTime GetCurrentTime() const;
    void StartSession();
    void CalculateConsecutiveDays();

    // Whole seconds played over all runs; stores them.
    int64_t GetTotalSecondsPlayed();
    // Whole seconds from the first start to now; negative when the clock was set back.
    int64_t GetSecondsSinceInstall() const;
    int GetDaysSinceInstall() const;
    int GetSessionCount() const { return _sessionCount; }
    int GetConsecutiveDaysPlayed() const { return _consecutiveDays; }
    // Reads the stored total again, dropping what this run has counted since it was last stored.
    void Init();

    vb::Event<> OnNewSession;

    // A date as stored, and back; a text that is not a round-trip date reads as nothing.
    static std::string FormatTime(const vb::DateTime& time);
    static std::optional<vb::DateTime> ParseTime(const std::string& text);

private:
    void Store() const;
    // The stored date under `key`; "null", nothing or an unreadable text (logged) is absent.
    static std::optional<vb::DateTime> ReadTime(const char* key);
    static void WriteTime(const char* key, const vb::DateTime& time);
    void LeaveSession();

    vb::DateTime _now;
    vb::DateTime _firstAppLoadTime;
    vb::DateTime _lastAppLoadTime;
    vb::DateTime _lastDayAppLoadTime;
    double _totalSecondsPlayed = 0;
    int _consecutiveDays = 0;
    int _sessionCount = 0;
    bool _sessionStarted = false;
};

// Named integer counters for analytics, stored under "vs-" and the name.
class AnalyticsValueStore : public vb::Component {
public:
    static std::string GetKey(const std::string& name) { return "vs-" + name; }
    void SetValue(const std::string& name, int value);
    int GetValue(const std::string& name) const;
    void IncrementValue(const std::string& name);
};

}  // namespace Pellow
