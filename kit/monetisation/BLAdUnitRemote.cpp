/*
 * Parses a remotely supplied advertisement unit written as type:priority:platform:id with an
 * optional :timeout. The constructor strips whitespace, checks the whole text against a pattern,
 * and only then splits it and fills the fields. Text that does not match leaves the fields at
 * their defaults and the unit not valid.
 */
#include "kit/monetisation/BLAdUnitRemote.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <regex>
#include <vector>

#include "engine/core/Log.h"

namespace Brightloop {

namespace {
// The pattern is matched ignoring case (std::regex has no inline case switch).
const std::regex& Pattern() {
    // The id may not contain a colon, which is what lets Split cut at every one and find four or
    // five parts. Being static, the expression is compiled once.
    static const std::regex pattern(R"(^(INT|BN|RV|MREC|APPOPEN):\d+:(ANDROID|IOS|AMAZON):[^:]+(?::(\d+))?$)",
                                    std::regex::ECMAScript | std::regex::icase);
    return pattern;
}

std::string Upper(std::string s) {
    // The cast to unsigned char is required because toupper is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t colon = s.find(':', start);
        // On the last part colon is npos, so the count is huge and substr takes everything to the
        // end.
        parts.push_back(s.substr(start, colon - start));
        if (colon == std::string::npos) return parts;
        start = colon + 1;
    }
}

int32_t ParseNumber(const std::string& digits, const std::string& text) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The pattern admits only digits, so this catches numbers beyond 32 bits: 3000000000 logs a
    // warning and yields -1.
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        vb::Log::Warning("Failed to parse value for ad unit " + text + ". Error: Value was either too large or too small for an Int32.");
        return -1;
    }
    return value;
}
}  // namespace

BLAdUnitRemote::BLAdUnitRemote(std::string remoteAdUnit) : _remoteAdUnit(std::move(remoteAdUnit)) {
    std::string text = _remoteAdUnit;
    // All whitespace goes, inside the text as well as around it, while _remoteAdUnit keeps the
    // original for warnings.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
    if (!std::regex_match(text, Pattern())) return;
    // " rv:2:ios:abc:30" splits into five parts and becomes a rewarded iOS unit with priority 2,
    // id "abc" and time-out 30.
    std::vector<std::string> parts = Split(text);
    std::string type = Upper(parts[0]), platformText = Upper(parts[2]);
    if (type == "INT") adType = BLAdType::Interstitial;
    else if (type == "RV") adType = BLAdType::Rewarded;
    else if (type == "BN") adType = BLAdType::Banner;
    else if (type == "MREC") adType = BLAdType::MREC;
    else adType = BLAdType::AppOpen;
    if (platformText == "IOS") platform = BLPlatform::IOS;
    else if (platformText == "AMAZON") platform = BLPlatform::Amazon;
    else platform = BLPlatform::Android;
    prio = ParseNumber(parts[1], _remoteAdUnit);
    // The id keeps its letter case, unlike the type and platform, which are upper-cased for
    // comparison.
    unitId = parts[3];
    // Without a fifth part the time-out keeps its default; one that is too large becomes -1, which
    // means none.
    if (parts.size() > 4) timeout = ParseNumber(parts[4], _remoteAdUnit);
    // Set last and regardless of number overflow, so a matching text with an oversized priority
    // still counts as valid, with priority -1.
    _valid = true;
}

}  // namespace Brightloop
