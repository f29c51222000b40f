/*
 * Holds the parts of TimeSpan that go through floating point or text. The From functions and the
 * scaling operators all pass through FromDoubleTicks, which does the rounding and the range check.
 */
#include "engine/core/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace vb {

namespace {
TimeSpan FromDoubleTicks(double ticks) {
    // 2^63 is exactly representable; anything at or past it would overflow the conversion.
    if (std::isnan(ticks) || ticks >= 9223372036854775808.0 || ticks < -9223372036854775808.0)
        throw std::out_of_range("TimeSpan is too long");
    // Halves round away from zero: 2.5 ticks become 3 and -2.5 become -3.
    return TimeSpan(static_cast<int64_t>(std::llround(ticks)));
}
}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromDoubleTicks(milliseconds * TicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromDoubleTicks(seconds * TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromDoubleTicks(minutes * TicksPerMinute); }
TimeSpan TimeSpan::FromHours(double hours) { return FromDoubleTicks(hours * TicksPerHour); }
TimeSpan TimeSpan::FromDays(double days) { return FromDoubleTicks(days * TicksPerDay); }

TimeSpan TimeSpan::operator*(double factor) const { return FromDoubleTicks(static_cast<double>(_ticks) * factor); }

// Dividing by zero gives infinity or NaN, which the range check turns into std::out_of_range.
TimeSpan TimeSpan::operator/(double divisor) const { return FromDoubleTicks(static_cast<double>(_ticks) / divisor); }

std::string TimeSpan::ToString() const {
    // Work on the magnitude in unsigned arithmetic so that MinValue prints too.
    bool negative = _ticks < 0;
    // Negating MinValue as a signed number would overflow; unsigned, it gives exactly 2^63.
    uint64_t t = negative ? 0 - static_cast<uint64_t>(_ticks) : static_cast<uint64_t>(_ticks);
    uint64_t days = t / TicksPerDay;
    unsigned hours = static_cast<unsigned>(t / TicksPerHour % 24);
    unsigned minutes = static_cast<unsigned>(t / TicksPerMinute % 60);
    unsigned seconds = static_cast<unsigned>(t / TicksPerSecond % 60);
    // The ticks left within the second, up to 9999999, hence the seven digits below.
    unsigned fraction = static_cast<unsigned>(t % TicksPerSecond);
    char buf[64];
    int n = 0;
    if (negative) buf[n++] = '-';
    // Days are left out when zero: 1 day, 2 h, 3 min and 4.5 s print as 1.02:03:04.5000000, and
    // -1.5 h as -01:30:00.
    if (days != 0) n += std::snprintf(buf + n, sizeof(buf) - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof(buf) - n, "%02u:%02u:%02u", hours, minutes, seconds);
    if (fraction != 0) std::snprintf(buf + n, sizeof(buf) - n, ".%07u", fraction);
    return buf;
}

}  // namespace vb
