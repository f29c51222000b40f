#pragma once
#include <functional>
#include <string>

#include "engine/core/DateTime.h"

namespace Brightloop {

// The kit's dates: "now" (which tests may replace), and dates stored as invariant text
// ("MM/dd/yyyy HH:mm:ss").
class DateUtils {
public:
    static vb::DateTime Now();
    // Replaces the clock (nothing restores the system's).
    static void SetClock(std::function<vb::DateTime()> clock);

    static std::string ToInvariantText(const vb::DateTime& date);
    // Parses the invariant form; otherwise warns and falls back to ConvertSimple.
    static vb::DateTime ConvertInvariant(const std::string& text);
    // Parses the device's own form (ISO 8601, "yyyy-MM-dd HH:mm:ss"); otherwise logs the error and
    // answers the current local time.
    static vb::DateTime ConvertSimple(const std::string& text);
    static bool TryParseInvariant(const std::string& text, vb::DateTime& out);
};

}  // namespace Brightloop
