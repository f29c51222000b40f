#pragma once
#include <functional>
#include <memory>

#include "ui/social/FriendListData.h"

namespace Pellow {

class PellowProfile;

// A friend (or an invite) in the friends list, with what opening their chat does.
class FriendCellViewData : public FriendListData {
public:
    FriendCellViewData(std::shared_ptr<PellowProfile> profile, std::function<void(std::shared_ptr<PellowProfile>)> onOpenChat)
        : FriendListData(125), PlayerFriend(std::move(profile)), OnOpenChatCallback(std::move(onOpenChat)) {}
    std::shared_ptr<PellowProfile> PlayerFriend;
    std::function<void(std::shared_ptr<PellowProfile>)> OnOpenChatCallback;
};

}  // namespace Pellow
