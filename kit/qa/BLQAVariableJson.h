#pragma once
#include <string>

#include "engine/core/FieldIO.h"

namespace Brightloop {

// Reading the QA variable lists: JSON arrays of variable objects whose fields are read as text.
class BLQAVariableJson {
public:
    // The text as a JSON array; anything else (not JSON, not an array) is logged under `what` and
    // reads as an empty array.
    static vb::Json ParseArray(const std::string& text, const std::string& what);
    // A value as text: a string as it stands, nothing as empty, anything else in compact JSON.
    static std::string TextOf(const vb::Json& value);
    // A member of an object as text; empty when the object or the member is missing.
    static std::string Field(const vb::Json& object, const char* key);
};

}  // namespace Brightloop
