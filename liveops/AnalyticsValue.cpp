/*
 * Turns analytics property values into text and finds a property by its key, with both
 * floating-point widths going through one locale-independent helper.
 */
#include "liveops/AnalyticsValue.h"

#include <charconv>

namespace Pellow {

namespace {
template <class T> std::string Shortest(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}
}  // namespace

std::string AnalyticsNumberText(double value) { return Shortest(value); }
// Kept apart from the double version because shortest digits depend on the type: 0.1f gives "0.1",
// but widened to double it would give "0.10000000149011612".
std::string AnalyticsNumberText(float value) { return Shortest(value); }

std::string AnalyticsText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return AnalyticsNumberText(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const AnalyticsEnum& v) const { return v.name; }
    };
    return std::visit(Visitor{}, value);
}

const AnalyticsValue* FindAnalyticsProperty(const AnalyticsProperties& properties, const std::string& key) {
    // The first match wins when a key repeats, and the pointer is valid only while the list is
    // unchanged.
    for (auto& [k, v] : properties)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace Pellow
