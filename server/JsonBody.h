#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velbrook::server {

// Reading a request's JSON body: a body that does not parse, is not an object, or holds a member of
// the wrong type is refused with 400 before anything is stored.
class JsonBody {
public:
    static nlohmann::json Parse(const std::string& text);
    static std::string String(const nlohmann::json& body, const char* key, size_t maxLength = 4096);
    static std::optional<std::string> OptionalString(const nlohmann::json& body, const char* key,
                                                     size_t maxLength = 4096);
    static std::optional<int64_t> OptionalInt(const nlohmann::json& body, const char* key);
    static std::optional<bool> OptionalBool(const nlohmann::json& body, const char* key);
    // A member that must be an object, or an empty object when absent.
    static const nlohmann::json& Object(const nlohmann::json& body, const char* key);
};

}  // namespace velbrook::server
