#include "online/social/ClientPlayerFriends.h"

#include "engine/core/FieldIO.h"
#include "foundation/services/Service.h"
#include "foundation/online/BackendFunction.h"
#include "hosted/GameBackend.h"
#include "online/messaging/MessagingService.h"

namespace Pellow {

void ClientPlayerFriends::Refresh(bool checkReferrals, std::function<void()> onSuccess,
                                  std::function<void(vb::hosted::BackendErrorCode)> onFailure) {
    ++_refreshCount;
    vb::hosted::GameBackend::Instance().ExecuteFunction(
        "", "GetFriendsList", vb::Json{{"CheckReferrals", checkReferrals}}.dump(),
        [got = _gotInitialRequest, onSuccess](const vb::hosted::GameBackend::FunctionResult&) {
            *got = true;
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

namespace Pellow {

void ClientPlayerFriends::AddRefereeAsFriend(const std::string& playerID, std::function<void()> onSuccess,
                                             std::function<void(const PellowError&)> onFailure) {
    if (static_cast<int>(_friends.size()) > cFriendLimit) {
        if (onFailure) onFailure(PellowError(PellowErrorCode::FriendLimitReached));
        return;
    }
    CallBackendFunction(
        "AddTwoFriendsOnReferral", vb::Json{{"friendPlayFabId", playerID}},
        [onSuccess](const std::string&) {
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

}  // namespace Pellow
