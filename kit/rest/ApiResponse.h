#pragma once
#include <optional>

#include "kit/rest/ApiError.h"

namespace Brightloop {

// What a typed call answered: exactly one of the two is set.
template <class T> struct ApiResponse {
    std::optional<T> response;
    std::optional<ApiError> error;
};

}  // namespace Brightloop
