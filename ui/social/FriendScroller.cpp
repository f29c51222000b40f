/*
 * Flattens the player's invites and friends into one list of row records, invites first, and shows
 * them through a recycled list. Init must come first: it stores the chat callback and binds the
 * cells. Refresh then rebuilds the records and hands over their heights, and the list calls
 * GetCellView to fill a cell for an index. The record's type decides whether the cell shows its
 * header or its friend view.
 */
#include "ui/social/FriendScroller.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/RecycledList.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "ui/social/FriendCellView.h"
#include "ui/social/FriendCellViewData.h"
#include "ui/social/FriendHeaderCellView.h"
#include "ui/social/FriendHeaderCellViewData.h"

namespace Pellow {

VB_COMPONENT(FriendScroller);

void FriendScroller::Serialize(vb::FieldIO& io) { io("_friendScroller", _friendScroller); }

void FriendScroller::Init(ProfileButtonWidget::OpenChat onOpenChatCallback) {
    _profileService = ServiceLocator::Service<::Pellow::ProfileService>::Get();
    _onOpenChatCallback = std::move(onOpenChatCallback);
    if (_friendScroller) {
        vb::Ref<FriendScroller> self(this);
        _friendScroller->SetBindCell([self](vb::GameObject* cell, int index) {
            if (self) self->GetCellView(cell, index);
        });
    }
    // Set before the call below, because Refresh stops short of the list while this is false.
    _initialised = true;
    Refresh();
}

void FriendScroller::Refresh() {
    _data.clear();
    if (_profileService) {
        auto& friends = _profileService->ClientPlayerFriends();
        // An empty section gets no header either.
        if (friends.HasUnconfirmedFriends()) {
            _data.push_back(std::make_shared<FriendHeaderCellViewData>(vb::Localization::Get("friend-invite"), SeenType::FriendInvite));
            for (auto& profile : friends.UnconfirmedFriends())
                _data.push_back(std::make_shared<FriendCellViewData>(profile, _onOpenChatCallback));
        }
        if (friends.HasFriends()) {
            _data.push_back(std::make_shared<FriendHeaderCellViewData>(vb::Localization::Get("friends"), SeenType::FriendsChat));
            for (auto& [titleId, profile] : friends.Friends())
                _data.push_back(std::make_shared<FriendCellViewData>(profile, _onOpenChatCallback));
        }
    }
    // Until Init has bound the cells, the list is left as it is: unbound copies would show both views.
    if (!_friendScroller || !_initialised) return;
    // Heights run parallel to _data: two invites and one friend give 60, 125, 125, 60, 125.
    std::vector<float> heights;
    heights.reserve(_data.size());
    for (auto& row : _data) heights.push_back(row->CellHeight);
    _friendScroller->SetItemHeights(std::move(heights));
    _friendScroller->ScrollTo(0);
    _friendScroller->Refresh(true);
}

void FriendScroller::GetCellView(vb::GameObject* cell, int index) {
    // An index outside the current records leaves the cell as it is.
    if (!cell || index < 0 || index >= static_cast<int>(_data.size())) return;
    // Inactive children are searched too, since an earlier binding may have switched off the view
    // this record needs.
    auto* header = cell->GetComponentInChildren<FriendHeaderCellView>(true);
    auto* row = cell->GetComponentInChildren<FriendCellView>(true);
    const FriendListData* record = _data[static_cast<size_t>(index)].get();
    auto* headerData = dynamic_cast<const FriendHeaderCellViewData*>(record);
    auto* friendData = dynamic_cast<const FriendCellViewData*>(record);
    // Both views are set each time, because a reused cell may last have shown the other kind of
    // row.
    if (header) header->gameObject()->SetActive(headerData != nullptr);
    if (row) row->gameObject()->SetActive(friendData != nullptr);
    if (headerData && header) header->SetData(*headerData);
    if (friendData && row) row->SetData(*friendData);
}

}  // namespace Pellow
