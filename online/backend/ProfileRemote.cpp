/*
 * Sends the player's account requests to the backend and carries the results back to local state.
 * Most methods check the login first, then answer through callbacks that may run after the method
 * has returned, which is why those capture their data by value. Local data changes only once the
 * backend has accepted: the avatar in the read-only record, the account info on the player, and
 * the wiping of the stored settings after a deletion.
 */
#include "online/backend/ProfileRemote.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/errors/PellowServerResponse.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"
#include "online/backend/ProfileService.h"
#include "online/backend/UnlinkDevice.h"

namespace Pellow {

using vb::hosted::GameBackend;

namespace {
// Reports the failure itself before returning false, so a caller should simply return and not call
// onFailure again.
bool Guard(const std::function<void(const PellowError&)>& onFailure) {
    if (GameBackend::Instance().IsLoggedIn()) return true;
    if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, cMustBeLoggedIn));
    return false;
}
}  // namespace

void ProfileRemote::UpdateDisplayNameRemote(const std::string& name, std::function<void()> onSuccess,
                                            std::function<void(const PellowError&)> onFailure) {
    vb::Log::Info("[Network] PlayfabRequest: UpdateUserTitleDisplayNameRequest");
    if (!Guard(onFailure)) return;
    // Two steps in order: the backend sets the name, then the "UpdateDisplayName" function is
    // told. onFailure can come from either step, and onSuccess only after both.
    GameBackend::Instance().UpdateUserTitleDisplayName(
        name,
        [onSuccess, onFailure](const std::string& kept) {
            // Passes on the name the backend answered with, not the one asked for, so both steps
            // use the same text.
            CallBackendFunction(
                "UpdateDisplayName", vb::Json{{"newDisplayName", kept}},
                [onSuccess](const std::string&) {
                    if (onSuccess) onSuccess();
                },
                onFailure);
        },
        [onFailure](const vb::hosted::BackendError& error) {
            if (onFailure) onFailure(PellowError(error));
        });
}

void ProfileRemote::UpdateAvatar(const std::string& newAvatarURL, std::function<void()> onSuccess,
                                 std::function<void(const PellowError&)> onFailure) {
    vb::Log::Info("[Network] PlayfabRequest: UpdateAvatarUrlRequest");
    CallBackendFunction(
        "UpdateAvatarURL", vb::Json{{"newAvatarURL", newAvatarURL}},
        [newAvatarURL, onSuccess](const std::string&) {
            // Each lookup may come back null by the time the reply arrives. The local copy is then
            // skipped, and onSuccess still runs because the server has taken the new address.
            if (auto* profile = ServiceLocator::Service<ProfileService>::Get())
                if (auto* info = profile->ClientPlayerInfo())
                    if (auto* record = info->ClientEntityData().ReadOnlyData()) {
                        record->AvatarURL = newAvatarURL;
                        // Writes the record out straight after the change, so the saved copy
                        // matches what the server accepted.
                        info->ClientEntityData().SaveReadOnly();
                    }
            if (onSuccess) onSuccess();
        },
        onFailure);
}

void ProfileRemote::GetUser(const std::string& displayName, std::function<void(const vb::Json&)> onSuccess,
                            std::function<void(vb::hosted::BackendErrorCode)> onFailure) {
    vb::Log::Info("[Network] PlayfabRequest: GetAccountInfoRequest");
    // Guard does not fit here, as this method's onFailure takes a bare error code and not a
    // PellowError.
    if (!GameBackend::Instance().IsLoggedIn()) {
        if (onFailure) onFailure(vb::hosted::BackendErrorCode::Unknown);
        return;
    }
    // Looks the account up by display name with the id left empty; RefreshAccountInfo does the
    // reverse.
    GameBackend::Instance().GetAccountInfo(
        "", displayName, onSuccess, [onFailure](const vb::hosted::BackendError& error) {
            if (onFailure) onFailure(error.Error);
        });
}

vb::Routine ProfileRemote::RefreshAccountInfo(std::function<void()> onSuccess) {
    vb::Log::Info("[Network] PlayfabRequest: GetAccountInfoRequest");
    // Ends without calling onSuccess, so a caller that waits for this routine cannot take its end
    // as proof of fresh data.
    if (!GameBackend::Instance().IsLoggedIn()) co_return;
    // Both callbacks set this flag, so the wait below ends on failure as well as on success. It is
    // shared because they hold their own copies of it.
    auto done = std::make_shared<bool>(false);
    GameBackend::Instance().GetAccountInfo(
        ClientPlayerInfo::MasterPlayerID(), "",
        [done, onSuccess](const vb::Json& info) {
            *done = true;
            if (auto* profile = ServiceLocator::Service<ProfileService>::Get())
                if (auto* player = profile->ClientPlayerInfo()) player->SetUserAccountInfo(info);
            if (onSuccess) onSuccess();
        },
        [done](const vb::hosted::BackendError& error) {
            *done = true;
            // A failure is only logged; the account info held by the player stays as it was.
            vb::Log::Error(error.GenerateErrorReport());
        });
    while (!*done) co_await vb::WaitForNextFrame();
}

void ProfileRemote::DeleteAccount(const std::string& playerId, std::function<void()> onSuccess,
                                  std::function<void(const std::string&)> onFailure) {
    vb::Log::Info("[Network] PlayfabRequest: ExecuteCloudScriptRequest(DeleteAccount)");
    auto& backend = GameBackend::Instance();
    if (!backend.IsLoggedIn()) {
        if (onFailure) onFailure(cMustBeLoggedIn);
        return;
    }
    // The call is made under the local player's title id, while the account to delete travels in
    // the JSON argument.
    backend.ExecuteFunction(
        ClientPlayerInfo::TitlePlayerID(), "DeleteAccount", vb::Json{{"friendPlayFabId", playerId}}.dump(),
        [onSuccess, onFailure](const GameBackend::FunctionResult& result) {
            vb::Log::Info("The " + result.FunctionName + " function took " +
                          std::to_string(result.ExecutionTimeMilliseconds) + " to complete");
            // A completed call is not yet a deletion: the function's own reply carries a separate
            // Success flag, which decides what happens next.
            const auto reply = PellowServerResponse::FromReply(result.Result, result.ResultTooLarge);
            if (!reply.Success) {
                // The account is still there: the player's progress on this device stays too.
                if (onFailure) onFailure(reply.Error.ToString());
                return;
            }
            // Runs only after a confirmed deletion. It also removes the stored device id, so the
            // next DeviceId::Get makes a new one and does not log in with the old.
            vb::StoredSettings::DeleteAll();
            GameBackend::Instance().ForgetAllCredentials();
            // Called after the wipe, so any setting the callback stores is kept.
            if (onSuccess) onSuccess();
        },
        [onFailure](const vb::hosted::BackendError& error) {
            vb::Log::Error("Opps Something went wrong: " + error.GenerateErrorReport());
            // The caller gets plain text from all three failures: no login, a refusing reply and a
            // failed request.
            if (onFailure) onFailure(error.GenerateErrorReport());
        });
}

// Adds no login check of its own; both callbacks are handed on as they are.
void ProfileRemote::UnlinkDevice(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure) {
    ::Pellow::UnlinkDevice::UnlinkPlayfabDevice(std::move(onSuccess), std::move(onFailure));
}

}  // namespace Pellow
