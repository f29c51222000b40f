/*
 * Defines the backend's error codes with fixed numbers and gives each a printable name.
 * BackendError starts out as Unknown and puts the name in front of its message, so
 * NameNotAvailable with the message "taken" reports as "NameNotAvailable: taken".
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace vb::hosted {

// Error codes of the hosted game backend, as its client reports them.
enum class BackendErrorCode {
    // Zero means success, so a value-initialized code reads as Success and not as an error.
    Success = 0,
    Unknown = 1,
    ConnectionError = 2,
    ServiceUnavailable = 3,
    NotLoggedIn = 4,
    InvalidParams = 5,
    ItemNotFound = 6,
    CloudScriptError = 7,
    // The backend's own numbers for what the game tells apart.
    InvalidParamsRequest = 1000,
    AccountNotFound = 1001,
    LinkedDeviceAlreadyClaimed = 1012,
    NameNotAvailable = 1058,
    NotAuthenticated = 1074,
    NotAuthorized = 1089,
    FunctionNotFound = 1131,
    UsersAlreadyFriends = 1183,
};
// The pairs are written by hand, so a new enumerator needs its own pair here. InvalidParams (5)
// and InvalidParamsRequest (1000) share the text "InvalidParams", so a report by name does not
// tell them apart.
VB_ENUM_NAMES(BackendErrorCode, {BackendErrorCode::Success, "Success"}, {BackendErrorCode::Unknown, "Unknown"},
              {BackendErrorCode::ConnectionError, "ConnectionError"},
              {BackendErrorCode::ServiceUnavailable, "ServiceUnavailable"},
              {BackendErrorCode::NotLoggedIn, "NotLoggedIn"}, {BackendErrorCode::InvalidParams, "InvalidParams"},
              {BackendErrorCode::ItemNotFound, "ItemNotFound"}, {BackendErrorCode::CloudScriptError, "CloudScriptError"},
              {BackendErrorCode::InvalidParamsRequest, "InvalidParams"},
              {BackendErrorCode::AccountNotFound, "AccountNotFound"},
              {BackendErrorCode::LinkedDeviceAlreadyClaimed, "LinkedDeviceAlreadyClaimed"},
              {BackendErrorCode::NameNotAvailable, "NameNotAvailable"},
              {BackendErrorCode::NotAuthenticated, "NotAuthenticated"},
              {BackendErrorCode::NotAuthorized, "NotAuthorized"},
              {BackendErrorCode::FunctionNotFound, "FunctionNotFound"},
              {BackendErrorCode::UsersAlreadyFriends, "UsersAlreadyFriends"})

}  // namespace vb::hosted
