#include "foundation/errors/PellowServerResponse.h"

#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"

namespace Pellow {

PellowServerResponse PellowServerResponse::Read(const std::string& result) {
    PellowServerResponse reply;
    vb::Json j;
    std::string error;
    vb::JsonFile::Parse(result, j, error);  // with its nesting limit; null when refused
    if (!j.is_object()) {
        reply.Error = PellowError(PellowErrorCode::Unknown, "Unreadable function result");
        return reply;
    }
    const auto success = j.find("Success");
    reply.Success = success != j.end() && success->is_boolean() && success->get<bool>();
    if (j.contains("Data") && j["Data"].is_string()) reply.Data = j["Data"].get<std::string>();
    if (j.contains("ErrorCode") && j["ErrorCode"].is_number_integer())
        reply.Error = PellowError(static_cast<PellowErrorCode>(j["ErrorCode"].get<int>()));
    else
        reply.Error = PellowError(PellowErrorCode::Unknown);
    return reply;
}

}  // namespace Pellow
