/*
 * Writes doubles through the remote config's number text and reads them back without regard to the
 * locale.
 */
#include "kit/core/tools/InvariantNumber.h"

#include <charconv>
#include <cmath>

#include "kit/core/BLRemoteConfig.h"

namespace Brightloop {

std::string InvariantNumber::Format(double value) { return BLRemoteConfig::NumberText(value); }

bool InvariantNumber::TryParse(const std::string& text, double& out) {
    size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    std::string t = text.substr(b, e - b + 1);
    // std::from_chars refuses a leading plus, so one is dropped first.
    if (t[0] == '+') t.erase(0, 1);
    if (t.empty() || t[0] == '+') return false;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out, std::chars_format::general);
    // The whole text must be a finite number: "12abc" and "inf" fail, though `out` may already
    // have changed.
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(out);
}

}  // namespace Brightloop
