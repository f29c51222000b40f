#include "online/backend/ProfileRemote.h"

#include "engine/core/FieldIO.h"
#include "hosted/GameBackend.h"

namespace Pellow {

void ProfileRemote::UpdateDisplayNameRemote(const std::string& name, std::function<void()> onSuccess,
                                            std::function<void(const PellowError&)> onFailure) {
    vb::hosted::GameBackend::Instance().ExecuteFunction(
        "", "UpdateDisplayName", vb::Json{{"DisplayName", name}}.dump(),
        [onSuccess](const vb::hosted::GameBackend::FunctionResult&) {
            if (onSuccess) onSuccess();
        },
        [onFailure](const vb::hosted::BackendError& error) {
            if (onFailure) onFailure(PellowError(error));
        });
}

namespace {
vb::hosted::BackendError NotLoggedIn() {
    return {vb::hosted::BackendErrorCode::NotLoggedIn, "Not logged in to the game backend"};
}
}  // namespace

void ProfileRemote::DeleteAccount(const std::string& playerId, std::function<void()> onSuccess,
                                  std::function<void(const std::string&)> onFailure) {
    auto& backend = vb::hosted::GameBackend::Instance();
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(NotLoggedIn().GenerateErrorReport());
        return;
    }
    backend.ExecuteFunction(
        "", "DeleteAccount", vb::Json{{"friendPlayFabId", playerId}}.dump(),
        [onSuccess](const vb::hosted::GameBackend::FunctionResult&) {
            if (onSuccess) onSuccess();
        },
        [onFailure](const vb::hosted::BackendError& error) {
            if (onFailure) onFailure(error.GenerateErrorReport());
        });
}

void ProfileRemote::UnlinkDevice(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure) {
    auto& backend = vb::hosted::GameBackend::Instance();
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(NotLoggedIn().GenerateErrorReport());
        return;
    }
    backend.UnlinkAndroidDeviceID(
        [onSuccess] {
            if (onSuccess) onSuccess();
        },
        [onFailure](const vb::hosted::BackendError& error) {
            if (onFailure) onFailure(error.GenerateErrorReport());
        });
}

}  // namespace Pellow
