#pragma once
#include <cstdint>
#include <string>

#include "engine/core/FieldIO.h"

namespace Pellow {

// Reading a save record's text before its fields: the text must be JSON nested no deeper than a
// record can be, and the whole numbers that the game counts with are kept inside the range it can
// use.
class RecordReader {
public:
    // Deeper than any record (and shallow enough for any stack).
    static constexpr int cMaxDepth = 32;

    // False (with the reason) when the text is not JSON or nests deeper than cMaxDepth.
    static bool Parse(const std::string& text, vb::Json& out, std::string* error);
    // A whole number at object[field] outside [min, max] becomes the nearest end of the range, and
    // the change is logged naming `path`. Anything else (missing, not a whole number) is left to the
    // record's reader.
    static void ClampInteger(vb::Json& object, const char* field, int64_t min, int64_t max, const std::string& path);
};

}  // namespace Pellow
