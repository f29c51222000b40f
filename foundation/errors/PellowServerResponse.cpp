/*
 * Turns the JSON reply of a backend function into a PellowServerResponse. FromReply rejects an
 * oversized result before any parsing and passes the rest to Read, which checks members one by
 * one, so a malformed member costs only its own value and the others are still taken.
 */
#include "foundation/errors/PellowServerResponse.h"

#include <cctype>
#include <optional>

#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "foundation/utils/JsonMembers.h"

namespace Pellow {

namespace {
const vb::Json* Member(const vb::Json& object, const char* key) { return MemberIgnoringCase(object, key); }

// A nullable integer member: absent or mistyped keeps the default, null clears it.
std::optional<int> NullableInt(const vb::Json& object, const char* key, std::optional<int> fallback) {
    const vb::Json* v = Member(object, key);
    if (!v) return fallback;
    if (v->is_null()) return std::nullopt;
    if (v->is_number_integer()) return v->get<int>();
    return fallback;
}
}  // namespace

PellowServerResponse PellowServerResponse::Read(const std::string& result) {
    PellowServerResponse reply;
    vb::Json j;
    std::string error;
    if (!result.empty()) vb::JsonFile::Parse(result, j, error);  // with its nesting limit; null when refused
    if (!j.is_object()) {
        reply.Error = PellowError(PellowErrorCode::Unknown, result.empty() ? "The function sent no result"
                                                                           : "The function's result is not an object");
        return reply;
    }
    if (const vb::Json* s = Member(j, "success"); s && s->is_boolean()) reply.Success = s->get<bool>();
    if (const vb::Json* h = Member(j, "hardCurrencyAwarded"); h && h->is_number_integer()) reply.HardCurrencyAwarded = h->get<int>();
    std::string message;
    if (const vb::Json* m = Member(j, "errorMessage"); m && m->is_string()) message = m->get<std::string>();
    // The two fallbacks differ, and null differs from absent. With {"pellowErrorCode": 7,
    // "playFabErrorCode": null} the error ends as game code 7; leave out the second member and its
    // fallback of 1 replaces the 7.
    const auto gameCode = NullableInt(j, "pellowErrorCode", 0);
    const auto backendCode = NullableInt(j, "playFabErrorCode", 1);
    if (gameCode) reply.Error = PellowError(static_cast<PellowErrorCode>(*gameCode), message);
    // Assigns a whole new PellowError, so the game code set just above is dropped rather than kept
    // beside it. When both codes are null neither assignment runs and the message is lost too.
    if (backendCode) reply.Error = PellowError(static_cast<vb::hosted::BackendErrorCode>(*backendCode), message);
    if (const vb::Json* d = Member(j, "data"); d && d->is_string()) reply.Data = d->get<std::string>();
    return reply;
}

PellowServerResponse PellowServerResponse::FromReply(const std::string& result, bool resultTooLarge) {
    if (resultTooLarge) {
        PellowServerResponse reply;
        reply.Error = PellowError(PellowErrorCode::FunctionResultToLarge);
        return reply;
    }
    return Read(result);
}

}  // namespace Pellow
