#pragma once
#include "engine/core/EnumNames.h"

namespace vb::hosted {

// Error codes of the hosted game backend, as its client reports them.
enum class BackendErrorCode {
    Success = 0,
    Unknown = 1,
    ConnectionError = 2,
    ServiceUnavailable = 3,
    NotLoggedIn = 4,
    InvalidParams = 5,
    ItemNotFound = 6,
    CloudScriptError = 7,
};
VB_ENUM_NAMES(BackendErrorCode, {BackendErrorCode::Success, "Success"}, {BackendErrorCode::Unknown, "Unknown"},
              {BackendErrorCode::ConnectionError, "ConnectionError"},
              {BackendErrorCode::ServiceUnavailable, "ServiceUnavailable"},
              {BackendErrorCode::NotLoggedIn, "NotLoggedIn"}, {BackendErrorCode::InvalidParams, "InvalidParams"},
              {BackendErrorCode::ItemNotFound, "ItemNotFound"}, {BackendErrorCode::CloudScriptError, "CloudScriptError"})

}  // namespace vb::hosted
