#pragma once
#include <string>

#include "foundation/errors/PellowError.h"

namespace Pellow {

// The reply of the game's backend functions: {"Success": bool, "Data": text, "ErrorCode": number}.
struct PellowServerResponse {
    bool Success = false;
    std::string Data;
    PellowError Error;

    // Text that is not such an object reads as a failure with an unknown error.
    static PellowServerResponse Read(const std::string& result);
};

}  // namespace Pellow
