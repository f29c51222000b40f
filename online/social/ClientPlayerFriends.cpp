#include "online/social/ClientPlayerFriends.h"

#include "engine/core/FieldIO.h"
#include "hosted/GameBackend.h"

namespace Pellow {

void ClientPlayerFriends::Refresh(bool checkReferrals, std::function<void()> onSuccess,
                                  std::function<void(vb::hosted::BackendErrorCode)> onFailure) {
    ++_refreshCount;
    vb::hosted::GameBackend::Instance().ExecuteFunction(
        "", "GetFriendsList", vb::Json{{"CheckReferrals", checkReferrals}}.dump(),
        [onSuccess](const vb::hosted::GameBackend::FunctionResult&) {
            if (onSuccess) onSuccess();
        },
        [onFailure](const vb::hosted::BackendError& error) {
            if (onFailure) onFailure(error.Error);
        });
}

}  // namespace Pellow
