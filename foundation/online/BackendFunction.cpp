/*
 * Sends a named call to the game backend and sorts the outcome into success or failure. The
 * data-only variant wraps its success callback and delegates, so the login check, body building,
 * logging and reply decoding exist once, in the whole-reply variant.
 */
#include "foundation/online/BackendFunction.h"

#include "engine/core/Log.h"
#include "foundation/errors/PellowServerResponse.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/GameBackend.h"

namespace Pellow {

void CallBackendFunction(const std::string& functionName, const vb::Json& parameters,
                         std::function<void(const std::string& data)> onSuccess,
                         std::function<void(const PellowError&)> onFailure) {
    CallBackendFunctionForReply(
        functionName, parameters,
        [onSuccess](const PellowServerResponse& reply) {
            if (onSuccess) onSuccess(reply.Data);
        },
        std::move(onFailure));
}

void CallBackendFunctionForReply(const std::string& functionName, const vb::Json& parameters,
                                 std::function<void(const PellowServerResponse& reply)> onSuccess,
                                 std::function<void(const PellowError&)> onFailure) {
    using vb::hosted::GameBackend;
    // Logged ahead of the login check, so refused calls appear in the log too.
    vb::Log::Info("[Network] " + functionName);
    if (!GameBackend::Instance().IsLoggedIn()) {
        // Runs before this function returns, so callers must be ready for onFailure during the
        // call itself.
        if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, cMustBeLoggedIn));
        return;
    }
    vb::Json body = {{"titleDataVersion", "development"}};
    // Parameters are merged over the default, so a caller's own "titleDataVersion" wins; anything
    // but an object, such as null, adds nothing.
    if (parameters.is_object())
        for (const auto& [key, value] : parameters.items()) body[key] = value;
    GameBackend::Instance().ExecuteFunction(
        ClientPlayerInfo::TitlePlayerID(), functionName, body.dump(),
        [onSuccess, onFailure](const GameBackend::FunctionResult& result) {
            // A call that got through can still carry a failed reply, so success is decided by the
            // decoded reply.
            PellowServerResponse reply = PellowServerResponse::FromReply(result.Result, result.ResultTooLarge);
            if (reply.Success) {
                if (onSuccess) onSuccess(reply);
                return;
            }
            vb::Log::Error("Opps Something went wrong: " + reply.Error.ToString());
            if (onFailure) onFailure(reply.Error);
        },
        [onFailure](const vb::hosted::BackendError& error) {
            vb::Log::Error("Opps Something went wrong: " + error.GenerateErrorReport());
            if (onFailure) onFailure(PellowError(error));
        });
}

}  // namespace Pellow
