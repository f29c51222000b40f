/*
 * Turns a failed request into an ApiError, even when its body is not one.
 */
#include "kit/rest/BLAPIJsonHelper.h"

namespace Brightloop {

ApiError BLAPIJsonHelper::TryParseError(const vb::WebResult& error) {
    ApiError parsed;
    if (!vb::RecordFromText(error.body, parsed)) {
        // Clears whatever a failed parse may have filled in; the code stays 0.
        parsed = ApiError{};
        parsed.message = "Error format is not valid : " + error.body;
        return parsed;
    }
    parsed.code = error.status;
    return parsed;
}

}  // namespace Brightloop
