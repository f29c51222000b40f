/*
 * Checks the date and time-span types against known values, exhaustive walks and round trips
 * through text, JSON, Unix seconds and local time. Both types count ticks of 100 nanoseconds, and
 * dates count them from the start of year 1. A date also carries a kind (UTC, local or
 * unspecified), which steers conversion and text but not comparison, so the tests check it
 * separately wherever it matters. Tests that depend on the local zone hold a ZoneGuard, which
 * changes the TZ variable of the whole process and so must not overlap with other threads using
 * local time.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

using namespace vb;

namespace {

// Runs a test in a fixed time zone (POSIX rules, so no zone database is needed) and restores the old one.
class ZoneGuard {
public:
    // Copies the old value before setenv, which may invalidate the pointer getenv returned. tzset
    // then makes the C library read the new zone.
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            _hadZone = true;
            _oldZone = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    // A TZ that was not set is removed again rather than set to empty text, because an empty TZ
    // does not mean the system's default zone.
    ~ZoneGuard() {
        if (_hadZone) setenv("TZ", _oldZone.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool _hadZone = false;
    std::string _oldZone;
};

// POSIX offsets state what to add to local time to reach UTC, so zones behind UTC are positive and
// Kolkata, which is ahead, is negative. New York's summer time runs from the second Sunday in
// March to the first Sunday in November.
constexpr const char* NewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* Kolkata = "IST-5:30";

}  // namespace

TEST(DateTimeTest, KnownDatesHaveKnownTicksAndWeekdays) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        int64_t ticks;
        DayOfWeek weekday;
    };
    // Year 1 begins at tick 0, on a Monday. A millisecond is 10,000 ticks, so the last row, at
    // .999 seconds, lies 9,999 ticks before the greatest value.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, DayOfWeek::Monday},
        {1970, 1, 1, 0, 0, 0, 0, 621355968000000000, DayOfWeek::Thursday},
        {2000, 1, 1, 0, 0, 0, 0, 630822816000000000, DayOfWeek::Saturday},
        {2024, 2, 29, 13, 45, 30, 250, 638448111302500000, DayOfWeek::Thursday},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9999, DayOfWeek::Friday},
    };
    for (const Case& c : cases) {
        DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, DateTimeKind::Utc);
        SCOPED_TRACE(t.ToIso8601());
        EXPECT_EQ(t.Ticks(), c.ticks);
        EXPECT_EQ(t.DayOfWeek(), c.weekday);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Millisecond(), c.ms);
        EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
    }
}

TEST(DateTimeTest, EveryDayOfTheCalendarFollowsTheDayBefore) {
    // Walks all 3.6 million days: each is the next day of the same month or the 1st of the next month,
    // and its fields build the same ticks again.
    DateTime day = DateTime::MinValue();
    // The expected date is counted by hand beside the tested one. Only the month lengths come from
    // DaysInMonth, and the fixed total after the loop guards against those adding up to too many
    // or too few days.
    int y = 1, m = 1, d = 1;
    int64_t count = 0;
    while (true) {
        // Fatal checks, so a mistake stops the walk at the first wrong day instead of being
        // reported for millions of later ones.
        ASSERT_EQ(day.Year(), y);
        ASSERT_EQ(day.Month(), m);
        ASSERT_EQ(day.Day(), d);
        ASSERT_EQ(DateTime(y, m, d).Ticks(), day.Ticks());
        // Sunday is 0 and the first day is a Monday, hence the + 1: count 0 gives 1, and count 6,
        // the first Sunday, gives 7 % 7 = 0.
        ASSERT_EQ(static_cast<int>(day.DayOfWeek()), (count + 1) % 7);
        ++count;
        // Leaves before the next AddDays, which would pass the last representable day and throw.
        if (y == 9999 && m == 12 && d == 31) break;
        day = day.AddDays(1);
        if (++d > DateTime::DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
    EXPECT_EQ(count, 3652059);  // 9999 years of 365.2425 days
    // Compared by date, since MaxValue is the last tick of that day and the walk stands at its
    // midnight.
    EXPECT_EQ(day.Date(), DateTime::MaxValue().Date());
}

TEST(DateTimeTest, LeapYearsFollowTheGregorianRule) {
    struct Case {
        int year;
        bool leap;
    };
    // Century years are leap only when 400 divides them: 1900 and 2100 are not, 2000 and 2400 are.
    for (const Case& c : {Case{1900, false}, Case{2000, true}, Case{2023, false}, Case{2024, true},
                          Case{2100, false}, Case{2400, true}}) {
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
        EXPECT_EQ(DateTime(c.year, 12, 31).DayOfYear(), c.leap ? 366 : 365) << c.year;
    }
}

TEST(DateTimeTest, InvalidComponentsAndOverflowThrow) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    // Hour 24 is refused rather than read as midnight of the next day.
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    // INT64_MIN has no positive counterpart, so a range check that negates its argument would
    // overflow here.
    EXPECT_THROW(DateTime::MinValue().AddTicks(INT64_MIN), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddYears(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddMonths(-1), std::out_of_range);
    // Converting so large a double to a 64-bit integer is undefined, so the range has to be tested
    // before the conversion.
    EXPECT_THROW(DateTime::MinValue().AddDays(1e300), std::out_of_range);
    EXPECT_NO_THROW(DateTime::MaxValue().AddTicks(0));
}

TEST(DateTimeTest, AddMonthsKeepsTheTimeAndClampsTheDay) {
    struct Case {
        DateTime from;
        int months;
        DateTime expected;
    };
    // The day is clamped to the length of the target month, so January 31 plus one month is
    // February 29 in 2024 and February 28 in 2023. Going back 13 months from January 2024 crosses
    // two year ends and lands in December 2022.
    const Case cases[] = {
        {DateTime(2024, 1, 31, 10, 20, 30), 1, DateTime(2024, 2, 29, 10, 20, 30)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)},
        {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
        {DateTime(2024, 2, 29), 12, DateTime(2025, 2, 28)},
        {DateTime(2024, 5, 31), 0, DateTime(2024, 5, 31)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.AddMonths(c.months), c.expected) << c.from << " + " << c.months;
    }
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    // Four years back is again a leap year, so the 29th stays.
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(-4), DateTime(2020, 2, 29));
    // Checked through Kind because equality of two dates ignores it.
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).AddMonths(3).Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, FractionalAddsKeepTicks) {
    DateTime t(2024, 6, 1);
    EXPECT_EQ(t.AddHours(1.5), DateTime(2024, 6, 1, 1, 30, 0));
    EXPECT_EQ(t.AddMinutes(-0.5), DateTime(2024, 5, 31, 23, 59, 30));
    // A ten-millionth of a second is exactly one tick, the smallest step that can be added.
    EXPECT_EQ(t.AddSeconds(0.0000001).Ticks() - t.Ticks(), 1);
    // 1.25 days are 30 hours, which lead from midnight on June 1 back to 18:00 on May 30.
    EXPECT_EQ(t.AddDays(-1.25), DateTime(2024, 5, 30, 18, 0, 0));
    EXPECT_EQ(t.AddMilliseconds(1234), DateTime(2024, 6, 1, 0, 0, 1, 234));
    EXPECT_EQ(DateTime(2024, 6, 1, 17, 5, 9, 7).Date(), t);
    EXPECT_EQ(DateTime(2024, 6, 1, 17, 5, 9, 7).TimeOfDay(), TimeSpan(0, 17, 5, 9, 7));
}

TEST(DateTimeTest, SubtractionAndComparisonUseTicksOnly) {
    DateTime a(2024, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    DateTime b(2024, 2, 28, 6, 30, 0, 0, DateTimeKind::Utc);
    TimeSpan span = a - b;
    EXPECT_EQ(span, TimeSpan(2, 5, 30, 0));  // through Feb 29
    EXPECT_EQ(b + span, a);
    EXPECT_EQ(a - span, b);
    EXPECT_LT(b, a);
    EXPECT_GT(a, b);
    // The same ticks under another kind compare equal; no conversion takes place.
    EXPECT_EQ(a, a.WithKind(DateTimeKind::Local));
    DateTime c = b;
    c += TimeSpan::FromHours(1);
    EXPECT_EQ(c.Hour(), 7);
}

TEST(DateTimeTest, UnixSecondsRoundTrip) {
    struct Case {
        DateTime utc;
        int64_t seconds;
    };
    // Includes the first second past a signed 32-bit count (2147483648), the second before the
    // epoch and the earliest date, so both large and negative counts are covered.
    const Case cases[] = {
        {DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), 0},
        {DateTime(2000, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), 946684800},
        {DateTime(2038, 1, 19, 3, 14, 8, 0, DateTimeKind::Utc), 2147483648LL},
        {DateTime(1969, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc), -1},
        {DateTime(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), -62135596800LL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.utc.ToUnixSeconds(), c.seconds) << c.utc;
        DateTime back = DateTime::FromUnixSeconds(c.seconds);
        EXPECT_EQ(back, c.utc);
        EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    }
    // Whole seconds round down, also before 1970.
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0, 999, DateTimeKind::Utc).ToUnixSeconds(), 0);
    // Half a second before the epoch is -0.5; rounding down gives -1, where cutting off the
    // fraction would give 0.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixSeconds(), -1);
    // This is the first second of the year 10000, one past the last that fits.
    EXPECT_THROW(DateTime::FromUnixSeconds(253402300800LL), std::out_of_range);
}

TEST(DateTimeTest, LocalTimeFollowsTheZoneAndItsSummerTime) {
    ZoneGuard zone(NewYork);
    DateTime winter(2024, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    DateTime summer(2024, 7, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    // Noon UTC is 07:00 in winter, five hours behind, and 08:00 in summer, four hours behind. The
    // offset written in the text below changes in step.
    EXPECT_EQ(winter.ToLocalTime(), DateTime(2024, 1, 15, 7, 0, 0));
    EXPECT_EQ(winter.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(summer.ToLocalTime(), DateTime(2024, 7, 15, 8, 0, 0));
    EXPECT_EQ(winter.ToLocalTime().ToIso8601(), "2024-01-15T07:00:00-05:00");
    EXPECT_EQ(summer.ToLocalTime().ToIso8601(), "2024-07-15T08:00:00-04:00");
    EXPECT_EQ(summer.ToLocalTime().ToUnixSeconds(), summer.ToUnixSeconds());
    EXPECT_EQ(DateTime::FromUnixSeconds(summer.ToUnixSeconds(), DateTimeKind::Local), summer.ToLocalTime());
    // Unspecified counts as local when going to UTC, and as UTC when going to local.
    EXPECT_EQ(DateTime(2024, 1, 15, 7, 0, 0).ToUniversalTime(), winter);
    EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToLocalTime(), winter.ToLocalTime());
    // Converting to the kind a value already has changes nothing.
    EXPECT_EQ(winter.ToUniversalTime().Ticks(), winter.Ticks());
    DateTime local = winter.ToLocalTime();
    // A second conversion must leave the ticks alone; shifting again would lose another five
    // hours.
    EXPECT_EQ(local.ToLocalTime().Ticks(), local.Ticks());
}

TEST(DateTimeTest, UtcLocalUtcRoundTripsThroughAYearOfSummerTimeChanges) {
    ZoneGuard zone(NewYork);
    DateTime utc(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    int ambiguous = 0;
    // 2024 has 366 days of 96 quarter hours, so the walk passes both clock changes.
    for (int step = 0; step < 366 * 96; ++step, utc = utc.AddMinutes(15)) {
        DateTime local = utc.ToLocalTime();
        DateTime back = local.ToUniversalTime();
        // On November 3, 05:00 to 05:45 UTC and 06:00 to 06:45 UTC both read as 01:00 to 01:45 in
        // New York. The way back can choose just one of the two instants, so one set of steps may
        // miss.
        if (back == utc) continue;
        // Only the hour repeated when clocks go back may map to the other of its two instants.
        ASSERT_EQ(back.ToLocalTime(), local) << utc;
        ASSERT_EQ((utc - back).Duration(), TimeSpan::FromHours(1)) << utc;
        ++ambiguous;
    }
    // The repeated hour holds four quarter-hour steps. Fewer misses are accepted too.
    EXPECT_LE(ambiguous, 4);
}

TEST(DateTimeTest, Iso8601Output) {
    struct Case {
        DateTime value;
        const char* text;
    };
    // The fraction loses its trailing zeros, runs to seven digits at most and vanishes on a whole
    // second. UTC ends in Z, and an unspecified kind has no suffix.
    const Case cases[] = {
        {DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc), "2024-03-05T07:08:09Z"},
        {DateTime(2024, 3, 5, 7, 8, 9, 500, DateTimeKind::Utc), "2024-03-05T07:08:09.5Z"},
        {DateTime(2024, 3, 5, 7, 8, 9, 120, DateTimeKind::Unspecified), "2024-03-05T07:08:09.12"},
        {DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc).AddTicks(1), "2024-03-05T07:08:09.0000001Z"},
        {DateTime::MaxValue().WithKind(DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z"},
        {DateTime::MinValue(), "0001-01-01T00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToIso8601(), c.text);

    // Set only now, since none of the cases above is local and so none depends on the zone.
    ZoneGuard zone(Kolkata);
    EXPECT_EQ(DateTime(2024, 3, 5, 12, 0, 0, 0, DateTimeKind::Utc).ToLocalTime().ToIso8601(),
              "2024-03-05T17:30:00+05:30");
}

TEST(DateTimeTest, Iso8601ParsesWhatItWritesAndCommonForms) {
    ZoneGuard zone(NewYork);
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // The suffix decides the kind: none is unspecified, Z is UTC, and an offset becomes local,
    // even +00:00. For example, 12:00+02:00 in July is 10:00 UTC and so 06:00 in New York. The
    // expected dates carry no kind, as equality ignores it; the kind has its own column.
    const Case cases[] = {
        {"2024-03-05", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
        {"2024-03-05T07:08:09", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Unspecified},
        {"2024-03-05T07:08", DateTime(2024, 3, 5, 7, 8, 0), DateTimeKind::Unspecified},
        {"2024-03-05T07:08:09Z", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Utc},
        {"2024-03-05T07:08:09.5Z", DateTime(2024, 3, 5, 7, 8, 9, 500), DateTimeKind::Utc},
        {"2024-03-05T07:08:09.0000001Z", DateTime(2024, 3, 5, 7, 8, 9).AddTicks(1), DateTimeKind::Utc},
        // Digits finer than a tick are dropped, not rounded into the next second.
        {"2024-03-05T07:08:09.99999999Z", DateTime(2024, 3, 5, 7, 8, 9).AddTicks(9999999), DateTimeKind::Utc},
        // An offset names an instant, which reads back as New York time.
        {"2024-07-01T12:00:00+02:00", DateTime(2024, 7, 1, 6, 0, 0), DateTimeKind::Local},
        {"2024-01-01T12:00:00-08:00", DateTime(2024, 1, 1, 15, 0, 0), DateTimeKind::Local},
        {"2024-01-01T12:00:00+0530", DateTime(2024, 1, 1, 1, 30, 0), DateTimeKind::Local},
        {"2024-01-01T05:00:00+00:00", DateTime(2024, 1, 1, 0, 0, 0), DateTimeKind::Local},
    };
    for (const Case& c : cases) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParseIso8601(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.expected) << c.text << " read as " << parsed;
        EXPECT_EQ(parsed.Kind(), c.kind) << c.text;
    }
    // What ToIso8601 writes reads back to the same ticks and kind.
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
        // The added ticks fill all seven fraction digits, so a digit lost in writing or reading
        // shows up in the tick comparison.
        DateTime value = DateTime(2024, 11, 3, 5, 59, 58, 0, kind).AddTicks(1234567);
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParseIso8601(value.ToIso8601(), parsed)) << value.ToIso8601();
        EXPECT_EQ(parsed.Ticks(), value.Ticks()) << value.ToIso8601();
        EXPECT_EQ(parsed.Kind(), kind);
    }
}

TEST(DateTimeTest, Iso8601RejectsMalformedText) {
    // Covers missing parts, single digits where two are needed, fields out of range, dates that do
    // not exist, incomplete offsets and trailing text.
    const char* bad[] = {
        "",
        "2024",
        "2024-3-05",
        "2024-13-01",
        "2023-02-29",
        "0000-01-01",
        "2024-03-05T",
        "2024-03-05T24:00:00",
        "2024-03-05T12:60:00",
        "2024-03-05T12:00:60",
        "2024-03-05T12:00:00.",
        "2024-03-05T12:00:00ZZ",
        "2024-03-05T12:00:00+5:00",
        "2024-03-05T12:00:00+05:",
        "2024-03-05T12:00:00+05:60",
        "2024-03-05X12:00:00",
        "2024-03-05T12:00:00 junk",
        "0001-01-01T00:00:00+01:00",  // before the first instant
    };
    for (const char* text : bad) {
        DateTime out(2000, 1, 1);
        EXPECT_FALSE(DateTime::TryParseIso8601(text, out)) << text;
    }
}

TEST(DateTimeTest, CustomFormats) {
    DateTime t(2024, 3, 5, 14, 7, 9, 45, DateTimeKind::Utc);
    struct Case {
        const char* format;
        const char* text;
    };
    // Shorter f runs cut digits instead of rounding (.045 as ff is 04), and F also drops trailing
    // zeros. Text in quotes or after a backslash is copied as it stands.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss.fff", "2024-03-05 14:07:09.045"},
        {"yyyyMMdd_HHmmss", "20240305_140709"},
        {"d/M/yy H:m:s", "5/3/24 14:7:9"},
        {"dddd, MMMM d", "Tuesday, March 5"},
        {"ddd MMM", "Tue Mar"},
        {"h:mm tt", "2:07 PM"},
        {"ff FFFF", "04 045"},
        {"'yyyy' \\H HH", "yyyy H 14"},
        {"yyyy-MM-ddTHH:mm:ssK", "2024-03-05T14:07:09Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(t.ToString(c.format), c.text) << c.format;
    // Half past midnight is hour 0, which the 12-hour form shows as 12.
    EXPECT_EQ(DateTime(2024, 3, 5, 0, 30, 0).ToString("hh:mm t"), "12:30 A");
    // With no fraction FFF writes nothing, but the point before it is plain text and stays.
    EXPECT_EQ(DateTime(2024, 3, 5).ToString("ss.FFF"), "00.");
}

TEST(DateTimeTest, JsonHoldsIsoText) {
    DateTime t(2024, 3, 5, 14, 7, 9, 45, DateTimeKind::Utc);
    nlohmann::json j = t;
    EXPECT_EQ(j, "2024-03-05T14:07:09.045Z");
    DateTime back = j.get<DateTime>();
    EXPECT_EQ(back, t);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

    // The conversion has to work for ordered_json too, which is a different type from the plain
    // json used above.
    nlohmann::ordered_json record = {{"updated", t}};
    EXPECT_EQ(record.dump(), R"({"updated":"2024-03-05T14:07:09.045Z"})");
    EXPECT_EQ(record["updated"].get<DateTime>(), t);

    // A value that is not text and text that is not a date throw different types, so callers can
    // tell them apart.
    EXPECT_THROW(nlohmann::json(12).get<DateTime>(), nlohmann::json::type_error);
    EXPECT_THROW(nlohmann::json("yesterday").get<DateTime>(), nlohmann::json::other_error);
}

TEST(DateTimeTest, ClocksAgreeWithTheSystem) {
    DateTime utc = DateTime::UtcNow();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    // The two clocks are read one after the other, so a second may tick over between them.
    EXPECT_LE(std::abs(utc.ToUnixSeconds() - static_cast<int64_t>(std::time(nullptr))), 2);
    ZoneGuard zone(Kolkata);
    DateTime local = DateTime::Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Subtraction ignores the kinds, so local minus UTC shows the zone's offset: 5 hours 30
    // minutes, or 330 minutes.
    EXPECT_LE(std::abs((local - DateTime::UtcNow()).TotalMinutes() - 330.0), 1.0);
    EXPECT_LE((local.ToUniversalTime() - utc).Duration(), TimeSpan::FromSeconds(2));
}

TEST(TimeSpanTest, ComponentsAndTotalsCarryTheSign) {
    struct Case {
        TimeSpan span;
        int days, hours, minutes, seconds, milliseconds;
        double totalHours;
    };
    // Each component carries the sign of the whole: -1.5 hours is -1 hour and -30 minutes, not -2
    // hours and +30. 90,061,001 ms is one of each unit from day to millisecond.
    const Case cases[] = {
        {TimeSpan(1, 2, 3, 4, 5), 1, 2, 3, 4, 5, 26.0 + 3 / 60.0 + 4 / 3600.0 + 5 / 3600000.0},
        {TimeSpan::FromHours(-1.5), 0, -1, -30, 0, 0, -1.5},
        {TimeSpan::FromMilliseconds(90061001), 1, 1, 1, 1, 1, 90061001 / 3600000.0},
        {TimeSpan::FromDays(-2.25), -2, -6, 0, 0, 0, -54.0},
        {TimeSpan(0, 0, 0, 0, 999), 0, 0, 0, 0, 999, 999 / 3600000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span.ToString());
        EXPECT_EQ(c.span.Days(), c.days);
        EXPECT_EQ(c.span.Hours(), c.hours);
        EXPECT_EQ(c.span.Minutes(), c.minutes);
        EXPECT_EQ(c.span.Seconds(), c.seconds);
        EXPECT_EQ(c.span.Milliseconds(), c.milliseconds);
        // The totals are rounded doubles, so the tolerance widens as the unit shrinks and the
        // numbers grow.
        EXPECT_NEAR(c.span.TotalHours(), c.totalHours, 1e-12);
        EXPECT_NEAR(c.span.TotalMinutes(), c.totalHours * 60, 1e-9);
        EXPECT_NEAR(c.span.TotalSeconds(), c.totalHours * 3600, 1e-7);
        EXPECT_NEAR(c.span.TotalMilliseconds(), c.totalHours * 3600000, 1e-4);
        EXPECT_NEAR(c.span.TotalDays(), c.totalHours / 24, 1e-12);
    }
}

TEST(TimeSpanTest, FromUnitsRoundToTicksAndRejectOverflow) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromMinutes(1).Ticks(), TimeSpan::TicksPerMinute);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00006).Ticks(), 1);  // 0.6 ticks rounds up
    // Rounds to the nearest tick on both sides of zero: -0.6 ticks becomes -1.
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.00006).Ticks(), -1);
    // 0.1 s is not exact in binary, but lands on whole ticks.
    EXPECT_EQ(TimeSpan::FromSeconds(0.1).Ticks(), 1'000'000);
    EXPECT_THROW(TimeSpan::FromDays(1e20), std::out_of_range);
    // Comparisons with NaN are false, so a check for too small or too large would let it through;
    // it needs a test that fails for NaN.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::out_of_range);
}

TEST(TimeSpanTest, ArithmeticAndText) {
    TimeSpan a = TimeSpan::FromMinutes(90);
    TimeSpan b = TimeSpan::FromSeconds(30);
    EXPECT_EQ(a + b, TimeSpan(0, 1, 30, 30));
    EXPECT_EQ(a - b, TimeSpan(0, 1, 29, 30));
    EXPECT_EQ(-a, TimeSpan::FromHours(-1.5));
    EXPECT_EQ(a * 2.0, TimeSpan::FromHours(3));
    EXPECT_EQ(a / 4.0, TimeSpan::FromMinutes(22.5));
    // Dividing by a span gives a plain ratio, 5400 s / 30 s = 180, whereas dividing by a number
    // gives a span.
    EXPECT_DOUBLE_EQ(a / b, 180.0);
    EXPECT_LT(b, a);
    EXPECT_EQ((-a).Duration(), a);
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // Days appear only when there are some, and a fraction is written with all seven digits,
    // unlike in the ISO text of a date. The magnitude of MinValue does not fit a signed 64-bit
    // number, so its text cannot be made by simply negating the ticks.
    for (const Case& c : {Case{TimeSpan::Zero(), "00:00:00"}, Case{TimeSpan(1, 2, 3, 4, 5), "1.02:03:04.0050000"},
                          Case{-TimeSpan::FromMinutes(61), "-01:01:00"},
                          Case{TimeSpan::MinValue(), "-10675199.02:48:05.4775808"}}) {
        EXPECT_EQ(c.span.ToString(), c.text);
    }
}
