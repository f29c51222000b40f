#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace Pellow {

// Range checks for configuration values the game cannot play with; each problem names the field and
// the range ("field 'Gravity': 0 is outside 0.1..100 (world gravity)").
class ConfigRange {
public:
    explicit ConfigRange(std::vector<std::string>& problems) : _problems(problems) {}
    // lo <= value <= hi (a finite value).
    void Within(const char* field, float value, float lo, float hi, const char* why);
    // lo < value <= hi.
    void Above(const char* field, float value, float lo, float hi, const char* why);
    // Every component within -limit..limit.
    void Bounded(const char* field, const vb::Vector3& value, float limit, const char* why);
    void WithinInt(const char* field, long long value, long long lo, long long hi, const char* why);
    // first <= second (or first < second when strict).
    void Ordered(const char* first, float a, const char* second, float b, bool strict, const char* why);

private:
    void Report(const char* field, const std::string& what, const char* why);
    std::vector<std::string>& _problems;
};

}  // namespace Pellow
