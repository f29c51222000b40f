/*
 * Guards the step from stored text to typed record. Parse turns text into a JSON tree after a
 * nesting check, and callers may then run ClampInteger on single fields before the typed read.
 */
#include "foundation/records/RecordReader.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Pellow {

namespace {

// The deepest nesting of arrays and objects in a text, outside strings.
int NestingDepth(const std::string& text, int stopAbove) {
    int depth = 0, deepest = 0;
    // Brackets inside strings do not count, and the escape flag keeps a \" from ending the string
    // early.
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // Stops at the first level too deep: with a limit of 32, the 33rd open bracket returns
            // 33 without scanning the rest.
            if (deepest > stopAbove) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored; the parser reports such text later.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool RecordReader::Parse(const std::string& text, vb::Json& out, std::string* error) {
    if (NestingDepth(text, cMaxDepth) > cMaxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(cMaxDepth) + " levels";
        return false;
    }
    // With exceptions turned off, bad text yields a discarded value, which is also what out holds
    // after that failure.
    out = vb::Json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        if (error) *error = "malformed JSON";
        return false;
    }
    return true;
}

void RecordReader::ClampInteger(vb::Json& object, const char* field, int64_t min, int64_t max,
                                const std::string& path) {
    if (!object.is_object()) return;
    auto it = object.find(field);
    if (it == object.end() || !it->is_number_integer()) return;
    int64_t clamped;
    std::string stored;
    // Unsigned values get their own branch because one above the int64_t range would turn negative
    // if read as signed. The lower bound is raised to at least 0 before its cast, since a negative
    // min would become a huge number. max itself must not be negative.
    if (it->is_number_unsigned()) {
        uint64_t value = it->get<uint64_t>();
        stored = std::to_string(value);
        if (value >= static_cast<uint64_t>(std::max<int64_t>(min, 0)) && value <= static_cast<uint64_t>(max)) return;
        clamped = value > static_cast<uint64_t>(max) ? max : min;
    } else {
        int64_t value = it->get<int64_t>();
        stored = std::to_string(value);
        if (value >= min && value <= max) return;
        clamped = value < min ? min : max;
    }
    vb::Log::Warning("Stored record field '" + path + "' holds " + stored + ", outside " + std::to_string(min) +
                     ".." + std::to_string(max) + "; read as " + std::to_string(clamped));
    *it = clamped;
}

}  // namespace Pellow
