/*
 * Compares dotted version numbers part by part and picks the greatest of a list. An unreadable
 * part makes the pair count as equal, with a warning.
 */
#include "kit/core/tools/VersionUtils.h"

#include <charconv>
#include <sstream>

#include "engine/core/Log.h"

namespace Brightloop {

namespace {
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, '.')) parts.push_back(part);
    // getline yields no empty part after a final dot, so it is added here: "1.2." has three parts.
    if (!text.empty() && text.back() == '.') parts.emplace_back();
    return parts;
}

bool ReadInt(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole part must be a number, so an empty part or "3b" fails.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

CompareVersionResult VersionUtils::CompareVersions(const std::string& first, const std::string& second) {
    if (first == second) return CompareVersionResult::Equal;
    auto a = Split(first), b = Split(second);
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        long long x = 0, y = 0;
        // Parts are read only as far as needed: "1.x" against "2.0" is settled by 1 and 2 before
        // the "x" is reached.
        if (!ReadInt(a[i], x) || !ReadInt(b[i], y)) {
            vb::Log::Warning("Cannot compare versions '" + first + "' and '" + second + "': '" +
                             (ReadInt(a[i], x) ? b[i] : a[i]) + "' is not a number");
            return CompareVersionResult::Equal;
        }
        if (x != y) return x > y ? CompareVersionResult::FirstIsGreater : CompareVersionResult::SecondIsGreater;
    }
    return CompareVersionResult::Equal;
}

std::string VersionUtils::GetLatest(const std::vector<std::string>& versions) {
    if (versions.empty()) return {};
    std::string best = versions.front();
    // Only a strictly greater version replaces the best: from "1.2", "1.10" and "1.2.5" the answer
    // is "1.10".
    for (size_t i = 1; i < versions.size(); ++i)
        if (CompareVersions(versions[i], best) == CompareVersionResult::FirstIsGreater) best = versions[i];
    return best;
}

}  // namespace Brightloop
