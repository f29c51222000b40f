/*
 * Turns one JSON node into a remote value by testing its type in turn.
 */
#include "kit/core/tools/SimpleJsonHelpers.h"

namespace Brightloop {

BLRemoteValue SimpleJsonHelpers::GetObjectFromJsonNode(const vb::Json* node) {
    if (!node || node->is_null()) return BLRemoteValue{};
    // Whole numbers become doubles too.
    if (node->is_number()) return BLRemoteValue(node->get<double>());
    if (node->is_boolean()) return BLRemoteValue(node->get<bool>());
    if (node->is_string()) return BLRemoteValue(node->get<std::string>());
    // Arrays and objects end here, as JSON text.
    return BLRemoteValue(node->dump());
}

}  // namespace Brightloop
