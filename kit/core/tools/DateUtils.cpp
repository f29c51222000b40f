/*
 * Supplies the current time through a replaceable clock and turns dates into month-first text and
 * back. Reading is a chain: the invariant form, then a year-first form, then the engine's ISO 8601
 * parser, and at last the current time, so the Convert methods answer with a date even for bad
 * text.
 */
#include "kit/core/tools/DateUtils.h"

#include <cstdio>
#include <regex>

#include "engine/core/Log.h"

namespace Brightloop {

namespace {
std::function<vb::DateTime()>& Clock() {
    static std::function<vb::DateTime()> clock;
    return clock;
}

bool Build(int y, int mo, int d, int h, int mi, int s, vb::DateTime& out) {
    // The order matters: year and month are checked before DaysInMonth uses them. 29 February 2023
    // is refused.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > vb::DateTime::DaysInMonth(y, mo) || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    out = vb::DateTime(y, mo, d, h, mi, s, 0, vb::DateTimeKind::Local);
    return true;
}
}  // namespace

vb::DateTime DateUtils::Now() { return Clock() ? Clock()() : vb::DateTime::Now(); }

void DateUtils::SetClock(std::function<vb::DateTime()> clock) { Clock() = std::move(clock); }

std::string DateUtils::ToInvariantText(const vb::DateTime& date) { return date.ToString("MM/dd/yyyy HH:mm:ss"); }

bool DateUtils::TryParseInvariant(const std::string& text, vb::DateTime& out) {
    // The time and its seconds are optional: "3/7/2024 9:05" is 7 March 2024, 09:05:00, and a date
    // alone means midnight.
    static const std::regex form(R"(\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return false;
    auto num = [&](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
    return Build(num(3), num(1), num(2), num(4), num(5), num(6), out);
}

vb::DateTime DateUtils::ConvertInvariant(const std::string& text) {
    vb::DateTime out;
    if (TryParseInvariant(text, out)) return out;
    vb::Log::Warning("Current date is not stored with InvariantCulture format!");
    return ConvertSimple(text);
}

vb::DateTime DateUtils::ConvertSimple(const std::string& text) {
    static const std::regex form(R"(\s*(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?\s*)");
    std::smatch m;
    vb::DateTime out;
    if (std::regex_match(text, m, form)) {
        auto num = [&](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
        // Text of the right shape with impossible values, such as month 13, goes on to the ISO
        // parser.
        if (Build(num(1), num(2), num(3), num(4), num(5), num(6), out)) return out;
    }
    if (vb::DateTime::TryParseIso8601(text, out)) return out;
    vb::Log::Error("String '" + text + "' was not recognized as a valid DateTime.");
    return Now();
}

}  // namespace Brightloop
