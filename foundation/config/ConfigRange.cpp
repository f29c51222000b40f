/*
 * Checks single values against limits and writes a line of text for each one that fails. The
 * checks share one path: a value in range returns at once, any other is formatted and handed to
 * Report, which appends to the caller's list. Nothing is thrown or corrected, so a caller can run
 * all its checks in a row and collect every problem in one pass.
 */
#include "foundation/config/ConfigRange.h"

#include <cmath>
#include <cstdio>

namespace Pellow {

namespace {
std::string Number(double v) {
    // %g keeps six significant digits, so the text always fits the buffer. It also rounds: 1000000
    // reads "1e+06", and a value a hair above 100 may be reported as "100 is outside 0..100".
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

// Adds to the end of the list and leaves earlier entries alone, so several checkers can share one
// list. The field and why texts must not be null, as they are joined into a std::string.
void ConfigRange::Report(const char* field, const std::string& what, const char* why) {
    _problems.push_back(std::string("field '") + field + "': " + what + " (" + why + ")");
}

void ConfigRange::Within(const char* field, float value, float lo, float hi, const char* why) {
    // Both ends belong to the range: with 0..60, both 0 and 60 pass. NaN and infinity are reported
    // whatever the limits are.
    if (std::isfinite(value) && value >= lo && value <= hi) return;
    Report(field, Number(value) + " is outside " + Number(lo) + ".." + Number(hi), why);
}

void ConfigRange::Above(const char* field, float value, float lo, float hi, const char* why) {
    // The lower end is shut out, for values where the limit itself is unusable: with 0..100, 0 is
    // reported while 0.001 and 100 pass.
    if (std::isfinite(value) && value > lo && value <= hi) return;
    Report(field, Number(value) + " is outside " + Number(lo) + " (not included).." + Number(hi), why);
}

void ConfigRange::Bounded(const char* field, const vb::Vector3& v, float limit, const char* why) {
    // Checks the size of each component, not the length of the vector: with limit 10, (10, 10, 10)
    // passes although it is longer than 10.
    for (float c : {v.x, v.y, v.z})
        if (!std::isfinite(c) || std::fabs(c) > limit) {
            Report(field, "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ") has a part outside -" +
                              Number(limit) + ".." + Number(limit),
                   why);
            // Stops at the first bad component, so a vector gives at most one problem. The message
            // shows all three parts: with limit 10, (0, 12, 50) is reported once.
            return;
        }
}

// Works on whole numbers throughout, so large values are compared and printed exactly, without the
// rounding of Number.
void ConfigRange::WithinInt(const char* field, long long value, long long lo, long long hi, const char* why) {
    if (value >= lo && value <= hi) return;
    Report(field, std::to_string(value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi), why);
}

void ConfigRange::Ordered(const char* first, float a, const char* second, float b, bool strict, const char* why) {
    // Equal values split the two modes: 2 and 2 pass when not strict and are reported when strict.
    // A NaN on either side makes both comparisons false and is reported too. The problem is filed
    // under the first field, with the second named in the text.
    if (strict ? a < b : a <= b) return;
    Report(first, Number(a) + (strict ? " is not below " : " is above ") + second + " " + Number(b), why);
}

}  // namespace Pellow
