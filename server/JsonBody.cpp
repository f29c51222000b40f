/*
 * Turns request text into a JSON object and reads typed members from it. Parse comes first; the
 * readers then take the object it returned. Absent and null members count as the same thing, and a
 * wrong type is thrown as a 400 HttpError that names the key but not the value.
 */
#include "server/JsonBody.h"

#include "server/HttpError.h"

namespace velbrook::server {

nlohmann::json JsonBody::Parse(const std::string& text) {
    // An empty body counts as an empty object, so calls without parameters need not send one. With
    // exceptions off, bad text gives a discarded value, which is tested next.
    nlohmann::json body = nlohmann::json::parse(text.empty() ? std::string("{}") : text, nullptr, false);
    if (body.is_discarded()) throw HttpError::BadRequest("The body is not JSON");
    if (!body.is_object()) throw HttpError::BadRequest("The body must be a JSON object");
    return body;
}

std::optional<std::string> JsonBody::OptionalString(const nlohmann::json& body, const char* key, size_t maxLength) {
    auto found = body.find(key);
    if (found == body.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw HttpError::BadRequest(std::string("\"") + key + "\" must be a string");
    auto value = found->get<std::string>();
    // The limit counts bytes, not characters: an accented letter in UTF-8 usually takes two.
    if (value.size() > maxLength) throw HttpError::BadRequest(std::string("\"") + key + "\" is too long");
    return value;
}

// An empty string is present and passes; only an absent or null member is missing.
std::string JsonBody::String(const nlohmann::json& body, const char* key, size_t maxLength) {
    auto value = OptionalString(body, key, maxLength);
    if (!value) throw HttpError::BadRequest(std::string("\"") + key + "\" is missing");
    return *value;
}

std::optional<int64_t> JsonBody::OptionalInt(const nlohmann::json& body, const char* key) {
    auto found = body.find(key);
    if (found == body.end() || found->is_null()) return std::nullopt;
    // A number written as 3.0 is parsed as floating point and refused, even though its value is
    // whole.
    if (!found->is_number_integer()) throw HttpError::BadRequest(std::string("\"") + key + "\" must be an integer");
    return found->get<int64_t>();
}

std::optional<bool> JsonBody::OptionalBool(const nlohmann::json& body, const char* key) {
    auto found = body.find(key);
    if (found == body.end() || found->is_null()) return std::nullopt;
    if (!found->is_boolean()) throw HttpError::BadRequest(std::string("\"") + key + "\" must be true or false");
    return found->get<bool>();
}

// The result refers into body, so body has to outlive it.
const nlohmann::json& JsonBody::Object(const nlohmann::json& body, const char* key) {
    // Static, so that the reference stays valid after the return.
    static const nlohmann::json empty = nlohmann::json::object();
    auto found = body.find(key);
    if (found == body.end() || found->is_null()) return empty;
    if (!found->is_object()) throw HttpError::BadRequest(std::string("\"") + key + "\" must be an object");
    return *found;
}

}  // namespace velbrook::server
