#pragma once
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

namespace Pellow {

// Texts a player reads about dates: how long ago something was, and the length of a span.
class DateTimeUtils {
public:
    // The localised "x ago" text of a past date, against TimeService::TimeNow: "just-now",
    // "one-minute-ago", "minutes-ago", "one-hour-ago", "hours-ago", "yesterday", "days-ago",
    // "weeks-ago", "years-ago", with whole units rounded down. Nothing for a date more than a day ahead.
    static std::optional<std::string> GetPrettyDateLocalized(vb::DateTime date);
    // "0.25 seconds", "42 seconds", "60 minutes", "3 hours and 5 minutes", "2 days and 4 hours":
    // the largest unit that fits counts the whole span.
    static std::string GetPrettyTimeSpan(vb::TimeSpan span);
};

}  // namespace Pellow
