/*
 * Represents a length of time as one signed 64-bit tick count, from which components, totals and
 * comparisons are all derived. Adding and subtracting spans is exact integer arithmetic, while
 * scaling by a double goes through a rounded and range-checked conversion in the source file.
 */
#pragma once
#include <compare>
#include <cstdint>
#include <string>

namespace vb {

// A signed length of time in ticks of 100 ns.
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    // Explicit, so that a bare integer is not silently taken for ticks.
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}
    // Parts need not be in their usual range and may be negative: 0 days, 25 hours and -30 minutes
    // make 24.5 hours. The products and their sum must fit in 64 bits, as they are not checked.
    constexpr TimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds = 0)
        : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick. Throws std::out_of_range for NaN or a length no TimeSpan can hold.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr int64_t Ticks() const { return _ticks; }
    // Whole components; all carry the sign of the span (-1.5 h is -1 h and -30 min).
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    // The remainder after whole days: 25 h gives Days 1 and Hours 1, whereas TotalHours gives 25.
    // C++ division truncates toward zero, which is what keeps the sign on every component.
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    // The totals express the whole span in one unit with its fraction, so 36 h is 1.5 days. Very
    // long spans lose single ticks in the double.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    constexpr TimeSpan Duration() const { return TimeSpan(_ticks < 0 ? -_ticks : _ticks); }

    // Exact to the tick but without a range check, unlike scaling by a double, so the result must
    // fit in 64 bits.
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ticks + o._ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ticks - o._ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;
    // The ratio of two spans is a plain number: 90 min over 60 min is 1.5. Dividing by a number
    // gives a span instead.
    constexpr double operator/(TimeSpan o) const { return static_cast<double>(_ticks) / static_cast<double>(o._ticks); }
    constexpr TimeSpan& operator+=(TimeSpan o) { _ticks += o._ticks; return *this; }
    constexpr TimeSpan& operator-=(TimeSpan o) { _ticks -= o._ticks; return *this; }
    // Compares the tick counts, and being defaulted it supplies == as well.
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]", the usual constant form, for logs.
    std::string ToString() const;

private:
    int64_t _ticks = 0;
};

// Lets the factor stand on the left, with the same rounding and range check.
inline TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }

}  // namespace vb
