#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Pellow {

// An enumeration's value in an analytics event: its member name and its number.
struct AnalyticsEnum {
    std::string name;
    int value = 0;
    bool operator==(const AnalyticsEnum&) const = default;
};

// One property value of an analytics event.
using AnalyticsValue = std::variant<int, float, bool, std::string, AnalyticsEnum>;
// An event's properties in the order they were added.
using AnalyticsProperties = std::vector<std::pair<std::string, AnalyticsValue>>;

// A value as text: numbers in their shortest exact form with a point, whatever the user's locale, so
// that "0.5" never reaches a back end as "0,5"; booleans "true"/"false"; enumerations by name.
std::string AnalyticsText(const AnalyticsValue& value);
std::string AnalyticsNumberText(double value);
std::string AnalyticsNumberText(float value);

// The value under `key`, or nothing.
const AnalyticsValue* FindAnalyticsProperty(const AnalyticsProperties& properties, const std::string& key);

}  // namespace Pellow
