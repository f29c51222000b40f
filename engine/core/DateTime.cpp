/*
 * Turns a count of 100 ns ticks into calendar fields, text and JSON, and back. Day numbers link
 * the two sides: DaysFromCivil and CivilFromDays convert between dates and days since 1970, and
 * UnixEpochDays shifts these to the calendar's own start in year 1. Results are built through
 * constructors that check the range, while zone conversions clamp to it instead. Local time comes
 * from the C library's zone data through LocalOffsetAtUtc, which ToLocalTime and ToUniversalTime
 * share, and parsing, formatting and Unix time rest on those two.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

namespace vb {

namespace {

constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;
// Day number of 1970-01-01 counted from 0001-01-01.
constexpr int64_t UnixEpochDays = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the very end. For 1970-01-01 this gives y = 1969, era 4, yoe 369, doy 306 and
    // doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Division truncates toward zero, so a negative year is
    // moved down by 399 first to get the floor.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Maps March to 0 and February to 11; (153 * m + 2) / 5 then gives the days before that month,
    // following the 31, 30, 31, 30, 31 pattern that repeats from March.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// Inverse of DaysFromCivil.
constexpr Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far before dividing by 365, which keeps the last day of a
    // leap year from spilling into the next one. Day 0 has doe 135080, so (135080 - 92 + 3 - 0) /
    // 365 is 369.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the civil year they were taken from in DaysFromCivil, hence
    // the extra 1.
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Ties the literal UnixEpochDays to the formula: if either is changed alone, the build stops.
static_assert(DaysFromCivil(1, 1, 1) == -UnixEpochDays);

// Needs ticks of zero or more, which the range checks ensure for a DateTime; plain division then
// rounds down to the day.
Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / TicksPerDay - UnixEpochDays); }

// Rounds toward minus infinity where the built-in division rounds toward zero: FloorDiv(-1, 12) is
// -1, not 0. Dates before 1970 depend on this. b must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t CheckedTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) throw std::out_of_range("DateTime out of range");
    return ticks;
}

// The overflow test has to come first: a sum that wrapped around could land inside the valid range
// and pass CheckedTicks.
int64_t AddChecked(int64_t ticks, int64_t delta) {
    int64_t result;
    if (__builtin_add_overflow(ticks, delta, &result)) throw std::out_of_range("DateTime out of range");
    return CheckedTicks(result);
}

// For clock readings and zone conversions, where a shift of some hours at either end of the
// calendar should stop at the limit and not throw.
int64_t Clamp(int64_t ticks) { return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks); }

// Indexed by month - 1. ToString takes the first three characters as the short form, so no name
// may be shorter than that.
const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// The order must match the DayOfWeek enum, whose value is used as the index.
const char* const DayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// minDigits pads with zeros but doesn't cut: 7 with 2 digits gives "07", and 2024 with 3 digits
// stays "2024".
void AppendNumber(std::string& out, int64_t value, int minDigits) {
    char buf[24];
    std::snprintf(buf, sizeof(buf), "%0*lld", minDigits, static_cast<long long>(value));
    out += buf;
}

// "+hh:mm" or "-hh:mm".
void AppendOffset(std::string& out, int64_t offsetTicks) {
    out += offsetTicks < 0 ? '-' : '+';
    // The sign is already written, so the magnitude is split: 330 minutes become "05" and "30".
    // Seconds in an offset are dropped.
    int64_t minutes = (offsetTicks < 0 ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
    AppendNumber(out, minutes / 60, 2);
    out += ':';
    AppendNumber(out, minutes % 60, 2);
}

// Reads exactly `count` digits.
bool ReadDigits(std::string_view text, size_t& pos, int count, int& value) {
    // pos moves only on success, so a failed read leaves the caller's position where it was. value
    // may already be overwritten by then.
    if (pos + count > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

// Consumes c only when it is the next character. Callers use it both for required separators and
// to probe for optional ones, as a miss leaves pos alone.
bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(CheckedTicks(ticks)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind) {
    // The day is tested against the real length of its month, so February 29 passes only in leap
    // years. Hour 24 and second 60 are refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::out_of_range("DateTime component out of range");
    // 1970-01-01 gives 0 + 719162 days, and with 864,000,000,000 ticks a day that is exactly
    // UnixEpochTicks.
    int64_t days = DaysFromCivil(year, month, day) + UnixEpochDays;
    _ticks = days * TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // A period of 1/10,000,000 second is one tick, so the count can be added to UnixEpochTicks
    // without scaling.
    int64_t ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch)
                        .count();
    return DateTime(Clamp(UnixEpochTicks + ticks), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
    // Checking seconds against these bounds before multiplying keeps the product below from
    // overflowing. The upper bound drops the last fraction of a second and is 253402300799.
    constexpr int64_t minSeconds = -UnixEpochTicks / TicksPerSecond;
    constexpr int64_t maxSeconds = (MaxTicks - UnixEpochTicks) / TicksPerSecond;
    if (seconds < minSeconds || seconds > maxSeconds) throw std::out_of_range("Unix time out of range");
    int64_t ticks = UnixEpochTicks + seconds * TicksPerSecond;
    // The count names a UTC instant, so it has to be tagged Utc before the conversion; tagged
    // Local, ToLocalTime would return it unshifted.
    if (kind == DateTimeKind::Local) return DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
    return DateTime(ticks, kind);
}

// Centuries are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DateTime::Year() const { return CivilOf(_ticks).year; }
int DateTime::Month() const { return CivilOf(_ticks).month; }
int DateTime::Day() const { return CivilOf(_ticks).day; }

int DateTime::DayOfYear() const {
    Civil c = CivilOf(_ticks);
    // Differences of day numbers already include the leap day: March 1 is day 61 in a leap year
    // and day 60 otherwise.
    return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}

// Tick 0 is a midnight and days have a fixed length, so the time fields come from division alone,
// without the calendar.
int DateTime::Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }

// 0001-01-01 was a Monday.
vb::DayOfWeek DateTime::DayOfWeek() const { return static_cast<vb::DayOfWeek>((_ticks / TicksPerDay + 1) % 7); }

DateTime DateTime::Date() const { return DateTime(_ticks - _ticks % TicksPerDay, _kind); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(_ticks % TicksPerDay); }

// The other Add methods except AddMonths and AddYears end here, so overflow and range are checked
// in one place and the kind is carried over.
DateTime DateTime::AddTicks(int64_t ticks) const { return DateTime(AddChecked(_ticks, ticks), _kind); }

// TimeSpan's conversions throw out_of_range for NaN and overflow, as AddTicks does past the calendar.
DateTime DateTime::AddMilliseconds(double ms) const { return AddTicks(TimeSpan::FromMilliseconds(ms).Ticks()); }
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(TimeSpan::FromSeconds(seconds).Ticks()); }
DateTime DateTime::AddMinutes(double minutes) const { return AddTicks(TimeSpan::FromMinutes(minutes).Ticks()); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(TimeSpan::FromHours(hours).Ticks()); }
DateTime DateTime::AddDays(double days) const { return AddTicks(TimeSpan::FromDays(days).Ticks()); }

DateTime DateTime::AddMonths(int months) const {
    Civil c = CivilOf(_ticks);
    // Counts months from year 0 in 64 bits, so no int argument can overflow it. 2024-01-31 plus 1
    // month gives 24289, which splits into year 2024 and month 2, and the day becomes 29. Minus 1
    // month gives 24287, which is December 2023.
    int64_t index = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    int64_t year = FloorDiv(index, 12);
    int month = static_cast<int>(index - year * 12) + 1;
    if (year < 1 || year > 9999) throw std::out_of_range("DateTime out of range");
    int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
    int64_t days = DaysFromCivil(year, month, day) + UnixEpochDays;
    return DateTime(days * TicksPerDay + _ticks % TicksPerDay, _kind);
}

DateTime DateTime::AddYears(int years) const {
    // Keeps years * 12 within int. The limit refuses no reachable result, since the calendar spans
    // fewer than 10000 years. AddMonths turns February 29 into 28 when the target year has no leap
    // day.
    if (years < -10000 || years > 10000) throw std::out_of_range("DateTime out of range");
    return AddMonths(years * 12);
}

int64_t DateTime::LocalOffsetAtUtc(int64_t utcTicks) {
    // tzset picks up a changed TZ; glibc makes it cheap when nothing changed.
    tzset();
    // Rounds down so that an instant with a fraction of a second before 1970 stays in its own
    // second.
    time_t t = static_cast<time_t>(FloorDiv(utcTicks - UnixEpochTicks, TicksPerSecond));
    struct tm local {};
    // With no local fields to compare, the zone counts as UTC.
    if (localtime_r(&t, &local) == nullptr) return 0;
    // timegm reads the local fields as if they were UTC; the difference is the zone's offset.
    return static_cast<int64_t>(timegm(&local) - t) * TicksPerSecond;
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    // Clamping means that a time near the calendar's start in a zone behind UTC becomes tick 0 and
    // doesn't throw.
    return DateTime(Clamp(_ticks + LocalOffsetAtUtc(_ticks)), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset depends on the UTC instant we are looking for: guess with the offset at the local
    // ticks read as UTC, then correct once. Near a change of offset this settles on one of the two.
    int64_t guess = _ticks - LocalOffsetAtUtc(_ticks);
    // Take a zone going from +1 to +2 hours at 01:00 UTC. Local 01:30 first looks up 01:30 UTC and
    // finds +2, so the guess is 23:30 the day before; the offset there is +1, which gives the
    // right 00:30 UTC.
    return DateTime(Clamp(_ticks - LocalOffsetAtUtc(guess)), DateTimeKind::Utc);
}

int64_t DateTime::ToUnixSeconds() const {
    // Only Local is converted. Unspecified is read as UTC here, although ToUniversalTime would
    // take it as local time.
    int64_t ticks = _kind == DateTimeKind::Local ? ToUniversalTime()._ticks : _ticks;
    // Half a second before the epoch gives -1, not 0.
    return FloorDiv(ticks - UnixEpochTicks, TicksPerSecond);
}

std::string DateTime::ToIso8601() const {
    Civil c = CivilOf(_ticks);
    char buf[48];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                  Second());
    std::string out = buf;
    // The remainder is already in units of the seventh decimal, so 1234500 prints as ".1234500"
    // and is trimmed to ".12345". A zero fraction is skipped, so a bare dot is never left behind.
    int fraction = static_cast<int>(_ticks % TicksPerSecond);
    if (fraction != 0) {
        std::snprintf(buf, sizeof(buf), ".%07d", fraction);
        std::string digits = buf;
        digits.erase(digits.find_last_not_of('0') + 1);
        out += digits;
    }
    if (_kind == DateTimeKind::Utc) out += 'Z';
    else if (_kind == DateTimeKind::Local) AppendOffset(out, _ticks - ToUniversalTime()._ticks);
    return out;
}

// out is written only once the whole text has been accepted; on false it keeps its old value.
// Malformed or out-of-range text is reported by the result and not by an exception.
bool DateTime::TryParseIso8601(std::string_view text, DateTime& out) {
    size_t pos = 0;
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day))
        return false;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    int64_t fraction = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    int64_t offset = 0;
    // A date alone skips this block and stays Unspecified at midnight. Once a separator follows,
    // hours and minutes are required, while seconds, fraction and zone are optional.
    if (pos < text.size()) {
        char sep = text[pos++];
        if (sep != 'T' && sep != 't' && sep != ' ') return false;
        if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute))
            return false;
        if (Expect(text, pos, ':')) {
            if (!ReadDigits(text, pos, 2, second)) return false;
            if (Expect(text, pos, '.') || Expect(text, pos, ',')) {
                // Digits past the seventh are finer than a tick and are dropped.
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
                    ++digits;
                    ++pos;
                }
                if (digits == 0) return false;
                // Scales a short fraction up to ticks: ".5" reads 5 and is multiplied by ten six
                // times, giving 5,000,000 ticks or half a second.
                for (int i = digits; i < 7; ++i) fraction *= 10;
            }
        }
        if (hour > 23 || minute > 59 || second > 59) return false;
        if (Expect(text, pos, 'Z') || Expect(text, pos, 'z')) {
            kind = DateTimeKind::Utc;
        } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            bool negative = text[pos++] == '-';
            int offsetHours, offsetMinutes = 0;
            if (!ReadDigits(text, pos, 2, offsetHours)) return false;
            if (pos < text.size()) {
                // The result is ignored because the colon is optional: "+05:30", "+0530" and "+05"
                // are all accepted.
                Expect(text, pos, ':');
                if (!ReadDigits(text, pos, 2, offsetMinutes)) return false;
            }
            if (offsetHours > 23 || offsetMinutes > 59) return false;
            offset = (offsetHours * 60 + offsetMinutes) * TimeSpan::TicksPerMinute * (negative ? -1 : 1);
            // Local marks here that an offset was given, even "+00:00"; ticks still hold the clock
            // reading in that offset until the conversion below.
            kind = DateTimeKind::Local;
        }
        // Text left over after the last recognised part makes the whole input invalid.
        if (pos != text.size()) return false;
    }
    int64_t ticks = (DaysFromCivil(year, month, day) + UnixEpochDays) * TicksPerDay + hour * TimeSpan::TicksPerHour +
                    minute * TimeSpan::TicksPerMinute + second * TicksPerSecond + fraction;
    if (kind == DateTimeKind::Local) {
        // 12:00+02:00 becomes 10:00 UTC, then the system's local time, so the offset from the text
        // is not kept. The range test comes first because the constructor would throw.
        int64_t utc = ticks - offset;
        if (utc < 0 || utc > MaxTicks) return false;
        out = DateTime(utc, DateTimeKind::Utc).ToLocalTime();
    } else {
        out = DateTime(ticks, kind);
    }
    return true;
}

std::string DateTime::ToString(std::string_view format) const {
    Civil c = CivilOf(_ticks);
    std::string out;
    out.reserve(format.size() + 8);
    size_t i = 0;
    while (i < format.size()) {
        char ch = format[i];
        if (ch == '\'' || ch == '"') {
            size_t end = format.find(ch, i + 1);
            // A quote that is never closed runs to the end of the format.
            if (end == std::string_view::npos) end = format.size();
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (ch == '\\') {
            // A backslash at the very end has nothing to escape and writes nothing.
            if (i + 1 < format.size()) out += format[i + 1];
            i += 2;
            continue;
        }
        // The number of equal letters in a row selects the width or form, and the whole run is
        // consumed at once.
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == ch) ++run;
        int n = static_cast<int>(run);
        switch (ch) {
            case 'y':
                // One or two letters give the year within its century: 2005 is "5" for y and "05"
                // for yy. Longer runs give the full year, padded to the run's length.
                if (n <= 2) AppendNumber(out, c.year % 100, n);
                else AppendNumber(out, c.year, n);
                break;
            case 'M':
                if (n <= 2) AppendNumber(out, c.month, n);
                else if (n == 3) out.append(MonthNames[c.month - 1], 3);
                else out += MonthNames[c.month - 1];
                break;
            case 'd':
                if (n <= 2) AppendNumber(out, c.day, n);
                else if (n == 3) out.append(DayNames[static_cast<int>(DayOfWeek())], 3);
                else out += DayNames[static_cast<int>(DayOfWeek())];
                break;
            case 'H': AppendNumber(out, Hour(), n > 2 ? 2 : n); break;
            // Maps 0 to 12, 12 to 12 and 13 to 1, so the 12-hour clock never shows 0.
            case 'h': AppendNumber(out, (Hour() + 11) % 12 + 1, n > 2 ? 2 : n); break;
            case 'm': AppendNumber(out, Minute(), n > 2 ? 2 : n); break;
            case 's': AppendNumber(out, Second(), n > 2 ? 2 : n); break;
            case 'f':
            case 'F': {
                int digits = n > 7 ? 7 : n;
                int64_t value = _ticks % TicksPerSecond;
                // Drops the digits that weren't asked for without rounding: 1234567 ticks with
                // "fff" leave 123.
                for (int k = digits; k < 7; ++k) value /= 10;
                std::string part;
                AppendNumber(part, value, digits);
                // F leaves out trailing zeros, and the whole fraction when it is zero.
                if (ch == 'F') part.erase(part.find_last_not_of('0') + 1);
                out += part;
                break;
            }
            case 't':
                if (n == 1) out += Hour() < 12 ? 'A' : 'P';
                else out += Hour() < 12 ? "AM" : "PM";
                break;
            case 'K':
                for (int k = 0; k < n; ++k) {
                    if (_kind == DateTimeKind::Utc) out += 'Z';
                    else if (_kind == DateTimeKind::Local) AppendOffset(out, _ticks - ToUniversalTime()._ticks);
                }
                break;
            case 'z': {
                // Unspecified goes through ToUniversalTime and so shows the local zone's offset,
                // while K writes nothing for it.
                int64_t offset = _kind == DateTimeKind::Utc ? 0 : _ticks - ToUniversalTime()._ticks;
                if (n >= 3) {
                    AppendOffset(out, offset);
                } else {
                    out += offset < 0 ? '-' : '+';
                    // One or two letters show whole hours only; the minutes of an offset such as
                    // +05:30 need zzz.
                    AppendNumber(out, (offset < 0 ? -offset : offset) / TimeSpan::TicksPerHour, n);
                }
                break;
            }
            default: out.append(run, ch); break;
        }
        i += run;
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, const DateTime& value) { return os << value.ToIso8601(); }

namespace {
// A template because json and ordered_json are distinct types that need the same reading. Both
// failures are thrown as the library's own exceptions, and value is left unchanged.
template <typename Json>
void ReadJson(const Json& j, DateTime& value) {
    if (!j.is_string())
        throw nlohmann::json::type_error::create(302, std::string("DateTime must be a string, not ") + j.type_name(),
                                                 &j);
    // Borrows the stored string without a copy; the type test above must come first, since get_ref
    // throws on a mismatch.
    const auto& text = j.template get_ref<const std::string&>();
    if (!DateTime::TryParseIso8601(text, value))
        throw nlohmann::json::other_error::create(501, "not an ISO 8601 date and time: \"" + text + "\"", &j);
}
}  // namespace

void to_json(nlohmann::json& j, const DateTime& value) { j = value.ToIso8601(); }
void from_json(const nlohmann::json& j, DateTime& value) { ReadJson(j, value); }
void to_json(nlohmann::ordered_json& j, const DateTime& value) { j = value.ToIso8601(); }
void from_json(const nlohmann::ordered_json& j, DateTime& value) { ReadJson(j, value); }

}  // namespace vb
