/*
 * Turns dates and spans into text by testing ever larger limits, so each branch relies on the
 * earlier ones having failed. Dates give localised terms measured against the TimeService clock,
 * so a debug time shifts them too; spans give fixed English text.
 */
#include "foundation/time/DateTimeUtils.h"

#include <cmath>
#include <cstdio>

#include "engine/text/Localization.h"
#include "foundation/time/TimeService.h"

namespace Pellow {

std::optional<std::string> DateTimeUtils::GetPrettyDateLocalized(vb::DateTime date) {
    vb::TimeSpan span = TimeService::TimeNow() - date;
    // The cast drops the fraction towards zero: a date five hours ahead gives 0 days and negative
    // seconds, and so reads as "just-now".
    const int64_t days = static_cast<int64_t>(span.TotalDays());
    const int64_t seconds = static_cast<int64_t>(span.TotalSeconds());
    // Numbers go in as floating-point values, which print as whole numbers.
    auto format = [](const char* term, int64_t n) {
        return vb::Localization::Format(term, static_cast<double>(n));
    };
    if (days < 0) return std::nullopt;
    if (days == 0) {
        if (seconds < 60) return vb::Localization::Get("just-now");
        if (seconds < 120) return vb::Localization::Get("one-minute-ago");
        if (seconds < 3600) return format("minutes-ago", seconds / 60);
        if (seconds < 7200) return vb::Localization::Get("one-hour-ago");
        return format("hours-ago", seconds / 3600);
    }
    // Counts elapsed 24-hour periods, not calendar days: 36 hours ago is "yesterday", 20 hours ago
    // is still "hours-ago".
    if (days == 1) return vb::Localization::Get("yesterday");
    if (days < 7) return format("days-ago", days);
    // Whole weeks and years, rounded down: eight days ago is one week ago, not two.
    if (days <= 365) return format("weeks-ago", days / 7);
    // 366 days is the first to give 1 year; 365 days still gives 52 weeks.
    return format("years-ago", days / 365);
}

std::string DateTimeUtils::GetPrettyTimeSpan(vb::TimeSpan span) {
    if (span.TotalSeconds() <= 1) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d.%02d seconds", span.Seconds(), span.Milliseconds() / 10);
        return buf;
    }
    auto whole = [](double total) { return std::to_string(static_cast<int64_t>(std::floor(total))); };
    // The limits are inclusive: exactly 60 seconds prints "60 seconds", and 61 prints "1 minutes".
    if (span.TotalMinutes() <= 1) return whole(span.TotalSeconds()) + " seconds";
    if (span.TotalHours() <= 1) return whole(span.TotalMinutes()) + " minutes";
    if (span.TotalDays() <= 1)
        return whole(span.TotalHours()) + " hours and " + std::to_string(span.Minutes()) + " minutes";
    return std::to_string(span.Days()) + " days and " + std::to_string(span.Hours()) + " hours";
}

}  // namespace Pellow
