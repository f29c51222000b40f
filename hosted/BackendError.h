#pragma once
#include <string>

#include "hosted/BackendErrorCode.h"

namespace vb::hosted {

// A failed backend request: its code, a short message and the longer report the client logs.
struct BackendError {
    BackendErrorCode Error = BackendErrorCode::Unknown;
    std::string ErrorMessage;

    std::string GenerateErrorReport() const {
        return EnumToString(Error) + (ErrorMessage.empty() ? std::string() : ": " + ErrorMessage);
    }
};

}  // namespace vb::hosted
