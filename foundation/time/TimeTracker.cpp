/*
 * Keeps play time, sessions and consecutive days of play in stored settings. Awake loads the total
 * of seconds and Update adds each frame's time to it. StartSession runs from Start and again when
 * the app resumes or regains focus; it fixes _now, the moment from which the session gap and the
 * day counts are measured until the next call. It reads each stored date before writing a new one,
 * so the order of its steps matters. The counters of AnalyticsValueStore are separate and go
 * straight to the settings.
 */
#include "foundation/time/TimeTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/services/Service.h"
#include "foundation/time/TimeService.h"

namespace Pellow {

VB_COMPONENT(TimeTracker);
VB_COMPONENT(AnalyticsValueStore);

namespace {

// The gap runs from one StartSession to the next: after a start at 10:00, one at 10:30 opens a new
// session and one at 10:29 continues the old. A clock set back gives a negative gap, which also
// continues it.
constexpr double kNewSessionAfterMinutes = 30.0;

// Whole days between two moments, either way round.
int WholeDaysApart(const vb::DateTime& a, const vb::DateTime& b) {
    // Both moments go to UTC first, so a daylight-saving change or a new time zone adds no hours.
    // Part days are cut off: 47 hours give 1.
    const double hours = std::abs((a.ToUniversalTime() - b.ToUniversalTime()).TotalHours());
    return static_cast<int>(hours / 24.0);
}

}  // namespace

void TimeTracker::Awake() {
    ServiceLocator::Service<TimeTracker>::Register(this);
    // Read at once, so that a total asked for before the first frame starts from the stored one.
    Init();
}

void TimeTracker::Start() {
    vb::Log::Info("Time set to " + GetCurrentTime().ToString());
    // A focus or resume callback may already have opened the session; the flag keeps Start from
    // opening a second.
    if (!_sessionStarted) StartSession();
}

// Unscaled time, so slow motion does not slow the count.
void TimeTracker::Update() { _totalSecondsPlayed += vb::Time::unscaledDeltaTime(); }

void TimeTracker::OnDestroy() {
    // What this run played since the total was last asked for is kept for the next run.
    Store();
    ServiceLocator::Service<TimeTracker>::Unregister(this, true);
}

void TimeTracker::OnApplicationPause(bool paused) {
    if (paused) LeaveSession();
    else StartSession();
}

void TimeTracker::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) LeaveSession();
    else StartSession();
}

void TimeTracker::LeaveSession() {
    _lastAppLoadTime = _now;
    WriteTime(cLastDayAppLoadTimeKey, _now);
}

vb::DateTime TimeTracker::GetCurrentTime() const { return TimeService::TimeNow().ToLocalTime(); }

void TimeTracker::StartSession() {
    _sessionStarted = true;
    _now = GetCurrentTime();

    if (auto first = ReadTime(cFirstAppLoadTimeKey)) {
        _firstAppLoadTime = *first;
    } else {
        _firstAppLoadTime = _now;
        WriteTime(cFirstAppLoadTimeKey, _now);
    }

    // Read before the key is overwritten on the next line; the other way round the gap would
    // always be zero.
    _lastAppLoadTime = ReadTime(cLastAppLoadTimeKey).value_or(_now);
    WriteTime(cLastAppLoadTimeKey, _now);

    if (auto day = ReadTime(cLastDayAppLoadTimeKey)) {
        _lastDayAppLoadTime = *day;
    } else {
        _lastDayAppLoadTime = _now;
        WriteTime(cLastDayAppLoadTimeKey, _now);
    }

    // A missing or non-positive count means a first session, which raises OnNewSession like any
    // later new one.
    const int stored = vb::StoredSettings::GetInt(cSessionCountKey, 0);
    if (stored <= 0) {
        _sessionCount = 1;
        vb::StoredSettings::SetInt(cSessionCountKey, 1);
        OnNewSession.Invoke();
    } else if ((_now.ToUniversalTime() - _lastAppLoadTime.ToUniversalTime()).TotalMinutes() >= kNewSessionAfterMinutes) {
        _sessionCount = stored + 1;
        vb::StoredSettings::SetInt(cSessionCountKey, _sessionCount);
        OnNewSession.Invoke();
        _lastAppLoadTime = _now;
        // The day count below still measures from the reference read above.
        WriteTime(cLastDayAppLoadTimeKey, _now);
    } else {
        _sessionCount = stored;
    }

    CalculateConsecutiveDays();
}

// Under a full day nothing changes, one day adds to the streak, more resets it to zero. With a
// streak of 3, a gap of 30 hours gives 4 and a gap of 50 hours gives 0.
void TimeTracker::CalculateConsecutiveDays() {
    _consecutiveDays = vb::StoredSettings::GetInt(cConsecutiveDaysKey, 0);
    const int days = WholeDaysApart(_now, _lastDayAppLoadTime);
    if (days == 0) return;
    _consecutiveDays = days == 1 ? _consecutiveDays + 1 : 0;
    vb::StoredSettings::SetInt(cConsecutiveDaysKey, _consecutiveDays);
    _lastDayAppLoadTime = _now;
    WriteTime(cLastDayAppLoadTimeKey, _now);
}

void TimeTracker::Init() {
    // A negative stored total counts as zero.
    _totalSecondsPlayed = static_cast<double>(std::max<int64_t>(0, vb::StoredSettings::GetLong(cTotalSecondsPlayedKey, 0)));
}

int64_t TimeTracker::GetTotalSecondsPlayed() {
    Store();
    // The part second stays in memory: at 59.9 this stores and returns 59, and the 0.9 goes on
    // counting.
    return static_cast<int64_t>(std::floor(_totalSecondsPlayed));
}

int64_t TimeTracker::GetSecondsSinceInstall() const {
    return static_cast<int64_t>((GetCurrentTime().ToUniversalTime() - _firstAppLoadTime.ToUniversalTime()).TotalSeconds());
}

// Measured to the start of the current session, not to the present moment as in
// GetSecondsSinceInstall.
int TimeTracker::GetDaysSinceInstall() const { return WholeDaysApart(_now, _firstAppLoadTime); }

void TimeTracker::Store() const {
    vb::StoredSettings::SetLong(cTotalSecondsPlayedKey, static_cast<int64_t>(std::floor(_totalSecondsPlayed)));
}

std::string TimeTracker::FormatTime(const vb::DateTime& time) { return time.ToString(kTimeStringFormat); }

std::optional<vb::DateTime> TimeTracker::ParseTime(const std::string& text) {
    vb::DateTime parsed;
    // Only the full round-trip form: a date alone or a time without its fraction was not written here.
    if (text.size() < 28 || text[10] != 'T' || text[19] != '.' || !vb::DateTime::TryParseIso8601(text, parsed))
        return std::nullopt;
    return parsed;
}

std::optional<vb::DateTime> TimeTracker::ReadTime(const char* key) {
    const std::string text = vb::StoredSettings::GetString(key, "null");
    if (text == "null") return std::nullopt;
    auto parsed = ParseTime(text);
    if (!parsed) vb::Log::Warning(std::string("[TimeTracker] ") + key + " does not read as a date: \"" + text + "\"; written anew");
    return parsed;
}

void TimeTracker::WriteTime(const char* key, const vb::DateTime& time) { vb::StoredSettings::SetString(key, FormatTime(time)); }

void AnalyticsValueStore::SetValue(const std::string& name, int value) { vb::StoredSettings::SetInt(GetKey(name), value); }

int AnalyticsValueStore::GetValue(const std::string& name) const { return vb::StoredSettings::GetInt(GetKey(name), 0); }

// A name never stored reads as 0, so its first increment stores 1.
void AnalyticsValueStore::IncrementValue(const std::string& name) { SetValue(name, GetValue(name) + 1); }

}  // namespace Pellow
