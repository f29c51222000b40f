#pragma once
#include <cstdint>
#include <string>

#include "engine/core/FieldIO.h"

namespace Brightloop {

// An error of the backend's typed API: the HTTP status (0 when none) and its message.
struct ApiError {
    int64_t code = 0;
    std::string message;

    void Serialize(vb::FieldIO& io) {
        io("code", code);
        io("message", message);
    }
};

}  // namespace Brightloop
