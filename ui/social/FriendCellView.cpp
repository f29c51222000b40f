/*
 * Hands a friends-list record to the cell's profile widget, as the profile and the callback that
 * opens its chat; without a widget, SetData does nothing.
 */
#include "ui/social/FriendCellView.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "ui/social/FriendCellViewData.h"
#include "ui/social/ProfileButtonWidget.h"

namespace Pellow {

VB_COMPONENT(FriendCellView);

void FriendCellView::Serialize(vb::FieldIO& io) { io("_profileButtonWidget", _profileButtonWidget); }

void FriendCellView::SetData(const FriendCellViewData& data) {
    if (_profileButtonWidget) _profileButtonWidget->Init(data.PlayerFriend, data.OnOpenChatCallback);
}

}  // namespace Pellow
