#pragma once
#include <stdexcept>
#include <string>

namespace velbrook::server {

// A request refused before it changed anything: the HTTP status, the backend error code and name a
// client reads, and a message safe to show (it never repeats the request's values).
struct HttpError : std::runtime_error {
    HttpError(int status, int errorCode, std::string name, const std::string& message)
        : std::runtime_error(message), Status(status), ErrorCode(errorCode), Name(std::move(name)) {}
    int Status;
    int ErrorCode;
    std::string Name;

    static HttpError BadRequest(const std::string& message) { return {400, 1000, "InvalidParams", message}; }
    static HttpError Unauthorized() { return {401, 1074, "NotAuthenticated", "A valid session token is needed"}; }
    static HttpError Forbidden(const std::string& message) { return {403, 1089, "NotAuthorized", message}; }
    static HttpError NotFound(const std::string& message) { return {404, 1001, "AccountNotFound", message}; }
    static HttpError TooLarge() { return {413, 1000, "InvalidParams", "The request body is too large"}; }
};

}  // namespace velbrook::server
