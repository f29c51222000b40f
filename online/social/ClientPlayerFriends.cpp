#include "online/social/ClientPlayerFriends.h"

#include "engine/core/FieldIO.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"
#include "online/messaging/MessagingService.h"

namespace Pellow {

void ClientPlayerFriends::Refresh(bool checkReferrals, std::function<void()> onSuccess,
                                  std::function<void(vb::hosted::BackendErrorCode)> onFailure) {
    ++_refreshCount;
    vb::hosted::GameBackend::Instance().ExecuteFunction(
        "", "GetFriendsList", vb::Json{{"CheckReferrals", checkReferrals}}.dump(),
        [onSuccess](const vb::hosted::GameBackend::FunctionResult&) {
            // The channels follow the list: a friend gone is a channel left.
            if (auto* messaging = ServiceLocator::Service<MessagingService>::Get()) messaging->RefreshChannels();
            if (onSuccess) onSuccess();
        },
        [onFailure](const vb::hosted::BackendError& error) {
            if (onFailure) onFailure(error.Error);
        });
}

}  // namespace Pellow

namespace Pellow {

int ClientPlayerFriends::UnconfirmedInviteCount() const {
    int count = 0;
    for (auto& [id, record] : _friends)
        if (record.State == FriendRecord::Status::Unconfirmed) ++count;
    return count;
}

const FriendRecord* ClientPlayerFriends::FindByMasterId(const std::string& masterPlayerId) const {
    for (auto& [id, record] : _friends)
        if (record.MasterPlayerId == masterPlayerId) return &record;
    return nullptr;
}

}  // namespace Pellow
