#pragma once
#include <memory>

#include "online/social/PellowClan.h"
#include "ui/social/FriendListData.h"

namespace Pellow {

// A suggested clan in the find-clans list.
class ClanCellViewData : public FriendListData {
public:
    explicit ClanCellViewData(PellowClanPtr clan) : FriendListData(150), PellowClan(std::move(clan)) {}
    PellowClanPtr PellowClan;
};

}  // namespace Pellow
