#pragma once
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/TimeSpan.h"

namespace vb {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date and time of day in ticks of 100 ns since 0001-01-01T00:00:00 (proleptic Gregorian),
// with a kind that says whether it is UTC, local time or neither. Comparisons look at ticks only, not kind.
// Constructors and Add* throw std::out_of_range outside 0001-01-01 .. 9999-12-31T23:59:59.9999999.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01T00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime UtcNow();
    // The system's local time, of Local kind.
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }
    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    // Local kind gives the local time of that instant; Utc and Unspecified give the UTC time.
    static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);

    static bool IsLeapYear(int year);
    // 0 when month is not 1..12.
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    vb::DayOfWeek DayOfWeek() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const;

    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    // Fractions are kept to the nearest tick.
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    // A day past the end of the new month becomes its last day (Jan 31 + 1 month is Feb 28 or 29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // Unspecified counts as local time, as the system clock's times do.
    DateTime ToUniversalTime() const;
    // Unspecified counts as UTC.
    DateTime ToLocalTime() const;
    // The same ticks with another kind, no conversion.
    DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }

    // Whole seconds since 1970-01-01 UTC, rounded down; Local is converted to UTC first.
    int64_t ToUnixSeconds() const;

    // "yyyy-MM-ddTHH:mm:ss[.fffffff]" with trailing zeros of the fraction left out, then "Z" for Utc,
    // "+hh:mm" for Local and nothing for Unspecified: the form the backend's records use.
    std::string ToIso8601() const;
    // Reads what ToIso8601 writes, and a date alone. An offset gives the local time of that instant.
    static bool TryParseIso8601(std::string_view text, DateTime& out);

    // Custom format: yyyy yy MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s f..fffffff F..FFFFFFF tt K zzz,
    // 'quoted' or "quoted" literals and \ escapes; anything else is copied.
    std::string ToString(std::string_view format) const;
    std::string ToString() const { return ToIso8601(); }

    bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
    auto operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }
    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(_ticks - o._ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

private:
    // Offset from UTC, in ticks, of the system's time zone at this UTC instant.
    static int64_t LocalOffsetAtUtc(int64_t utcTicks);

    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

std::ostream& operator<<(std::ostream& os, const DateTime& value);

// JSON holds a DateTime as its ISO 8601 text.
void to_json(nlohmann::json& j, const DateTime& value);
void from_json(const nlohmann::json& j, DateTime& value);
void to_json(nlohmann::ordered_json& j, const DateTime& value);
void from_json(const nlohmann::ordered_json& j, DateTime& value);

}  // namespace vb
