#pragma once
#include "engine/core/FieldIO.h"
#include "kit/core/BLRemoteValue.h"

namespace Brightloop {

class SimpleJsonHelpers {
public:
    // A JSON number as a double, a boolean as a boolean, anything else as its text (a string's own
    // text, other nodes as JSON); no node gives nothing.
    static BLRemoteValue GetObjectFromJsonNode(const vb::Json* node);
};

}  // namespace Brightloop
